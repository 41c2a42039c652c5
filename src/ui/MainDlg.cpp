#include "MainDlg.h"

#include "AppSettings.h"
#include "CentreWindow.h"
#include "DataFolder.h"
#include "DeviceSettings.h"
#include "FileListView.h"
#include "FontNameList.h"
#include "PageRenderer.h"
#include "PreviewConstants.h"
#include "PrintJob.h"
#include "PrinterList.h"
#include "Utf8.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <QTreeWidget>
#include <algorithm>
#include <new>

using namespace Qt::StringLiterals;

namespace {

enum class ControlKind
{
    FileList,
    Label,
    CentredLabel,
    Placeholder,
    ComboBox,
    PushButton,
    RadioButton,
};

// One control of the dialog's layout; the rectangle in dialog units.
struct ControlTemplate
{
    int id; // −1 for a label no code addresses
    ControlKind kind;
    int x;
    int y;
    int cx;
    int cy;
    const char16_t* text;
};

// The controls in layout order, which is also the tab order. A combo box's height includes
// its drop-down list.
constexpr ControlTemplate kControls[] = {
    {1002, ControlKind::FileList, 12, 42, 66, 87, u""},
    {-1, ControlKind::Label, 12, 18, 66, 18, u" 1. 파일 선택"},
    {-1, ControlKind::CentredLabel, 12, 132, 414, 18, u" == 미리 보기 =="},
    {-1, ControlKind::Label, 384, 18, 66, 18, u" 5. 순서 섞기"},
    {1003, ControlKind::Placeholder, 12, 156, 516, 336, u""},
    {1004, ControlKind::ComboBox, 84, 42, 156, 60, u""},
    {1005, ControlKind::PushButton, 84, 60, 54, 18, u"설정"},
    {-1, ControlKind::Label, 84, 18, 156, 18, u" 2. 프린터 선택"},
    {1049, ControlKind::ComboBox, 246, 42, 60, 78, u""},
    {-1, ControlKind::Label, 246, 18, 60, 18, u" 3. 인쇄 매수"},
    {-1, ControlKind::Label, 312, 18, 66, 18, u" 4. 인쇄할 내용"},
    {1006, ControlKind::RadioButton, 318, 42, 31, 10, u"한자"},
    {1007, ControlKind::RadioButton, 318, 54, 31, 10, u"한글"},
    {1008, ControlKind::RadioButton, 318, 66, 51, 10, u"한자+한글"},
    {1009, ControlKind::CentredLabel, 432, 132, 96, 18, u""},
    {1050, ControlKind::ComboBox, 384, 42, 66, 78, u""},
    {-1, ControlKind::Label, 456, 18, 66, 18, u" 6. 글꼴"},
    {1051, ControlKind::ComboBox, 456, 42, 66, 78, u""},
    {-1, ControlKind::Label, 528, 18, 66, 18, u" 7. 인쇄"},
    {1000, ControlKind::PushButton, 528, 42, 66, 30, u"인쇄"},
};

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

constexpr int kCopiesMax = 10;
constexpr int kShuffleSeeds = 10;

// What the user is told when a list or a print job needs more memory than the machine has.
constexpr char16_t kLoadOutOfMemory[] = u"메모리가 부족하여 파일을 읽지 못했습니다";
constexpr char16_t kPrintOutOfMemory[] = u"메모리가 부족하여 인쇄를 끝내지 못했습니다";

QString Text(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

QString ControlName(int id)
{
    return u"control%1"_s.arg(id);
}

} // namespace

CMainDlg::CMainDlg(AppSettings& settings, const std::filesystem::path& dataFolder, QWidget* parent)
    : QDialog(parent), m_settings(settings),
      m_dataFolder(dataFolder.empty() ? DataFolder() : dataFolder),
      m_icon(u":/icons/saegimteul.png"_s)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont dialogFont(u"맑은 고딕"_s);
    dialogFont.setPixelSize(kDialogFontPixels);
    setFont(dialogFont);
    setFixedSize(UnitsToX(kDialogWidthUnits), UnitsToY(kDialogHeightUnits));
    CreateControls();
}

CMainDlg::~CMainDlg() = default;

void CMainDlg::CreateControls()
{
    m_contentGroup = new QButtonGroup(this);
    m_contentGroup->setExclusive(true);
    int row = 0;
    for (const ControlTemplate& item : kControls) {
        ++row;
        const QString text = QString::fromUtf16(item.text);
        QRect rect(UnitsToX(item.x), UnitsToY(item.y), UnitsToX(item.cx), UnitsToY(item.cy));
        QWidget* control = nullptr;
        switch (item.kind) {
        case ControlKind::FileList: {
            auto* list = new CFileListView(this, [this] { OnFileListStateChanged(); });
            list->setSelectionMode(QAbstractItemView::ExtendedSelection);
            list->setRootIsDecorated(false);
            list->setUniformRowHeights(true);
            list->setSortingEnabled(false);
            list->header()->setStretchLastSection(false);
            list->header()->setSectionsMovable(false);
            list->setColumnCount(0);
            m_fileList = list;
            control = list;
            break;
        }
        case ControlKind::Label:
        case ControlKind::CentredLabel:
        case ControlKind::Placeholder: {
            auto* label = new QLabel(text, this);
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setAlignment(
                Qt::AlignVCenter |
                (item.kind == ControlKind::CentredLabel ? Qt::AlignHCenter : Qt::AlignLeft));
            if (item.kind == ControlKind::Placeholder) {
                m_placeholder = label;
                label->hide();
            } else if (item.id == 1009) {
                m_pageCountLabel = label;
            }
            control = label;
            break;
        }
        case ControlKind::ComboBox: {
            auto* combo = new QComboBox(this);
            combo->setEditable(false);
            // Only the closed field shows; the drop-down list opens below it.
            rect.setHeight(combo->sizeHint().height());
            control = combo;
            break;
        }
        case ControlKind::PushButton: {
            auto* button = new QPushButton(text, this);
            // No default button: Enter changes nothing and the dialog stays.
            button->setAutoDefault(false);
            button->setDefault(false);
            control = button;
            break;
        }
        case ControlKind::RadioButton: {
            auto* button = new QRadioButton(text, this);
            button->setFocusPolicy(Qt::ClickFocus);
            m_contentGroup->addButton(button, item.id);
            m_contentButtons[size_t(item.id - 1006)] = button;
            control = button;
            break;
        }
        }
        control->setObjectName(item.id < 0 ? u"label%1"_s.arg(row) : ControlName(item.id));
        control->setGeometry(rect);
    }
    m_copiesCombo = findChild<QComboBox*>(ControlName(1049));
    m_shuffleCombo = findChild<QComboBox*>(ControlName(1050));
    m_fontCombo = findChild<QComboBox*>(ControlName(1051));

    connect(findChild<QPushButton*>(ControlName(1000)), &QPushButton::clicked, this,
            [this] { PrintAll(); });
    connect(findChild<QPushButton*>(ControlName(1005)), &QPushButton::clicked, this,
            [this] { OnPrinterProperties(); });
    connect(findChild<QComboBox*>(ControlName(1004)), &QComboBox::activated, this,
            [this] { OnPrinterChanged(); });
    connect(m_contentGroup, &QButtonGroup::buttonClicked, this, [this] { OnContentClicked(); });
    connect(m_shuffleCombo, &QComboBox::activated, this,
            [this](int index) { OnShuffleChosen(index); });
    connect(m_fontCombo, &QComboBox::activated, this, [this](int index) { OnFontChosen(index); });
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
    setWindowTitle(u"새김틀"_s);
    // Selecting the first file loads it and draws the preview before anything below runs.
    FillFileList();
    m_printerCombo = findChild<QComboBox*>(ControlName(1004));

    for (int n = 1; n <= kCopiesMax; ++n) {
        m_copiesCombo->addItem(QString::number(n));
    }
    m_copiesCombo->setCurrentIndex(0);

    m_shuffleCombo->addItem(u"섞지 않음"_s);
    for (int n = 1; n <= kShuffleSeeds; ++n) {
        m_shuffleCombo->addItem(QString::number(n));
    }
    // A stored seed outside the entries selects none; it is still the seed in use.
    m_shuffleCombo->setCurrentIndex(
        m_settings.shuffle <= uint32_t(kShuffleSeeds) ? int(m_settings.shuffle) : -1);

    FillPrinterList();
    ObtainDevMode();
    ReadPrinterMetrics();

    if (m_settings.toPrint < m_contentButtons.size()) {
        m_contentButtons[m_settings.toPrint]->setChecked(true);
    }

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
    m_fileList->setColumnCount(1);
    m_fileList->setHeaderLabels({u"파일 목록"_s});
    m_fileList->headerItem()->setTextAlignment(0, Qt::AlignLeft | Qt::AlignVCenter);
    m_fileList->header()->resizeSection(0, 80);

    for (std::filesystem::path& path : ListFilesMatching(m_dataFolder, kWordListPattern)) {
        const std::u16string name = NameFromPath(DecodeUtf8Lenient(path.native()));
        if (name.empty() || name == u"." || name == u"..") {
            continue;
        }
        new QTreeWidgetItem(m_fileList, QStringList{Text(name)});
        m_filePaths.push_back(std::move(path));
    }
    if (QTreeWidgetItem* first = m_fileList->topLevelItem(0)) {
        m_fileList->setCurrentItem(first, 0, QItemSelectionModel::ClearAndSelect);
        m_fileList->scrollToItem(first, QAbstractItemView::EnsureVisible);
    }
}

void CMainDlg::FillPrinterList()
{
    const PrinterList printers = ::FillPrinterList();
    m_printerCombo->addItems(printers.names);
    // −1 when there are no printers: the combo box then shows no selection.
    m_printerCombo->setCurrentIndex(printers.defaultIndex);
}

void CMainDlg::ObtainDevMode()
{
    // Settings already held are the user's; only a printer change lets them go.
    if (m_devMode) {
        return;
    }
    m_devMode = ::ObtainDevMode(m_printerCombo->currentText());
}

void CMainDlg::ReadPrinterMetrics()
{
    m_printerName = m_printerCombo->currentText();
    m_metrics = ::ReadPrinterMetrics(m_devMode.get());
}

void CMainDlg::PrintAll()
{
    // A number the copies box does not hold reads as 0 and prints nothing.
    const int32_t copies = m_copiesCombo->currentText().toInt();
    PrintResult result;
    try {
        result = ::PrintAll(m_devMode.get(), m_metrics, m_list, Style(), copies);
    } catch (const std::bad_alloc&) {
        ShowMessage(QString::fromUtf16(kPrintOutOfMemory));
        return;
    }
    const QString message = PrintResultMessage(result);
    if (!message.isEmpty()) {
        ShowMessage(message);
    }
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
    // A face that is not offered selects nothing, and the preview keeps drawing with it.
    m_fontCombo->setCurrentIndex(selected);
}

void CMainDlg::LoadWordList(const std::filesystem::path& path)
{
    LoadResult result;
    try {
        result = m_list.LoadWordList(path, m_settings.shuffle);
    } catch (const std::bad_alloc&) {
        // A list too large for this machine fails as a damaged one does: the word list is left
        // without cards, and the page count and the preview stay.
        ShowMessage(QString::fromUtf16(kLoadOutOfMemory));
        return;
    }
    if (result != LoadResult::Ok) {
        ShowMessage(Text(LoadResultText(result)));
        return;
    }
    m_pageCountLabel->setText(u"인쇄할 페이지수: %1"_s.arg(m_list.PageCount()));
    RefreshPreview();
}

void CMainDlg::ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, u"새김틀"_s, text, QMessageBox::Ok, this);
    box.exec();
}

void CMainDlg::RebuildPrintOrder()
{
    m_list.RebuildPrintOrder(m_settings.shuffle);
}

void CMainDlg::RenderPage(double s, CPageCanvas& canvas, int32_t p) const
{
    ::RenderPage(m_list, Style(), s, canvas, p);
}

PageStyle CMainDlg::Style() const
{
    return PageStyle{m_settings.toPrint, m_settings.fontName};
}

void CMainDlg::RefreshPreview()
{
    m_preview.Destroy();
    m_preview.Create(kPreviewWidth, kPreviewHeight, kPreviewBitsPerPixel);
    m_preview.Clear();
    RenderPage(kPreviewScale, m_preview, kPreviewPage);
    ++m_previewRenderCount;
    update(QRect(PreviewOrigin(), QSize(kPreviewWidth, kPreviewHeight)));
}

QPoint CMainDlg::PreviewOrigin() const
{
    return m_placeholder->geometry().topLeft();
}

void CMainDlg::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    PaintPreview(painter);
}

void CMainDlg::PaintPreview(QPainter& painter) const
{
    // Only the canvas's own pixels are copied; the rest stays as the dialog draws it.
    const QPoint origin = PreviewOrigin();
    const int cx = std::min(width() - origin.x(), m_preview.Width());
    const int cy = std::min(height() - origin.y(), m_preview.Height());
    if (cx <= 0 || cy <= 0) {
        return;
    }
    m_preview.BlitTo(painter, origin.x(), origin.y(), 0, 0, cx, cy);
}

void CMainDlg::OnFileListStateChanged()
{
    const QModelIndex current = m_fileList->currentIndex();
    const bool selected = current.isValid() && m_fileList->selectionModel()->isSelected(current);
    const int row = selected ? current.row() : -1;
    if (row == m_selectedFocusedRow) {
        return;
    }
    m_selectedFocusedRow = row;
    if (row < 0 || size_t(row) >= m_filePaths.size()) {
        return;
    }
    const std::filesystem::path path = m_filePaths[size_t(row)];
    LoadWordList(path);
}

void CMainDlg::OnPrinterChanged()
{
    // The settings chosen for the printer before are dropped; the new one starts from its own.
    m_devMode.reset();
    ObtainDevMode();
    ReadPrinterMetrics();
}

void CMainDlg::OnPrinterProperties()
{
    if (!m_devMode) {
        return;
    }
    // The page setup writes what the user accepts into the settings themselves.
    QPageSetupDialog setup(m_devMode.get(), this);
    setup.exec();
    ReadPrinterMetrics();
}

void CMainDlg::OnContentClicked()
{
    // The group has already moved the check to the clicked button.
    for (uint32_t i = 0; i < m_contentButtons.size(); ++i) {
        if (m_contentButtons[i]->isChecked()) {
            m_settings.toPrint = i;
        }
    }
    RefreshPreview();
}

void CMainDlg::OnShuffleChosen(int index)
{
    m_settings.shuffle = uint32_t(index);
    RebuildPrintOrder();
    RefreshPreview();
}

void CMainDlg::OnFontChosen(int index)
{
    if (index < 0 || size_t(index) >= m_fontNames.size()) {
        return;
    }
    m_settings.fontName = m_fontCombo->itemText(index).toStdU16String();
    RefreshPreview();
}
