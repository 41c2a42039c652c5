// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/AppSettings.h"

#include "settings/StoreFile.h"
#include "settings/StoreValues.h"
#include "toolkit/XdgFolder.h"

#include <array>
#include <optional>
#include <span>
#include <system_error>
#include <utility>

namespace saegimteul {

namespace fs = std::filesystem;

namespace {

// The dword fields of `settings` by name. The first kAlwaysStored are always written; the
// others only once they are not their default or the store holds them, so that a store never
// written with them stays as it was.
template<typename Settings>
auto DwordFields(Settings& settings)
{
    return std::array{std::pair{u"toPrint", &settings.toPrint},
                      std::pair{u"shuffle", &settings.shuffle},
                      std::pair{u"thickLines", &settings.thickLines},
                      std::pair{u"fitReadings", &settings.fitReadings},
                      std::pair{u"flipEdge", &settings.flipEdge},
                      std::pair{u"backsReversed", &settings.backsReversed},
                      std::pair{u"strokeInfo", &settings.strokeInfo},
                      std::pair{u"sheetKind", &settings.sheetKind},
                      std::pair{u"noWriting", &settings.noWriting},
                      std::pair{u"noAnswers", &settings.noAnswers}};
}
constexpr size_t kAlwaysStored = 2;

// The text fields written only once they are not empty or the store holds them.
template<typename Settings>
auto LaterTextFields(Settings& settings)
{
    return std::array{std::pair{u"otherListFolder", &settings.otherListFolder},
                      std::pair{u"layout", &settings.layout}};
}

} // namespace

void AppSettings::Load()
{
    const fs::path path = StorePath();
    if (path.empty())
        return;
    CRegStore store;
    std::error_code cause; // an unreadable store is not the user's to hear of: the defaults hold
    if (ReadStoreFile(path, store, cause) != StoreFileResult::Ok)
        return;
    for (const auto& [name, field] : DwordFields(*this)) {
        if (const std::optional<uint32_t> number = NumberFrom(store.Find(kProgramKey, name)))
            *field = *number;
    }
    if (std::optional<std::u16string> text = TextFrom(store.Find(kProgramKey, u"fontName")))
        fontName = std::move(*text);
    for (const auto& [name, field] : LaterTextFields(*this)) {
        if (std::optional<std::u16string> text = TextFrom(store.Find(kProgramKey, name)))
            *field = std::move(*text);
    }
}

void AppSettings::Save() const
{
    const fs::path path = StorePath();
    if (path.empty())
        return;
    const auto change = [this](CRegStore& store) {
        const auto fields = DwordFields(*this);
        for (const auto& [name, value] : std::span(fields).first(kAlwaysStored))
            store.Set(kProgramKey, name, DwordValue(*value));
        store.Set(kProgramKey, u"fontName", SzValue(fontName));
        const AppSettings defaults;
        const auto initial = DwordFields(defaults);
        for (size_t i = kAlwaysStored; i < fields.size(); ++i) {
            const auto& [name, value] = fields[i];
            if (*value != *initial[i].second || store.Find(kProgramKey, name))
                store.Set(kProgramKey, name, DwordValue(*value));
        }
        for (const auto& [name, value] : LaterTextFields(*this)) {
            if (!value->empty() || store.Find(kProgramKey, name))
                store.Set(kProgramKey, name, SzValue(*value));
        }
    };
    std::error_code cause; // a save that fails is not told (see the contract)
    UpdateStoreFile(path, change, cause);
}

fs::path AppSettings::StorePath()
{
    const fs::path config = XdgFolder("XDG_CONFIG_HOME", ".config");
    return config.empty() ? fs::path() : config / "Saegimteul" / "settings.reg";
}

} // namespace saegimteul
