// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "print/PrinterList.h"
#include "print/PrinterMetrics.h"
#include "render/PageCanvas.h"
#include "ui/ListMakerDlg.h"
#include "wordlist/WordList.h"

#include <QDialog>
#include <QIcon>
#include <QPageSize>
#include <QPoint>
#include <QString>
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QEvent;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace saegimteul {

struct AppSettings;
class CActionCombo;
class CFileListView;
class CListWatch;
class CPageBox;
class CPreviewWidget;
class CPrinterWatch;
class CPrintController;
class CUnihanTable;
class CWordListFolders;
class CZoomWindow;

// The program's one window: seven numbered steps across the top (file, printer, copies,
// content, shuffle, font, print) and a page as it will print below them, page 1 unless the user
// pages on.
//
// The dialog conducts and the layers do the work: CWordList loads the cards and lays them out,
// the preview (CPreviewWidget) draws the page shown, the font list comes from FontNameList, and the
// print layer lists the printers, holds a printer's settings, reads its page and prints. Every
// choice the user makes lands at once in the AppSettings the dialog was given; storing them is
// the caller's business once the dialog has ended. Every control has an object name that says
// what it is (`fileList`, `printButton`, `copiesCombo`, `fileStepLabel`, …).
class CMainDlg : public QDialog
{
    Q_OBJECT

public:
    // Builds the controls, all empty; the initialisation runs when the dialog is first shown.
    // The word lists are the "*.txt" files of the user's own folder (UserDataFolder) and then
    // those of `dataFolder`, by default Data beside the executable.
    explicit CMainDlg(AppSettings& settings, const std::filesystem::path& dataFolder = {},
                      QWidget* parent = nullptr);
    ~CMainDlg() override;
    CMainDlg(const CMainDlg&) = delete;
    CMainDlg& operator=(const CMainDlg&) = delete;

    // Runs the initialisation before the first show: title, icon, centring, the file list
    // (which loads the first file), copies, shuffle, printers, content and fonts, in that
    // order, with the keyboard focus on the file list.
    void setVisible(bool visible) override;

    // Loads `path`, clearing the line of the last job's end, and watches its file (CListWatch):
    // saved again meanwhile, it is loaded again with the preview on the page it showed (the
    // nearest there is when the list is shorter now), and the list's line beside the preview says
    // so; gone, the cards stay and the line says that they can still be printed. A failure,
    // running out of memory among them, is told in a message box over the dialog, naming the
    // file, and leaves no cards, no page count and the empty page in the preview; a success shows
    // the new page count, lays the cards out with the shuffle setting and refreshes the preview.
    void LoadWordList(const std::filesystem::path& path);
    // Lays the loaded cards out again with the shuffle setting; nothing while there are none.
    void RebuildPrintOrder();
    // Has the preview draw the page shown again, as it prints.
    void RefreshPreview();
    // The preview's scale: the settings' layout's page upright where the default page fits.
    double PreviewPixelsPerMm() const;
    // Shows page `page` (from 0) of the list in the preview, the nearest one there is for a page
    // beyond them, with its place "n/N" in the page box between the paging buttons ◀ and ▶, each
    // disabled at its end. With two-sided cards the preview goes through each page's front and
    // back: `page` then counts the sides (2p the front of page p, 2p + 1 its back) and the place
    // names the side. A load, a shuffle and a content change show page 1 again.
    void ShowPreviewPage(int32_t page);
    int32_t PreviewPage() const;
    // Says beside the preview which Hanja of the list the chosen face lacks (another face draws
    // them) and which characters no installed face can draw, by code point and line ("U+E000,
    // 3행"), the first few, with all of them in the line's tooltip; nothing when all is well.
    void ShowGlyphCheck();

    const CWordList& WordList() const { return m_list; }
    const CPageCanvas& Preview() const;
    // The word lists the file list offers, one a row (CWordListFolders).
    const std::vector<std::filesystem::path>& FilePaths() const;
    // The faces the font list offers, in its order: those that draw Hanja (FontNameList), then,
    // after a separator, the rest.
    const std::vector<std::u16string>& FontNames() const { return m_fontNames; }
    // The selected printer with its settings (for the last entry, "PDF 파일로 저장", a PDF printer
    // whose file is asked for at each print); the settings button edits them. Null while CUPS has
    // not answered yet, and for a queue that CUPS no longer knows.
    const QPrinter* Printer() const { return m_printer.get(); }
    // The page of the selected printer under those settings; the defaults without a printer.
    const PrinterMetrics& Metrics() const { return m_metrics; }
    // The entry of the printer choice whose page was read last.
    const QString& PrinterName() const { return m_printerName; }
    // How often the preview has been drawn; painting alone never adds to it.
    int32_t PreviewRenderCount() const;
    // Where the preview's top-left pixel sits in the dialog.
    QPoint PreviewOrigin() const;

    // Where the list maker ("새 단어장…", "편집…") reads its tables; InstalledHanjaTables()
    // unless set.
    void SetHanjaTables(HanjaTablePaths tables) { m_hanjaTables = std::move(tables); }

    // Ends the dialog; a print job that runs is cancelled and ends on its own.
    void done(int result) override;
    // Waits, at most `limit`, for the print job that runs to end; whether none runs any more. A
    // print server that does not answer can hold a job for good, and destroying the dialog waits
    // for its job.
    bool WaitForPrintJob(std::chrono::milliseconds limit);

protected:
    // Reads the folders of lists again whenever the window becomes active, so that a list saved
    // meanwhile appears.
    bool event(QEvent* event) override;
    // Home, End, Page Up and Page Down page the preview where the control with the focus leaves
    // them; the file list and the choice boxes keep theirs.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A rectangle of the layout in dialog units, in pixels at the dialog's scale.
    QRect Scaled(const QRect& units) const;
    void CreateControls();
    void InitDialog();
    void CentreOnOwner();
    // Reads the folders and selects the first list, which loads it.
    void FillFileList();
    // Reads the folders again; the loaded list stays selected.
    void RefreshFileList();
    // Makes `row` of the file list the one current and selected, in view; a row not loaded yet
    // loads as one the user chose.
    void SelectFileRow(int row);
    // Asks CUPS for the printers off the dialog's thread (CPrinterWatch).
    void AskForPrinters();
    // Fills the printer choice from the watch's answer and takes the selected printer's settings
    // and page.
    void TakePrinters();
    // Puts the printers before the PDF entry, which stays last, and selects the default printer
    // unless the user has chosen meanwhile.
    void FillPrinterList(const PrinterList& printers);
    // Whether the PDF entry, the last, is selected.
    bool PdfChosen() const;
    // "<title>.pdf" in the user's documents folder, in the home folder while there is none. The
    // PDF printer is made with it, as Qt keeps a printer in PDF only while it has a file name;
    // the file asked for at each print replaces it.
    QString SuggestedPdfPath() const;
    // Makes sure m_printer holds the printer selected in the combo box, with its own settings.
    void ObtainPrinter();
    // A layout or a sheet kind once chosen has its paper asked for on every printer taken up (a
    // PDF file's turned as the page lies); settings edited on the printer afterwards are the
    // user's.
    void UseChosenLayoutPaper();
    // The layout box's entries: the built-in layouts, the user's, the one chosen if neither, and
    // last the entries that open more; the chosen one selected.
    void FillLayoutCombo();
    // Entry `index` of the layout box chosen: a layout, the dialog that makes one of the user's
    // own, or the list of every one; cancelled, either leaves the layout as it was.
    void OnLayoutEntry(int index);
    // The layout named `name` chosen: the setting, then FollowPages.
    void OnLayoutChosen(const QString& name);
    // The sheet kind of the combo's entry `index` chosen, or a quiz option changed: the settings,
    // the controls' enabling, the strokes a practice sheet shows, then FollowPages.
    void OnSheetKindChosen(int index);
    // Enables the quiz's options for a quiz, and the content choices, the layout and the
    // two-sided controls for cards alone; each keeps its setting meanwhile.
    void EnableSheetControls();
    // The page count, the printer's paper and the preview, from its first page, after the pages
    // changed their layout or kind.
    void FollowPages();
    // Says beside the preview when the printer's own paper is not the layout's, which a job then
    // asks it for; nothing for a PDF file.
    void ShowPaperLine();
    void ReadPrinterMetrics();
    void FillFontList();
    // The program's message box over the dialog.
    void ShowMessage(const QString& text);
    // A label of its own beyond the table of controls, at `units` (dialog units), for lines the
    // program says as it goes.
    QLabel* AddLine(const QString& name, const QRect& units);
    // The one-line label `text` at `units` of the control `buddy`, which its shortcut focuses.
    QLabel* AddLabel(const QString& name, std::u16string_view text, const QRect& units,
                     QWidget* buddy);
    // A check box of its own beyond the table of controls, for an option kept in the settings.
    QCheckBox* AddOption(const QString& name, std::u16string_view text, const QRect& units);
    // A push button of its own beyond the table of controls, no default button as none of the
    // dialog's is.
    QPushButton* AddButton(const QString& name, std::u16string_view text, const QRect& units);

    // Reads `path` into the list and shows `page` of it; whether it loaded.
    bool ReadWordList(const std::filesystem::path& path, int32_t page);

    void OnFileListStateChanged();
    // The loaded list's file was saved again: loaded again, unless a job prints the list or a load
    // runs (its message box is up), when it waits for them.
    void OnListFileChanged();
    void OnListFileRemoved();
    void OnPrinterChanged();
    void OnPrinterSettings();
    // Opens the user's folder of lists in the file manager, making it first when it is missing.
    void OnOpenListFolder();
    // Asks for a list in any folder, starting in the one the last came from, and loads it, first
    // in the file list from then on (CWordListFolders::Open); the folder is remembered.
    void OnOpenOtherList();
    // Opens the list maker (CListMakerDlg) over the dialog, with the loaded list's cards to edit
    // when `edit`; a list it saves is offered in the file list and loaded.
    void OpenListMaker(bool edit);
    void OnListSaved(const std::filesystem::path& path);
    void OnContentClicked();
    void OnShuffleChosen(int index);
    void OnFontChosen(int index);
    // Prints the pages of the list in the range (every page while it is empty), once per copy
    // (the copies chosen), on the selected printer with its settings (CPrintController). Nothing
    // goes out without a printer, cards or copies, nor for a range that names no pages of the
    // list, which is told.
    void OnPrintClicked();
    // Makes the checked content choice (the first when none is) the group's one tab stop, as a
    // group of radio buttons is reached from the keyboard.
    void SetContentTabStop();
    // Enables the controls of two-sided printing while "양면" is the content of the cards
    // chosen; they keep their settings meanwhile.
    void EnableTwoSidedControls();
    // Gives the loaded list the stroke counts and radicals its backs show, while "획수·부수" and
    // "양면" are chosen and it has not had them yet, from the program's table, read at the first
    // need; a table that cannot be read is told once, and the backs then show none.
    void LookUpStrokes();

    AppSettings& m_settings;
    bool m_initialised = false;

    // Declared in the reverse order of their release when the dialog goes.
    std::unique_ptr<QPrinter> m_printer;
    // The word lists and which of them is loaded.
    CWordListFolders* m_folders;
    CWordList m_list;
    QString m_printerName;
    PrinterMetrics m_metrics;
    std::vector<std::u16string> m_fontNames;
    CPrinterWatch* m_printerWatch = nullptr;
    CListWatch* m_listWatch = nullptr;
    // The printing, whose job reads the printer and the list above until it has ended.
    std::unique_ptr<CPrintController> m_printing;
    QIcon m_icon;
    // How much the dialog is shrunk to fit a screen smaller than it, at least 0.6; 1 on any other.
    double m_scale;

    // The controls, each kept from its creation.
    CFileListView* m_fileList = nullptr;
    CPreviewWidget* m_preview = nullptr;
    QComboBox* m_printerCombo = nullptr;
    QPushButton* m_printerSetupButton = nullptr;
    QComboBox* m_copiesCombo = nullptr;
    // Each stands for the stored content setting of its place ("한자", "한글", "한자+한글",
    // "양면"), which the render layer reads.
    std::array<QRadioButton*, 4> m_contentButtons{};
    QButtonGroup* m_contentGroup = nullptr;
    QLabel* m_pageCountLabel = nullptr;
    QComboBox* m_shuffleCombo = nullptr;
    QComboBox* m_fontCombo = nullptr;
    QPushButton* m_printButton = nullptr;
    // Beyond the steps: what the last job did, below the print button, and the glyph check, in
    // the free column right of the preview.
    QLabel* m_printLine = nullptr;
    QCheckBox* m_thickLinesBox = nullptr;
    QCheckBox* m_fitReadingsBox = nullptr;
    QLabel* m_glyphLine = nullptr;
    QPushButton* m_listFolderButton = nullptr;
    // What became of the loaded list's file: read again, or gone.
    QLabel* m_listLine = nullptr;
    QPushButton* m_otherFolderButton = nullptr;
    QPushButton* m_previousPageButton = nullptr;
    CPageBox* m_previewPageBox = nullptr;
    QPushButton* m_nextPageButton = nullptr;
    // How two-sided sheets are printed: the edge they turn over and the backs' order.
    QLabel* m_flipEdgeLabel = nullptr;
    QComboBox* m_flipEdgeCombo = nullptr;
    QCheckBox* m_backsReversedBox = nullptr;
    // What the backs show under each reading, and the table it comes from, read at its first use.
    QCheckBox* m_strokeInfoBox = nullptr;
    std::unique_ptr<CUnihanTable> m_unihan;
    // Opens the selected printer's calibration (CCalibrationDlg); disabled for the PDF entry.
    QPushButton* m_calibrateButton = nullptr;
    // The pages to print ("2, 5-7"), every page while it is empty.
    QLabel* m_pageRangeLabel = nullptr;
    QLineEdit* m_pageRangeEdit = nullptr;
    QLabel* m_layoutLabel = nullptr;
    CActionCombo* m_layoutCombo = nullptr;
    QLabel* m_paperLine = nullptr;
    QPageSize m_printerPaper; // the chosen printer's own; none for a PDF file
    // What is printed of the list (SheetKind), and the quiz's options, enabled for the quiz.
    QLabel* m_sheetKindLabel = nullptr;
    QComboBox* m_sheetKindCombo = nullptr;
    QCheckBox* m_noWritingBox = nullptr;
    QCheckBox* m_noAnswersBox = nullptr;
    bool m_sheetKindChosen = false; // in this window: the paper follows the kind from then on
    // Opens the page shown in a window of its own at any zoom (CZoomWindow), made at the first
    // click; the window closes with the dialog.
    QPushButton* m_zoomButton = nullptr;
    CZoomWindow* m_zoomWindow = nullptr;

    // Make a list from a text, and edit the loaded one; the latter disabled while none is.
    QPushButton* m_newListButton = nullptr;
    QPushButton* m_editListButton = nullptr;
    HanjaTablePaths m_hanjaTables = InstalledHanjaTables();

    bool m_printersListed = false;
    // The user has chosen a printer or set one up: printers that CUPS names late leave it so.
    bool m_printerChosen = false;
    bool m_refreshingFileList = false;
    // The list stays as it is: while it is read (a failed load's box runs the events) and while
    // a print click asks about it.
    bool m_listHeld = false;
};

} // namespace saegimteul
