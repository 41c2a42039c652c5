// SPDX-License-Identifier: GPL-3.0-or-later
// Paging the dialog's preview from the keyboard: Home, End, Page Up and Page Down on the preview
// and wherever no other control takes them, the page box between ◀ and ▶, and the window that
// shows the preview's page at any zoom.

#include "render/PageCanvas.h"
#include "render/PageLayout.h"
#include "render/PageRenderer.h"
#include "settings/AppSettings.h"
#include "support/Dialog.h"
#include "ui/MainDlg.h"
#include "ui/PreviewWidget.h"
#include "ui/ZoomWindow.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTest>
#include <QTreeView>
#include <QWheelEvent>
#include <functional>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

// One key pressed and the position the preview shows after it.
struct KeyStep
{
    Qt::Key key;
    int32_t position;
};

// What is typed into the page box (a key alone when `typed` is empty), and the position the
// preview shows after it with the place the box tells.
struct BoxStep
{
    QString typed;
    Qt::Key key;
    int32_t position;
    QString place;
};

// Position `position` of the dialog's list (two sides a page with two-sided cards) as the render
// layer draws it at `pixelsPerMm`.
QImage Drawn(const CMainDlg& dialog, const AppSettings& settings, double pixelsPerMm,
             int32_t position)
{
    const PageStyle style = StyleFromSettings(settings);
    const int32_t sides = style.content == PrintContent::TwoSided ? 2 : 1;
    CPageCanvas canvas;
    RenderPrintPage(dialog.WordList(), style, pixelsPerMm, canvas, position / sides,
                    position % sides == 0 ? PageSide::Front : PageSide::Back);
    return canvas.Image().copy();
}

// Opens the dialog's zoom window by its button; null, with a warning, when none shows.
CZoomWindow* OpenZoom(const CMainDlg& dialog)
{
    Click(dialog, u"zoomButton"_s);
    auto* zoom = dialog.findChild<CZoomWindow*>(u"zoomWindow"_s);
    if (zoom == nullptr || !zoom->isVisible()) {
        qWarning("no zoom window");
        return nullptr;
    }
    return zoom;
}

// Ctrl with the wheel turned a notch toward the user (`notches` < 0) or away, over the page.
void CtrlWheel(CZoomWindow& zoom, int notches)
{
    QWidget* viewport = zoom.findChild<QScrollArea*>(u"zoomArea"_s)->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent wheel(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &wheel);
}

} // namespace

Q_DECLARE_METATYPE(QList<KeyStep>)
Q_DECLARE_METATYPE(QList<BoxStep>)

class PreviewJumpTest : public QObject
{
    Q_OBJECT

    CDialogHome m_home;
    QString m_lists;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.SetUp());
        // Three pages in the first list, two in the second.
        m_lists = m_home.MakeData(u"data"_s, {{u"a.txt"_s, 120}, {u"b.txt"_s, 60}});
    }

    void keysOnThePreviewPageIt_data()
    {
        QTest::addColumn<uint32_t>("toPrint");
        QTest::addColumn<QList<KeyStep>>("steps");
        QTest::newRow("pages") << 2u << QList<KeyStep>{{Qt::Key_End, 2},      {Qt::Key_PageUp, 1},
                                                       {Qt::Key_PageDown, 2}, {Qt::Key_PageDown, 2},
                                                       {Qt::Key_Home, 0},     {Qt::Key_PageUp, 0},
                                                       {Qt::Key_PageDown, 1}};
        // Two-sided cards: the sides of every page, as ◀ and ▶ go through them.
        QTest::newRow("sides") << 3u
                               << QList<KeyStep>{{Qt::Key_PageDown, 1},
                                                 {Qt::Key_PageDown, 2},
                                                 {Qt::Key_End, 5},
                                                 {Qt::Key_PageUp, 4},
                                                 {Qt::Key_Home, 0}};
    }

    // A click gives the preview the focus; at an end a key draws nothing, as the disabled
    // button there does.
    void keysOnThePreviewPageIt()
    {
        QFETCH(uint32_t, toPrint);
        QFETCH(QList<KeyStep>, steps);
        AppSettings settings;
        settings.toPrint = toPrint;
        CMainDlg dialog(settings, m_lists.toStdString());
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QWidget* preview = Control<QWidget>(dialog, u"preview"_s);
        QVERIFY(preview != nullptr);
        QTest::mouseClick(preview, Qt::LeftButton);
        QCOMPARE(dialog.focusWidget(), preview);
        for (const KeyStep& step : steps) {
            const int32_t before = dialog.PreviewPage();
            const int32_t renders = dialog.PreviewRenderCount();
            QTest::keyClick(preview, step.key);
            QCOMPARE(dialog.PreviewPage(), step.position);
            QCOMPARE(dialog.PreviewRenderCount(), renders + (step.position != before ? 1 : 0));
        }
    }

    void keysElsewhereInTheDialog_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int32_t>("position"); // the preview's after the key
        QTest::addColumn<int>("fileRow");
        const Qt::KeyboardModifiers none;
        QTest::newRow("End on a button") << u"printButton"_s << Qt::Key_End << none << 2 << 0;
        QTest::newRow("Home on a button") << u"printButton"_s << Qt::Key_Home << none << 0 << 0;
        QTest::newRow("Page Down on an option")
            << u"thickLines"_s << Qt::Key_PageDown << none << 2 << 0;
        QTest::newRow("Page Up on a button") << u"listFolder"_s << Qt::Key_PageUp << none << 0 << 0;
        QTest::newRow("Ctrl+End is no paging")
            << u"printButton"_s << Qt::Key_End << Qt::KeyboardModifiers(Qt::ControlModifier) << 1
            << 0;
        // The file list keeps its keys, at its ends too: End loads the last list, which shows its
        // page 1, and Home on the first row changes nothing.
        QTest::newRow("End in the file list") << u"fileList"_s << Qt::Key_End << none << 0 << 1;
        QTest::newRow("Home in the file list") << u"fileList"_s << Qt::Key_Home << none << 1 << 0;
        // The copies box is typed into: Home and End move its cursor; a choice box steps through
        // its entries, at its first one too.
        QTest::newRow("End in the copies box") << u"copiesCombo"_s << Qt::Key_End << none << 1 << 0;
        QTest::newRow("Home in a choice box") << u"fontCombo"_s << Qt::Key_Home << none << 1 << 0;
    }

    void keysElsewhereInTheDialog()
    {
        QFETCH(QString, focus);
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int32_t, position);
        QFETCH(int, fileRow);
        AppSettings settings;
        settings.toPrint = 2;
        CMainDlg dialog(settings, m_lists.toStdString());
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        dialog.ShowPreviewPage(1);
        QWidget* control = Control<QWidget>(dialog, focus);
        QVERIFY(control != nullptr);
        control->setFocus();
        QCOMPARE(dialog.focusWidget(), control);
        QTest::keyClick(control, key, modifiers);
        QCOMPARE(dialog.PreviewPage(), position);
        QCOMPARE(CurrentRow(FileList(dialog)), fileRow);
    }

    void pageBoxShowsThePageTyped_data()
    {
        QTest::addColumn<uint32_t>("toPrint");
        QTest::addColumn<QList<BoxStep>>("steps");
        QTest::newRow("pages") << 2u
                               << QList<BoxStep>{{u"3"_s, Qt::Key_Return, 2, u"3/3"_s},
                                                 {u"1"_s, Qt::Key_Enter, 0, u"1/3"_s},
                                                 {{}, Qt::Key_Up, 1, u"2/3"_s},
                                                 {{}, Qt::Key_PageDown, 2, u"3/3"_s},
                                                 // No page 9: the digit is refused.
                                                 {u"9"_s, Qt::Key_Return, 2, u"3/3"_s}};
        // A page typed shows its front; Page Up and Page Down go through the sides, as ◀ ▶ do.
        QTest::newRow("sides") << 3u
                               << QList<BoxStep>{{u"3"_s, Qt::Key_Return, 4, u"3/3 앞면"_s},
                                                 {{}, Qt::Key_PageDown, 5, u"3/3 뒷면"_s},
                                                 {{}, Qt::Key_PageUp, 4, u"3/3 앞면"_s},
                                                 {u"2"_s, Qt::Key_Return, 2, u"2/3 앞면"_s},
                                                 {{}, Qt::Key_Down, 0, u"1/3 앞면"_s}};
    }

    void pageBoxShowsThePageTyped()
    {
        QFETCH(uint32_t, toPrint);
        QFETCH(QList<BoxStep>, steps);
        AppSettings settings;
        settings.toPrint = toPrint;
        CMainDlg dialog(settings, m_lists.toStdString());
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        auto* box = Control<QSpinBox>(dialog, u"previewPage"_s);
        QVERIFY(box != nullptr);
        box->setFocus();
        for (const BoxStep& step : steps) {
            if (!step.typed.isEmpty()) {
                box->selectAll();
                QTest::keyClicks(box, step.typed);
            }
            QTest::keyClick(box, step.key);
            QCOMPARE(dialog.PreviewPage(), step.position);
            QCOMPARE(box->text(), step.place);
        }
    }

    // Without cards the box tells nothing and takes nothing.
    void pageBoxIsEmptyWithoutCards()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_home.FilePath(u"no lists"_s).toStdString());
        RunDismissingBoxes([&] { dialog.show(); });
        auto* box = Control<QSpinBox>(dialog, u"previewPage"_s);
        QVERIFY(box != nullptr);
        QVERIFY(!box->isEnabled());
        QVERIFY(box->text().isEmpty());
        dialog.LoadWordList((m_lists + u"/b.txt"_s).toStdString());
        QVERIFY(box->isEnabled());
        QCOMPARE(box->text(), u"1/2"_s);
    }

    // The window opens on the preview's page, drawn afresh at its zoom in its device pixels, and
    // draws it anew at each zoom, within 1 to 8 pixels per millimetre.
    void zoomWindowDrawsThePageAtEachZoom()
    {
        AppSettings settings;
        settings.toPrint = 2;
        CMainDlg dialog(settings, m_lists.toStdString());
        dialog.show();
        dialog.ShowPreviewPage(1);
        CZoomWindow* zoom = OpenZoom(dialog);
        QVERIFY(zoom != nullptr);
        QApplication::setActiveWindow(zoom);
        const CPreviewWidget& page = zoom->Page();
        const qreal ratio = page.devicePixelRatioF();
        const auto verifyDrawn = [&](double pixelsPerMm) {
            QCOMPARE(zoom->Zoom(), pixelsPerMm);
            QCOMPARE(page.Position(), 1);
            QCOMPARE(page.Canvas().Width(), PagePixels(kPageWidthMm, pixelsPerMm * ratio));
            QCOMPARE(page.Canvas().Image(), Drawn(dialog, settings, pixelsPerMm * ratio, 1));
        };
        // Twice the preview's size at first.
        verifyDrawn(2 * kPreviewScale);
        if (QTest::currentTestFailed())
            return;
        const QWidget* viewport = zoom->findChild<QScrollArea*>(u"zoomArea"_s)->viewport();
        const struct
        {
            const char* how;
            std::function<void()> change;
            double pixelsPerMm;
        } changes[] = {
            {"zoom in", [&] { Click(*zoom, u"zoomIn"_s); }, 2 * kPreviewScale * 1.25},
            {"Ctrl and the wheel", [&] { CtrlWheel(*zoom, -1); }, 2 * kPreviewScale},
            {"Ctrl+-", [&] { QTest::keyClick(zoom, Qt::Key_Minus, Qt::ControlModifier); },
             2 * kPreviewScale / 1.25},
            {"Ctrl+=", [&] { QTest::keyClick(zoom, Qt::Key_Equal, Qt::ControlModifier); },
             2 * kPreviewScale},
            {"beyond the most", [&] { zoom->SetZoom(100); }, 8},
            {"below the least", [&] { zoom->SetZoom(0.1); }, 1},
        };
        for (const auto& change : changes) {
            const int renders = page.RenderCount();
            change.change();
            verifyDrawn(change.pixelsPerMm);
            QCOMPARE(page.RenderCount(), renders + 1);
            QCOMPARE(Control<QPushButton>(*zoom, u"zoomIn"_s)->isEnabled(), zoom->Zoom() < 8);
            QCOMPARE(Control<QPushButton>(*zoom, u"zoomOut"_s)->isEnabled(), zoom->Zoom() > 1);
            if (QTest::currentTestFailed()) {
                qWarning("after %s", change.how);
                return;
            }
        }
        // Fitted, the whole page shows and no larger zoom would fit.
        Click(*zoom, u"zoomFit"_s);
        QVERIFY(page.width() <= viewport->width() && page.height() <= viewport->height());
        QVERIFY(PagePixels(kPageWidthMm, zoom->Zoom() * 1.01) > viewport->width() ||
                PagePixels(kPageHeightMm, zoom->Zoom() * 1.01) > viewport->height());
        verifyDrawn(zoom->Zoom());
    }

    // The window shows what the dialog's preview shows, paged in the dialog, by keys in the
    // window or anew after a change of content; it closes by Escape and with the dialog.
    void zoomWindowFollowsThePreview()
    {
        AppSettings settings;
        settings.toPrint = 2;
        CMainDlg dialog(settings, m_lists.toStdString());
        dialog.show();
        CZoomWindow* zoom = OpenZoom(dialog);
        QVERIFY(zoom != nullptr);
        // The window itself has the keys: no control in it keeps them.
        QApplication::setActiveWindow(zoom);
        QTRY_COMPARE(QApplication::focusWidget(), zoom);
        const CPreviewWidget& page = zoom->Page();
        const struct
        {
            const char* how;
            std::function<void()> change;
            int32_t position;
        } changes[] = {
            {"▶", [&] { Click(dialog, u"nextPage"_s); }, 1},
            {"End in the window", [&] { QTest::keyClick(zoom, Qt::Key_End); }, 2},
            {"Page Up in the window", [&] { QTest::keyClick(zoom, Qt::Key_PageUp); }, 1},
            {"Page Down in the window", [&] { QTest::keyClick(zoom, Qt::Key_PageDown); }, 2},
            {"Home in the window", [&] { QTest::keyClick(zoom, Qt::Key_Home); }, 0},
            {"two-sided cards",
             [&] {
                 QTest::mouseClick(Control<QRadioButton>(dialog, u"twoSidedRadio"_s),
                                   Qt::LeftButton);
             },
             0},
            {"the back by Page Down", [&] { QTest::keyClick(zoom, Qt::Key_PageDown); }, 1},
        };
        for (const auto& change : changes) {
            change.change();
            QCOMPARE(dialog.PreviewPage(), change.position);
            QCOMPARE(page.Position(), change.position);
            QCOMPARE(
                page.Canvas().Image(),
                Drawn(dialog, settings, zoom->Zoom() * page.devicePixelRatioF(), change.position));
            if (QTest::currentTestFailed()) {
                qWarning("after %s", change.how);
                return;
            }
        }
        // Closed by Escape, it follows no more; opened again, it catches up.
        QTest::keyClick(zoom, Qt::Key_Escape);
        QVERIFY(!zoom->isVisible());
        const int renders = page.RenderCount();
        dialog.ShowPreviewPage(4);
        QCOMPARE(page.RenderCount(), renders);
        QCOMPARE(OpenZoom(dialog), zoom);
        QCOMPARE(page.Position(), 4);
        dialog.done(0);
        QVERIFY(!zoom->isVisible());
    }
};

QTEST_MAIN(PreviewJumpTest)
#include "PreviewJumpTest.moc"
