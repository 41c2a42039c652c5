// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MainDlg.h"

#include "messages/Messages.h"
#include "print/DeviceSettings.h"
#include "print/PrinterList.h"
#include "print/PrinterOptions.h"
#include "render/GlyphCheck.h"
#include "render/LayoutCatalog.h"
#include "render/PageLayout.h"
#include "render/PageStyle.h"
#include "render/SheetPages.h"
#include "settings/AppSettings.h"
#include "settings/Names.h"
#include "ui/ActionCombo.h"
#include "ui/CalibrationDlg.h"
#include "ui/CentreWindow.h"
#include "ui/CopiesValidator.h"
#include "ui/CustomLayoutDlg.h"
#include "ui/FileListView.h"
#include "ui/FontNameList.h"
#include "ui/ListWatch.h"
#include "ui/PageBox.h"
#include "ui/PreviewWidget.h"
#include "ui/PrintController.h"
#include "ui/PrinterOptionsDlg.h"
#include "ui/PrinterWatch.h"
#include "ui/ProgramMessage.h"
#include "ui/QtText.h"
#include "ui/ScaledStyle.h"
#include "ui/TemplateListDlg.h"
#include "ui/WordListFolders.h"
#include "ui/ZoomWindow.h"
#include "wordlist/DataFolder.h"
#include "wordlist/PageRange.h"
#include "wordlist/UnihanTable.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QScreen>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QUrl>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <new>
#include <optional>

namespace saegimteul {

using namespace Qt::StringLiterals;

namespace {

// The dialog's controls, as the code below tells them apart.
enum class ControlId
{
    Unnamed, // a label no code addresses
    Print,
    FileList,
    Preview,
    Printers,
    PrinterSetup,
    HanjaOnly,
    HangulOnly,
    HanjaAndHangul,
    PageCount,
    TwoSided,
    Copies,
    Shuffle,
    Font,
};

enum class ControlKind
{
    FileList,
    Label,
    CentredLabel,
    Preview,
    ComboBox,
    PushButton,
    RadioButton,
};

// One control of the dialog's layout; the rectangle in dialog units.
struct ControlPlace
{
    ControlId id;
    const char16_t* name; // the control's object name
    ControlKind kind;
    int x;
    int y;
    int width;
    int height;
    const char16_t* text;
};

// The controls in layout order, which is also the tab order. A combo box's height includes
// its drop-down list. The content choice "양면" came after the others: it stands last, as it was
// added, and takes its group's place in the tab order.
constexpr ControlPlace kControls[] = {
    {ControlId::FileList, u"fileList", ControlKind::FileList, 12, 42, 66, 87, u""},
    {ControlId::Unnamed, u"fileStepLabel", ControlKind::Label, 12, 18, 66, 18, kStepFileText},
    {ControlId::Unnamed, u"previewCaption", ControlKind::CentredLabel, 12, 132, 414, 18,
     kPreviewCaption},
    {ControlId::Unnamed, u"shuffleStepLabel", ControlKind::Label, 384, 18, 66, 18,
     kStepShuffleText},
    {ControlId::Preview, u"preview", ControlKind::Preview, 12, 156, 516, 336, u""},
    {ControlId::Printers, u"printerCombo", ControlKind::ComboBox, 84, 42, 156, 60, u""},
    {ControlId::PrinterSetup, u"printerSetupButton", ControlKind::PushButton, 84, 60, 54, 18,
     kPrinterSetupText},
    {ControlId::Unnamed, u"printerStepLabel", ControlKind::Label, 84, 18, 156, 18,
     kStepPrinterText},
    {ControlId::Copies, u"copiesCombo", ControlKind::ComboBox, 246, 42, 60, 78, u""},
    {ControlId::Unnamed, u"copiesStepLabel", ControlKind::Label, 246, 18, 60, 18, kStepCopiesText},
    {ControlId::Unnamed, u"contentStepLabel", ControlKind::Label, 312, 18, 66, 18,
     kStepContentText},
    {ControlId::HanjaOnly, u"hanjaOnlyRadio", ControlKind::RadioButton, 318, 42, 31, 10,
     kHanjaOnlyText},
    {ControlId::HangulOnly, u"hangulOnlyRadio", ControlKind::RadioButton, 318, 54, 31, 10,
     kHangulOnlyText},
    {ControlId::HanjaAndHangul, u"hanjaAndHangulRadio", ControlKind::RadioButton, 318, 66, 51, 10,
     kHanjaAndHangulText},
    {ControlId::PageCount, u"pageCountLabel", ControlKind::CentredLabel, 432, 132, 96, 18, u""},
    {ControlId::Shuffle, u"shuffleCombo", ControlKind::ComboBox, 384, 42, 66, 78, u""},
    {ControlId::Unnamed, u"fontStepLabel", ControlKind::Label, 456, 18, 66, 18, kStepFontText},
    {ControlId::Font, u"fontCombo", ControlKind::ComboBox, 456, 42, 66, 78, u""},
    {ControlId::Unnamed, u"printStepLabel", ControlKind::Label, 528, 18, 66, 18, kStepPrintText},
    {ControlId::Print, u"printButton", ControlKind::PushButton, 528, 42, 66, 30, kPrintText},
    {ControlId::TwoSided, u"twoSidedRadio", ControlKind::RadioButton, 318, 78, 31, 10,
     kTwoSidedText},
};

// The right edge of the content choices' column, its step label's, in dialog units: the room a
// choice's translated text may take (the Korean texts keep the template's widths).
constexpr int kContentColumnRightUnits = 312 + 66;

// The layout is measured in the units of its 8-point dialog font: 1 unit is 6/4 pixel across
// and 13/8 pixel down, each value cut toward zero.
constexpr int kDialogWidthUnits = 657;
constexpr int kDialogHeightUnits = 500;
constexpr int UnitsToX(int units)
{
    return units * 6 / 4;
}
constexpr int UnitsToY(int units)
{
    return units * 13 / 8;
}
// The dialog font's em height in pixels (8 points on a 96-dpi screen, rounded up for Hangul).
constexpr int kDialogFontPixels = 12;
// The file list's one column, in pixels.
constexpr int kFileColumnWidth = 80;

// The controls beyond the table, in dialog units: below the print button and in the free column
// right of the preview.
constexpr QRect kPrintLineUnits(528, 78, 123, 48);
constexpr QRect kThickLinesUnits(536, 132, 115, 10);
constexpr QRect kFitReadingsUnits(536, 144, 115, 10);
constexpr QRect kGlyphLineUnits(536, 160, 115, 60);
constexpr QRect kListFolderUnits(536, 224, 80, 18);
constexpr QRect kPreviousPageUnits(536, 246, 22, 18);
constexpr QRect kPreviewPageUnits(560, 246, 66, 18);
constexpr QRect kNextPageUnits(628, 246, 22, 18);
constexpr QRect kFlipEdgeLabelUnits(536, 270, 50, 14);
constexpr QRect kFlipEdgeUnits(588, 268, 63, 14);
constexpr QRect kBacksReversedUnits(536, 286, 115, 10);
constexpr QRect kCalibrateUnits(536, 300, 50, 18);
constexpr QRect kZoomUnits(591, 300, 60, 18);
constexpr QRect kListLineUnits(536, 322, 115, 20);
constexpr QRect kOtherFolderUnits(536, 344, 115, 18);
constexpr QRect kPageRangeLabelUnits(536, 368, 40, 14);
constexpr QRect kPageRangeUnits(578, 366, 73, 14);
constexpr QRect kNewListUnits(536, 384, 56, 18);
constexpr QRect kEditListUnits(595, 384, 56, 18);
constexpr QRect kStrokeInfoUnits(536, 406, 115, 10);
constexpr QRect kLayoutLabelUnits(536, 422, 40, 14);
constexpr QRect kLayoutUnits(578, 420, 73, 14);
constexpr QRect kPaperLineUnits(536, 436, 115, 12);
constexpr QRect kSheetKindLabelUnits(536, 452, 40, 14);
constexpr QRect kSheetKindUnits(578, 450, 73, 14);
constexpr QRect kNoWritingUnits(536, 468, 115, 10);
constexpr QRect kNoAnswersUnits(536, 480, 115, 10);
// How many characters the glyph check names, and how many places of characters no face draws.
constexpr qsizetype kGlyphsNamed = 5;
constexpr qsizetype kPlacesNamed = 2;

// How long the dialog waits for the printer list before it shows, and how long before it says
// that the print server does not answer.
constexpr std::chrono::milliseconds kPrintersAtOnce(300);
constexpr std::chrono::milliseconds kPrintersSilence(5000);

// A PDF file's dots per inch: the finest a printer is printed at.
constexpr int32_t kPdfDpi = 600;

constexpr int kCopiesMax = 10;
constexpr int kShuffleSeeds = 10;

// What a window frame (title bar and borders) adds to the dialog at most, in pixels.
constexpr int kFrameAllowance = 40;

// The entries of the layout box that are no layout, by what they open, in the role below.
enum class LayoutAction
{
    Custom,     // a layout of the user's own made
    OtherPaper, // the list of every layout
};

QString LayoutName(const CardLayout& layout)
{
    return Utf8Text(layout.name);
}

// The least the dialog is shrunk to: its font at 7 pixels, where a line of Hangul still fits the
// height of a radio button, and below which it is hard to read.
constexpr double kSmallestScale = 0.6;

// How much the dialog is shrunk to fit the available area of `screen` with its frame: 1 when it
// fits as it is, and never below kSmallestScale.
double FitToScreen(const QScreen* screen)
{
    if (screen == nullptr) {
        return 1.0;
    }
    const QRect area = screen->availableGeometry();
    return std::clamp(
        std::min(double(area.width() - kFrameAllowance) / UnitsToX(kDialogWidthUnits),
                 double(area.height() - kFrameAllowance) / UnitsToY(kDialogHeightUnits)),
        kSmallestScale, 1.0);
}

// "<format with the count and the first `named` of `items`>", or nothing for no items.
QString GlyphText(std::u16string_view format, const QStringList& items, qsizetype named,
                  const QString& separator)
{
    if (items.isEmpty())
        return {};
    QStringList shown = items.first(std::min(items.size(), named));
    if (items.size() > named)
        shown.append(u"…"_s);
    return Tr(format).arg(items.size()).arg(shown.join(separator));
}

} // namespace

CMainDlg::CMainDlg(AppSettings& settings, const std::filesystem::path& dataFolder, QWidget* parent)
    : QDialog(parent), m_settings(settings),
      m_folders(new CWordListFolders(UserDataFolder(),
                                     dataFolder.empty() ? DataFolder() : dataFolder, this)),
      m_icon(u":/icons/saegimteul.png"_s), m_scale(FitToScreen(screen()))
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont dialogFont(Text(kHangulFace));
    dialogFont.setPixelSize(std::max(1, int(std::lround(kDialogFontPixels * m_scale))));
    setFont(dialogFont);
    setFixedSize(Scaled(QRect(0, 0, kDialogWidthUnits, kDialogHeightUnits)).size());
    CreateControls();
}

QRect CMainDlg::Scaled(const QRect& units) const
{
    const auto scaled = [this](int pixels) { return int(std::lround(pixels * m_scale)); };
    return QRect(scaled(UnitsToX(units.x())), scaled(UnitsToY(units.y())),
                 scaled(UnitsToX(units.width())), scaled(UnitsToY(units.height())));
}

CMainDlg::~CMainDlg() = default;

void CMainDlg::CreateControls()
{
    m_contentGroup = new QButtonGroup(this);
    m_contentGroup->setExclusive(true);
    for (const ControlPlace& place : kControls) {
        const QString text = Tr(place.text);
        QRect rect = Scaled(QRect(place.x, place.y, place.width, place.height));
        QWidget* control = nullptr;
        switch (place.kind) {
        case ControlKind::FileList: {
            auto* list = new CFileListView(this, [this] { OnFileListStateChanged(); });
            // One file at a time: the highlighted file is always the loaded one.
            list->setSelectionMode(QAbstractItemView::SingleSelection);
            list->setRootIsDecorated(false);
            list->setUniformRowHeights(true);
            // The column is narrow: a long name keeps its start and its end ("단원…0100.txt").
            list->setTextElideMode(Qt::ElideMiddle);
            list->setSortingEnabled(false);
            list->header()->setStretchLastSection(false);
            list->header()->setSectionsMovable(false);
            m_fileList = list;
            control = list;
            break;
        }
        case ControlKind::Label:
        case ControlKind::CentredLabel: {
            auto* label = new QLabel(text, this);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setAlignment(
                Qt::AlignVCenter |
                (place.kind == ControlKind::CentredLabel ? Qt::AlignHCenter : Qt::AlignLeft));
            if (place.id == ControlId::PageCount) {
                m_pageCountLabel = label;
            }
            control = label;
            break;
        }
        case ControlKind::Preview:
            // The page at 2.6 pixels per millimetre at the dialog's scale.
            m_preview = new CPreviewWidget(m_list, m_settings, PreviewPixelsPerMm(), this);
            control = m_preview;
            break;
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(this);
            // Copies beyond the entries (a class of 30) are typed; the entries stay as they are.
            combo->setEditable(place.id == ControlId::Copies);
            if (place.id == ControlId::Copies) {
                combo->setInsertPolicy(QComboBox::NoInsert);
                combo->setValidator(new CCopiesValidator(combo));
            }
            if (place.id == ControlId::Printers) {
                m_printerCombo = combo;
            } else if (place.id == ControlId::Copies) {
                m_copiesCombo = combo;
            } else if (place.id == ControlId::Shuffle) {
                m_shuffleCombo = combo;
            } else {
                m_fontCombo = combo;
            }
            control = combo;
            break;
        }
        case ControlKind::PushButton: {
            auto* button = new QPushButton(text, this);
            // No default button: Enter changes nothing and the dialog stays.
            button->setAutoDefault(false);
            button->setDefault(false);
            if (place.id == ControlId::Print) {
                m_printButton = button;
            } else {
                m_printerSetupButton = button;
            }
            control = button;
            break;
        }
        case ControlKind::RadioButton: {
            auto* button = new QRadioButton(text, this);
            if (text != Text(place.text)) {
                rect.setRight(Scaled(QRect(0, 0, kContentColumnRightUnits, 0)).width() - 1);
            }
            const int content = int(m_contentGroup->buttons().size());
            m_contentButtons[size_t(content)] = button;
            m_contentGroup->addButton(button, content);
            control = button;
            break;
        }
        }
        control->setObjectName(Text(place.name));
        control->setGeometry(rect);
    }

    setTabOrder(m_contentButtons[2], m_contentButtons[3]);

    m_printLine = AddLine(u"printLine"_s, kPrintLineUnits);
    m_printing =
        std::make_unique<CPrintController>(*this, *m_printButton, *m_printLine, m_settings);
    m_thickLinesBox = AddOption(u"thickLines"_s, kThickLinesText, kThickLinesUnits);
    m_fitReadingsBox = AddOption(u"fitReadings"_s, kFitReadingsText, kFitReadingsUnits);
    m_glyphLine = AddLine(u"glyphLine"_s, kGlyphLineUnits);
    m_listFolderButton = AddButton(u"listFolder"_s, kOpenListFolderText, kListFolderUnits);
    connect(m_listFolderButton, &QPushButton::clicked, this, [this] { OnOpenListFolder(); });
    m_previousPageButton = AddButton(u"previousPage"_s, kPreviousPageText, kPreviousPageUnits);
    m_previewPageBox = new CPageBox(*m_preview, this);
    m_previewPageBox->setObjectName(u"previewPage"_s);
    m_previewPageBox->setGeometry(Scaled(kPreviewPageUnits));
    m_nextPageButton = AddButton(u"nextPage"_s, kNextPageText, kNextPageUnits);
    // The preview is reached by Tab with its paging, after the template's steps.
    setTabOrder(m_listFolderButton, m_preview);
    // Nothing to page through until a list is loaded.
    m_previousPageButton->setEnabled(false);
    m_nextPageButton->setEnabled(false);
    connect(m_previousPageButton, &QPushButton::clicked, m_preview, &CPreviewWidget::ShowPrevious);
    connect(m_nextPageButton, &QPushButton::clicked, m_preview, &CPreviewWidget::ShowNext);
    connect(m_preview, &CPreviewWidget::Paged, this, [this](bool hasPrevious, bool hasNext) {
        m_previousPageButton->setEnabled(hasPrevious);
        m_nextPageButton->setEnabled(hasNext);
    });

    m_flipEdgeCombo = new QComboBox(this);
    m_flipEdgeCombo->setObjectName(u"flipEdge"_s);
    m_flipEdgeCombo->addItems({Tr(kLongEdgeEntry), Tr(kShortEdgeEntry)});
    m_flipEdgeCombo->setGeometry(Scaled(kFlipEdgeUnits));
    m_flipEdgeLabel =
        AddLabel(u"flipEdgeLabel"_s, kFlipEdgeText, kFlipEdgeLabelUnits, m_flipEdgeCombo);
    m_backsReversedBox = AddOption(u"backsReversed"_s, kBacksReversedText, kBacksReversedUnits);
    // The entry's place is the stored edge; a back shows its readings behind their cards over
    // it. The backs' order shows on paper only.
    connect(m_flipEdgeCombo, &QComboBox::activated, this, [this](int index) {
        m_settings.flipEdge = uint32_t(index);
        RefreshPreview();
    });
    connect(m_backsReversedBox, &QCheckBox::clicked, this,
            [this](bool on) { m_settings.backsReversed = on ? 1 : 0; });
    m_calibrateButton = AddButton(u"calibrate"_s, kCalibrateText, kCalibrateUnits);
    m_calibrateButton->setEnabled(false);
    connect(m_calibrateButton, &QPushButton::clicked, this, [this] {
        CCalibrationDlg calibration(
            m_printerName, this, [this, &calibration](const PrinterOffsets& offsets) {
                if (m_printer)
                    m_printing->PrintCalibrationSheet(calibration, *m_printer, m_metrics, offsets);
            });
        calibration.exec();
    });
    m_zoomButton = AddButton(u"zoomButton"_s, kZoomText, kZoomUnits);
    connect(m_zoomButton, &QPushButton::clicked, this, [this] {
        if (m_zoomWindow == nullptr) {
            m_zoomWindow = new CZoomWindow(*m_preview, m_list, m_settings, this);
            connect(this, &QDialog::finished, m_zoomWindow, &QWidget::close);
        }
        m_zoomWindow->show();
        m_zoomWindow->raise();
        m_zoomWindow->activateWindow();
    });
    // Below the calibration, in the tab order as they stand in the column.
    m_listLine = AddLine(u"listLine"_s, kListLineUnits);
    m_listWatch = new CListWatch(this);
    connect(m_listWatch, &CListWatch::Changed, this, [this] { OnListFileChanged(); });
    connect(m_listWatch, &CListWatch::Removed, this, [this] { OnListFileRemoved(); });
    m_otherFolderButton = AddButton(u"otherFolderButton"_s, kOpenOtherListText, kOtherFolderUnits);
    connect(m_otherFolderButton, &QPushButton::clicked, this, [this] { OnOpenOtherList(); });
    m_pageRangeEdit = new QLineEdit(this);
    m_pageRangeEdit->setObjectName(u"pageRange"_s);
    m_pageRangeEdit->setPlaceholderText(Tr(kEveryPagePlaceholder));
    // Only what a range is written with; whether it names pages of the list is told at print.
    m_pageRangeEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9, -]*"_s), m_pageRangeEdit));
    m_pageRangeEdit->setGeometry(Scaled(kPageRangeUnits));
    m_pageRangeLabel =
        AddLabel(u"pageRangeLabel"_s, kPageRangeText, kPageRangeLabelUnits, m_pageRangeEdit);
    m_newListButton = AddButton(u"newListButton"_s, kNewListText, kNewListUnits);
    connect(m_newListButton, &QPushButton::clicked, this, [this] { OpenListMaker(false); });
    m_editListButton = AddButton(u"editListButton"_s, kEditListText, kEditListUnits);
    m_editListButton->setEnabled(false);
    connect(m_editListButton, &QPushButton::clicked, this, [this] { OpenListMaker(true); });
    m_strokeInfoBox = AddOption(u"strokeInfo"_s, kStrokeInfoText, kStrokeInfoUnits);
    connect(m_strokeInfoBox, &QCheckBox::clicked, this, [this](bool on) {
        m_settings.strokeInfo = on ? 1 : 0;
        LookUpStrokes();
        RefreshPreview();
    });
    m_layoutCombo = new CActionCombo(this);
    m_layoutCombo->setObjectName(u"layoutCombo"_s);
    m_layoutCombo->setGeometry(Scaled(kLayoutUnits));
    FillLayoutCombo();
    m_layoutLabel = AddLabel(u"layoutLabel"_s, kLayoutText, kLayoutLabelUnits, m_layoutCombo);
    connect(m_layoutCombo, &QComboBox::activated, this,
            [this](int index) { OnLayoutEntry(index); });
    m_paperLine = AddLine(u"paperLine"_s, kPaperLineUnits);
    m_sheetKindCombo = new QComboBox(this);
    m_sheetKindCombo->setObjectName(u"sheetKindCombo"_s);
    m_sheetKindCombo->addItems({Tr(kCardsEntry), Tr(kPracticeEntry), Tr(kQuizEntry)});
    m_sheetKindCombo->setCurrentIndex(int(SheetKindFromSetting(m_settings.sheetKind)));
    m_sheetKindCombo->setGeometry(Scaled(kSheetKindUnits));
    m_sheetKindLabel =
        AddLabel(u"sheetKindLabel"_s, kSheetKindText, kSheetKindLabelUnits, m_sheetKindCombo);
    m_noWritingBox = AddOption(u"noWriting"_s, kNoWritingText, kNoWritingUnits);
    m_noAnswersBox = AddOption(u"noAnswers"_s, kNoAnswersText, kNoAnswersUnits);
    CountPagesOf(m_list, StyleFromSettings(m_settings));
    connect(m_sheetKindCombo, &QComboBox::activated, this,
            [this](int index) { OnSheetKindChosen(index); });
    for (QCheckBox* option : {m_noWritingBox, m_noAnswersBox})
        connect(option, &QCheckBox::clicked, this,
                [this] { OnSheetKindChosen(m_sheetKindCombo->currentIndex()); });
    // The outlines' width shows on paper only; a fitted reading in the preview too.
    connect(m_thickLinesBox, &QCheckBox::clicked, this,
            [this](bool on) { m_settings.thickLines = on ? 1 : 0; });
    connect(m_fitReadingsBox, &QCheckBox::clicked, this, [this](bool on) {
        m_settings.fitReadings = on ? 1 : 0;
        RefreshPreview();
    });

    // Shrunk, the dialog draws its buttons' and combo boxes' decorations shrunk with their texts.
    CScaledStyle* scaledStyle = m_scale < 1.0 ? new CScaledStyle(m_scale, this) : nullptr;
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        auto* combo = qobject_cast<QComboBox*>(control);
        if (scaledStyle != nullptr && (combo != nullptr || qobject_cast<QAbstractButton*>(control)))
            control->setStyle(scaledStyle);
        // Only a combo box's closed field shows; its drop-down list opens below it.
        if (combo != nullptr)
            combo->resize(combo->width(), combo->sizeHint().height());
    }

    connect(m_printButton, &QPushButton::clicked, this, [this] { OnPrintClicked(); });
    connect(m_printerSetupButton, &QPushButton::clicked, this, [this] { OnPrinterSettings(); });
    connect(m_printerCombo, &QComboBox::activated, this, [this] { OnPrinterChanged(); });
    connect(m_contentGroup, &QButtonGroup::buttonClicked, this, [this] { OnContentClicked(); });
    connect(m_shuffleCombo, &QComboBox::activated, this,
            [this](int index) { OnShuffleChosen(index); });
    connect(m_fontCombo, &QComboBox::activated, this, [this](int index) { OnFontChosen(index); });

    // The last job's end tells of the choices it printed with: any choice made since leaves it
    // behind.
    const auto forgetResult = [this] { m_printing->ForgetResult(); };
    for (QComboBox* combo :
         {m_printerCombo, m_shuffleCombo, m_fontCombo, m_flipEdgeCombo, m_sheetKindCombo})
        connect(combo, &QComboBox::activated, this, forgetResult);
    // Typed or chosen.
    connect(m_copiesCombo, &QComboBox::currentTextChanged, this, forgetResult);
    connect(m_pageRangeEdit, &QLineEdit::textEdited, this, forgetResult);
    for (QCheckBox* option : {m_thickLinesBox, m_fitReadingsBox, m_backsReversedBox,
                              m_strokeInfoBox, m_noWritingBox, m_noAnswersBox})
        connect(option, &QCheckBox::clicked, this, forgetResult);
    connect(m_contentGroup, &QButtonGroup::buttonClicked, this, forgetResult);
}

void CMainDlg::setVisible(bool visible)
{
    if (visible && !m_initialised) {
        m_initialised = true;
        InitDialog();
    }
    QDialog::setVisible(visible);
}

void CMainDlg::InitDialog()
{
    // One image serves as the big and the small icon.
    setWindowIcon(m_icon);
    CentreOnOwner();
    setWindowTitle(Tr(kProgramName));
    // Selecting the first file loads it and draws the preview before anything below runs.
    FillFileList();

    for (int n = 1; n <= kCopiesMax; ++n) {
        m_copiesCombo->addItem(QString::number(n));
    }
    m_copiesCombo->setCurrentIndex(0);

    m_shuffleCombo->addItem(Tr(kNoShuffleEntry));
    for (int n = 1; n <= kShuffleSeeds; ++n) {
        m_shuffleCombo->addItem(QString::number(n));
    }
    // A stored seed outside the entries selects none; it is still the seed in use.
    m_shuffleCombo->setCurrentIndex(
        m_settings.shuffle <= uint32_t(kShuffleSeeds) ? int(m_settings.shuffle) : -1);

    // The PDF entry is there at once, and selected until CUPS names a default printer.
    m_printerCombo->addItem(Tr(kPdfEntry));
    m_printerCombo->setCurrentIndex(0);
    ReadPrinterMetrics();
    AskForPrinters();

    for (size_t i = 0; i < m_contentButtons.size(); ++i) {
        m_contentButtons[i]->setChecked(i == m_settings.toPrint);
    }
    SetContentTabStop();
    m_thickLinesBox->setChecked(m_settings.thickLines != 0);
    m_fitReadingsBox->setChecked(m_settings.fitReadings != 0);
    // A stored edge beyond the entries selects none; it is still the one printed with.
    m_flipEdgeCombo->setCurrentIndex(m_settings.flipEdge <= 1 ? int(m_settings.flipEdge) : -1);
    m_backsReversedBox->setChecked(m_settings.backsReversed != 0);
    m_strokeInfoBox->setChecked(m_settings.strokeInfo != 0);
    m_noWritingBox->setChecked(m_settings.noWriting != 0);
    m_noAnswersBox->setChecked(m_settings.noAnswers != 0);
    EnableSheetControls();

    FillFontList();
    m_fileList->setFocus();
}

void CMainDlg::CentreOnOwner()
{
    QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    const bool ownerCounts = owner != nullptr && owner->isVisible() && !owner->isMinimized();
    QScreen* nearest = ownerCounts ? owner->screen() : screen();
    if (nearest == nullptr) {
        return;
    }
    const QRect centreOn = ownerCounts ? owner->frameGeometry() : nearest->availableGeometry();
    move(CentredTopLeft(frameGeometry().size(), centreOn, nearest->availableGeometry()));
}

void CMainDlg::FillFileList()
{
    m_folders->Refresh();
    m_fileList->setModel(m_folders);
    m_fileList->header()->resizeSection(0, int(std::lround(kFileColumnWidth * m_scale)));
    if (!m_folders->Paths().empty()) {
        SelectFileRow(0);
    }
}

void CMainDlg::RefreshFileList()
{
    // The list's own changes while the folders are read again are no choice of the user's.
    m_refreshingFileList = true;
    if (m_folders->Refresh()) {
        // As when the list is filled: the loaded list alone current and selected, or nothing.
        const int loaded = m_folders->LoadedRow();
        if (loaded >= 0) {
            SelectFileRow(loaded);
        } else {
            m_fileList->selectionModel()->clear();
        }
    }
    m_refreshingFileList = false;
}

bool CMainDlg::event(QEvent* event)
{
    const bool handled = QDialog::event(event);
    if (event->type() == QEvent::WindowActivate && m_initialised) {
        RefreshFileList();
    }
    return handled;
}

void CMainDlg::keyPressEvent(QKeyEvent* event)
{
    // The file list leaves the keys it moves by at its ends; they are still its own there.
    if (focusWidget() == m_fileList || !m_preview->PageByKey(*event))
        QDialog::keyPressEvent(event);
}

void CMainDlg::AskForPrinters()
{
    // An answer that comes at once fills the list before the dialog shows; a later one fills it
    // when it comes, and after a while without one the dialog says so.
    m_printerWatch = new CPrinterWatch(SuggestedPdfPath(), kPdfDpi, this);
    connect(m_printerWatch, &CPrinterWatch::Answered, this, [this] { TakePrinters(); });
    connect(m_printerWatch, &CPrinterWatch::Silent, this,
            [this] { m_printLine->setText(Tr(kPrintServerSilent)); });
    if (!m_printerWatch->WaitForAnswer(kPrintersAtOnce))
        m_printerWatch->WatchForSilence(kPrintersSilence);
}

void CMainDlg::TakePrinters()
{
    m_printersListed = true;
    if (m_printLine->text() == Tr(kPrintServerSilent))
        m_printLine->clear();
    // Until now the PDF entry was the only one, selected, and without a printer.
    m_printer = m_printerWatch->TakePdfPrinter();
    m_printerPaper = QPageSize();
    UseChosenLayoutPaper();
    FillPrinterList(m_printerWatch->Printers());
    ReadPrinterMetrics();
}

void CMainDlg::FillPrinterList(const PrinterList& printers)
{
    // The selection stays on its entry as the printers go in before it.
    m_printerCombo->insertItems(m_printerCombo->count() - 1, printers.names);
    if (m_printerChosen || printers.defaultIndex < 0) {
        return;
    }
    m_printerCombo->setCurrentIndex(printers.defaultIndex);
    m_printer.reset();
    ObtainPrinter();
}

QString CMainDlg::SuggestedPdfPath() const
{
    // A fresh account may have no documents folder yet, and a file is saved into none.
    const QDir documents(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    return (documents.exists() ? documents : QDir::home())
        .filePath(Text(m_list.FileTitle()) + u".pdf"_s);
}

bool CMainDlg::PdfChosen() const
{
    return m_printerCombo->currentIndex() == m_printerCombo->count() - 1;
}

void CMainDlg::ObtainPrinter()
{
    // Settings already held are the user's; only a printer change lets them go.
    if (m_printer) {
        return;
    }
    m_printer = PdfChosen() ? MakePdfPrinter(SuggestedPdfPath(), kPdfDpi)
                            : MakePrinter(m_printerCombo->currentText());
    // A printer is made on its own paper, a PDF file on none of its own.
    m_printerPaper = m_printer && !PdfChosen() ? m_printer->pageLayout().pageSize() : QPageSize();
    UseChosenLayoutPaper();
    ShowPaperLine();
}

void CMainDlg::ShowPaperLine()
{
    const bool differs =
        m_printerPaper.isValid() &&
        !m_printerPaper.isEquivalentTo(LayoutPaper(StyleFromSettings(m_settings).layout));
    const QString text = differs ? Tr(kPrinterPaperFormat).arg(m_printerPaper.name()) : QString();
    // A paper's name can be long ("Executive (7.25 x 10.5 in)"): the line keeps to its one line.
    m_paperLine->setText(
        m_paperLine->fontMetrics().elidedText(text, Qt::ElideRight, m_paperLine->width()));
    m_paperLine->setToolTip(text);
}

void CMainDlg::FillLayoutCombo()
{
    const QSignalBlocker blocker(m_layoutCombo);
    m_layoutCombo->clear();
    // A long template name is shortened in its middle, keeping its brand and the end of its part
    // that tells sheets apart, to the box's room; its tooltip has it whole, with what the stock is.
    QStyleOptionComboBox option;
    option.initFrom(m_layoutCombo);
    const int room = m_layoutCombo->style()
                         ->subControlRect(QStyle::CC_ComboBox, &option,
                                          QStyle::SC_ComboBoxEditField, m_layoutCombo)
                         .width();
    const auto addLayout = [this, room](const CardLayout& layout, std::string_view stock) {
        const QString name = LayoutName(layout);
        m_layoutCombo->addItem(m_layoutCombo->fontMetrics().elidedText(name, Qt::ElideMiddle, room),
                               name);
        m_layoutCombo->setItemData(m_layoutCombo->count() - 1,
                                   stock.empty() ? name : name + u'\n' + Utf8Text(stock),
                                   Qt::ToolTipRole);
    };
    for (const CatalogLayout& entry : CLayoutCatalog::Shared().OwnLayouts())
        addLayout(entry.layout, entry.stock);
    // A template chosen from the list of all stays offered while it is the one chosen.
    const CardLayout& chosen = LayoutFromSetting(m_settings.layout);
    if (m_layoutCombo->findData(LayoutName(chosen)) < 0)
        addLayout(chosen, {});
    m_layoutCombo->AddAction(Tr(kCustomLayoutText), int(LayoutAction::Custom));
    m_layoutCombo->AddAction(Tr(kOtherPaperText), int(LayoutAction::OtherPaper));
    m_layoutCombo->setCurrentIndex(m_layoutCombo->findData(LayoutName(chosen)));
    m_layoutCombo->setToolTip(m_layoutCombo->currentData(Qt::ToolTipRole).toString());
}

void CMainDlg::OnLayoutEntry(int index)
{
    const QVariant action = m_layoutCombo->itemData(index, CActionCombo::kActionRole);
    if (!action.isValid()) {
        OnLayoutChosen(m_layoutCombo->itemData(index).toString());
        return;
    }
    switch (LayoutAction(action.toInt())) {
    case LayoutAction::Custom: {
        CCustomLayoutDlg custom(LayoutFromSetting(m_settings.layout), this);
        if (custom.exec() == QDialog::Accepted) {
            CLayoutCatalog::Shared().ReadUserFile(custom.SavedPath());
            OnLayoutChosen(custom.LayoutName());
        } else {
            FillLayoutCombo();
        }
        break;
    }
    case LayoutAction::OtherPaper: {
        CTemplateListDlg list(CLayoutCatalog::Shared().All(),
                              LayoutName(LayoutFromSetting(m_settings.layout)), this);
        if (list.exec() == QDialog::Accepted)
            OnLayoutChosen(list.Chosen());
        else
            FillLayoutCombo(); // back on the layout chosen before
        break;
    }
    }
}

void CMainDlg::UseChosenLayoutPaper()
{
    if (m_printer && (!m_settings.layout.empty() || m_settings.sheetKind != 0 || m_sheetKindChosen))
        UseLayoutPaper(*m_printer, StyleFromSettings(m_settings).layout);
}

void CMainDlg::OnLayoutChosen(const QString& name)
{
    m_printing->ForgetResult();
    m_settings.layout = name.toStdU16String();
    FollowPages();
}

void CMainDlg::OnSheetKindChosen(int index)
{
    m_sheetKindChosen = true;
    m_settings.sheetKind = uint32_t(std::max(index, 0));
    m_settings.noWriting = m_noWritingBox->isChecked() ? 1 : 0;
    m_settings.noAnswers = m_noAnswersBox->isChecked() ? 1 : 0;
    EnableSheetControls();
    LookUpStrokes();
    FollowPages();
}

void CMainDlg::EnableSheetControls()
{
    const SheetKind kind = SheetKindFromSetting(m_settings.sheetKind);
    m_noWritingBox->setEnabled(kind == SheetKind::Quiz);
    m_noAnswersBox->setEnabled(kind == SheetKind::Quiz);
    // What a card shows and where cards lie are not a sheet's.
    for (QWidget* control : std::initializer_list<QWidget*>{m_layoutLabel, m_layoutCombo})
        control->setEnabled(kind == SheetKind::Cards);
    for (QRadioButton* button : m_contentButtons)
        button->setEnabled(kind == SheetKind::Cards);
    EnableTwoSidedControls();
}

void CMainDlg::FollowPages()
{
    CountPagesOf(m_list, StyleFromSettings(m_settings));
    if (!m_list.Words().empty())
        m_pageCountLabel->setText(Tr(kPageCountFormat).arg(m_list.PageCount()));
    UseChosenLayoutPaper();
    if (m_printer)
        ReadPrinterMetrics();
    m_preview->SetPixelsPerMm(PreviewPixelsPerMm());
    ShowPreviewPage(0);
    FillLayoutCombo();
    ShowPaperLine();
}

void CMainDlg::ReadPrinterMetrics()
{
    m_printerName = m_printerCombo->currentText();
    m_metrics = ReadMetrics(m_printer.get());
    // The calibration makes up for where a printer puts the page. A PDF file has no printer yet:
    // whoever prints it later calibrates their own.
    m_calibrateButton->setEnabled(!PdfChosen());
}

void CMainDlg::OnPrintClicked()
{
    // Cards still held print though their file, the last list, is gone.
    if (m_list.Words().empty()) {
        ShowMessage(m_folders->Paths().empty() ? m_folders->NoListsText() : Tr(kNoListLoaded));
        return;
    }
    // Until the print server answers there is no printer, not even a PDF file's.
    if (!m_printer) {
        ShowMessage(Tr(kPrintServerSilent));
        return;
    }
    CPageRange pages;
    if (ReadPageRange(m_pageRangeEdit->text().toStdU16String(), m_list.PageCount(), pages) !=
        PageRangeResult::Ok) {
        ShowMessage(Tr(kPageRangeRefusedFormat).arg(m_list.PageCount()));
        return;
    }
    // A number the copies box does not hold reads as 0 and prints nothing.
    const int32_t copies = m_copiesCombo->currentText().toInt();
    // The question and the save dialog run the events: an edit saved meanwhile waits.
    const QScopedValueRollback asking(m_listHeld, true);
    m_printing->Print(*m_printer, m_printerName, PdfChosen(), m_metrics, m_list, copies, pages,
                      SuggestedPdfPath());
}

void CMainDlg::done(int result)
{
    // Closed while a job runs, the window goes at once and the job is cancelled.
    m_printing->Cancel();
    QDialog::done(result);
}

bool CMainDlg::WaitForPrintJob(std::chrono::milliseconds limit)
{
    return m_printing->Wait(limit);
}

QCheckBox* CMainDlg::AddOption(const QString& name, std::u16string_view text, const QRect& units)
{
    auto* option = new QCheckBox(Tr(text), this);
    option->setObjectName(name);
    option->setGeometry(Scaled(units));
    return option;
}

QPushButton* CMainDlg::AddButton(const QString& name, std::u16string_view text, const QRect& units)
{
    auto* button = new QPushButton(Tr(text), this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setGeometry(Scaled(units));
    return button;
}

QLabel* CMainDlg::AddLabel(const QString& name, std::u16string_view text, const QRect& units,
                           QWidget* buddy)
{
    QLabel* label = AddLine(name, units);
    label->setText(Tr(text));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setBuddy(buddy);
    return label;
}

QLabel* CMainDlg::AddLine(const QString& name, const QRect& units)
{
    auto* line = new QLabel(this);
    line->setObjectName(name);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line->setWordWrap(true);
    line->setGeometry(Scaled(units));
    return line;
}

void CMainDlg::SetContentTabStop()
{
    const auto checked =
        std::find_if(m_contentButtons.begin(), m_contentButtons.end(),
                     [](const QRadioButton* button) { return button->isChecked(); });
    const QRadioButton* stop = checked != m_contentButtons.end() ? *checked : m_contentButtons[0];
    for (QRadioButton* button : m_contentButtons) {
        button->setFocusPolicy(button == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void CMainDlg::EnableTwoSidedControls()
{
    const bool twoSided = m_contentButtons[size_t(PrintContent::TwoSided)]->isChecked() &&
                          SheetKindFromSetting(m_settings.sheetKind) == SheetKind::Cards;
    for (QWidget* control : std::initializer_list<QWidget*>{m_flipEdgeLabel, m_flipEdgeCombo,
                                                            m_backsReversedBox, m_strokeInfoBox}) {
        control->setEnabled(twoSided);
    }
}

void CMainDlg::LookUpStrokes()
{
    if (!ShowsStrokes(StyleFromSettings(m_settings)) || m_list.Words().empty() ||
        m_list.StrokesLookedUp())
        return;
    if (!m_unihan) {
        m_unihan = std::make_unique<CUnihanTable>();
        std::error_code cause; // not read, the path tells which of the program's files is amiss
        if (!m_unihan->Load(BundledHanjaTable(), cause))
            ShowMessage(Tr(kHanjaTableUnread) + QLatin1Char('\n') + PathText(BundledHanjaTable()));
    }
    m_list.LookUpStrokes(*m_unihan);
}

void CMainDlg::FillFontList()
{
    FontNameList& fonts = GetFontNameList();
    if (fonts.names.empty()) {
        BuildFontNameList(fonts);
    }
    m_fontNames = fonts.names;

    QStringList entries;
    entries.reserve(qsizetype(m_fontNames.size()));
    int selected = -1;
    for (size_t i = 0; i < m_fontNames.size(); ++i) {
        entries.append(Text(m_fontNames[i]));
        if (m_fontNames[i] == m_settings.fontName) {
            selected = int(i);
        }
    }
    m_fontCombo->addItems(entries);
    // The faces for Hanja above a line, the rest below it.
    const int separator = int(fonts.hanjaFaces);
    if (separator > 0 && size_t(separator) < m_fontNames.size()) {
        m_fontCombo->insertSeparator(separator);
        if (selected >= separator)
            ++selected;
    }
    // A face that is not offered selects nothing, and the preview keeps drawing with it.
    m_fontCombo->setCurrentIndex(selected);
}

void CMainDlg::LoadWordList(const std::filesystem::path& path)
{
    m_listLine->clear();
    ReadWordList(path, 0);
}

bool CMainDlg::ReadWordList(const std::filesystem::path& path, int32_t page)
{
    // Before the read, so that a save while it reads is seen.
    m_listWatch->Watch(path);
    const QScopedValueRollback reading(m_listHeld, true);
    m_printing->ForgetResult();
    std::optional<LoadResult> result;
    try {
        result = m_list.LoadWordList(path, m_settings.shuffle);
    } catch (const std::bad_alloc&) {
        // A list too large for this machine fails as a damaged one does.
        result = std::nullopt;
    }
    ShowGlyphCheck();
    m_editListButton->setEnabled(result == LoadResult::Ok);
    if (result != LoadResult::Ok) {
        // No ghost of the list before: an empty page, no page count, and the file named.
        m_pageCountLabel->clear();
        ShowPreviewPage(0);
        const std::u16string_view message =
            result ? LoadResultMessage(*result) : std::u16string_view(kLoadOutOfMemory);
        // A file that was read is told what it lacks, and how to mend it, on a line of its own.
        QStringList lines{Tr(message)};
        if (const std::u16string_view fault = result ? ListFaultMessage(m_list.Fault()) : u"";
            !fault.empty())
            lines.append(Tr(fault));
        lines.append(PathText(path.filename()));
        ShowMessage(lines.join(QLatin1Char('\n')));
        return false;
    }
    m_pageCountLabel->setText(Tr(kPageCountFormat).arg(m_list.PageCount()));
    LookUpStrokes();
    ShowPreviewPage(page);
    return true;
}

void CMainDlg::OnListFileChanged()
{
    // A job reads the list until it has ended, and the questions before it about the list as it
    // is; a failed load's message box runs the events.
    if (m_listHeld || !m_printing->Wait(std::chrono::milliseconds(0))) {
        m_listWatch->CheckLater();
        return;
    }
    // A copy: the read watches the path anew.
    const std::filesystem::path path = m_listWatch->Path();
    m_listLine->clear();
    if (ReadWordList(path, PreviewPage())) {
        m_listLine->setText(Tr(kListReadAgain));
    }
}

void CMainDlg::OnListFileRemoved()
{
    // Cards read before stay until another list is loaded.
    if (m_list.Words().empty()) {
        m_listLine->clear();
    } else {
        m_listLine->setText(Tr(kListFileRemoved));
    }
}

void CMainDlg::ShowMessage(const QString& text)
{
    ShowProgramMessage(text, this);
}

void CMainDlg::RebuildPrintOrder()
{
    m_list.RebuildPrintOrder(m_settings.shuffle);
}

void CMainDlg::RefreshPreview()
{
    m_preview->Refresh();
}

double CMainDlg::PreviewPixelsPerMm() const
{
    return kPreviewScale * PreviewFit(StyleFromSettings(m_settings).layout) * m_scale;
}

void CMainDlg::ShowPreviewPage(int32_t page)
{
    m_preview->Show(page);
}

const std::vector<std::filesystem::path>& CMainDlg::FilePaths() const
{
    return m_folders->Paths();
}

int32_t CMainDlg::PreviewPage() const
{
    return m_preview->Position();
}

const CPageCanvas& CMainDlg::Preview() const
{
    return m_preview->Canvas();
}

int32_t CMainDlg::PreviewRenderCount() const
{
    return m_preview->RenderCount();
}

void CMainDlg::ShowGlyphCheck()
{
    const GlyphReport report = CheckGlyphs(m_list, StyleFromSettings(m_settings));
    // Another face draws these, so they show as they print.
    QStringList fallback;
    for (const char32_t c : report.fallbackHanja)
        fallback.append(QString::fromUcs4(&c, 1));
    // No face draws these: shown, each would be the same box, so each is named by its code point
    // and the line to mend; all of them in the tooltip.
    QStringList missing;
    for (size_t i = 0; i < report.missing.size(); ++i) {
        missing.append(Tr(kMissingGlyphPlaceFormat)
                           .arg(QString::number(report.missing[i], 16).toUpper(), 4, u'0')
                           .arg(report.missingLines[i]));
    }
    QStringList lines;
    for (const QString& line : {GlyphText(kFallbackHanjaFormat, fallback, kGlyphsNamed, u" "_s),
                                GlyphText(kMissingGlyphsFormat, missing, kPlacesNamed, u"; "_s)}) {
        if (!line.isEmpty())
            lines.append(line);
    }
    m_glyphLine->setText(lines.join(QLatin1Char('\n')));
    m_glyphLine->setToolTip(missing.join(QLatin1Char('\n')));
}

QPoint CMainDlg::PreviewOrigin() const
{
    return m_preview->geometry().topLeft();
}

void CMainDlg::OnFileListStateChanged()
{
    if (m_refreshingFileList) {
        return;
    }
    // The row both current and selected is the list the user chose.
    const QModelIndex current = m_fileList->currentIndex();
    const bool selected = current.isValid() && m_fileList->selectionModel()->isSelected(current);
    const int row = selected ? current.row() : -1;
    if (row == m_folders->LoadedRow()) {
        return;
    }
    m_folders->SetLoadedRow(row);
    if (m_folders->LoadedRow() < 0) {
        return;
    }
    // A copy: the message of a failed load lets the folders be read again meanwhile.
    const std::filesystem::path path = m_folders->Paths()[size_t(row)];
    LoadWordList(path);
}

void CMainDlg::OnPrinterChanged()
{
    m_printerChosen = true;
    // Until CUPS answers, the PDF entry is the only one, and its printer comes with the answer.
    if (!m_printersListed) {
        return;
    }
    // The settings chosen for the printer before are dropped; the new one starts from its own.
    m_printer.reset();
    ObtainPrinter();
    ReadPrinterMetrics();
}

void CMainDlg::OnPrinterSettings()
{
    if (!m_printer) {
        return;
    }
    m_printerChosen = true;
    // Both write what the user accepts into the printer's settings themselves.
    if (m_printer->outputFormat() == QPrinter::NativeFormat) {
        // The printer's own options come from the print server, which may be slow to answer or
        // silent: a wait cursor meanwhile, and no longer than the printer list waits.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        std::optional<PrinterOffer> offer =
            ReadPrinterOffer(m_printer->printerName(), kPrintersSilence);
        QGuiApplication::restoreOverrideCursor();
        if (!offer) {
            ShowMessage(Tr(kPrinterSettingsUnread));
            return;
        }
        CPrinterOptionsDlg settings(*m_printer, std::move(*offer), this);
        if (settings.exec() == QDialog::Accepted)
            m_printing->ForgetResult();
    } else {
        // A printer that writes a file has no print server to ask: its page is all there is.
        QPageSetupDialog setup(m_printer.get(), this);
        if (setup.exec() == QDialog::Accepted)
            m_printing->ForgetResult();
    }
    ReadPrinterMetrics();
}

void CMainDlg::OnOpenListFolder()
{
    // Made on first use, so that there is somewhere to save a list; the file manager is handed a
    // file URL, so no character of the path is read as anything but a path.
    const std::filesystem::path& userFolder = m_folders->UserFolder();
    const QString folder = PathText(userFolder);
    if (userFolder.empty() || !QDir().mkpath(folder) ||
        !QDesktopServices::openUrl(QUrl::fromLocalFile(folder))) {
        ShowMessage(Tr(kListFolderNotOpened) + QLatin1Char('\n') + folder);
    }
}

void CMainDlg::OnOpenOtherList()
{
    QFileDialog open(this, Tr(kOpenListTitle));
    open.setAcceptMode(QFileDialog::AcceptOpen);
    open.setFileMode(QFileDialog::ExistingFile);
    open.setNameFilter(Tr(kWordListFilter));
    open.setDirectory(m_settings.otherListFolder.empty() ? QDir::homePath()
                                                         : Text(m_settings.otherListFolder));
    if (open.exec() != QDialog::Accepted || open.selectedFiles().isEmpty()) {
        return;
    }
    const QString chosen = open.selectedFiles().constFirst();
    m_settings.otherListFolder = QFileInfo(chosen).absolutePath().toStdU16String();
    const int row = m_folders->Open(QFile::encodeName(chosen).toStdString());
    // Selected, it is loaded as a list the user clicks.
    SelectFileRow(row);
}

void CMainDlg::OpenListMaker(bool edit)
{
    // Modal over the dialog without a loop of its own; it goes when it closes.
    auto* maker = new CListMakerDlg(m_hanjaTables, m_folders->UserFolder(), this);
    maker->setAttribute(Qt::WA_DeleteOnClose);
    if (edit)
        maker->Edit(m_list, m_listWatch->Path());
    connect(maker, &CListMakerDlg::Saved, this,
            [this](const std::filesystem::path& path) { OnListSaved(path); });
    maker->open();
}

void CMainDlg::OnListSaved(const std::filesystem::path& path)
{
    RefreshFileList();
    const auto& paths = m_folders->Paths();
    const auto found = std::find(paths.begin(), paths.end(), path);
    if (found == paths.end())
        return;
    const int row = int(found - paths.begin());
    // The list saved over the loaded one is read again at once, as a list chosen anew.
    if (row == m_folders->LoadedRow()) {
        LoadWordList(path);
        return;
    }
    SelectFileRow(row);
}

void CMainDlg::SelectFileRow(int row)
{
    const QModelIndex index = m_folders->index(row);
    m_fileList->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_fileList->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void CMainDlg::OnContentClicked()
{
    // The group has already moved the check to the clicked button.
    for (size_t i = 0; i < m_contentButtons.size(); ++i) {
        if (m_contentButtons[i]->isChecked()) {
            m_settings.toPrint = uint32_t(i);
        }
    }
    SetContentTabStop();
    EnableTwoSidedControls();
    LookUpStrokes();
    ShowPreviewPage(0);
}

void CMainDlg::OnShuffleChosen(int index)
{
    m_settings.shuffle = uint32_t(index);
    RebuildPrintOrder();
    ShowPreviewPage(0);
}

void CMainDlg::OnFontChosen(int index)
{
    if (index < 0) {
        return;
    }
    m_settings.fontName = m_fontCombo->itemText(index).toStdU16String();
    ShowGlyphCheck();
    RefreshPreview();
}

} // namespace saegimteul
