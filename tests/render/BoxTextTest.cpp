// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/BoxText.h"

#include "render/Fonts.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <thread>

using namespace saegimteul;

namespace {

QImage Painted(const CBoxText& text)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    text.Paint(painter);
    return image;
}

} // namespace

// A line is laid out once a thread and then taken as it was: in its own font each time, and on
// another thread the same pixels.
TEST(BoxText, ALineLaidOutAgainKeepsToItsFontAndItsThread)
{
    const QFont small = PageFont(QStringLiteral("궁서"), 20);
    const QFont large = PageFont(QStringLiteral("궁서"), 40);
    const QRectF box(0, 0, 200, 100);
    const QString text = QStringLiteral("天地");
    const CBoxText first(small, box, Qt::AlignCenter, text);
    const CBoxText larger(large, box, Qt::AlignCenter, text);
    const CBoxText again(small, box, Qt::AlignCenter, text);
    const CBoxText other(small, box, Qt::AlignCenter, QStringLiteral("天"));

    ASSERT_GT(first.Width(), 10);
    EXPECT_NEAR(larger.Width(), 2 * first.Width(), 2);
    EXPECT_NEAR(other.Width(), first.Width() / 2, 2);
    EXPECT_EQ(again.Width(), first.Width());
    EXPECT_EQ(again.PaintArea(), first.PaintArea());
    const QImage here = Painted(again);
    EXPECT_EQ(here, Painted(first));
    EXPECT_NE(here, Painted(larger));

    QImage there;
    std::thread([&] { there = Painted(CBoxText(small, box, Qt::AlignCenter, text)); }).join();
    EXPECT_EQ(there, here);
}
