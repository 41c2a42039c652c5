// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Translation.h"

#include "ui/QtText.h"
#include "wordlist/DataFolder.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <system_error>

namespace saegimteul {

// The first variable with a value settles it, even against the later ones: LANGUAGE "ko" with LANG
// "en_US.UTF-8" gives Korean.
WindowLanguage EnvironmentLanguage()
{
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (value.isEmpty())
            continue;
        // The language is the leading lowercase letters: "en" of "en_US.UTF-8" and of "en:ko".
        qsizetype end = 0;
        // Stops at once on "C.UTF-8" or "POSIX", leaving an empty prefix, which is not "en".
        while (end < value.size() && value[end] >= u'a' && value[end] <= u'z')
            ++end;
        // The whole prefix is compared, so "eng" does not count as English.
        return QStringView(value).first(end) == u"en" ? WindowLanguage::English
                                                      : WindowLanguage::Korean;
    }
    return WindowLanguage::Korean;
}

QString TranslationsFolder()
{
    return PathText(ProgramDataFolder("translations"));
}

bool InstallTranslation(QCoreApplication& app, WindowLanguage language, const QString& folder)
{
    // Installing does not take ownership, so `app` is made the parent to keep the translator alive
    // while it is in use.
    auto* translator = new QTranslator(&app);
    const bool loaded = language == WindowLanguage::English
                            ? translator->load(QStringLiteral("saegimteul_en"), folder)
                            : translator->load(QStringLiteral("qtbase_ko"),
                                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (!loaded) {
        // Otherwise it would stay with `app`, unused, until that goes.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace saegimteul
