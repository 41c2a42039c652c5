// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CopiesValidator.h"

#include "print/PrintJob.h"

#include <QString>
#include <algorithm>

namespace saegimteul {

QValidator::State CCopiesValidator::validate(QString& input, int&) const
{
    if (input.isEmpty())
        return Intermediate;
    const bool digits =
        std::all_of(input.cbegin(), input.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digits || input.startsWith(u'0'))
        return Invalid;
    // Digits alone: no sign, no group separator, whatever the locale.
    bool number = false;
    const int copies = input.toInt(&number);
    return number && copies <= kMostCopies ? Acceptable : Invalid;
}

} // namespace saegimteul
