// The images a sheet goes out as: drawn one over the other, they give back every pixel of the
// printable part of the canvas, in the grey Qt's PDF engine writes for it.

#include "pdf/SheetImages.h"

#include "PrintTestSupport.h"
#include "render/Fonts.h"
#include "render/PageCanvas.h"
#include "render/PageRenderer.h"
#include "wordlist/WordList.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace saegimteul;

namespace {

// The printable area `width` × `height` pixels, `offsetX`, `offsetY` pixels into the sheet.
QRect Printable(int32_t offsetX, int32_t offsetY, int32_t width, int32_t height)
{
    return QRect(offsetX, offsetY, width, height);
}

void SetPixel(CPageCanvas& canvas, int32_t x, int32_t y, uint32_t rgb)
{
    reinterpret_cast<uint32_t*>(canvas.Bits() + qsizetype(y) * canvas.Stride())[x] = rgb;
}

// An 83 × 61 page of paper with a grid line, a block of ink, greys (in the last column and the
// last row too) and two colours, which go out as Qt's grey of them.
void DrawPattern(CPageCanvas& canvas)
{
    QVERIFY(canvas.Create(83, 61, 32) && canvas.Clear());
    canvas.DrawHLine(0, 20, 82);
    canvas.DrawVLine(40, 0, 60);
    for (int32_t y = 30; y < 50; ++y) {
        for (int32_t x = 3; x < 30; ++x) {
            SetPixel(canvas, x, y, 0);
        }
    }
    const struct
    {
        int32_t x, y;
        uint32_t rgb;
    } spots[] = {{5, 5, 0x808080},   {6, 5, 0x101010},   {82, 7, 0xC0C0C0},  {50, 60, 0x404040},
                 {82, 60, 0x7F7F7F}, {60, 33, 0x336699}, {61, 33, 0x010000}, {29, 49, 0xFEFEFE}};
    for (const auto& spot : spots) {
        SetPixel(canvas, spot.x, spot.y, spot.rgb);
    }
    for (int32_t y = 3; y < 58; ++y) {
        SetPixel(canvas, 66, y, 0xA0A0A0); // a grey edge down several rows of squares
    }
}

// The printable area as it comes out: the images drawn on white paper, in grey.
QImage Composite(const SheetImages& images, const QRect& printable)
{
    QImage sheet(printable.width(), printable.height(), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    if (!images.blackWhite.isNull())
        painter.drawImage(images.origin + images.blackWhiteAt, images.blackWhite);
    for (const SheetImages::Patch& patch : images.patches)
        painter.drawImage(images.origin + patch.at, patch.grey);
    painter.end();
    return sheet;
}

// Empty when each pixel of the printable area is Qt's grey of the canvas pixel under it (white
// beyond the canvas), otherwise the first one that is not.
QString Mismatch(const CPageCanvas& canvas, const QRect& printable, const QImage& sheet)
{
    const QImage pixels = canvas.Image();
    for (int y = 0; y < sheet.height(); ++y) {
        for (int x = 0; x < sheet.width(); ++x) {
            const int cx = x + printable.x();
            const int cy = y + printable.y();
            const bool onCanvas = cx >= 0 && cy >= 0 && cx < canvas.Width() && cy < canvas.Height();
            const int expected = onCanvas ? qGray(pixels.pixel(cx, cy)) : 255;
            if (qGray(sheet.pixel(x, y)) != expected) {
                return QStringLiteral("(%1, %2) is %3, not %4")
                    .arg(x)
                    .arg(y)
                    .arg(qGray(sheet.pixel(x, y)))
                    .arg(expected);
            }
        }
    }
    return {};
}

// What the engine needs to pass the images through quickly, and no grey patch larger than its grey.
QString ShapeFault(const SheetImages& images)
{
    // A sheet without black needs no 1-bit image.
    if (!images.blackWhite.isNull() &&
        (images.blackWhite.format() != QImage::Format_Mono ||
         images.blackWhite.colorTable() != QList<QRgb>{qRgb(0, 0, 0), qRgb(255, 255, 255)})) {
        return QStringLiteral("the black and white is not a 1-bit image of black and white");
    }
    for (const SheetImages::Patch& patch : images.patches) {
        if (patch.grey.format() != QImage::Format_Grayscale8) {
            return QStringLiteral("a patch is not grey");
        }
        // Each edge of a patch holds a grey: no patch carries paper or ink it could leave out.
        const QImage& grey = patch.grey;
        const auto isGrey = [&](int x, int y) {
            const uchar value = grey.constScanLine(y)[x];
            return value != 0 && value != 255;
        };
        bool edges[4] = {};
        for (int y = 0; y < grey.height(); ++y) {
            for (int x = 0; x < grey.width(); ++x) {
                if (isGrey(x, y)) {
                    edges[0] |= x == 0;
                    edges[1] |= y == 0;
                    edges[2] |= x == grey.width() - 1;
                    edges[3] |= y == grey.height() - 1;
                }
            }
        }
        if (!(edges[0] && edges[1] && edges[2] && edges[3])) {
            return QStringLiteral("the patch at (%1, %2) holds more than its grey")
                .arg(patch.at.x())
                .arg(patch.at.y());
        }
    }
    return {};
}

// Where the canvas holds a pixel that is not white (with its 0 fourth byte); empty when none.
QString NotWhite(const CPageCanvas& canvas)
{
    for (int32_t y = 0; y < canvas.Height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(canvas.Bits() + y * canvas.Stride());
        for (int32_t x = 0; x < canvas.Width(); ++x) {
            if (row[x] != 0x00FFFFFF)
                return QStringLiteral("pixel (%1, %2) is %3").arg(x).arg(y).arg(row[x], 8, 16);
        }
    }
    return {};
}

} // namespace

class SheetImagesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printableAreaComesBackWhole_data()
    {
        QTest::addColumn<QRect>("printable");
        QTest::newRow("the whole canvas") << Printable(0, 0, 83, 61);
        QTest::newRow("margins on every side") << Printable(5, 9, 70, 40);
        QTest::newRow("a printable area beyond the canvas") << Printable(-3, -2, 90, 70);
        QTest::newRow("an odd width from an odd offset") << Printable(1, 0, 81, 61);
    }

    void printableAreaComesBackWhole()
    {
        QFETCH(QRect, printable);
        CPageCanvas canvas;
        DrawPattern(canvas);
        SheetImages images;
        QVERIFY(MakeSheetImages(canvas, printable, images));
        QCOMPARE(images.origin, QPoint(std::max(0, -printable.x()), std::max(0, -printable.y())));
        const QString shape = ShapeFault(images);
        QVERIFY2(shape.isEmpty(), qPrintable(shape));
        const QString mismatch = Mismatch(canvas, printable, Composite(images, printable));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void blackAndWhiteNeedNoPatches()
    {
        CPageCanvas canvas;
        QVERIFY(canvas.Create(70, 50, 32) && canvas.Clear());
        canvas.DrawHLine(0, 10, 69);
        canvas.DrawVLine(17, 0, 49);
        SheetImages images;
        QVERIFY(MakeSheetImages(canvas, Printable(0, 0, 70, 50), images));
        QVERIFY(images.patches.empty());
        QCOMPARE(images.blackWhite.pixelIndex(17, 3), 0);
        QCOMPARE(images.blackWhite.pixelIndex(18, 3), 1);
    }

    // The smoothed edge of an upright stroke, down a whole page, goes out as one image of just
    // that edge.
    void anUprightGreyEdgeIsOnePatch()
    {
        CPageCanvas canvas;
        QVERIFY(canvas.Create(70, 50, 32) && canvas.Clear());
        for (int32_t y = 0; y < 50; ++y) {
            SetPixel(canvas, 17, y, 0x909090);
        }
        SheetImages images;
        QVERIFY(MakeSheetImages(canvas, Printable(0, 0, 70, 50), images));
        QCOMPARE(images.patches.size(), size_t(1));
        QCOMPARE(images.patches[0].at, QPoint(17, 0));
        QCOMPARE(images.patches[0].grey.size(), QSize(1, 50));
        QCOMPARE(images.patches[0].grey.pixelColor(0, 49), QColor(0x90, 0x90, 0x90));
    }

    // Greys close together go out as one image, greys far apart as one each: each image costs the
    // engine more than a little paper does.
    void nearGreysShareAPatch_data()
    {
        QTest::addColumn<QPoint>("second");
        QTest::addColumn<int>("patches");
        QTest::newRow("beside it") << QPoint(25, 3) << 1;
        QTest::newRow("a little way along") << QPoint(70, 3) << 1;
        QTest::newRow("far along") << QPoint(400, 3) << 2;
        QTest::newRow("just below") << QPoint(6, 40) << 1;
        QTest::newRow("far below") << QPoint(6, 400) << 2;
    }

    void nearGreysShareAPatch()
    {
        QFETCH(QPoint, second);
        QFETCH(int, patches);
        CPageCanvas canvas;
        QVERIFY(canvas.Create(480, 480, 32) && canvas.Clear());
        SetPixel(canvas, 5, 3, 0x808080);
        SetPixel(canvas, second.x(), second.y(), 0x404040);
        const QRect printable = Printable(0, 0, 480, 480);
        SheetImages images;
        QVERIFY(MakeSheetImages(canvas, printable, images));
        QCOMPARE(images.patches.size(), size_t(patches));
        const QString shape = ShapeFault(images);
        QVERIFY2(shape.isEmpty(), qPrintable(shape));
        const QString mismatch = Mismatch(canvas, printable, Composite(images, printable));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // The 1-bit image leaves out the paper around the ink, byte-aligned, and a sheet of paper
    // alone goes out as nothing.
    void theBlackAndWhiteHoldsTheInkOnly_data()
    {
        QTest::addColumn<QRect>("ink");
        QTest::addColumn<QRect>("expected"); // null: no image
        QTest::newRow("a block inside") << QRect(19, 11, 7, 5) << QRect(16, 11, 16, 5);
        QTest::newRow("a dot at the last pixel") << QRect(82, 60, 1, 1) << QRect(80, 60, 3, 1);
        QTest::newRow("all of it") << QRect(0, 0, 83, 61) << QRect(0, 0, 83, 61);
        QTest::newRow("no ink") << QRect() << QRect();
    }

    void theBlackAndWhiteHoldsTheInkOnly()
    {
        QFETCH(QRect, ink);
        QFETCH(QRect, expected);
        CPageCanvas canvas;
        QVERIFY(canvas.Create(83, 61, 32) && canvas.Clear());
        for (int32_t y = ink.top(); y <= ink.bottom(); ++y) {
            for (int32_t x = ink.left(); x <= ink.right(); ++x) {
                SetPixel(canvas, x, y, 0);
            }
        }
        const QRect printable = Printable(0, 0, 83, 61);
        SheetImages images;
        QVERIFY(MakeSheetImages(canvas, printable, images));
        QVERIFY(images.patches.empty());
        QCOMPARE(QRect(images.blackWhiteAt, images.blackWhite.size()), expected);
        QCOMPARE(images.blackWhite.isNull(), expected.isNull());
        const QString mismatch = Mismatch(canvas, printable, Composite(images, printable));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void nothingPrintableGivesNoImages()
    {
        CPageCanvas canvas;
        DrawPattern(canvas);
        SheetImages images;
        QVERIFY(MakeSheetImages(canvas, Printable(83, 0, 50, 61), images));
        QVERIFY(images.blackWhite.isNull());
        QVERIFY(images.patches.empty());
        QCOMPARE(images.Bytes(), size_t(0));
    }

    // The images of a canvas taken as turned a quarter are those of the canvas turned; scanned so,
    // the canvas is left white for the next page.
    void aTurnedCanvasGivesTheImagesOfItsTurn_data()
    {
        QTest::addColumn<bool>("drawnPage");
        QTest::addColumn<QRect>("printable");
        QTest::newRow("the whole pattern") << false << Printable(0, 0, 61, 83);
        QTest::newRow("margins on every side") << false << Printable(3, 5, 50, 70);
        QTest::newRow("a printable area beyond the canvas") << false << Printable(-3, -2, 70, 90);
        QTest::newRow("a drawn page") << true << Printable(7, 3, 830, 1180);
    }

    void aTurnedCanvasGivesTheImagesOfItsTurn()
    {
        QFETCH(bool, drawnPage);
        QFETCH(QRect, printable);
        CWordList list;
        QTemporaryDir dir;
        if (drawnPage) {
            const QString path = dir.filePath(QStringLiteral("cards.txt"));
            QVERIFY(WriteWordList(path, 50));
            QCOMPARE(list.LoadWordList(path.toStdU16String(), 0), LoadResult::Ok);
            RegisterFontSubstitutions();
        }
        const auto draw = [&](CPageCanvas& canvas) {
            if (drawnPage)
                return RenderPrintPage(list, PageStyle{PrintContent::HanjaAndHangul, {}}, 4.0,
                                       canvas, 0);
            DrawPattern(canvas);
            return true;
        };
        CPageCanvas canvas;
        CPageCanvas turned;
        QVERIFY(draw(canvas) && draw(turned) && turned.Rotate90());
        SheetImages fromCanvas;
        SheetImages fromTurned;
        SheetScan scan;
        QVERIFY(ScanAndClearSheet(canvas, printable, scan, CanvasTurn::Quarter));
        const QString left = NotWhite(canvas);
        QVERIFY2(left.isEmpty(), qPrintable(left));
        QVERIFY(MakeSheetImages(std::move(scan), fromCanvas));
        QVERIFY(MakeSheetImages(turned, printable, fromTurned));
        QVERIFY(!fromTurned.blackWhite.isNull());
        QCOMPARE(fromCanvas.origin, fromTurned.origin);
        QCOMPARE(fromCanvas.blackWhiteAt, fromTurned.blackWhiteAt);
        QCOMPARE(fromCanvas.blackWhite, fromTurned.blackWhite);
        QCOMPARE(fromCanvas.patches.size(), fromTurned.patches.size());
        QVERIFY(!fromTurned.patches.empty());
        for (size_t i = 0; i < fromTurned.patches.size(); ++i) {
            QCOMPARE(fromCanvas.patches[i].at, fromTurned.patches[i].at);
            QCOMPARE(fromCanvas.patches[i].grey, fromTurned.patches[i].grey);
        }
    }

    // A page as the print job draws it, with the text's own smoothing: through the painter at 4
    // pixels a millimetre, the Hanja filled from their outlines at 8. Its images are made from
    // the scan alone, which leaves the canvas white for the next page.
    void aDrawnPageComesBackWhole_data()
    {
        QTest::addColumn<double>("scale");
        QTest::newRow("painted") << 4.0;
        QTest::newRow("filled") << 8.0;
    }

    void aDrawnPageComesBackWhole()
    {
        QFETCH(double, scale);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cards.txt"));
        QVERIFY(WriteWordList(path, 50));
        CWordList list;
        QCOMPARE(list.LoadWordList(path.toStdU16String(), 0), LoadResult::Ok);
        RegisterFontSubstitutions();
        CPageCanvas canvas;
        QVERIFY(
            RenderPrintPage(list, PageStyle{PrintContent::HanjaAndHangul, {}}, scale, canvas, 0));
        const QRect printable = Printable(7, 3, canvas.Width() - 7, canvas.Height() - 9);
        SheetScan scan;
        QVERIFY(ScanAndClearSheet(canvas, printable, scan));
        const QString left = NotWhite(canvas);
        QVERIFY2(left.isEmpty(), qPrintable(left));
        SheetImages images;
        QVERIFY(MakeSheetImages(std::move(scan), images));
        QVERIFY(!images.patches.empty());
        QVERIFY(
            RenderPrintPage(list, PageStyle{PrintContent::HanjaAndHangul, {}}, scale, canvas, 0));
        const QString shape = ShapeFault(images);
        QVERIFY2(shape.isEmpty(), qPrintable(shape));
        const QString mismatch = Mismatch(canvas, printable, Composite(images, printable));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

QTEST_MAIN(SheetImagesTest)
#include "SheetImagesTest.moc"
