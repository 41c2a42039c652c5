// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/PrinterOptionsDlg.h"

#include "messages/Messages.h"
#include "ui/QtText.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <string_view>
#include <utility>

namespace saegimteul {

using namespace Qt::StringLiterals;

namespace {

// The Korean text of an IPP setting or of one of its values; the keyword itself without one.
QString IppText(const QString& name, const QString& value = {})
{
    // The views handed to IppOptionText point into these two arrays, so both have to stay alive
    // for as long as the views are used.
    const QByteArray nameBytes = name.toUtf8();
    const QByteArray valueBytes = value.toUtf8();
    const std::u16string_view text =
        IppOptionText(std::string_view(nameBytes.constData(), size_t(nameBytes.size())),
                      std::string_view(valueBytes.constData(), size_t(valueBytes.size())));
    // With no text found, a value falls back to its own keyword and a bare setting to its name:
    // `sides` alone gives "sides", `sides` with `one-sided` gives "one-sided".
    return text.empty() ? (value.isEmpty() ? name : value) : Tr(text);
}

QString OptionLabel(const PrinterOption& option)
{
    return option.IsIpp() ? IppText(option.name) : option.text;
}

// `i` has to be a place in option.values. The driver's texts are read with value(), so a text list
// shorter than the values gives an empty label instead of a read past its end.
QString ValueLabel(const PrinterOption& option, qsizetype i)
{
    return option.IsIpp() ? IppText(option.name, option.values[i]) : option.valueTexts.value(i);
}

// How much of the screen's height the window takes at most before its choices scroll.
constexpr double kScreenShare = 0.8;

} // namespace

// `printer` is kept by reference and has to outlive the dialog. `offer` is moved from before the
// body runs, so everything from here on reads m_offer.
CPrinterOptionsDlg::CPrinterOptionsDlg(QPrinter& printer, PrinterOffer offer, QWidget* parent)
    : QDialog(parent), m_printer(printer), m_offer(std::move(offer))
{
    setWindowTitle(u"%1 - %2"_s.arg(Tr(kPrinterSettingsTitle), printer.printerName()));

    auto* scroll = new QScrollArea(this);
    QWidget* choices = CreateChoices();
    scroll->setWidget(choices);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Measured once the choices are filled in. On a screen with 1000 pixels of usable height the
    // room is 800: choices 1200 high get 800 and scroll, choices 500 high get their 500.
    const QSize wanted = choices->sizeHint();
    const int room = screen() != nullptr
                         ? int(screen()->availableGeometry().height() * kScreenShare)
                         : wanted.height();
    // The scroll bar's width is added so that a vertical bar does not take room from the choices
    // and force sideways scrolling too.
    scroll->setMinimumSize(wanted.width() + scroll->verticalScrollBar()->sizeHint().width(),
                           std::min(wanted.height(), room));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The slot is virtual, so OK runs the accept() below, which writes the choices to the printer;
    // reject() is not overridden and writes nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(scroll);
    layout->addWidget(buttons);
}

// Fills m_pageSizes and m_optionBoxes in the order accept() reads them back by index. The widget
// returned has no parent until the scroll area takes it over.
QWidget* CPrinterOptionsDlg::CreateChoices()
{
    auto* choices = new QWidget;
    auto* column = new QVBoxLayout(choices);

    // The paper the printer offers; A4, the page's own, when it names none. The paper it holds
    // stays offered even when the list lacks it.
    m_pageSizes = m_offer.pageSizes;
    if (m_pageSizes.isEmpty())
        m_pageSizes.append(QPageSize(QPageSize::A4));
    const QPageSize held = m_printer.pageLayout().pageSize();
    // Compared by dimensions alone, so the held paper is found even under another name.
    auto current = std::find_if(m_pageSizes.begin(), m_pageSizes.end(),
                                [&](const QPageSize& size) { return size.isEquivalentTo(held); });
    if (current == m_pageSizes.end()) {
        m_pageSizes.prepend(held);
        // prepend() invalidates the iterators, so `current` is taken anew.
        current = m_pageSizes.begin();
    }
    // Taken after a possible prepend, so that it counts places as the combo box will.
    const auto heldIndex = int(current - m_pageSizes.begin());
    m_paper = new QComboBox;
    m_paper->setObjectName(u"paper"_s);
    // No size may be skipped or sorted here: accept() uses the box's index directly in
    // m_pageSizes.
    for (const QPageSize& size : m_pageSizes)
        m_paper->addItem(size.name());
    m_paper->setCurrentIndex(heldIndex);

    m_orientation = new QComboBox;
    m_orientation->setObjectName(u"orientation"_s);
    m_orientation->addItem(Tr(kPortraitText), int(QPageLayout::Portrait));
    m_orientation->addItem(Tr(kLandscapeText), int(QPageLayout::Landscape));
    m_orientation->setCurrentIndex(
        m_orientation->findData(int(m_printer.pageLayout().orientation())));

    auto* paperBox = new QGroupBox(Tr(kPaperGroup));
    auto* paperForm = new QFormLayout(paperBox);
    paperForm->addRow(Tr(kPaperSizeText), m_paper);
    paperForm->addRow(Tr(kOrientationText), m_orientation);
    column->addWidget(paperBox);

    // One box for the IPP settings, then one for each group of the driver's.
    const QMap<QString, QString> heldChoices = HeldChoices(m_printer);
    QFormLayout* form = nullptr;
    QString group;
    for (const PrinterOption& option : m_offer.options) {
        // A box is opened whenever the group changes, so options of one group have to come one
        // after another or their title appears twice. The null test covers the first option, whose
        // group may be empty and so equal to the initial `group`.
        if (form == nullptr || option.group != group) {
            group = option.group;
            auto* box = new QGroupBox(option.IsIpp() ? Tr(kPrinterOptionsGroup) : group);
            form = new QFormLayout(box);
            column->addWidget(box);
        }
        auto* values = new QComboBox;
        values->setObjectName(option.name);
        // Without a known default, an entry with empty data comes first and stands for leaving the
        // setting to the printer.
        if (option.defaultValue.isEmpty())
            values->addItem(Tr(kPrinterDefaultEntry), QString());
        for (qsizetype i = 0; i < option.values.size(); ++i)
            values->addItem(ValueLabel(option, i), option.values[i]);
        // What the printer holds wins over the option's default. findData() gives -1 for a value
        // not in the list, which max() turns into 0, the first entry.
        values->setCurrentIndex(
            std::max(values->findData(heldChoices.value(option.name, option.defaultValue)), 0));
        // A setting with one value is shown for what it is, not offered.
        values->setEnabled(values->count() > 1);
        form->addRow(OptionLabel(option), values);
        // Appended for each option, disabled ones too, to keep the places equal to those in
        // m_offer.options.
        m_optionBoxes.append(values);
    }
    column->addStretch();
    return choices;
}

void CPrinterOptionsDlg::accept()
{
    // The index is valid because the list has at least one size and one is always selected.
    SetPaper(m_printer, m_pageSizes[m_paper->currentIndex()],
             QPageLayout::Orientation(m_orientation->currentData().toInt()));
    QMap<QString, QString> chosen;
    // Every option goes in, changed or not; the printer's default entry goes in as an empty
    // string.
    for (qsizetype i = 0; i < m_optionBoxes.size(); ++i)
        chosen.insert(m_offer.options[i].name, m_optionBoxes[i]->currentData().toString());
    HoldChoices(m_printer, m_offer.options, chosen);
    QDialog::accept();
}

} // namespace saegimteul
