// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/PrinterOffsets.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QDoubleSpinBox;

namespace saegimteul {

// One printer's calibration: its four offsets (PrinterOffsets), each in a box of millimetres
// from −10.0 to +10.0 in steps of 0.1, named `frontOffsetX`, `frontOffsetY`, `backOffsetX` and
// `backOffsetY`. It opens with what the settings store holds for the printer and, accepted,
// stores what the boxes hold under the printer's name. A key that would take a box beyond the
// range is refused as it is typed. When the store cannot be written it says so and stays open,
// so that nothing typed is lost. Given `printSheet`, a button "보정 용지 인쇄" hands it the offsets
// the boxes hold, to print the calibration sheet with them before they are kept.
class CCalibrationDlg : public QDialog
{
    Q_OBJECT

public:
    using PrintSheet = std::function<void(const PrinterOffsets& offsets)>;

    CCalibrationDlg(const QString& printerName, QWidget* parent = nullptr,
                    PrintSheet printSheet = {});

    void accept() override;

    // The offsets as the boxes hold them.
    PrinterOffsets Offsets() const;

private:
    QString m_printerName;
    std::array<QDoubleSpinBox*, 4> m_boxes{}; // by PrinterOffsets::Offset
};

} // namespace saegimteul
