// SPDX-License-Identifier: GPL-3.0-or-later
// The main dialog on the offscreen platform: its controls, its initialisation, every event it
// acts on, the file list's selection rules, the load failures (running out of memory among
// them), the preview, the user's own folder of lists, and the printer controls on a print system
// without a server: the PDF entry, its paper and the PDF file written.

#include "ui/MainDlg.h"

#include "print/DeviceSettings.h"
#include "print/PrinterMetrics.h"
#include "render/Fonts.h"
#include "render/PageCanvas.h"
#include "render/PageLayout.h"
#include "render/PageRenderer.h"
#include "settings/AppSettings.h"
#include "support/AllocationFailure.h"
#include "support/Dialog.h"
#include "support/Printing.h"
#include "ui/FontNameList.h"
#include "wordlist/PrintOrder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSet>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QUrl>
#include <QWindow>
#include <functional>
#include <numeric>
#include <cerrno>
#include <sys/stat.h>
#include <system_error>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

// The content choices top to bottom, which is their order in their group.
const QString kContentRadios[] = {u"hanjaOnlyRadio"_s, u"hangulOnlyRadio"_s,
                                  u"hanjaAndHangulRadio"_s, u"twoSidedRadio"_s};

QRadioButton* Radio(const QWidget& d, const QString& name)
{
    return Control<QRadioButton>(d, name);
}

// A page (page 1 unless told) as the render layer draws it for `list` with these settings, to
// hold against the dialog's preview; a list without cards shows the empty page of no list at all.
QImage ExpectedPreview(const CWordList& list, const AppSettings& settings, int32_t page = 0,
                       PageSide side = PageSide::Front)
{
    const CWordList noList;
    CPageCanvas canvas;
    RenderPrintPage(list.Words().empty() ? noList : list, StyleFromSettings(settings),
                    kPreviewScale, canvas, page, side);
    return canvas.Image().copy();
}

// The preview's paging: ◀, ▶ and the page box between them, which tells the place.
struct Paging
{
    QPushButton* previous;
    QPushButton* next;
    QSpinBox* place;
};

Paging PagingOf(const QWidget& dialog)
{
    return {Control<QPushButton>(dialog, u"previousPage"_s),
            Control<QPushButton>(dialog, u"nextPage"_s),
            Control<QSpinBox>(dialog, u"previewPage"_s)};
}

QString Title(const CWordList& list)
{
    return QString::fromStdU16String(list.FileTitle());
}

PrintOrder FileOrder(size_t n)
{
    PrintOrder order(n);
    std::iota(order.begin(), order.end(), 0);
    return order;
}

// The user's folder of lists under XDG_DATA_HOME as it is now.
QString UserFolder()
{
    return qEnvironmentVariable("XDG_DATA_HOME") + u"/Saegimteul/Data"_s;
}

} // namespace

// Takes the URLs that would go to the file manager.
class CUrlReceiver : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    void open(const QUrl& url) { urls.append(url); }
};

class MainDlgTest : public QObject
{
    Q_OBJECT

private:
    CDialogHome m_home;
    QString m_dataPath;
    QString m_documents; // the documents folder, as the desktop's folders name it

    // Makes XDG_DATA_HOME a fresh folder `name` for this test; the user's folder of lists in it,
    // not yet made.
    QString UseUserData(const QString& name)
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.FilePath(u"share/"_s + name)));
        return UserFolder();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_home.SetUp());
        UseUserData(u"none"_s);
        m_documents = m_home.FilePath(u"data/documents"_s);
        QVERIFY(QDir().mkpath(m_documents));
        WriteFile(m_home.FilePath(u"config/user-dirs.dirs"_s),
                  u"XDG_DOCUMENTS_DIR=\"%1\"\n"_s.arg(m_documents).toUtf8());
        m_dataPath = m_home.MakeData(u"data/one"_s, {{u"words.txt"_s, 120}});
    }

    // Every choice stays in memory while the dialog runs; the store is written by the program
    // only after the dialog has ended.
    void cleanup()
    {
        QVERIFY(!QFile::exists(QString::fromStdString(AppSettings::StorePath().string())));
        UseUserData(u"none"_s);
    }

    void layoutFollowsTheTemplate()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();

        QCOMPARE(dialog.windowTitle(), u"새김틀"_s);
        QCOMPARE(dialog.size(), QSize(985, 812));
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        QVERIFY(!dialog.windowIcon().isNull());
        QCOMPARE(dialog.windowIcon().availableSizes().value(0), QSize(128, 128));

        struct Expected
        {
            QString name;
            const char* kind;
            QString text;
            QRect rect; // pixels; combo boxes are checked for x, y and width only
        };
        const QList<Expected> controls = {
            {u"fileList"_s, "QTreeView", {}, {18, 68, 99, 141}},
            {u"fileStepLabel"_s, "QLabel", u" 1. 파일 선택"_s, {18, 29, 99, 29}},
            {u"previewCaption"_s, "QLabel", u" == 미리 보기 =="_s, {18, 214, 621, 29}},
            {u"shuffleStepLabel"_s, "QLabel", u" 5. 순서 섞기"_s, {576, 29, 99, 29}},
            {u"preview"_s, "saegimteul::CPreviewWidget", {}, {18, 253, 774, 546}},
            {u"printerCombo"_s, "QComboBox", {}, {126, 68, 234, 0}},
            {u"printerSetupButton"_s, "QPushButton", u"설정"_s, {126, 97, 81, 29}},
            {u"printerStepLabel"_s, "QLabel", u" 2. 프린터 선택"_s, {126, 29, 234, 29}},
            {u"copiesCombo"_s, "QComboBox", {}, {369, 68, 90, 0}},
            {u"copiesStepLabel"_s, "QLabel", u" 3. 인쇄 매수"_s, {369, 29, 90, 29}},
            {u"contentStepLabel"_s, "QLabel", u" 4. 인쇄할 내용"_s, {468, 29, 99, 29}},
            {u"hanjaOnlyRadio"_s, "QRadioButton", u"한자"_s, {477, 68, 46, 16}},
            {u"hangulOnlyRadio"_s, "QRadioButton", u"한글"_s, {477, 87, 46, 16}},
            {u"hanjaAndHangulRadio"_s, "QRadioButton", u"한자+한글"_s, {477, 107, 76, 16}},
            {u"pageCountLabel"_s, "QLabel", u"인쇄할 페이지수: 3"_s, {648, 214, 144, 29}},
            {u"shuffleCombo"_s, "QComboBox", {}, {576, 68, 99, 0}},
            {u"fontStepLabel"_s, "QLabel", u" 6. 글꼴"_s, {684, 29, 99, 29}},
            {u"fontCombo"_s, "QComboBox", {}, {684, 68, 99, 0}},
            {u"printStepLabel"_s, "QLabel", u" 7. 인쇄"_s, {792, 29, 99, 29}},
            {u"printButton"_s, "QPushButton", u"인쇄"_s, {792, 68, 99, 48}},
            {u"twoSidedRadio"_s, "QRadioButton", u"양면"_s, {477, 126, 46, 16}},
        };
        QStringList expectedOrder;
        for (const Expected& control : controls) {
            expectedOrder.append(control.name);
        }
        // Every control has a name of its own.
        QStringList order;
        QSet<QString> names;
        // What the program adds beyond the template's controls sits right of the preview and
        // below the print button (from 528 dialog units across and 72 down: 792 and 117 pixels).
        for (QObject* child : dialog.children()) {
            const QString name = child->objectName();
            if (!child->isWidgetType() || name.startsWith(u"qt_"_s)) {
                continue;
            }
            QVERIFY2(!name.isEmpty() && !names.contains(name), qPrintable(name));
            names.insert(name);
            if (expectedOrder.contains(name)) {
                order.append(name);
            } else {
                const QRect rect = static_cast<QWidget*>(child)->geometry();
                QVERIFY2(rect.left() >= 792 && rect.top() >= 117, qPrintable(name));
            }
        }
        QCOMPARE(order, expectedOrder);

        for (const Expected& control : controls) {
            auto* widget = dialog.findChild<QWidget*>(control.name);
            QVERIFY2(widget != nullptr, qPrintable(control.name));
            QCOMPARE(widget->metaObject()->className(), control.kind);
            if (auto* label = qobject_cast<QLabel*>(widget)) {
                QCOMPARE(label->text(), control.text);
                QCOMPARE(label->frameShadow(), QFrame::Sunken);
                QVERIFY(label->alignment() & Qt::AlignVCenter);
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                QCOMPARE(button->text(), control.text);
            }
            const QRect rect = widget->geometry();
            if (qobject_cast<QComboBox*>(widget) != nullptr) {
                QCOMPARE(rect.topLeft(), control.rect.topLeft());
                QCOMPARE(rect.width(), control.rect.width());
                // Only the copies take a typed number.
                QCOMPARE(static_cast<QComboBox*>(widget)->isEditable(),
                         control.name == u"copiesCombo"_s);
            } else {
                QCOMPARE(rect, control.rect);
            }
        }
        QVERIFY(Control<QWidget>(dialog, u"preview"_s)->isVisible());
        QCOMPARE(dialog.PreviewOrigin(), QPoint(18, 253));
        QCOMPARE(Control<QLabel>(dialog, u"previewCaption"_s)->alignment() & Qt::AlignHCenter,
                 Qt::AlignHCenter);

        // No default button, so Enter has nothing to press.
        for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
            QVERIFY(!button->isDefault());
            QVERIFY(!button->autoDefault());
        }

        // The radio buttons are one exclusive group, reached by Tab at its checked button.
        QButtonGroup* group = Radio(dialog, u"hanjaOnlyRadio"_s)->group();
        QVERIFY(group != nullptr && group->exclusive());
        QCOMPARE(group->buttons().size(), 4);
        for (const QString& id : kContentRadios) {
            QCOMPARE(Radio(dialog, id)->group(), group);
            QCOMPARE(bool(Radio(dialog, id)->focusPolicy() & Qt::TabFocus),
                     id == u"hanjaOnlyRadio"_s);
        }

        // The tab order is the layout order.
        QStringList tabOrder;
        QWidget* widget = FileList(dialog);
        do {
            if (widget->focusPolicy() & Qt::TabFocus) {
                tabOrder.append(widget->objectName());
            }
            widget = widget->nextInFocusChain();
        } while (widget != FileList(dialog));
        // The preview, paged by key, is reached with its paging beyond the template's controls.
        const auto templateStop = [&](const QString& name) {
            return expectedOrder.contains(name) && name != u"preview"_s;
        };
        tabOrder.removeIf([&](const QString& name) { return !templateStop(name); });
        QCOMPARE(tabOrder, (QStringList{u"fileList"_s, u"printerCombo"_s, u"printerSetupButton"_s,
                                        u"copiesCombo"_s, u"hanjaOnlyRadio"_s, u"shuffleCombo"_s,
                                        u"fontCombo"_s, u"printButton"_s}));

        // From the first start, Tab walks that order, the content choice included, and
        // Shift-Tab walks it back.
        // (The program's own controls beyond the template follow them.)
        QStringList walked;
        QCOMPARE(dialog.focusWidget(), FileList(dialog));
        do {
            walked.append(dialog.focusWidget()->objectName());
            QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        } while (dialog.focusWidget() != FileList(dialog) && walked.size() < 50);
        QCOMPARE(walked.mid(0, tabOrder.size()), tabOrder);
        QVERIFY(std::none_of(walked.begin() + tabOrder.size(), walked.end(), templateStop));
        QCOMPARE(walked.indexOf(u"preview"_s), walked.indexOf(u"listFolder"_s) + 1);
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Backtab);
        QCOMPARE(dialog.focusWidget()->objectName(), walked.back());
    }

    void initialisationTakesTheSettings_data()
    {
        QTest::addColumn<uint32_t>("shuffle");
        QTest::addColumn<uint32_t>("toPrint");
        QTest::addColumn<QString>("fontName");
        QTest::addColumn<int>("shuffleIndex");
        QTest::addColumn<QString>("checkedRadio");
        QTest::newRow("first run") << 0u << 0u << u"맑은 고딕"_s << 0 << u"hanjaOnlyRadio"_s;
        QTest::newRow("shuffle 7, Hangul")
            << 7u << 1u << u"맑은 고딕"_s << 7 << u"hangulOnlyRadio"_s;
        QTest::newRow("shuffle 10, both") << 10u << 2u << u"x"_s << 10 << u"hanjaAndHangulRadio"_s;
        QTest::newRow("shuffle 11 selects none")
            << 11u << 0u << u"x"_s << -1 << u"hanjaOnlyRadio"_s;
        QTest::newRow("two-sided") << 0u << 3u << u"x"_s << 0 << u"twoSidedRadio"_s;
        QTest::newRow("toPrint 5 checks none") << 0u << 5u << u"x"_s << 0 << QString();
    }

    void initialisationTakesTheSettings()
    {
        QFETCH(uint32_t, shuffle);
        QFETCH(uint32_t, toPrint);
        QFETCH(QString, fontName);
        QFETCH(int, shuffleIndex);
        QFETCH(QString, checkedRadio);
        AppSettings settings;
        settings.shuffle = shuffle;
        settings.toPrint = toPrint;
        settings.fontName = fontName.toStdU16String();
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();

        QComboBox* copies = Combo(dialog, u"copiesCombo"_s);
        QCOMPARE(copies->count(), 10);
        for (int i = 0; i < 10; ++i) {
            QCOMPARE(copies->itemText(i), QString::number(i + 1));
        }
        QCOMPARE(copies->currentIndex(), 0);

        QComboBox* shuffles = Combo(dialog, u"shuffleCombo"_s);
        QCOMPARE(shuffles->count(), 11);
        QCOMPARE(shuffles->itemText(0), u"섞지 않음"_s);
        QCOMPARE(shuffles->itemText(10), u"10"_s);
        QCOMPARE(shuffles->currentIndex(), shuffleIndex);

        for (const QString& id : kContentRadios) {
            QCOMPARE(Radio(dialog, id)->isChecked(), id == checkedRadio);
        }
        QCOMPARE(Combo(dialog, u"printerCombo"_s)->count(), 1);

        // The first file is loaded with the seed as it stands, in or out of the entries.
        QCOMPARE(Title(dialog.WordList()), u"words"_s);
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 3"_s);
        QCOMPARE(dialog.WordList().Order(), MakePrintOrder(120, shuffle));
        QCOMPARE(dialog.PreviewRenderCount(), 1);
        QCOMPARE(dialog.Preview().Width(), kPreviewWidth);
        QCOMPARE(dialog.Preview().Height(), kPreviewHeight);
        QCOMPARE(dialog.Preview().BitsPerPixel(), 32);
        QCOMPARE(dialog.Preview().Image(), ExpectedPreview(dialog.WordList(), settings));

        QCOMPARE(dialog.focusWidget(), FileList(dialog));
        QCOMPARE(settings.shuffle, shuffle);
        QCOMPARE(settings.toPrint, toPrint);
    }

    // The first file is loaded inside the file list's filling, before any combo box is filled:
    // a failing first file shows its message while the rest is still empty.
    void initialisationOrder()
    {
        const QString folder = m_home.FilePath(u"data/broken"_s);
        QDir().mkpath(folder);
        WriteFile(folder + u"/only.txt"_s, "no section here\n");
        AppSettings settings;
        CMainDlg dialog(settings, folder.toStdString());
        struct
        {
            QString title;
            int copies = -1, shuffles = -1, fonts = -1;
            bool checkedHanjaOnly = true;
            bool firstSelected = false;
        } during;
        const SeenBox seen =
            RunDismissingBoxes([&] { dialog.show(); },
                               [&](QMessageBox*) {
                                   during.title = dialog.windowTitle();
                                   during.copies = Combo(dialog, u"copiesCombo"_s)->count();
                                   during.shuffles = Combo(dialog, u"shuffleCombo"_s)->count();
                                   during.fonts = Combo(dialog, u"fontCombo"_s)->count();
                                   during.checkedHanjaOnly =
                                       Radio(dialog, u"hanjaOnlyRadio"_s)->isChecked();
                                   during.firstSelected = RowSelected(FileList(dialog), 0) &&
                                                          CurrentRow(FileList(dialog)) == 0;
                               });
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.text,
                 u"데이타 읽기 실패(1)\n[data] 줄이 없습니다. 단어들 위에 [data] 한 줄을 넣어 주세요.\nonly.txt"_s);
        QCOMPARE(during.title, u"새김틀"_s);
        QVERIFY(during.firstSelected);
        QCOMPARE(during.copies, 0);
        QCOMPARE(during.shuffles, 0);
        QCOMPARE(during.fonts, 0);
        QVERIFY(!during.checkedHanjaOnly);
        // …and the initialisation then goes on to its end.
        QCOMPARE(Combo(dialog, u"copiesCombo"_s)->count(), 10);
        QCOMPARE(Combo(dialog, u"shuffleCombo"_s)->count(), 11);
        QVERIFY(Radio(dialog, u"hanjaOnlyRadio"_s)->isChecked());
        // Every face, and the separator between those that draw Hanja and the rest.
        QCOMPARE(Combo(dialog, u"fontCombo"_s)->count(),
                 int(dialog.FontNames().size()) + (GetFontNameList().hanjaFaces > 0 ? 1 : 0));
        // The failed load left the empty page and no page count.
        QCOMPARE(dialog.PreviewRenderCount(), 1);
        QCOMPARE(dialog.Preview().Image(), ExpectedPreview(CWordList(), settings));
        QCOMPARE(PageCountText(dialog), QString());
    }

    void noDataFolderInitialisesFully()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_home.FilePath(u"data/missing"_s).toStdString());
        const SeenBox seen = RunDismissingBoxes([&] { dialog.show(); });
        QCOMPARE(seen.count, 0);
        // The list says where lists go, the user's folder and the program's, in one line that is
        // no file to choose.
        const QString where = u"단어 목록(*.txt)을 %1 또는 %2 폴더에 넣어 주세요"_s.arg(
            UserFolder(), m_home.FilePath(u"data/missing"_s));
        QCOMPARE(ShownNames(FileList(dialog)), QStringList{where});
        QCOMPARE(RowFlags(FileList(dialog), 0), Qt::NoItemFlags);
        QVERIFY(SelectedRows(FileList(dialog)).isEmpty());
        QVERIFY(dialog.FilePaths().empty());
        QCOMPARE(PageCountText(dialog), QString());
        QCOMPARE(dialog.PreviewRenderCount(), 0);
        QCOMPARE(dialog.Preview().Width(), 0);
        QCOMPARE(Combo(dialog, u"copiesCombo"_s)->count(), 10);
        QCOMPARE(Combo(dialog, u"shuffleCombo"_s)->currentIndex(), 0);
        QVERIFY(Radio(dialog, u"hanjaOnlyRadio"_s)->isChecked());
        QVERIFY(Combo(dialog, u"fontCombo"_s)->count() > 0);
        QCOMPARE(dialog.focusWidget(), FileList(dialog));

        // With no list loaded a change still draws the empty page.
        QTest::mouseClick(Radio(dialog, u"hangulOnlyRadio"_s), Qt::LeftButton);
        QCOMPARE(dialog.PreviewRenderCount(), 1);
        QCOMPARE(dialog.Preview().Image(), ExpectedPreview(dialog.WordList(), settings));

        // The print button says where lists go too.
        const SeenBox print = RunDismissingBoxes([&] {
            QTest::mouseClick(Control<QPushButton>(dialog, u"printButton"_s), Qt::LeftButton);
        });
        VerifyProgramMessage(print, &dialog, where);
    }

    void fileListShowsTheTextFiles()
    {
        const QString folder = m_home.FilePath(u"data/scan"_s);
        QDir().mkpath(folder + u"/old.txt"_s);
        WriteFile(folder + u"/b.txt"_s, ListOf(3));
        WriteFile(folder + u"/WORDS.TXT"_s, ListOf(4));
        WriteFile(folder + u"/한자.txt"_s, ListOf(5));
        WriteFile(folder + u"/notes.doc"_s, ListOf(6));
        // "|" and "\\" are characters of a Linux file name like any other.
        WriteFile(folder + u"/Q|A.txt"_s, ListOf(7));
        WriteFile(folder + u"/a\\b.txt"_s, ListOf(8));
        QVERIFY(QFile::link(folder + u"/b.txt"_s, folder + u"/link.txt"_s));
        QCOMPARE(mkfifo(QFile::encodeName(folder + u"/pipe.txt"_s).constData(), 0600), 0);
        AppSettings settings;
        CMainDlg dialog(settings, folder.toStdString());
        dialog.show();

        QTreeView* list = FileList(dialog);
        QCOMPARE(list->model()->columnCount(), 1);
        QCOMPARE(list->model()->headerData(0, Qt::Horizontal).toString(), u"파일 목록"_s);
        QCOMPARE(list->columnWidth(0), 80);
        QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
        const QStringList names = ShownNames(list);
        // In natural order whatever the folder gives, each path the folder plus the name.
        QCOMPARE(names, (QStringList{u"한자.txt"_s, u"a\\b.txt"_s, u"b.txt"_s, u"link.txt"_s,
                                     u"Q|A.txt"_s, u"WORDS.TXT"_s}));
        QCOMPARE(dialog.FilePaths().size(), size_t(6));
        for (int row = 0; row < 6; ++row) {
            QCOMPARE(QFile::decodeName(
                         QByteArray::fromStdString(dialog.FilePaths()[size_t(row)].native())),
                     folder + u'/' + names[row]);
        }
        QCOMPARE(CurrentRow(list), 0);
        QVERIFY(RowSelected(list, 0));
        QCOMPARE(Title(dialog.WordList()), QFileInfo(names[0]).completeBaseName());
    }

    // Sorted by name in natural order for Korean and numbers, whatever order the folder gives; each
    // item's tooltip is its whole path; read again when the window becomes active, the loaded list
    // staying selected and loaded.
    void fileListIsInNaturalOrderAndFollowsTheFolder()
    {
        const QString folder = m_home.FilePath(u"data/natural"_s);
        QDir().mkpath(folder);
        const QString longName = u"아주아주긴단어목록의이름입니다.txt"_s;
        for (const QString& name :
             {longName, u"단원10.txt"_s, u"단원2.txt"_s, u"나.txt"_s, u"가.txt"_s}) {
            WriteFile(folder + u'/' + name, ListOf(3));
        }
        AppSettings settings;
        CMainDlg dialog(settings, folder.toStdString());
        dialog.show();
        QTreeView* list = FileList(dialog);
        auto names = [&] { return ShownNames(list); };
        QCOMPARE(names(), (QStringList{u"가.txt"_s, u"나.txt"_s, u"단원2.txt"_s, u"단원10.txt"_s,
                                       longName}));
        QCOMPARE(RowToolTip(list, 4), folder + u'/' + longName);
        QCOMPARE(RowToolTip(list, 0), folder + u"/가.txt"_s);

        auto activate = [&] {
            QEvent activation(QEvent::WindowActivate);
            QCoreApplication::sendEvent(&dialog, &activation);
        };
        ClickRow(list, 2);
        QCOMPARE(Title(dialog.WordList()), u"단원2"_s);
        const int renders = dialog.PreviewRenderCount();
        WriteFile(folder + u"/다.txt"_s, ListOf(3));
        QVERIFY(QFile::remove(folder + u"/나.txt"_s));
        activate();
        QCOMPARE(names(), (QStringList{u"가.txt"_s, u"다.txt"_s, u"단원2.txt"_s, u"단원10.txt"_s,
                                       longName}));
        QCOMPARE(SelectedRows(list), QList<int>{2});
        QCOMPARE(CurrentRow(list), 2);
        QCOMPARE(dialog.PreviewRenderCount(), renders);
        QCOMPARE(dialog.FilePaths()[1],
                 std::filesystem::path((folder + u"/다.txt"_s).toStdString()));

        // The loaded list's file gone: nothing is highlighted, and the list stays loaded.
        QVERIFY(QFile::remove(folder + u"/단원2.txt"_s));
        activate();
        QCOMPARE(list->model()->rowCount(), 4);
        QVERIFY(SelectedRows(list).isEmpty());
        QCOMPARE(Title(dialog.WordList()), u"단원2"_s);
        QCOMPARE(dialog.PreviewRenderCount(), renders);
        ClickRow(list, 0);
        QCOMPARE(Title(dialog.WordList()), u"가"_s);
    }

    void enterChangesNothing()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();
        for (const QString& focus : {u"fileList"_s, u"printButton"_s, u"fontCombo"_s}) {
            dialog.findChild<QWidget*>(focus)->setFocus();
            QTest::keyClick(dialog.findChild<QWidget*>(focus), Qt::Key_Return);
            QTest::keyClick(dialog.findChild<QWidget*>(focus), Qt::Key_Enter, Qt::KeypadModifier);
            QVERIFY2(dialog.isVisible(), qPrintable(focus));
        }
        QCOMPARE(dialog.PreviewRenderCount(), 1);
    }

    void escapeAndCloseEndTheDialog_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("Escape") << 0;
        QTest::newRow("close box or window menu (the window system's close request)") << 1;
    }

    void escapeAndCloseEndTheDialog()
    {
        QFETCH(int, how);
        AppSettings settings;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        int finished = -1;
        connect(&dialog, &QDialog::finished, this, [&](int result) { finished = result; });
        QTimer::singleShot(0, &dialog, [&] {
            if (how == 0) {
                QTest::keyClick(FileList(dialog), Qt::Key_Escape);
            } else {
                dialog.windowHandle()->close();
            }
        });
        QTimer::singleShot(5000, &dialog, [&] { dialog.done(99); }); // a guard, not the test
        dialog.exec();
        QCOMPARE(finished, int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
    }

    void contentChangeRefreshes()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();
        const PrintOrder order = dialog.WordList().Order();
        const struct
        {
            QString id;
            uint32_t toPrint;
        } clicks[] = {{u"hanjaAndHangulRadio"_s, 2},
                      {u"twoSidedRadio"_s, 3},
                      {u"hangulOnlyRadio"_s, 1},
                      {u"hangulOnlyRadio"_s, 1},
                      {u"hanjaOnlyRadio"_s, 0}};
        int renders = dialog.PreviewRenderCount();
        for (const auto& click : clicks) {
            QTest::mouseClick(Radio(dialog, click.id), Qt::LeftButton);
            QVERIFY(Radio(dialog, click.id)->isChecked());
            QCOMPARE(settings.toPrint, click.toPrint);
            QCOMPARE(dialog.PreviewRenderCount(), ++renders);
            QCOMPARE(dialog.Preview().Image(), ExpectedPreview(dialog.WordList(), settings));
        }
        QCOMPARE(dialog.WordList().Order(), order);
    }

    // ◀ and ▶ beside the preview go through the list's pages with "n/N" between them, each
    // disabled at its end; a load, a shuffle and a content change show page 1 again, a change
    // of face keeps the page.
    void previewPagesThroughTheList()
    {
        AppSettings settings;
        settings.toPrint = 2;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();
        const auto [previous, next, place] = PagingOf(dialog);
        QVERIFY(previous && next && place);
        QCOMPARE(previous->text(), u"◀"_s);
        QCOMPARE(next->text(), u"▶"_s);
        const auto verifyShown = [&, previous = previous, next = next, place = place](int32_t page) {
            QCOMPARE(dialog.PreviewPage(), page);
            QCOMPARE(place->text(), u"%1/3"_s.arg(page + 1));
            QCOMPARE(previous->isEnabled(), page > 0);
            QCOMPARE(next->isEnabled(), page < 2);
            QCOMPARE(dialog.Preview().Image(), ExpectedPreview(dialog.WordList(), settings, page));
        };
        verifyShown(0);
        if (QTest::currentTestFailed())
            return;

        // A click at an end, on a disabled button, draws nothing.
        const struct
        {
            QPushButton* button;
            int32_t page;
            bool drawn;
        } clicks[] = {{previous, 0, false}, {next, 1, true},     {next, 2, true}, {next, 2, false},
                      {previous, 1, true},  {previous, 0, true}, {next, 1, true}};
        for (const auto& click : clicks) {
            const int renders = dialog.PreviewRenderCount();
            QTest::mouseClick(click.button, Qt::LeftButton);
            QCOMPARE(dialog.PreviewRenderCount(), renders + (click.drawn ? 1 : 0));
            verifyShown(click.page);
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 3"_s);

        const std::filesystem::path words = (m_dataPath + u"/words.txt"_s).toStdString();
        const struct
        {
            const char* change;
            std::function<void()> make;
            int32_t page;
        } changes[] = {
            {"face", [&] { Choose(Combo(dialog, u"fontCombo"_s), 1); }, 2},
            {"shuffle", [&] { Choose(Combo(dialog, u"shuffleCombo"_s), 3); }, 0},
            {"content",
             [&] { QTest::mouseClick(Radio(dialog, u"hangulOnlyRadio"_s), Qt::LeftButton); }, 0},
            {"load", [&] { dialog.LoadWordList(words); }, 0},
        };
        for (const auto& change : changes) {
            dialog.ShowPreviewPage(2);
            change.make();
            verifyShown(change.page);
            if (QTest::currentTestFailed()) {
                qWarning("after a change of %s", change.change);
                return;
            }
        }

        // Without cards nothing is paged, and no place is told.
        RunDismissingBoxes(
            [&] { dialog.LoadWordList(m_home.FilePath(u"data/none.txt"_s).toStdString()); });
        QCOMPARE(dialog.PreviewPage(), 0);
        QVERIFY(place->text().isEmpty());
        QVERIFY(!previous->isEnabled() && !next->isEnabled());
    }

    // With two-sided cards the preview goes through each page's front and then its back, the
    // place naming the side.
    void previewPagesThroughFrontsAndBacks()
    {
        AppSettings settings;
        settings.toPrint = 3;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();
        const auto [previous, next, place] = PagingOf(dialog);
        QVERIFY(previous && next && place);
        const QStringList places{u"1/3 앞면"_s, u"1/3 뒷면"_s, u"2/3 앞면"_s,
                                 u"2/3 뒷면"_s, u"3/3 앞면"_s, u"3/3 뒷면"_s};
        for (int32_t view = 0; view < 6; ++view) {
            if (view > 0)
                QTest::mouseClick(next, Qt::LeftButton);
            QCOMPARE(place->text(), places[view]);
            QCOMPARE(previous->isEnabled(), view > 0);
            QCOMPARE(next->isEnabled(), view < 5);
            const PageSide side = view % 2 == 0 ? PageSide::Front : PageSide::Back;
            QCOMPARE(dialog.Preview().Image(),
                     ExpectedPreview(dialog.WordList(), settings, view / 2, side));
        }
        // A back is not its front.
        QVERIFY(ExpectedPreview(dialog.WordList(), settings, 2, PageSide::Back) !=
                ExpectedPreview(dialog.WordList(), settings, 2, PageSide::Front));
        // Back to one side: the pages alone again, from page 1.
        QTest::mouseClick(Radio(dialog, u"hanjaAndHangulRadio"_s), Qt::LeftButton);
        QCOMPARE(place->text(), u"1/3"_s);
        QVERIFY(next->isEnabled());
    }

    // The content choice is one tab stop at its checked button; the arrow keys move the check
    // through its four buttons, "양면" last, stored as 3, and Tab leaves it for the shuffle.
    void contentChoiceByKeyboard()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        Combo(dialog, u"copiesCombo"_s)->setFocus();
        QTest::keyClick(Combo(dialog, u"copiesCombo"_s), Qt::Key_Tab);
        QCOMPARE(dialog.focusWidget(), Radio(dialog, u"hanjaOnlyRadio"_s));
        const struct
        {
            Qt::Key key;
            QString id;
            uint32_t toPrint;
        } keys[] = {{Qt::Key_Down, u"hangulOnlyRadio"_s, 1},
                    {Qt::Key_Down, u"hanjaAndHangulRadio"_s, 2},
                    {Qt::Key_Down, u"twoSidedRadio"_s, 3},
                    {Qt::Key_Up, u"hanjaAndHangulRadio"_s, 2},
                    {Qt::Key_Down, u"twoSidedRadio"_s, 3}};
        for (const auto& key : keys) {
            QTest::keyClick(dialog.focusWidget(), key.key);
            QCOMPARE(dialog.focusWidget(), Radio(dialog, key.id));
            QVERIFY(Radio(dialog, key.id)->isChecked());
            QCOMPARE(settings.toPrint, key.toPrint);
        }
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
        QCOMPARE(dialog.focusWidget(), Combo(dialog, u"shuffleCombo"_s));
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Backtab);
        QCOMPARE(dialog.focusWidget(), Radio(dialog, u"twoSidedRadio"_s));
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Backtab);
        QCOMPARE(dialog.focusWidget(), Combo(dialog, u"copiesCombo"_s));
    }

    void shuffleChangeRebuildsTheOrder()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();
        QComboBox* shuffles = Combo(dialog, u"shuffleCombo"_s);
        for (const uint32_t seed : {3u, 10u, 0u}) {
            const int renders = dialog.PreviewRenderCount();
            Choose(shuffles, int(seed));
            QCOMPARE(settings.shuffle, seed);
            QCOMPARE(dialog.WordList().Order(), MakePrintOrder(120, seed));
            QCOMPARE(dialog.PreviewRenderCount(), renders + 1);
            QCOMPARE(dialog.Preview().Image(), ExpectedPreview(dialog.WordList(), settings));
        }
        // "섞지 않음" puts the cards back in file order.
        QCOMPARE(dialog.WordList().Order(), FileOrder(120));
    }

    void fontChangeKeepsTheOrder()
    {
        AppSettings settings;
        settings.shuffle = 4;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();
        QComboBox* fonts = Combo(dialog, u"fontCombo"_s);
        QVERIFY(fonts->count() >= 2);
        const PrintOrder order = dialog.WordList().Order();
        for (const int index : {1, 0}) {
            const int renders = dialog.PreviewRenderCount();
            Choose(fonts, index);
            QCOMPARE(settings.fontName, dialog.FontNames()[size_t(index)]);
            QCOMPARE(dialog.PreviewRenderCount(), renders + 1);
            QCOMPARE(dialog.WordList().Order(), order);
            QCOMPARE(dialog.Preview().Image(), ExpectedPreview(dialog.WordList(), settings));
        }
    }

    // Two options beside the preview, as saved: thick outlines (on paper) and long readings
    // fitted to their box (the preview shows them).
    void optionsBesideThePreview()
    {
        AppSettings settings;
        settings.fitReadings = 1;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();
        auto* thick = Control<QCheckBox>(dialog, u"thickLines"_s);
        auto* fit = Control<QCheckBox>(dialog, u"fitReadings"_s);
        QCOMPARE(thick->text(), u"굵은 선"_s);
        QCOMPARE(fit->text(), u"긴 훈음 맞춤"_s);
        QVERIFY(!thick->isChecked());
        QVERIFY(fit->isChecked());

        // On the box itself, at the left of each.
        int renders = dialog.PreviewRenderCount();
        QTest::mouseClick(thick, Qt::LeftButton, {}, QPoint(6, thick->height() / 2));
        QCOMPARE(settings.thickLines, 1u);
        QCOMPARE(dialog.PreviewRenderCount(), renders);
        QTest::mouseClick(fit, Qt::LeftButton, {}, QPoint(6, fit->height() / 2));
        QCOMPARE(settings.fitReadings, 0u);
        QCOMPARE(dialog.PreviewRenderCount(), ++renders);
        QCOMPARE(dialog.Preview().Image(), ExpectedPreview(dialog.WordList(), settings));
    }

    // How two-sided sheets are printed, beside the preview: the edge they turn over and the
    // backs' order, taken from the settings and stored at once, enabled only with "양면" and
    // keeping their settings while disabled. A change of edge draws the back shown anew at once;
    // the backs' order shows on paper only.
    void twoSidedControlsBesideThePreview_data()
    {
        QTest::addColumn<uint32_t>("toPrint");
        QTest::addColumn<uint32_t>("flipEdge");
        QTest::addColumn<uint32_t>("backsReversed");
        QTest::addColumn<int>("flipIndex");
        QTest::newRow("first run") << 0u << 0u << 0u << 0;
        QTest::newRow("two-sided, short edge, reversed") << 3u << 1u << 1u << 1;
        QTest::newRow("edge 2 selects none") << 3u << 2u << 0u << -1;
    }

    void twoSidedControlsBesideThePreview()
    {
        QFETCH(uint32_t, toPrint);
        QFETCH(uint32_t, flipEdge);
        QFETCH(uint32_t, backsReversed);
        QFETCH(int, flipIndex);
        AppSettings settings;
        settings.toPrint = toPrint;
        settings.flipEdge = flipEdge;
        settings.backsReversed = backsReversed;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();
        auto* edges = Control<QComboBox>(dialog, u"flipEdge"_s);
        auto* reversed = Control<QCheckBox>(dialog, u"backsReversed"_s);
        auto* label = Control<QLabel>(dialog, u"flipEdgeLabel"_s);
        QVERIFY(edges && reversed && label);
        QCOMPARE(label->text(), u"넘기는 방향"_s);
        QCOMPARE(edges->count(), 2);
        QCOMPARE(edges->itemText(0), u"긴 쪽"_s);
        QCOMPARE(edges->itemText(1), u"짧은 쪽"_s);
        QCOMPARE(reversed->text(), u"뒷면을 역순으로"_s);
        QCOMPARE(edges->currentIndex(), flipIndex);
        QCOMPARE(reversed->isChecked(), backsReversed != 0);
        const bool twoSided = toPrint == 3;
        for (QWidget* control : std::initializer_list<QWidget*>{label, edges, reversed}) {
            QCOMPARE(control->isEnabled(), twoSided);
        }

        QTest::mouseClick(Radio(dialog, u"twoSidedRadio"_s), Qt::LeftButton);
        QVERIFY(edges->isEnabled() && reversed->isEnabled() && label->isEnabled());
        // The back of page 1, whose readings lie elsewhere for each edge.
        QTest::mouseClick(PagingOf(dialog).next, Qt::LeftButton);
        QCOMPARE(dialog.PreviewPage(), 1);
        AppSettings longEdge = settings;
        longEdge.flipEdge = 0;
        AppSettings shortEdge = settings;
        shortEdge.flipEdge = 1;
        QVERIFY(ExpectedPreview(dialog.WordList(), longEdge, 0, PageSide::Back) !=
                ExpectedPreview(dialog.WordList(), shortEdge, 0, PageSide::Back));
        int renders = dialog.PreviewRenderCount();
        for (const int index : {1, 0, 1}) {
            Choose(edges, index);
            QCOMPARE(settings.flipEdge, uint32_t(index));
            QCOMPARE(dialog.PreviewRenderCount(), ++renders);
            QCOMPARE(dialog.Preview().Image(),
                     ExpectedPreview(dialog.WordList(), settings, 0, PageSide::Back));
        }
        QTest::mouseClick(reversed, Qt::LeftButton, {}, QPoint(6, reversed->height() / 2));
        QCOMPARE(settings.backsReversed, backsReversed != 0 ? 0u : 1u);
        QCOMPARE(dialog.PreviewRenderCount(), renders);

        QTest::mouseClick(Radio(dialog, u"hanjaAndHangulRadio"_s), Qt::LeftButton);
        QVERIFY(!edges->isEnabled() && !reversed->isEnabled() && !label->isEnabled());
        QCOMPARE(settings.flipEdge, 1u);
        QCOMPARE(settings.backsReversed, backsReversed != 0 ? 0u : 1u);
    }

    // Beside the preview: the Hanja the chosen face lacks (another face draws them) and the
    // characters no installed face has (by code point and line), counted exactly, the first few
    // named; anew after each
    // load and each change of face.
    void glyphCheckIsToldBesideThePreview()
    {
        if (!QFontDatabase::families().contains(u"Noto Serif CJK KR"_s)) {
            QSKIP("fonts-noto-cjk is not installed");
        }
        const QString folder = m_home.FilePath(u"data/glyphs"_s);
        QDir().mkpath(folder);
        // UnGungseo, behind "궁서", lacks 丂 and 昃; no face has U+E000.
        WriteFile(
            folder + u"/a.txt"_s,
            u"[data]\n丂 공교할 교\n天 하늘\uE000\n昃 기울 측\n丂 또\n\uE000 가\n"_s.toUtf8());
        AppSettings settings;
        settings.fontName = u"궁서"_s.toStdU16String();
        CMainDlg dialog(settings, folder.toStdString());
        dialog.show();
        auto* line = Control<QLabel>(dialog, u"glyphLine"_s);
        QVERIFY(line->isVisible());
        QVERIFY(line->geometry().left() >= 804);
        QCOMPARE(line->text(),
                 u"글꼴에 없는 한자 2자: 丂 昃\n인쇄할 수 없는 글자 1자: U+E000, 3행"_s);

        Choose(Combo(dialog, u"fontCombo"_s),
               Combo(dialog, u"fontCombo"_s)->findText(u"Noto Serif CJK KR"_s));
        QCOMPARE(line->text(), u"인쇄할 수 없는 글자 1자: U+E000, 3행"_s);

        WriteFile(folder + u"/b.txt"_s,
                  u"[data]\n丂 가\n丄 가\n丅 가\n丆 가\n丌 가\n与 가\n丏 가\n"_s.toUtf8());
        Choose(Combo(dialog, u"fontCombo"_s), Combo(dialog, u"fontCombo"_s)->findText(u"궁서"_s));
        dialog.LoadWordList((folder + u"/b.txt"_s).toStdString());
        QCOMPARE(line->text(), u"글꼴에 없는 한자 7자: 丂 丄 丅 丆 丌 …"_s);

        // A list that fails to load has nothing to check.
        RunDismissingBoxes([&] { dialog.LoadWordList((folder + u"/none.txt"_s).toStdString()); });
        QCOMPARE(line->text(), QString());
    }

    // Without a print server the printer choice holds its one entry "PDF 파일로 저장", selected: a
    // PDF printer on A4 paper, its page read. The settings button opens the page setup on that
    // printer; the paper turned there is the page read and the paper of the file printed, and the
    // preview stays as it was.
    void withoutCupsThePdfEntryIsSelected()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();
        QComboBox* printers = Combo(dialog, u"printerCombo"_s);
        QCOMPARE(printers->count(), 1);
        QCOMPARE(printers->itemText(0), u"PDF 파일로 저장"_s);
        QCOMPARE(printers->currentIndex(), 0);
        QVERIFY(dialog.Printer() != nullptr);
        QCOMPARE(dialog.Printer()->outputFormat(), QPrinter::PdfFormat);
        QCOMPARE(dialog.Printer()->pageLayout().pageSize().id(), QPageSize::A4);
        const PrinterMetrics before = dialog.Metrics();
        QCOMPARE(before, ReadMetrics(MakePdfPrinter(u"x.pdf"_s, 600).get()));
        // A PDF file has no printer to calibrate yet.
        QVERIFY(!Control<QPushButton>(dialog, u"calibrate"_s)->isEnabled());

        const QImage preview = dialog.Preview().Image().copy();
        const QPageLayout::Orientation turned =
            dialog.Printer()->pageLayout().orientation() == QPageLayout::Portrait
                ? QPageLayout::Landscape
                : QPageLayout::Portrait;
        const QPrinter* edited = nullptr;
        const SeenBox seen = RunDismissingBoxes(
            [&] { Click(dialog, u"printerSetupButton"_s); }, {},
            [&](QDialog* shown) {
                auto* setup = qobject_cast<QPageSetupDialog*>(shown);
                edited = setup ? setup->printer() : nullptr;
                if (auto* button = shown->findChild<QRadioButton*>(
                        turned == QPageLayout::Landscape ? u"landscape"_s : u"portrait"_s)) {
                    button->click();
                }
                shown->accept();
            });
        QCOMPARE(seen.count, 0);
        QCOMPARE(seen.otherDialogs, 1);
        QCOMPARE(edited, dialog.Printer());
        QCOMPARE(dialog.Printer()->pageLayout().orientation(), turned);
        QCOMPARE(QSize(dialog.Metrics().physicalWidth, dialog.Metrics().physicalHeight),
                 QSize(before.physicalHeight, before.physicalWidth));
        QCOMPARE(dialog.PreviewRenderCount(), 1);
        QCOMPARE(dialog.Preview().Image(), preview);

        const QString pdf = m_home.FilePath(u"data/turned.pdf"_s);
        RunDismissingBoxes([&] { PrintAndWait(dialog); }, {}, SaveTo(pdf));
        const QSizeF page = PdfPageSize(pdf).value_or(QSizeF());
        QVERIFY2(!page.isEmpty(), "no PDF file written");
        QCOMPARE(page.width() > page.height(), turned == QPageLayout::Landscape);
    }

    // With the PDF entry "인쇄" asks for a file in the save dialog, suggesting "<title>.pdf" in the
    // documents folder, and writes there every page of every copy in the order paper gets them
    // (1, 2, 3, 1, 2, 3); the line beside the button says what went where. Cancelled, the dialog
    // prints nothing and says nothing; a file that is there is replaced only when the user says
    // so; a file that cannot be written is told in the line.
    void printIntoAPdfFile()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();
        Choose(Combo(dialog, u"copiesCombo"_s), 1);
        auto* line = Control<QLabel>(dialog, u"printLine"_s);

        QString suggested;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        SeenBox seen = RunDismissingBoxes([&] { PrintAndWait(dialog); }, {},
                                          [&](QDialog* shown) {
                                              if (auto* files = qobject_cast<QFileDialog*>(shown)) {
                                                  suggested = files->selectedFiles().value(0);
                                                  mode = files->acceptMode();
                                              }
                                              shown->reject();
                                          });
        QCOMPARE(seen.count, 0);
        QCOMPARE(seen.otherDialogs, 1);
        QCOMPARE(mode, QFileDialog::AcceptSave);
        QCOMPARE(suggested, m_documents + u"/words.pdf"_s);
        QCOMPARE(line->text(), QString());
        QVERIFY(QDir(m_documents).isEmpty());

        const QString pdf = m_home.FilePath(u"data/out/카드.pdf"_s);
        QVERIFY(QDir().mkpath(QFileInfo(pdf).path()));
        seen = RunDismissingBoxes([&] { PrintAndWait(dialog); }, {}, SaveTo(pdf));
        QCOMPARE(seen.count, 0);
        QCOMPARE(PdfPageCount(pdf).value_or(-1), 6);
        QCOMPARE(line->text(), u"6쪽을 %1에 저장했습니다"_s.arg(pdf));
        const QList<QImage> pages = PdfPages(pdf);
        QCOMPARE(pages.size(), 6);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(pages[i + 3], pages[i]);
            QVERIFY(pages[i] != pages[(i + 1) % 3]);
        }

        // Asked whether to replace the file, the user says no and then cancels.
        QFile written(pdf);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        written.close();
        line->clear();
        int handed = 0;
        seen = RunDismissingBoxes([&] { PrintAndWait(dialog); }, {},
                                  [&](QDialog* shown) {
                                      if (++handed == 1) {
                                          TypeAndAccept(shown, pdf);
                                      } else {
                                          shown->reject();
                                      }
                                  });
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(handed, 2);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QCOMPARE(written.readAll(), bytes);
        QCOMPARE(line->text(), QString());

        // No one may write into /proc, not even root.
        seen = RunDismissingBoxes([&] { PrintAndWait(dialog); }, {}, SaveTo(u"/proc/카드.pdf"_s));
        QCOMPARE(line->text(), u"/proc/카드.pdf에 저장하지 못했습니다"_s);
        QVERIFY(!QFileInfo::exists(u"/proc/카드.pdf"_s));
    }

    // The save dialog proposes "<title>.pdf" in the documents folder while it is there, and in
    // the home folder on an account that has none yet.
    void saveProposesAFolderThatIsThere_data()
    {
        QTest::addColumn<bool>("documentsThere");
        QTest::newRow("documents folder") << true;
        QTest::newRow("no documents folder") << false;
    }

    void saveProposesAFolderThatIsThere()
    {
        QFETCH(bool, documentsThere);
        const QString home = m_home.FilePath(u"data/home"_s);
        QVERIFY(QDir().mkpath(home));
        const QString documents = documentsThere ? m_documents : home + u"/Documents"_s;
        QVERIFY(QFileInfo::exists(documents) == documentsThere);
        const QString userDirs = m_home.FilePath(u"config/user-dirs.dirs"_s);
        const QByteArray oldHome = qgetenv("HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            WriteFile(userDirs, u"XDG_DOCUMENTS_DIR=\"%1\"\n"_s.arg(m_documents).toUtf8());
        });
        qputenv("HOME", QFile::encodeName(home));
        WriteFile(userDirs, u"XDG_DOCUMENTS_DIR=\"%1\"\n"_s.arg(documents).toUtf8());

        AppSettings settings;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();
        QString suggested;
        RunDismissingBoxes([&] { PrintAndWait(dialog); }, {},
                           [&](QDialog* shown) {
                               if (auto* files = qobject_cast<QFileDialog*>(shown))
                                   suggested = files->selectedFiles().value(0);
                               shown->reject();
                           });
        QCOMPARE(suggested, (documentsThere ? m_documents : home) + u"/words.pdf"_s);
    }

    // A PDF file the system does not let be written is told in the line and in the program's
    // message box, with the system's reason. Root writes into a read-only folder, so the folders
    // refused here refuse root too: a regular file where a folder should be, and /proc.
    void refusedSaveIsToldWithItsReason_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("reason");
        QTest::newRow("under a regular file") << u"data/plain.txt/카드.pdf"_s << ENOTDIR;
        QTest::newRow("in /proc") << u"/proc/카드.pdf"_s << ENOENT;
    }

    void refusedSaveIsToldWithItsReason()
    {
        QFETCH(QString, path);
        QFETCH(int, reason);
        WriteFile(m_home.FilePath(u"data/plain.txt"_s), "not a folder");
        const QString pdf = path.startsWith(u'/') ? path : m_home.FilePath(path);
        AppSettings settings;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();
        const SeenBox seen = RunDismissingBoxes([&] { PrintAndWait(dialog); }, {}, SaveTo(pdf));
        const QString line = u"%1에 저장하지 못했습니다"_s.arg(pdf);
        QCOMPARE(Control<QLabel>(dialog, u"printLine"_s)->text(), line);
        VerifyProgramMessage(
            seen, &dialog,
            line + u"\n"_s +
                QString::fromLocal8Bit(std::error_code(reason, std::system_category()).message()));
        QVERIFY(!QFileInfo::exists(pdf));
    }

    // The line of the last job's end tells of the list and the choices it printed with: loading
    // a list, or any choice made since, clears it; paging through the preview does not.
    void lastJobsLineGoesWithAChange()
    {
        AppSettings settings;
        settings.toPrint = 3;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();
        auto* line = Control<QLabel>(dialog, u"printLine"_s);
        const std::filesystem::path words = (m_dataPath + u"/words.txt"_s).toStdString();
        const auto clickBox = [&](const QString& name) {
            auto* box = Control<QCheckBox>(dialog, name);
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        };
        const struct
        {
            const char* change;
            std::function<void()> make;
            bool clears;
        } changes[] = {
            {"a load", [&] { dialog.LoadWordList(words); }, true},
            // Both need "양면", which the content's row leaves.
            {"flip edge", [&] { Choose(Control<QComboBox>(dialog, u"flipEdge"_s), 1); }, true},
            {"backs' order", [&] { clickBox(u"backsReversed"_s); }, true},
            {"copies chosen", [&] { Choose(Combo(dialog, u"copiesCombo"_s), 1); }, true},
            {"copies typed",
             [&] {
                 QLineEdit* typed = Combo(dialog, u"copiesCombo"_s)->lineEdit();
                 typed->selectAll();
                 QTest::keyClicks(typed, u"1"_s);
             },
             true},
            {"content",
             [&] { QTest::mouseClick(Radio(dialog, u"hanjaOnlyRadio"_s), Qt::LeftButton); }, true},
            {"shuffle", [&] { Choose(Combo(dialog, u"shuffleCombo"_s), 3); }, true},
            {"face", [&] { Choose(Combo(dialog, u"fontCombo"_s), 1); }, true},
            {"thick lines", [&] { clickBox(u"thickLines"_s); }, true},
            {"fitted readings", [&] { clickBox(u"fitReadings"_s); }, true},
            {"paper",
             [&] {
                 RunDismissingBoxes([&] { Click(dialog, u"printerSetupButton"_s); }, {},
                                    [](QDialog* shown) { shown->accept(); });
             },
             true},
            {"paging", [&] { Click(dialog, u"nextPage"_s); }, false},
        };
        for (const auto& change : changes) {
            // A new file each time, so that no question of replacing one comes.
            const QString pdf = m_home.FilePath(u"data/last-%1.pdf"_s).arg(&change - changes);
            RunDismissingBoxes([&] { PrintAndWait(dialog); }, {}, SaveTo(pdf));
            const QString told = line->text();
            QVERIFY2(told.endsWith(pdf + u"에 저장했습니다"_s), qPrintable(told));
            change.make();
            QVERIFY2(line->text() == (change.clears ? QString() : told),
                     qPrintable(u"after %1: \"%2\""_s.arg(change.change, line->text())));
        }
    }

    // The user's own lists come first, then the program's, each group in natural order; a name in
    // both shows twice, each row loading its own file, its tooltip the whole path.
    void theUsersListsComeFirst()
    {
        const QString user = UseUserData(u"first"_s);
        QVERIFY(QDir().mkpath(user));
        for (const auto& [name, cards] :
             {std::pair{u"단원10.txt"_s, 10}, std::pair{u"단원2.txt"_s, 20},
              std::pair{u"가.txt"_s, 30}}) {
            WriteFile(user + u'/' + name, ListOf(cards));
        }
        const QString program = m_home.MakeData(u"data/beside"_s, {{u"가.txt"_s, 40}, {u"나.txt"_s, 50}});
        AppSettings settings;
        CMainDlg dialog(settings, program.toStdString());
        dialog.show();
        QTreeView* list = FileList(dialog);
        const QStringList paths = {user + u"/가.txt"_s, user + u"/단원2.txt"_s,
                                   user + u"/단원10.txt"_s, program + u"/가.txt"_s,
                                   program + u"/나.txt"_s};
        QCOMPARE(list->model()->rowCount(), int(paths.size()));
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            // The user's 가.txt tells itself from the program's.
            QCOMPARE(ShownNames(list)[row],
                     QFileInfo(paths[row]).fileName() + (row == 0 ? u" (내 목록)"_s : QString()));
            QCOMPARE(RowToolTip(list, row), paths[row]);
            QCOMPARE(dialog.FilePaths()[size_t(row)],
                     std::filesystem::path(paths[row].toStdString()));
        }
        QCOMPARE(dialog.WordList().Words().size(), size_t(30));
        ClickRow(list, 3);
        QCOMPARE(dialog.WordList().Words().size(), size_t(40));
        ClickRow(list, 0);
        QCOMPARE(dialog.WordList().Words().size(), size_t(30));
    }

    // "목록 폴더 열기", below the glyph check, makes the user's folder when it is missing and hands
    // it to the file manager; a list saved there shows, first, once the window is active again. A
    // folder that cannot be made is told, and nothing is opened.
    void listFolderButtonOpensTheUsersFolder()
    {
        const QString user = UseUserData(u"open"_s);
        AppSettings settings;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();
        auto* button = Control<QPushButton>(dialog, u"listFolder"_s);
        QCOMPARE(button->text(), u"목록 폴더 열기"_s);
        QVERIFY(button->isVisible());
        QVERIFY(button->geometry().left() >= 804);
        QVERIFY(button->geometry().top() >
                Control<QLabel>(dialog, u"glyphLine"_s)->geometry().bottom());

        CUrlReceiver fileManager;
        QDesktopServices::setUrlHandler(u"file"_s, &fileManager, "open");
        struct Unset
        {
            ~Unset() { QDesktopServices::unsetUrlHandler(u"file"_s); }
        } unset;
        QVERIFY(!QFileInfo::exists(user));
        SeenBox seen = RunDismissingBoxes([&] { QTest::mouseClick(button, Qt::LeftButton); });
        QCOMPARE(seen.count, 0);
        QVERIFY(QFileInfo(user).isDir());
        QCOMPARE(fileManager.urls, QList<QUrl>{QUrl::fromLocalFile(user)});

        WriteFile(user + u"/새 목록.txt"_s, ListOf(5));
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&dialog, &activation);
        QCOMPARE(ShownNames(FileList(dialog)).mid(0, 2),
                 (QStringList{u"새 목록.txt"_s, u"words.txt"_s}));
        QCOMPARE(Title(dialog.WordList()), u"words"_s);

        // The data folder is a file: no folder can be made under it.
        const QString blockedHome = m_home.FilePath(u"share/"_s + u"a-file"_s);
        WriteFile(blockedHome, "");
        qputenv("XDG_DATA_HOME", QFile::encodeName(blockedHome));
        CMainDlg blocked(settings, m_dataPath.toStdString());
        blocked.show();
        seen = RunDismissingBoxes([&] {
            QTest::mouseClick(Control<QPushButton>(blocked, u"listFolder"_s), Qt::LeftButton);
        });
        VerifyProgramMessage(seen, &blocked,
                             u"목록 폴더를 열지 못했습니다\n%1/Saegimteul/Data"_s.arg(blockedHome));
        QCOMPARE(fileManager.urls.size(), 1);
    }

    // Painting copies the canvas at the placeholder's corner and never draws the page again.
    void paintOnlyCopies()
    {
        AppSettings settings;
        CMainDlg dialog(settings, m_dataPath.toStdString());
        dialog.show();
        const QImage shot = dialog.grab().toImage().convertToFormat(QImage::Format_RGB32);
        dialog.repaint();
        QCOMPARE(dialog.PreviewRenderCount(), 1);

        const QImage preview = dialog.Preview().Image();
        const QPoint origin = dialog.PreviewOrigin();
        QCOMPARE(shot.copy(QRect(origin, preview.size())),
                 preview.convertToFormat(QImage::Format_RGB32));
        // Beyond the canvas the dialog keeps its own background.
        const QColor background = dialog.palette().color(QPalette::Window);
        QCOMPARE(shot.pixelColor(origin.x() + preview.width() + 4, origin.y() + 10), background);
        QCOMPARE(shot.pixelColor(origin.x() + 10, origin.y() + preview.height() + 4), background);
    }

    void selectionLoadsTheSelectedAndFocusedFile()
    {
        const QHash<QString, int> cards = {{u"a"_s, 10}, {u"b"_s, 20}, {u"c"_s, 30}, {u"d"_s, 40}};
        QList<std::pair<QString, int>> lists;
        for (auto it = cards.begin(); it != cards.end(); ++it) {
            lists.append({it.key() + u".txt"_s, it.value()});
        }
        AppSettings settings;
        CMainDlg dialog(settings, m_home.MakeData(u"data/four"_s, lists).toStdString());
        dialog.show();
        QTreeView* list = FileList(dialog);
        QCOMPARE(list->model()->rowCount(), 4);
        int loads = 1;
        // Whether the last load was of the file in `row`.
        auto loaded = [&](int row) {
            const QString title = QFileInfo(ShownNames(list)[row]).completeBaseName();
            return dialog.PreviewRenderCount() == loads && Title(dialog.WordList()) == title &&
                   dialog.WordList().Words().size() == size_t(cards.value(title));
        };
        QVERIFY(loaded(0));

        // Each arrow-key move loads its file.
        list->setFocus();
        for (const auto& [key, row] :
             {std::pair{Qt::Key_Down, 1}, std::pair{Qt::Key_Down, 2}, std::pair{Qt::Key_Up, 1}}) {
            QTest::keyClick(list, key);
            ++loads;
            QVERIFY2(loaded(row), qPrintable(u"row %1"_s.arg(row)));
        }

        // One file at most is highlighted, and it is the loaded one.
        auto highlightIsLoaded = [&] {
            const QList<int> selected = SelectedRows(list);
            return selected.isEmpty() || (selected.size() == 1 && loaded(selected[0]));
        };

        // Ctrl-click on the selected file deselects it, keeps it current and loads nothing.
        ClickRow(list, 1, Qt::ControlModifier);
        QVERIFY(!RowSelected(list, 1));
        QCOMPARE(CurrentRow(list), 1);
        QVERIFY(loaded(1));
        QVERIFY(highlightIsLoaded());

        // Ctrl-clicking it again selects it: it is selected and current once more, and loads.
        ClickRow(list, 1, Qt::ControlModifier);
        ++loads;
        QVERIFY(loaded(1));

        // Ctrl-click on another file loads it, and it alone is highlighted.
        ClickRow(list, 3, Qt::ControlModifier);
        ++loads;
        QVERIFY(loaded(3));
        QVERIFY(highlightIsLoaded());

        // A plain click loads; clicking the same file again changes nothing and loads nothing.
        ClickRow(list, 0);
        ++loads;
        QVERIFY(loaded(0));
        ClickRow(list, 0);
        QVERIFY(loaded(0));

        // Pressed on one file and dragged across others, the list loads the file let go on, once.
        {
            QWidget* viewport = list->viewport();
            const auto centre = [&](int row) {
                return RowRect(list, row).center();
            };
            QTest::mousePress(viewport, Qt::LeftButton, {}, centre(1));
            for (const int row : {2, 3, 2}) {
                QTest::mouseMove(viewport, centre(row));
                QVERIFY(loaded(0));
            }
            QTest::mouseRelease(viewport, Qt::LeftButton, {}, centre(2));
            ++loads;
            QVERIFY(loaded(2));
            QVERIFY(highlightIsLoaded());
        }

        // A Shift-click selects no range: the clicked file alone, which loads.
        ClickRow(list, 3, Qt::ShiftModifier);
        QCOMPARE(SelectedRows(list).size(), 1);
        ++loads;
        QVERIFY(loaded(3));
        QVERIFY(highlightIsLoaded());

        // A press whose release never comes (a grab lost) holds no later move of the keys back.
        QMouseEvent press(QEvent::MouseButtonPress,
                          QPointF(RowRect(list, 0).center()), QPointF(),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list->viewport(), &press);
        ++loads;
        QVERIFY(loaded(0));
        QTest::keyClick(list, Qt::Key_Down);
        ++loads;
        QVERIFY(loaded(1));
    }

    void loadFailuresAreToldAndLeaveTheDialog_data()
    {
        QTest::addColumn<int>("damage"); // 0 delete, else the new content
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("message");
        QTest::newRow("file gone") << 0 << QByteArray() << u"파일 열기 실패"_s;
        QTest::newRow("no section data")
            << 1 << QByteArray("[other]\n天 하늘\n")
            << u"데이타 읽기 실패(1)\n[data] 줄이 없습니다. 단어들 위에 [data] 한 줄을 넣어 주세요."_s;
        QTest::newRow("no card")
            << 1 << QByteArray("[data]\n天\n地\n")
            << u"데이타 읽기 실패(2)\n읽기가 있는 줄이 없습니다. 한자 뒤에 한 칸 띄우고 “天 하늘 천”처럼 읽기를 적어 주세요."_s;
    }

    void loadFailuresAreToldAndLeaveTheDialog()
    {
        QFETCH(int, damage);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString folder = m_home.MakeData(u"data/"_s + QString::fromLatin1(QTest::currentDataTag()),
                                        {{u"good.txt"_s, 60}, {u"bad.txt"_s, 3}});
        AppSettings settings;
        CMainDlg dialog(settings, folder.toStdString());
        dialog.show();
        QTreeView* list = FileList(dialog);
        const int good = RowOf(list, u"good.txt"_s);
        const int bad = RowOf(list, u"bad.txt"_s);
        if (CurrentRow(list) != good) {
            ClickRow(list, good);
        }
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 2"_s);
        const PrintOrder order = dialog.WordList().Order();
        const int renders = dialog.PreviewRenderCount();
        const QImage preview = dialog.Preview().Image().copy();

        if (damage == 0) {
            QVERIFY(QFile::remove(folder + u"/bad.txt"_s));
        } else {
            WriteFile(folder + u"/bad.txt"_s, content);
        }
        const SeenBox seen = RunDismissingBoxes([&] { ClickRow(list, bad); });
        // The message as it has always been, what the file lacks below it (when it was read),
        // and the file named last.
        VerifyProgramMessage(seen, &dialog, message + u"\nbad.txt"_s);
        if (QTest::currentTestFailed()) {
            return;
        }

        // The cards are gone and the title is the new one; no ghost of the good list is left:
        // no page count, and the empty page in the preview.
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.WordList().Words().empty());
        QCOMPARE(Title(dialog.WordList()), u"bad"_s);
        QCOMPARE(PageCountText(dialog), QString());
        QCOMPARE(dialog.WordList().Order(), order);
        QCOMPARE(dialog.PreviewRenderCount(), renders + 1);
        QVERIFY(dialog.Preview().Image() != preview);
        QCOMPARE(dialog.Preview().Image(), ExpectedPreview(CWordList(), settings));

        // A later change draws the page with no cards, and a good file restores everything.
        QTest::mouseClick(Radio(dialog, u"hanjaAndHangulRadio"_s), Qt::LeftButton);
        QCOMPARE(dialog.Preview().Image(), ExpectedPreview(dialog.WordList(), settings));
        // (The list was read again when the message box went: a file gone is gone from it.)
        ClickRow(list, RowOf(list, u"good.txt"_s));
        QCOMPARE(dialog.WordList().Words().size(), size_t(60));
        QCOMPARE(Title(dialog.WordList()), u"good"_s);
        QCOMPARE(dialog.Preview().Image(), ExpectedPreview(dialog.WordList(), settings));
    }

    // A list too large for the memory left fails as a damaged one does, told in its own words;
    // with memory back, the same list loads.
    void runningOutOfMemoryFailsTheLoad()
    {
        const QString folder = m_home.MakeData(u"data/memory"_s, {{u"good.txt"_s, 60}});
        QByteArray huge = "[data]\n";
        for (int i = 0; i < 70000; ++i) {
            huge += "\xE5\xA4\xA9 \xED\x95\x98\xEB\x8A\x98\n"; // 天 하늘
        }
        const QString hugePath = m_home.FilePath(u"data/huge.txt"_s);
        WriteFile(hugePath, huge);
        AppSettings settings;
        CMainDlg dialog(settings, folder.toStdString());
        dialog.show();
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 2"_s);
        const PrintOrder order = dialog.WordList().Order();
        const int renders = dialog.PreviewRenderCount();
        const std::filesystem::path path = hugePath.toStdString();

        bool failed = false;
        const SeenBox seen = RunDismissingBoxes([&] {
            // The list's 70 000 lines need more than this at once; the dialog itself never does.
            const CAllocationFailure failure(512 * 1024);
            dialog.LoadWordList(path);
            failed = failure.Failed();
        });
        QVERIFY(failed);
        VerifyProgramMessage(seen, &dialog,
                             u"메모리가 부족하여 파일을 읽지 못했습니다\nhuge.txt"_s);
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.WordList().Words().empty());
        QCOMPARE(PageCountText(dialog), QString());
        QCOMPARE(dialog.WordList().Order(), order);
        QCOMPARE(dialog.PreviewRenderCount(), renders + 1);

        QCOMPARE(RunDismissingBoxes([&] { dialog.LoadWordList(path); }).count, 0);
        QCOMPARE(dialog.WordList().Words().size(), size_t(70000));
        QCOMPARE(PageCountText(dialog), u"인쇄할 페이지수: 1400"_s);
    }
};

QTEST_MAIN(MainDlgTest)
#include "MainDlgTest.moc"
