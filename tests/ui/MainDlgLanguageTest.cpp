// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog in the language its environment asks for, with the translations the program
// installs: English for an English locale, the Korean texts for any other.

#include "settings/AppSettings.h"
#include "support/Dialog.h"
#include "ui/MainDlg.h"
#include "ui/Translation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <QTreeView>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

// Every text the dialog shows in its controls, but the faces' names and the lists' file names,
// which are no texts of the program's.
QStringList ShownTexts(const QDialog& dialog)
{
    // findChildren searches the whole widget tree, so labels, buttons and combos nested inside
    // other widgets are gathered as well.
    QStringList texts{dialog.windowTitle()};
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        texts.append(label->text());
    for (const QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
        texts.append(button->text());
    // Every entry of a combo counts, not just the current one, so a text that shows up when the
    // list drops down is checked too.
    for (const QComboBox* combo : dialog.findChildren<QComboBox*>()) {
        if (combo->objectName() == u"fontCombo")
            continue;
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
    }
    // From the file list the header of column 0 is taken and no row, since the rows hold file
    // names.
    const QTreeView* list = FileList(dialog);
    texts.append(list->model()->headerData(0, Qt::Horizontal).toString());
    return texts;
}

} // namespace

// Each data row sets the environment, installs the translations for it, then opens two dialogs:
// one on a folder that loads, for the texts of the controls, and one on a folder that does not,
// for the message box. The environment and the application's translators are shared by the whole
// process, so a row must set up the first and cleanup() must clear the second.
class MainDlgLanguageTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The 120 cards fill three pages at 50 a page (50 + 50 + 20), which is the 3 in the page
    // counts expected below. The broken list sits in a sibling folder, so the first dialog's
    // folder holds none of it.
    void initTestCase()
    {
        QVERIFY(m_home.SetUp());
        m_lists = m_home.MakeData(u"data/one"_s, {{u"words.txt"_s, 120}});
        m_broken = m_home.FilePath(u"data/broken"_s);
        QVERIFY(QDir().mkpath(m_broken));
        WriteFile(m_broken + u"/only.txt"_s, "no section here\n");
    }

    // Each row installs its translations afresh.
    void cleanup()
    {
        // Qt Test calls this after every data row, even a failed one. It finds the translators
        // that are children of the application; one left installed would carry its language into
        // the next row.
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }

    void dialogSpeaksTheLocalesLanguage_data()
    {
        QTest::addColumn<QByteArray>("lang");
        // In the order of `names` in the test, as the two lists are compared whole.
        QTest::addColumn<QStringList>("controls"); // the step labels and buttons below
        QTest::addColumn<QString>("pdfEntry");
        QTest::addColumn<QString>("pageCount");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("ok"); // Qt's own button in the message box
        QTest::newRow("en_US.UTF-8")
            << "en_US.UTF-8"_ba << QStringList{u" 1. Word list"_s, u" 2. Printer"_s, u" 7. Print"_s,
                                               u"Settings"_s,      u"Print"_s,       u"Calibrate"_s}
            << u"Save as PDF"_s << u"Pages: 3"_s << u"Saegimteul"_s
            << u"Could not read the data (1)\nThere is no [data] line. Put a line [data] above the "
               u"words.\nonly.txt"_s
            << u"OK"_s;
        // C.UTF-8 names no language, so it stands for any locale that is not English. The box's
        // button is still expected in Korean, and that text comes from Qt's translation, not the
        // program's.
        QTest::newRow("C.UTF-8") << "C.UTF-8"_ba
                                 << QStringList{u" 1. 파일 선택"_s, u" 2. 프린터 선택"_s,
                                                u" 7. 인쇄"_s,      u"설정"_s,
                                                u"인쇄"_s,          u"보정"_s}
                                 << u"PDF 파일로 저장"_s << u"인쇄할 페이지수: 3"_s << u"새김틀"_s
                                 << u"데이타 읽기 실패(1)\n[data] 줄이 없습니다. 단어들 위에 "
                                    u"[data] 한 줄을 넣어 주세요.\nonly.txt"_s
                                 << u"확인"_s;
    }

    void dialogSpeaksTheLocalesLanguage()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QStringList, controls);
        QFETCH(QString, pdfEntry);
        QFETCH(QString, pageCount);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, ok);
        // These variables take precedence over LANG, so one set on the machine running the test
        // would override the row's language.
        for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            qunsetenv(variable);
        qputenv("LANG", lang);
        // Done before either dialog is built, so that their texts are looked up with the
        // translators in place.
        QVERIFY2(InstallTranslation(*qApp, EnvironmentLanguage(),
                                    QStringLiteral(SAEGIMTEUL_TRANSLATIONS_DIR)),
                 "a translation is missing (saegimteul_en.qm, or qt6-translations-l10n)");

        AppSettings settings;
        CMainDlg dialog(settings, m_lists.toStdString());
        dialog.show();
        const QStringList names{u"fileStepLabel"_s,      u"printerStepLabel"_s, u"printStepLabel"_s,
                                u"printerSetupButton"_s, u"printButton"_s,      u"calibrate"_s};
        QStringList shown;
        for (const QString& name : names) {
            const QWidget* control = Control<QWidget>(dialog, name);
            QVERIFY(control != nullptr);
            // QLabel and QAbstractButton share no base class with text(), so the type is asked for
            // first. A name added to the list must belong to one or the other, or the second cast
            // gives null.
            const auto* label = qobject_cast<const QLabel*>(control);
            shown.append(label != nullptr ? label->text()
                                          : qobject_cast<const QAbstractButton*>(control)->text());
        }
        QCOMPARE(shown, controls);
        const QComboBox* printers = Combo(dialog, u"printerCombo"_s);
        // The PDF entry is expected last, after however many printers the machine offers.
        QCOMPARE(printers->itemText(printers->count() - 1), pdfEntry);
        QCOMPARE(PageCountText(dialog), pageCount);
        QCOMPARE(dialog.windowTitle(), title);
        // Not one Korean word is left in the English window, and no English text is cut off.
        if (EnvironmentLanguage() == WindowLanguage::English) {
            // The range is that of the composed Hangul syllables; single letters (jamo) lie
            // outside it.
            static const QRegularExpression hangul(u"[\uAC00-\uD7A3]"_s);
            for (const QString& text : ShownTexts(dialog))
                QVERIFY2(!text.contains(hangul), qPrintable(text));
            const QStringList cut = CutTexts(dialog);
            QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
        }

        AppSettings brokenSettings;
        CMainDlg broken(brokenSettings, m_broken.toStdString());
        QString okText;
        // The box appears while show() runs, so the call itself goes through the helper that
        // dismisses boxes. The button's text is read in the callback, while the box is still
        // there, and without the & that marks its shortcut key.
        const SeenBox seen = RunDismissingBoxes(
            [&] { broken.show(); },
            [&](QMessageBox* box) { okText = box->button(QMessageBox::Ok)->text().remove(u'&'); });
        QCOMPARE(seen.count, 1);
        QCOMPARE(seen.title, title);
        QCOMPARE(seen.text, message);
        QCOMPARE(okText, ok);
    }

private:
    CDialogHome m_home;
    QString m_lists;  // a folder with one list of three pages
    QString m_broken; // a folder whose one list does not load
};

// Creates the QApplication that qApp refers to above, then runs the slots.
QTEST_MAIN(MainDlgLanguageTest)
#include "MainDlgLanguageTest.moc"
