#include "PageStyle.h"

#include "AppSettings.h"

PrintContent ContentFromSetting(uint32_t toPrint)
{
    switch (toPrint) {
    case uint32_t(PrintContent::HanjaOnly):
    case uint32_t(PrintContent::HangulOnly):
    case uint32_t(PrintContent::HanjaAndHangul):
        return PrintContent(toPrint);
    default:
        return PrintContent::NoText;
    }
}

PageStyle StyleFromSettings(const AppSettings& settings)
{
    return PageStyle{ContentFromSetting(settings.toPrint), settings.fontName,
                     settings.thickLines != 0, settings.fitReadings != 0};
}
