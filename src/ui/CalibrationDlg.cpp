// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CalibrationDlg.h"

#include "messages/Messages.h"
#include "ui/ProgramMessage.h"
#include "ui/QtText.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <string_view>
#include <utility>

namespace saegimteul {

using namespace Qt::StringLiterals;

namespace {

// Each offset's box: its name and text, by PrinterOffsets::Offset.
struct OffsetBox
{
    QString name;
    std::u16string_view text;
};
const OffsetBox kOffsetBoxes[] = {{u"frontOffsetX"_s, kFrontXText},
                                  {u"frontOffsetY"_s, kFrontYText},
                                  {u"backOffsetX"_s, kBackXText},
                                  {u"backOffsetY"_s, kBackYText}};

} // namespace

CCalibrationDlg::CCalibrationDlg(const QString& printerName, QWidget* parent,
                                 PrintSheet printSheet)
    : QDialog(parent), m_printerName(printerName)
{
    setWindowTitle(u"%1 - %2"_s.arg(Tr(kCalibrationTitle), printerName));

    PrinterOffsets offsets;
    offsets.Load(printerName.toStdU16String());
    constexpr double kMaxMm = PrinterOffsets::kMaxTenths / 10.0;
    auto* form = new QFormLayout;
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        auto* box = new QDoubleSpinBox(this);
        box->setObjectName(kOffsetBoxes[i].name);
        box->setDecimals(1);
        box->setSingleStep(0.1);
        box->setRange(-kMaxMm, kMaxMm);
        box->setSuffix(Tr(kMillimetreSuffix));
        box->setValue(offsets.Millimetres(PrinterOffsets::Offset(i)));
        form->addRow(Tr(kOffsetBoxes[i].text), box);
        m_boxes[i] = box;
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &CCalibrationDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CCalibrationDlg::reject);
    if (printSheet) {
        QPushButton* print =
            buttons->addButton(Tr(kPrintCalibrationText), QDialogButtonBox::ActionRole);
        print->setObjectName(u"printCalibration"_s);
        connect(print, &QPushButton::clicked, this,
                [this, printSheet = std::move(printSheet)] { printSheet(Offsets()); });
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

PrinterOffsets CCalibrationDlg::Offsets() const
{
    // The boxes hold whole tenths within the range, which Set takes as they are.
    PrinterOffsets offsets;
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        offsets.Set(PrinterOffsets::Offset(i), m_boxes[i]->value());
    }
    return offsets;
}

void CCalibrationDlg::accept()
{
    if (Offsets().Save(m_printerName.toStdU16String()) != PrinterOffsets::SaveResult::Saved) {
        ShowProgramMessage(Tr(kOffsetsNotSaved), this);
        return;
    }
    QDialog::accept();
}

} // namespace saegimteul
