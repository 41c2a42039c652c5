// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/PrinterOffsets.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class QLineEdit;

namespace saegimteul {

// One printer's calibration: its four offsets (PrinterOffsets), each in a box of millimetres
// named `frontOffsetX`, `frontOffsetY`, `backOffsetX` and `backOffsetY`, with a line beside it
// (`…Hint`) that says which way a plus moves that side's print, under a caption that says what
// the offsets are. It opens with what the settings store holds for the printer and, accepted,
// stores what the boxes hold under the printer's name. A box takes any number as it is typed;
// one that holds no offset (beyond −10.0 to +10.0 mm, between two steps of 0.1, or no number)
// is told with the range or the step when the dialog is accepted, and the dialog stays open
// with that box's text selected and nothing stored. When the store cannot be written it says so
// and stays open, so that nothing typed is lost. Given `printSheet`, a button "보정 용지 인쇄"
// hands it the offsets the boxes hold (once they all hold one), to print the calibration sheet
// with them before they are kept.
class CCalibrationDlg : public QDialog
{
    Q_OBJECT

public:
    using PrintSheet = std::function<void(const PrinterOffsets& offsets)>;

    CCalibrationDlg(const QString& printerName, QWidget* parent = nullptr,
                    PrintSheet printSheet = {});

    void accept() override;

private:
    // The offsets the boxes hold; none, told over the dialog, when a box holds no offset.
    std::optional<PrinterOffsets> TypedOffsets();

    QString m_printerName;
    std::array<QLineEdit*, 4> m_boxes{}; // by PrinterOffsets::Offset
};

} // namespace saegimteul
