// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CalibrationDlg.h"

#include "messages/Messages.h"
#include "ui/ProgramMessage.h"
#include "ui/QtText.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <string_view>
#include <utility>

namespace saegimteul {

using namespace Qt::StringLiterals;

namespace {

// Each offset's box: its name, its text and the way its plus moves the print, by
// PrinterOffsets::Offset.
struct OffsetBox
{
    QString name;
    std::u16string_view text;
    std::u16string_view hint;
};
// The constructor reads this table with the index it also uses for m_boxes and
// PrinterOffsets::Offset, so the rows must keep that enum's order.
const OffsetBox kOffsetBoxes[] = {{u"frontOffsetX"_s, kFrontXText, kFrontXHint},
                                  {u"frontOffsetY"_s, kFrontYText, kFrontYHint},
                                  {u"backOffsetX"_s, kBackXText, kBackXHint},
                                  {u"backOffsetY"_s, kBackYText, kBackYHint}};

// Millimetres as the boxes and the range show them.
QString Millimetres(double millimetres)
{
    // The C locale writes a decimal point whatever the user's locale, which is what the boxes'
    // validator and the parsing in TypedOffsets take.
    return QLocale::c().toString(millimetres, 'f', 1);
}

} // namespace

CCalibrationDlg::CCalibrationDlg(const QString& printerName, QWidget* parent, PrintSheet printSheet)
    : QDialog(parent), m_printerName(printerName)
{
    setWindowTitle(u"%1 - %2"_s.arg(Tr(kCalibrationTitle), printerName));

    PrinterOffsets offsets;
    offsets.Load(printerName.toStdU16String());
    // Any number gets in as typed: a value beyond the range is refused with the range when
    // accepted, never cut to what fits.
    static const QRegularExpression kNumber(u"[+-]?[0-9]*(\\.[0-9]*)?"_s);
    auto* form = new QFormLayout;
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        auto* box =
            new QLineEdit(Millimetres(offsets.Millimetres(PrinterOffsets::Offset(i))), this);
        box->setObjectName(kOffsetBoxes[i].name);
        // Every part of the pattern is optional, so an empty box or a lone sign passes here as
        // well; TypedOffsets refuses such text when it fails to parse.
        box->setValidator(new QRegularExpressionValidator(kNumber, box));
        box->setAlignment(Qt::AlignRight);
        auto* hint = new QLabel(Tr(kOffsetBoxes[i].hint), this);
        hint->setObjectName(kOffsetBoxes[i].name + u"Hint"_s);
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(new QLabel(Tr(kMillimetreSuffix), this));
        row->addWidget(hint, 1);
        // The label names its box for the keyboard (its mnemonic) and for screen readers.
        auto* label = new QLabel(Tr(kOffsetBoxes[i].text), this);
        label->setBuddy(box);
        form->addRow(label, row);
        m_boxes[i] = box;
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCalibrationDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCalibrationDlg::reject);
    // An empty function tests false, and the dialog then has no print button.
    if (printSheet) {
        // A button of ActionRole emits neither accepted nor rejected, so printing leaves the
        // dialog open.
        QPushButton* print =
            buttons->addButton(Tr(kPrintCalibrationText), QDialogButtonBox::ActionRole);
        print->setObjectName(u"printCalibration"_s);
        // The lambda takes the callback over, because the constructor's parameter is gone by the
        // time the button is clicked.
        connect(print, &QPushButton::clicked, this, [this, printSheet = std::move(printSheet)] {
            if (const std::optional<PrinterOffsets> typed = TypedOffsets())
                printSheet(*typed);
        });
    }

    auto* caption = new QLabel(Tr(kOffsetsCaption), this);
    caption->setObjectName(u"offsetsCaption"_s);
    caption->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    // The form was made without a parent; adding it here places it under the dialog's own layout,
    // which then owns it.
    layout->addLayout(form);
    layout->addWidget(buttons);
}

// Serves both OK and the print button. It stops at the first box that is refused, so one attempt
// shows one message and later boxes wait for the next.
std::optional<PrinterOffsets> CCalibrationDlg::TypedOffsets()
{
    PrinterOffsets offsets;
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        bool number = false;
        const double typed = QLocale::c().toDouble(m_boxes[i]->text(), &number);
        // Text that does not parse never reaches Set; it counts as out of range and so is answered
        // with the range.
        const PrinterOffsets::SetResult set = number ? offsets.Set(PrinterOffsets::Offset(i), typed)
                                                     : PrinterOffsets::SetResult::OutOfRange;
        if (set == PrinterOffsets::SetResult::Accepted)
            continue;
        // Dividing by 10.0 rather than 10 keeps a fraction: 25 tenths would give 2.5, not 2.
        constexpr double kMaxMm = PrinterOffsets::kMaxTenths / 10.0;
        ShowProgramMessage(
            set == PrinterOffsets::SetResult::NotInTenths
                ? Tr(kOffsetStepText)
                : Tr(kOffsetRangeFormat).arg(Millimetres(-kMaxMm), Millimetres(kMaxMm)),
            this);
        // Focus and selection go to the refused box, so that the next typing replaces its text.
        m_boxes[i]->setFocus();
        m_boxes[i]->selectAll();
        return std::nullopt;
    }
    return offsets;
}

void CCalibrationDlg::accept()
{
    const std::optional<PrinterOffsets> typed = TypedOffsets();
    if (!typed)
        return;
    // The store is written before the base class's accept, which closes the dialog; after a failed
    // write the boxes are still there to try again.
    if (typed->Save(m_printerName.toStdU16String()) != PrinterOffsets::SaveResult::Saved) {
        ShowProgramMessage(Tr(kOffsetsNotSaved), this);
        return;
    }
    QDialog::accept();
}

} // namespace saegimteul
