// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QValidator>

namespace saegimteul {

// The copies typed into the copies box: a whole number from 1 to kMostCopies, digits alone. A
// leading 0 is refused as it is typed, so that the box never holds 0 copies (nor "007"); empty is
// on the way to a number.
class CCopiesValidator final : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& position) const override;
};

} // namespace saegimteul
