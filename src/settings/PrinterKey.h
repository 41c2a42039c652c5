// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace saegimteul {

// The key of a printer's own values in the settings store: a subkey of the program's key named
// after the printer, `HKEY_CURRENT_USER\SOFTWARE\Saegimteul\<name>`. A name that a registry key
// name or a line of the store cannot hold as it stands is escaped: a `\` (the registry's path
// separator), a control character (a line end among them) and a `%` that would read as an escape
// each become `%` and two upper-case hex digits of their code. Every other name, Korean ones
// with spaces and brackets included, stands as it is. The escaping can be undone, so no two names
// share a key unless they differ only in the case of A–Z, as key names and the print server's
// queue names compare.
//
// None for a name no key can be made of: an empty one, or one that is not well-formed UTF-16.
std::optional<std::string> PrinterKeyPath(std::u16string_view printerName);

} // namespace saegimteul
