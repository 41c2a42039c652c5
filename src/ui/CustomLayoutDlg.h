// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/PageLayout.h"

#include <QDialog>
#include <QString>
#include <filesystem>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace saegimteul {

class CSheetDrawing;

// The layout the user makes ("사용자 정의 배치"): its name (`layoutName`), the paper (`paperCombo`:
// A4, US Letter or a size of its own in `paperWidth` × `paperHeight`) and how it is turned
// (`orientationCombo`), the grid (`columns` × `rows`), the card's size (`cardWidth` ×
// `cardHeight`), the first card's top-left corner (`cardLeft`, `cardTop`), the pitches
// (`pitchX`, `pitchY`) and the outlines (`outlines`), all in millimetres, opening with the
// layout `start` (and its name, unless it is a built-in one). A drawing of the sheet
// (`sheetDrawing`) follows every edit; while the cards leave the paper or overlap, or the layout
// has no name, a line below it (`layoutCheck`) says so and the save button (`saveLayout`) is
// disabled. Saving writes the layout as a template into the user's folder of them
// (CLayoutCatalog::UserFolder), asking before it replaces one there, and ends the dialog accepted.
class CCustomLayoutDlg final : public QDialog
{
    Q_OBJECT

public:
    CCustomLayoutDlg(const CardLayout& start, QWidget* parent = nullptr);

    // The layout the fields hold, its name left empty: LayoutName() is its name.
    CardLayout Layout() const;
    QString LayoutName() const;
    // Where the layout was saved; empty until it is.
    const std::filesystem::path& SavedPath() const { return m_savedPath; }

    void accept() override;

private:
    QDoubleSpinBox* AddLength(const QString& name, double least);
    void ShowStart(const CardLayout& start);
    // The drawing, the line below it and the save button, for the fields as they are.
    void Refresh();
    // What keeps the layout from being saved; empty when nothing does.
    QString Fault() const;

    QLineEdit* m_name;
    QComboBox* m_paper;
    QDoubleSpinBox* m_paperWidth;
    QDoubleSpinBox* m_paperHeight;
    QComboBox* m_orientation;
    QSpinBox* m_columns;
    QSpinBox* m_rows;
    QDoubleSpinBox* m_cardWidth;
    QDoubleSpinBox* m_cardHeight;
    QDoubleSpinBox* m_left;
    QDoubleSpinBox* m_top;
    QDoubleSpinBox* m_pitchX;
    QDoubleSpinBox* m_pitchY;
    QCheckBox* m_outlines;
    CSheetDrawing* m_drawing;
    QLabel* m_check;
    QPushButton* m_save;
    std::filesystem::path m_savedPath;
    double m_marginMm = 0; // the starting layout's, kept
};

} // namespace saegimteul
