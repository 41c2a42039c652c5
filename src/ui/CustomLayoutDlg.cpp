// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CustomLayoutDlg.h"

#include "messages/Messages.h"
#include "render/LayoutCatalog.h"
#include "render/LayoutCheck.h"
#include "render/LayoutTemplateFile.h"
#include "ui/ProgramMessage.h"
#include "ui/QtText.h"
#include "ui/SheetDrawing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>
#include <system_error>

namespace saegimteul {

using namespace Qt::StringLiterals;

namespace {

// The paper's entries, in the combo box's order.
enum PaperEntry
{
    kA4Paper,
    kLetterPaper,
    kOtherPaper,
};

// The name of a paper of the user's own size, as label templates name one.
constexpr std::string_view kOtherPaperName = "Other";

constexpr int kMostCards = 50;      // columns, and rows
constexpr double kLongestMm = 2000; // any length

// `first` and `second` side by side, with the sign between them that `between` gives (none
// when empty) and the unit after them when `unit`.
QHBoxLayout* Pair(QWidget* first, QWidget* second, const QString& between, bool unit)
{
    auto* row = new QHBoxLayout;
    row->addWidget(first);
    if (!between.isEmpty())
        row->addWidget(new QLabel(between, first->parentWidget()));
    row->addWidget(second);
    if (unit)
        row->addWidget(new QLabel(Tr(kMillimetreSuffix).trimmed(), first->parentWidget()));
    return row;
}

} // namespace

CCustomLayoutDlg::CCustomLayoutDlg(const CardLayout& start, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Tr(kCustomLayoutTitle));
    // In the window's own face and size, shrunk with it on a small screen.
    if (parent != nullptr)
        setFont(parent->font());

    m_name = new QLineEdit(this);
    m_name->setObjectName(u"layoutName"_s);
    m_paper = new QComboBox(this);
    m_paper->setObjectName(u"paperCombo"_s);
    m_paper->addItems({Tr(kA4Entry), Tr(kLetterEntry), Tr(kOtherPaperEntry)});
    m_paperWidth = AddLength(u"paperWidth"_s, 1);
    m_paperHeight = AddLength(u"paperHeight"_s, 1);
    m_orientation = new QComboBox(this);
    m_orientation->setObjectName(u"orientationCombo"_s);
    m_orientation->addItems({Tr(kPortraitText), Tr(kLandscapeText)}); // by Orientation
    const auto count = [this](const QString& name) {
        auto* box = new QSpinBox(this);
        box->setObjectName(name);
        box->setRange(1, kMostCards);
        return box;
    };
    m_columns = count(u"columns"_s);
    m_rows = count(u"rows"_s);
    m_cardWidth = AddLength(u"cardWidth"_s, 1);
    m_cardHeight = AddLength(u"cardHeight"_s, 1);
    m_left = AddLength(u"cardLeft"_s, 0);
    m_top = AddLength(u"cardTop"_s, 0);
    m_pitchX = AddLength(u"pitchX"_s, 0);
    m_pitchY = AddLength(u"pitchY"_s, 0);
    m_outlines = new QCheckBox(Tr(kOutlinesText), this);
    m_outlines->setObjectName(u"outlines"_s);
    m_drawing = new CSheetDrawing(this);
    m_drawing->setObjectName(u"sheetDrawing"_s);
    m_check = new QLabel(this);
    m_check->setObjectName(u"layoutCheck"_s);
    m_check->setWordWrap(true);
    // Room for two lines of it, so that the dialog does not jump as they come and go.
    m_check->setMinimumHeight(2 * m_check->fontMetrics().lineSpacing());

    const QString times = Text(kTimesText);
    auto* form = new QFormLayout;
    // The fields as wide as their numbers, leaving the room to the drawing.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(Tr(kListNameText), m_name);
    auto* paper = Pair(m_paperWidth, m_paperHeight, times, true);
    paper->insertWidget(0, m_paper);
    form->addRow(Tr(kPaperGroup), paper);
    form->addRow(Tr(kOrientationText), m_orientation);
    form->addRow(Tr(kGridText), Pair(m_columns, m_rows, times, false));
    form->addRow(Tr(kCardSizeText), Pair(m_cardWidth, m_cardHeight, times, true));
    form->addRow(Tr(kFirstCardText), Pair(m_left, m_top, {}, true));
    auto* pitchLabel = new QLabel(Tr(kPitchText), this);
    for (QWidget* hinted : {static_cast<QWidget*>(pitchLabel), static_cast<QWidget*>(m_pitchX),
                            static_cast<QWidget*>(m_pitchY)})
        hinted->setToolTip(Tr(kPitchHint));
    form->addRow(pitchLabel, Pair(m_pitchX, m_pitchY, {}, true));
    form->addRow(m_outlines);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    m_save = buttons->button(QDialogButtonBox::Save);
    m_save->setObjectName(u"saveLayout"_s);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCustomLayoutDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCustomLayoutDlg::reject);

    auto* fields = new QHBoxLayout;
    fields->addLayout(form);
    fields->addWidget(m_drawing, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addWidget(m_check);
    layout->addWidget(buttons);

    ShowStart(start);
    connect(m_name, &QLineEdit::textChanged, this, &CCustomLayoutDlg::Refresh);
    connect(m_paper, &QComboBox::currentIndexChanged, this, [this](int entry) {
        // The boxes show the paper's size, for a size of the user's own to start from.
        if (entry != kOtherPaper) {
            const Paper& named = entry == kA4Paper ? kA4 : kLetter;
            const QSignalBlocker widthBlocker(m_paperWidth);
            const QSignalBlocker heightBlocker(m_paperHeight);
            m_paperWidth->setValue(named.shortMm);
            m_paperHeight->setValue(named.longMm);
        }
        m_paperWidth->setEnabled(entry == kOtherPaper);
        m_paperHeight->setEnabled(entry == kOtherPaper);
        Refresh();
    });
    connect(m_orientation, &QComboBox::currentIndexChanged, this, &CCustomLayoutDlg::Refresh);
    connect(m_columns, &QSpinBox::valueChanged, this, &CCustomLayoutDlg::Refresh);
    connect(m_rows, &QSpinBox::valueChanged, this, &CCustomLayoutDlg::Refresh);
    for (QDoubleSpinBox* box : {m_paperWidth, m_paperHeight, m_cardWidth, m_cardHeight, m_left,
                                m_top, m_pitchX, m_pitchY})
        connect(box, &QDoubleSpinBox::valueChanged, this, &CCustomLayoutDlg::Refresh);
    connect(m_outlines, &QCheckBox::toggled, this, &CCustomLayoutDlg::Refresh);
    Refresh();
    // A dialog opens at its least size where a line wraps; the drawing is to have its room.
    resize(sizeHint());
}

QDoubleSpinBox* CCustomLayoutDlg::AddLength(const QString& name, double least)
{
    auto* box = new QDoubleSpinBox(this);
    box->setObjectName(name);
    // Millimetres as label sheets give them, to a hundredth (19.05 mm is ¾ in), written with a
    // point whatever the locale.
    box->setLocale(QLocale::c());
    box->setDecimals(2);
    box->setRange(least, kLongestMm);
    box->setSingleStep(0.5);
    return box;
}

void CCustomLayoutDlg::ShowStart(const CardLayout& start)
{
    m_marginMm = start.marginMm; // no field of its own: a template's stays as it was
    // A built-in layout's name is the program's; a copy of it is the user's to name.
    if (FindLayout(start.name) == nullptr)
        m_name->setText(QString::fromUtf8(start.name.data(), qsizetype(start.name.size())));
    const bool a4 = start.paper.name == kA4.name;
    const bool letter = start.paper.name == kLetter.name;
    m_paper->setCurrentIndex(a4 ? kA4Paper : letter ? kLetterPaper : kOtherPaper);
    m_paperWidth->setValue(start.paper.shortMm);
    m_paperHeight->setValue(start.paper.longMm);
    m_paperWidth->setEnabled(!a4 && !letter);
    m_paperHeight->setEnabled(!a4 && !letter);
    m_orientation->setCurrentIndex(int(start.orientation));
    m_columns->setValue(start.columns);
    m_rows->setValue(start.rows);
    m_cardWidth->setValue(start.cardWidthMm);
    m_cardHeight->setValue(start.cardHeightMm);
    m_left->setValue(start.leftMm);
    m_top->setValue(start.topMm);
    m_pitchX->setValue(start.pitchXMm);
    m_pitchY->setValue(start.pitchYMm);
    m_outlines->setChecked(start.outlines);
}

CardLayout CCustomLayoutDlg::Layout() const
{
    const double width = m_paperWidth->value();
    const double height = m_paperHeight->value();
    const int entry = m_paper->currentIndex();
    const Paper paper = entry == kA4Paper       ? kA4
                        : entry == kLetterPaper ? kLetter
                                                : Paper{kOtherPaperName, std::min(width, height),
                                                        std::max(width, height)};
    return CardLayout{{},
                      paper,
                      Orientation(m_orientation->currentIndex()),
                      m_columns->value(),
                      m_rows->value(),
                      m_cardWidth->value(),
                      m_cardHeight->value(),
                      m_left->value(),
                      m_top->value(),
                      m_pitchX->value(),
                      m_pitchY->value(),
                      m_outlines->isChecked(),
                      m_marginMm};
}

QString CCustomLayoutDlg::LayoutName() const
{
    return m_name->text().trimmed();
}

QString CCustomLayoutDlg::Fault() const
{
    switch (CheckLayout(Layout())) {
    case LayoutFault::OffPaper:
        return Tr(kCardsOffPaperText);
    case LayoutFault::Overlap:
        return Tr(kCardsOverlapText);
    case LayoutFault::None:
        break;
    }
    if (TemplateFileName(LayoutName()).isEmpty())
        return Tr(kLayoutNameMissing);
    // A built-in's name finds the built-in, whatever a file of that name holds.
    return FindLayout(LayoutName().toStdString()) != nullptr ? Tr(kLayoutNameBuiltIn) : QString();
}

void CCustomLayoutDlg::Refresh()
{
    m_drawing->SetLayout(Layout());
    const QString fault = Fault();
    m_check->setText(fault);
    m_save->setEnabled(fault.isEmpty());
}

void CCustomLayoutDlg::accept()
{
    // Enter in a field asks for a save too.
    if (!Fault().isEmpty())
        return;
    const QString name = LayoutName();
    const std::filesystem::path folder = CLayoutCatalog::UserFolder();
    const std::filesystem::path path =
        folder / QFile::encodeName(TemplateFileName(name)).toStdString();
    std::error_code ignored;
    if (!folder.empty() && std::filesystem::exists(path, ignored) &&
        !AskProgramQuestion(Tr(kLayoutExistsFormat).arg(name), this))
        return;
    if (folder.empty() || SaveLayoutTemplate(path, Layout(), name) != TemplateSaveResult::Saved) {
        ShowProgramMessage(Tr(kLayoutNotSavedFormat).arg(PathText(path)), this);
        return;
    }
    m_savedPath = path;
    QDialog::accept();
}

} // namespace saegimteul
