#include "Fonts.h"

#include <QFont>
#include <QString>
#include <QStringList>

void RegisterFontSubstitutions()
{
    QFont::insertSubstitutions(QString::fromUtf16(kHangulFace),
                               {QStringLiteral("NanumGothic"), QStringLiteral("Noto Sans CJK KR"),
                                QStringLiteral("UnDotum")});
    QFont::insertSubstitutions(
        QString::fromUtf16(kHanjaFace),
        {QStringLiteral("UnGungseo"), QStringLiteral("NanumMyeongjo"), QStringLiteral("UnBatang")});
}
