// SPDX-License-Identifier: GPL-3.0-or-later
// The layout the user makes, on the offscreen platform: its fields open with the layout it
// starts from, its drawing and the line below it follow every edit, the save button waits for a
// layout that can be printed and a name, and saving writes the template file, asking before it
// replaces one; its texts fit in Korean and in English, at the window's size and at its
// smallest.

#include "ui/CustomLayoutDlg.h"

#include "settings/Names.h"
#include "support/Dialog.h"
#include "ui/QtText.h"
#include "ui/SheetDrawing.h"
#include "ui/Translation.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <QXmlStreamReader>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

const QString kOffPaper =
    u"카드가 용지 밖으로 나갑니다. 첫 카드의 위치나 카드 크기, 간격을 줄여 주세요."_s;
const QString kOverlap = u"카드가 서로 겹칩니다. 간격을 카드 크기보다 작지 않게 해 주세요."_s;
const QString kNoName = u"배치의 이름을 적어 주세요"_s;
const QString kBuiltInName = u"기본 배치의 이름입니다. 다른 이름을 적어 주세요"_s;

// Types `text` over what the field `name` holds, as the user does (a name is put in as a paste
// is, for the keys of Hangul); a combo box's entry `text` is chosen.
void Enter(const QWidget& dialog, const QString& name, const QString& text)
{
    QWidget* field = Control<QWidget>(dialog, name);
    field->setFocus();
    if (auto* combo = qobject_cast<QComboBox*>(field)) {
        Choose(combo, text.toInt());
    } else if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->selectAll();
        edit->insert(text);
    } else {
        qobject_cast<QAbstractSpinBox*>(field)->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
}

// What the field `name` shows, as Enter types it.
QString Shown(const QWidget& dialog, const QString& name)
{
    QWidget* field = Control<QWidget>(dialog, name);
    if (auto* combo = qobject_cast<QComboBox*>(field))
        return QString::number(combo->currentIndex());
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field))
        return spin->text();
    return qobject_cast<QLineEdit*>(field)->text();
}

QString CheckLine(const QWidget& dialog)
{
    return Control<QLabel>(dialog, u"layoutCheck"_s)->text();
}

bool SaveEnabled(const QWidget& dialog)
{
    return Control<QPushButton>(dialog, u"saveLayout"_s)->isEnabled();
}

// The attributes of the elements of the XML file at `path`, by element; a parse error as an
// element "error".
QMap<QString, QMap<QString, QString>> ReadTemplate(const QString& path)
{
    QFile file(path);
    QMap<QString, QMap<QString, QString>> elements;
    if (!file.open(QIODevice::ReadOnly)) {
        elements[u"error"_s][u"text"_s] = file.errorString();
        return elements;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        for (const QXmlStreamAttribute& attribute : xml.attributes())
            elements[xml.name().toString()][attribute.name().toString()] =
                attribute.value().toString();
    }
    if (xml.hasError())
        elements[u"error"_s][u"text"_s] = xml.errorString();
    return elements;
}

// The colour the drawing shows at `mm` on its page.
QColor DrawnAt(CSheetDrawing* drawing, double pageWidthMm, QPointF mm)
{
    const QRectF page = drawing->PageRect();
    const QPointF at = page.topLeft() + mm * (page.width() / pageWidthMm);
    return drawing->grab().toImage().pixelColor(at.toPoint());
}

} // namespace

class CustomLayoutDlgTest : public QObject
{
    Q_OBJECT

    CDialogHome m_home;

    // A fresh data home of the test's own; the folder the templates go in.
    QString UseFreshHome()
    {
        const QString home =
            QFileInfo(m_home.UseUserData(QString::fromLatin1(QTest::currentTestFunction()) +
                                         QString::fromLatin1(QTest::currentDataTag())))
                .dir()
                .path();
        return QDir(home).filePath(u"templates"_s);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_home.SetUp()); }

    // Each row installs its translations afresh.
    void cleanup()
    {
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    void fieldsOpenWithTheStartingLayout_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("shown"); // by kFields
        QTest::addColumn<bool>("sizeOfItsOwn");
        QTest::addColumn<bool>("outlines");
        // A built-in layout's name is not offered: its copy is the user's to name.
        QTest::newRow("built-in, A4 landscape")
            << u"a4-8"_s
            << QStringList{u""_s,      u"0"_s,     u"210.00"_s, u"297.00"_s, u"1"_s,
                           u"4"_s,     u"2"_s,     u"68.00"_s,  u"90.00"_s,  u"11.00"_s,
                           u"14.50"_s, u"69.00"_s, u"91.00"_s}
            << false << true;
        QTest::newRow("built-in, Letter portrait")
            << u"letter-10"_s
            << QStringList{u""_s,      u"1"_s,     u"215.90"_s, u"279.40"_s, u"0"_s,
                           u"2"_s,     u"5"_s,     u"88.90"_s,  u"50.80"_s,  u"19.05"_s,
                           u"12.70"_s, u"88.90"_s, u"50.80"_s}
            << false << false;
        QTest::newRow("the user's own, on a paper of its own")
            << u"user"_s
            << QStringList{u"엽서 카드"_s, u"2"_s,     u"100.00"_s, u"148.00"_s, u"0"_s,
                           u"1"_s,         u"2"_s,     u"90.00"_s,  u"60.00"_s,  u"5.00"_s,
                           u"10.00"_s,     u"90.00"_s, u"65.00"_s}
            << true << true;
    }

    void fieldsOpenWithTheStartingLayout()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, shown);
        QFETCH(bool, sizeOfItsOwn);
        QFETCH(bool, outlines);
        static constexpr char kUserName[] = "엽서 카드";
        const CardLayout user{
            kUserName, Paper{"A6", 100, 148}, Orientation::Portrait, 1, 2, 90, 60, 5, 10, 90, 65,
            true};
        const CardLayout& startLayout =
            start == u"user"_s ? user : *FindLayout(start.toStdString());
        CCustomLayoutDlg dialog(startLayout);
        const QStringList fields{u"layoutName"_s,  u"paperCombo"_s,       u"paperWidth"_s,
                                 u"paperHeight"_s, u"orientationCombo"_s, u"columns"_s,
                                 u"rows"_s,        u"cardWidth"_s,        u"cardHeight"_s,
                                 u"cardLeft"_s,    u"cardTop"_s,          u"pitchX"_s,
                                 u"pitchY"_s};
        QStringList values;
        for (const QString& field : fields)
            values.append(Shown(dialog, field));
        QCOMPARE(values, shown);
        QCOMPARE(Control<QWidget>(dialog, u"paperWidth"_s)->isEnabled(), sizeOfItsOwn);
        QCOMPARE(Control<QCheckBox>(dialog, u"outlines"_s)->isChecked(), outlines);
        QCOMPARE(dialog.windowTitle(), u"사용자 정의 배치"_s);
    }

    void checkLineFollowsEveryEdit_data()
    {
        QTest::addColumn<QStringList>("edits"); // a field's name, what is typed into it, …
        QTest::addColumn<QString>("message");
        QTest::newRow("cards past the right edge")
            << QStringList{u"cardLeft"_s, u"40.1"_s} << kOffPaper;
        QTest::newRow("a row too many") << QStringList{u"rows"_s, u"6"_s} << kOffPaper;
        QTest::newRow("cards taller than the paper")
            << QStringList{u"cardHeight"_s, u"300"_s} << kOffPaper;
        QTest::newRow("the sheet turned")
            << QStringList{u"orientationCombo"_s, u"1"_s} << kOffPaper;
        // A size of its own starts as the paper's was.
        QTest::newRow("a paper of its own, too short")
            << QStringList{u"paperCombo"_s, u"2"_s, u"paperHeight"_s, u"200"_s} << kOffPaper;
        QTest::newRow("columns too close") << QStringList{u"pitchX"_s, u"84.99"_s} << kOverlap;
        QTest::newRow("rows too close") << QStringList{u"pitchY"_s, u"53"_s} << kOverlap;
        QTest::newRow("no name") << QStringList{u"layoutName"_s, u""_s} << kNoName;
        QTest::newRow("a name of dots alone") << QStringList{u"layoutName"_s, u"..."_s} << kNoName;
        QTest::newRow("a built-in's name")
            << QStringList{u"layoutName"_s, u"a4-8"_s} << kBuiltInName;
        QTest::newRow("a name of spaces alone")
            << QStringList{u"layoutName"_s, u"   "_s} << kNoName;
    }

    // Each edit that spoils the layout shows its line and disables the save button; typing the
    // values back clears both.
    void checkLineFollowsEveryEdit()
    {
        QFETCH(QStringList, edits);
        QFETCH(QString, message);
        CCustomLayoutDlg dialog(*FindLayout("a4-10-85x54"));
        dialog.show();
        Enter(dialog, u"layoutName"_s, u"명함"_s);
        QCOMPARE(CheckLine(dialog), QString());
        QVERIFY(SaveEnabled(dialog));
        QStringList before;
        for (qsizetype i = 0; i < edits.size(); i += 2) {
            before.prepend(Shown(dialog, edits[i]));
            before.prepend(edits[i]);
            Enter(dialog, edits[i], edits[i + 1]);
        }
        QCOMPARE(CheckLine(dialog), message);
        QVERIFY(!SaveEnabled(dialog));
        for (qsizetype i = 0; i < before.size(); i += 2)
            Enter(dialog, before[i], before[i + 1]);
        QCOMPARE(Shown(dialog, u"paperHeight"_s), u"297.00"_s);
        QCOMPARE(CheckLine(dialog), QString());
        QVERIFY(SaveEnabled(dialog));
    }

    // The drawing shows the cards as the fields lay them out: a card where a column is, the
    // page's white where it went, red where a card leaves the page.
    void drawingFollowsEveryEdit()
    {
        CCustomLayoutDlg dialog(DefaultLayout());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* drawing = Control<CSheetDrawing>(dialog, u"sheetDrawing"_s);
        // The tenth column's first card's Hanja box, and the first card's.
        const QPointF tenth(18 + 9 * 26 + 12.5, 27 + 11);
        const QPointF first(18 + 12.5, 27 + 11);
        const QColor card = DrawnAt(drawing, 297, tenth);
        QVERIFY2(card.blue() > card.red() + 40, qPrintable(card.name()));
        Enter(dialog, u"columns"_s, u"5"_s);
        QCOMPARE(DrawnAt(drawing, 297, tenth), QColor(Qt::white));
        QCOMPARE(DrawnAt(drawing, 297, first), card);
        Enter(dialog, u"cardTop"_s, u"190"_s);
        const QColor off = DrawnAt(drawing, 297, QPointF(first.x(), 190 + 11));
        QVERIFY2(off.red() > off.blue() + 40, qPrintable(off.name()));
    }

    // Saved, the layout is a template file named after it, the name made one visible file,
    // holding the numbers of the fields; the dialog gives back where and what it saved.
    void saveWritesTheTemplate()
    {
        const QString folder = UseFreshHome();
        CCustomLayoutDlg dialog(*FindLayout("a4-10-85x54"));
        dialog.show();
        Enter(dialog, u"layoutName"_s, u"../명함 카드"_s);
        Enter(dialog, u"pitchX"_s, u"96.5"_s);
        Enter(dialog, u"cardTop"_s, u"14.25"_s);
        QCheckBox* outlines = Control<QCheckBox>(dialog, u"outlines"_s);
        outlines->setFocus();
        QTest::keyClick(outlines, Qt::Key_Space);
        const SeenBox seen = RunDismissingBoxes([&] { Click(dialog, u"saveLayout"_s); });
        QCOMPARE(seen.count, 0);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QString path = folder + u"/_명함 카드.xml"_s;
        QCOMPARE(QFile::decodeName(dialog.SavedPath().c_str()), path);
        QCOMPARE(dialog.LayoutName(), u"../명함 카드"_s);
        const CardLayout layout = dialog.Layout();
        QCOMPARE(layout.pitchXMm, 96.5);
        QCOMPARE(layout.topMm, 14.25);
        QVERIFY(layout.outlines);
        QCOMPARE(layout.CardsPerPage(), 10);

        const auto elements = ReadTemplate(path);
        QVERIFY2(!elements.contains(u"error"_s), qPrintable(elements[u"error"_s][u"text"_s]));
        const QMap<QString, QString> sheet = elements[u"Template"_s];
        QCOMPARE(sheet[u"brand"_s], u"../명함"_s);
        QCOMPARE(sheet[u"part"_s], u"카드"_s);
        QCOMPARE(sheet[u"size"_s], u"A4"_s);
        QCOMPARE(sheet[u"saegimteul-outlines"_s], u"true"_s);
        QCOMPARE(elements[u"Label-rectangle"_s][u"width"_s], u"85mm"_s);
        QCOMPARE(elements[u"Label-rectangle"_s][u"height"_s], u"54mm"_s);
        const QMap<QString, QString> grid = elements[u"Layout"_s];
        QCOMPARE(grid[u"nx"_s], u"2"_s);
        QCOMPARE(grid[u"ny"_s], u"5"_s);
        QCOMPARE(grid[u"x0"_s], u"15mm"_s);
        QCOMPARE(grid[u"y0"_s], u"14.25mm"_s);
        QCOMPARE(grid[u"dx"_s], u"96.5mm"_s);
        QCOMPARE(grid[u"dy"_s], u"54mm"_s);
    }

    void replacingAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("answered no, the file is kept") << false;
        QTest::newRow("answered yes, the file is replaced") << true;
    }

    void replacingAsksFirst()
    {
        QFETCH(bool, yes);
        const QString folder = UseFreshHome();
        const QString path = folder + u"/cards.xml"_s;
        QVERIFY(QDir().mkpath(folder));
        WriteFile(path, "<Glabels-templates/>\n");
        CCustomLayoutDlg dialog(*FindLayout("a4-8"));
        dialog.show();
        Enter(dialog, u"layoutName"_s, u"cards"_s);
        const SeenBox seen =
            RunDismissingBoxes([&] { Click(dialog, u"saveLayout"_s); }, yes ? AnswerYes : nullptr);
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.text, u"cards 배치가 이미 있습니다. 바꿀까요?"_s);
        QCOMPARE(seen.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(dialog.result(), int(yes ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(dialog.SavedPath().empty(), !yes);
        QCOMPARE(ReadTemplate(path)[u"Layout"_s][u"nx"_s], yes ? u"4"_s : QString());
    }

    // A folder that cannot be made is told with the file's path, and the dialog stays open with
    // what was typed.
    void aFileThatCannotBeWrittenIsTold()
    {
        const QString folder = UseFreshHome();
        WriteFile(folder, "a file where the folder goes");
        CCustomLayoutDlg dialog(*FindLayout("a4-8"));
        dialog.show();
        Enter(dialog, u"layoutName"_s, u"cards"_s);
        const SeenBox seen = RunDismissingBoxes([&] { Click(dialog, u"saveLayout"_s); });
        VerifyProgramMessage(seen, &dialog,
                             u"배치를 저장하지 못했습니다: "_s + folder + u"/cards.xml"_s);
        QVERIFY(dialog.isVisible());
        QCOMPARE(Shown(dialog, u"layoutName"_s), u"cards"_s);
    }

    void textsFit_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("fontPixels");
        // The window's font, and its smallest, on a screen of 480 × 360.
        QTest::newRow("Korean") << false << 12;
        QTest::newRow("Korean, smallest") << false << 7;
        QTest::newRow("English") << true << 12;
        QTest::newRow("English, smallest") << true << 7;
    }

    // Every text fits its control, the longest line below the drawing too, in the window's font
    // and size; the English window shows no Korean; the smallest fits the smallest screen.
    void textsFit()
    {
        QFETCH(bool, english);
        QFETCH(int, fontPixels);
        QVERIFY2(InstallTranslation(*qApp,
                                    english ? WindowLanguage::English : WindowLanguage::Korean,
                                    QStringLiteral(SAEGIMTEUL_TRANSLATIONS_DIR)),
                 "a translation is missing (saegimteul_en.qm, or qt6-translations-l10n)");
        QWidget window;
        QFont font(Text(kHangulFace));
        font.setPixelSize(fontPixels);
        window.setFont(font);
        CCustomLayoutDlg dialog(*FindLayout("letter-10"), &window);
        QCOMPARE(dialog.font().pixelSize(), fontPixels);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QStringList cut;
        QStringList texts{dialog.windowTitle()};
        // With the longest line below the drawing, and without it.
        for (const QString& left : {u"200"_s, u"19.05"_s}) {
            Enter(dialog, u"cardLeft"_s, left);
            cut += CutTexts(dialog);
            for (const QLabel* label : dialog.findChildren<QLabel*>())
                texts << label->text() << label->toolTip();
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        QVERIFY(texts.contains(english ? u"Cards reach beyond the paper. Move the first card, or "
                                         u"make the cards or the pitch smaller."_s
                                       : kOffPaper));
        if (fontPixels == 7)
            QVERIFY2(dialog.width() <= 480 && dialog.height() <= 360,
                     qPrintable(u"%1 × %2"_s.arg(dialog.width()).arg(dialog.height())));
        if (english) {
            for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
                texts.append(button->text());
            for (const QComboBox* combo : dialog.findChildren<QComboBox*>())
                for (int i = 0; i < combo->count(); ++i)
                    texts.append(combo->itemText(i));
            static const QRegularExpression hangul(u"[\uAC00-\uD7A3]"_s);
            for (const QString& text : texts)
                QVERIFY2(!text.contains(hangul), qPrintable(text));
        }
    }
};

QTEST_MAIN(CustomLayoutDlgTest)
#include "CustomLayoutDlgTest.moc"
