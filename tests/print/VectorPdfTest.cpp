// SPDX-License-Identifier: GPL-3.0-or-later
// PDF files drawn as vector graphics, read back with poppler: the same page as the raster one at
// 600 dpi, the texts findable in embedded font subsets, and the sheets as on paper.

#include "print/DeviceSettings.h"
#include "print/PrintJob.h"
#include "print/PrinterMetrics.h"
#include "render/Fonts.h"
#include "render/PageCanvas.h"
#include "render/PageLayout.h"
#include "render/PageRenderer.h"
#include "support/Printing.h"
#include "wordlist/UnihanTable.h"
#include "wordlist/WordList.h"

#include <QFile>
#include <QImageReader>
#include <QPageLayout>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

using namespace saegimteul;

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(PageStyle)

namespace {

constexpr int kDpi = 600;

// The opening of the Thousand Character Classic: 玄 and 黃 share their glyphs with Kangxi
// radicals in the CJK faces, 昃 is missing from UnGungseo and Nanum. Every third reading is
// too long for its box.
const QString kHanja = u"天地玄黃宇宙洪荒日月盈昃辰宿列張寒來暑往秋收冬藏閏餘成歲律呂調陽雲騰致雨"
                       u"露結爲霜金生麗水玉出崑岡劍號巨"_s;
const QString kReadings[] = {u"하늘 천"_s, u"검을 현"_s, u"아주 길고 긴 읽기"_s};

QString ReadingOf(int card)
{
    return kReadings[card % 3];
}

QString Poppler(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The grey the raster page has at (x, y).
int RasterGrey(const QImage& page, int x, int y)
{
    return qGray(reinterpret_cast<const QRgb*>(page.constScanLine(y))[x]);
}

} // namespace

class VectorPdfTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    CWordList m_list; // 51 cards: page 2 holds the last one alone

    QString Output(const QString& name) const { return m_dir.filePath(name + u".pdf"_s); }

    // The list printed into a vector PDF; empty when the job did not end as sent.
    QString PrintVectors(const QString& name, const PageStyle& style, int copies,
                         QPageLayout::Orientation orientation = QPageLayout::Landscape)
    {
        const QString pdf = Output(name);
        const auto printer = MakePdfPrinter(pdf, kDpi);
        printer->setPageOrientation(orientation);
        const PrintResult result =
            PrintAll(printer.get(), ReadMetrics(printer.get()), m_list, style, copies);
        return result == PrintResult::Sent ? pdf : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        UseAbsentPrintServer();
        RegisterFontSubstitutions();
        QImageReader::setAllocationLimit(512); // a 600 dpi sheet read back whole
        QString text = u"[data]\n"_s;
        for (int card = 0; card < kHanja.size(); ++card)
            text += kHanja[card] + u' ' + ReadingOf(card) + u'\n';
        const QString path = m_dir.filePath(u"cards.txt"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0);
        file.close();
        QCOMPARE(m_list.LoadWordList(path.toStdU16String(), 0), LoadResult::Ok);
        QCOMPARE(m_list.PageCount(), 2);
    }

    void vectorPagesAreTheRasterPages_data()
    {
        QTest::addColumn<PageStyle>("style");
        // What a fresh install prints: the Hanja in 궁서.
        const PageStyle plain;
        PageStyle thick = plain;
        thick.thickLines = true;
        // The readings are what is fitted.
        PageStyle fitted{PrintContent::HanjaAndHangul, {}};
        fitted.fitReadings = true;
        QTest::newRow("default") << plain;
        QTest::newRow("굵은 선") << thick;
        QTest::newRow("긴 훈음 맞춤") << fitted;
        // Full-size readings, every third one cut at its box's edges.
        PageStyle cut = fitted;
        cut.fitReadings = false;
        QTest::newRow("한자+한글") << cut;
    }

    // Rasterised back at 600 dpi, page 1 differs from the raster page only at the smoothed edges
    // of the glyphs, and page 2, all but one of its boxes empty, is the raster page exactly
    // outside its one card and the header: every outline on the same pixels, as wide and as
    // black.
    void vectorPagesAreTheRasterPages()
    {
        QFETCH(PageStyle, style);
        const QString pdf = PrintVectors(QString::fromUtf8(QTest::currentDataTag()), style, 1);
        QVERIFY(!pdf.isEmpty());
        const double pixelsPerMm = SheetScale(ReadMetrics(MakePdfPrinter(pdf, kDpi).get()));

        CPageCanvas canvas;
        QVERIFY(RenderPrintPage(m_list, style, pixelsPerMm, canvas, 0));
        QImage raster = canvas.Image();
        QImage vector = RasterisePage(pdf, 1, kDpi, {}, Rasteriser::Splash);
        // The A4 sheet at 600 dpi; Qt's sheet, and so the canvas, is 842 points wide, not 841.89.
        QCOMPARE(vector.size(), QSize(7016, 4961));
        const QRect both = raster.rect() & vector.rect();
        qsizetype near = 0;
        for (int y = 0; y < both.height(); ++y) {
            const uchar* printed = vector.constScanLine(y);
            for (int x = 0; x < both.width(); ++x)
                near += std::abs(printed[x] - RasterGrey(raster, x, y)) <= 32;
        }
        const double share = double(near) / (double(both.width()) * both.height());
        QVERIFY2(share >= 0.995, qPrintable(u"%1 of the pixels within 32 greys"_s.arg(share)));

        QVERIFY(RenderPrintPage(m_list, style, pixelsPerMm, canvas, 1));
        raster = canvas.Image();
        vector = RasterisePage(pdf, 2, kDpi, {}, Rasteriser::Splash);
        const int belowHeader = PagePixels(kGridTopMm - 2, pixelsPerMm);
        // Inside the first card's outlines, where its texts may reach them.
        const QRect firstCard(
            QPoint(PagePixels(kGridLeftMm, pixelsPerMm) + 1,
                   PagePixels(kGridTopMm, pixelsPerMm) + 1),
            QPoint(PagePixels(kGridLeftMm + kBoxWidthMm, pixelsPerMm) - 1,
                   PagePixels(kGridTopMm + kUpperBoxHeightMm + kLowerBoxHeightMm, pixelsPerMm) -
                       1));
        qsizetype different = 0;
        QPoint first;
        for (int y = belowHeader; y < both.height(); ++y) {
            const uchar* printed = vector.constScanLine(y);
            for (int x = 0; x < both.width(); ++x) {
                if (!firstCard.contains(x, y) && printed[x] != RasterGrey(raster, x, y) &&
                    different++ == 0)
                    first = QPoint(x, y);
            }
        }
        QVERIFY2(different == 0,
                 qPrintable(
                     u"%1 pixels differ, the first at (%2, %3)"_s.arg(different).arg(first.x()).arg(
                         first.y())));
    }

    void textIsTextInEmbeddedSubsets_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<QStringList>("fonts");
        // The readings and the header are always in Noto Sans CJK KR.
        QTest::newRow("궁서: UnGungseo, 昃 from Noto Serif CJK")
            << u"궁서"_s
            << QStringList{u"UnGungseo"_s, u"NotoSerifCJKkr-Regular"_s, u"NotoSansCJKkr-Regular"_s};
        QTest::newRow("NanumGothic, 昃 from Noto Sans CJK")
            << u"NanumGothic"_s << QStringList{u"NanumGothic"_s, u"NotoSansCJKkr-Regular"_s};
        QTest::newRow("Noto Serif CJK KR")
            << u"Noto Serif CJK KR"_s
            << QStringList{u"NotoSerifCJKkr-Regular"_s, u"NotoSansCJKkr-Regular"_s};
    }

    // pdftotext finds every Hanja and every reading, and pdffonts shows exactly the faces drawn
    // in, each embedded as a subset (its name tagged, its text mapped back).
    void textIsTextInEmbeddedSubsets()
    {
        QFETCH(QString, face);
        QFETCH(QStringList, fonts);
        const QString pdf =
            PrintVectors(u"text"_s, {PrintContent::HanjaAndHangul, face.toStdU16String()}, 1);
        QVERIFY(!pdf.isEmpty());

        const QString text = Poppler(u"pdftotext"_s, {pdf, u"-"_s});
        for (int card = 0; card < kHanja.size(); ++card) {
            const int at = text.indexOf(kHanja[card]);
            QVERIFY2(at >= 0, qPrintable(u"no %1 in the text"_s.arg(kHanja[card])));
            QVERIFY2(text.contains(ReadingOf(card)), qPrintable(ReadingOf(card)));
        }
        QVERIFY(text.contains(u"새김틀 - cards, 페이지: 2/2"_s));

        static const QRegularExpression kRow(
            uR"(^([A-Z]{6})\+(\S+)\s+CID TrueType\s+Identity-H\s+(yes|no)\s+(yes|no)\s+(yes|no))"_s,
            QRegularExpression::MultilineOption);
        QStringList embedded;
        for (const QRegularExpressionMatch& row : kRow.globalMatch(Poppler(u"pdffonts"_s, {pdf}))) {
            QCOMPARE(row.captured(3) + row.captured(4) + row.captured(5), u"yesyesyes"_s);
            embedded << row.captured(2);
        }
        embedded.sort();
        fonts.sort();
        QCOMPARE(embedded, fonts);
    }

    void strokeLinesAreTextOnTheBacks_data()
    {
        QTest::addColumn<bool>("strokeInfo");
        QTest::newRow("획수·부수") << true;
        QTest::newRow("without") << false;
    }

    // With the option, a two-sided back carries each card's stroke count and radical from the
    // program's table as text under its reading, for the Hanja the table knows; without it, no
    // such line, though the list has looked them up.
    void strokeLinesAreTextOnTheBacks()
    {
        QFETCH(bool, strokeInfo);
        const QString path = m_dir.filePath(u"strokes.txt"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) &&
                file.write(u"[data]\n木 나무 목\n學 배울 학\n\uE000 없음\n"_s.toUtf8()) > 0);
        file.close();
        CWordList list;
        QCOMPARE(list.LoadWordList(path.toStdU16String(), 0), LoadResult::Ok);
        CUnihanTable unihan;
        std::error_code cause;
        QVERIFY2(unihan.Load(SAEGIMTEUL_BUILT_TABLE, cause), cause.message().c_str());
        list.LookUpStrokes(unihan);

        PageStyle style{PrintContent::TwoSided, {}};
        style.strokeInfo = strokeInfo;
        const QString pdf = Output(u"strokes"_s);
        const auto printer = MakePdfPrinter(pdf, kDpi);
        QCOMPARE(PrintAll(printer.get(), ReadMetrics(printer.get()), list, style, 1),
                 PrintResult::Sent);
        QCOMPARE(PdfPageCount(pdf).value_or(-1), 2);
        const QString front = Poppler(u"pdftotext"_s, {u"-l"_s, u"1"_s, pdf, u"-"_s});
        const QString back = Poppler(u"pdftotext"_s, {u"-f"_s, u"2"_s, pdf, u"-"_s});
        QVERIFY2(back.contains(u"나무 목"_s) && back.contains(u"없음"_s), qPrintable(back));
        QVERIFY2(!front.contains(u'획'), qPrintable(front));
        QCOMPARE(back.count(u'획'), strokeInfo ? 2 : 0);
        QCOMPARE(back.contains(u"4획 · 木부"_s), strokeInfo);
        QCOMPARE(back.contains(u"16획 · 子부"_s), strokeInfo);
    }

    // The sheets of paper: A4 landscape pages upright in the file, every page once per copy in
    // the order of the paper, and on a sheet set upright the page a quarter turn clockwise.
    void sheetsAreThePaperOnes()
    {
        const PageStyle style{PrintContent::HanjaAndHangul, {}};
        const QString pdf = PrintVectors(u"copies"_s, style, 3);
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(PdfPageCount(pdf).value_or(-1), 6);
        const QString info = Poppler(u"pdfinfo"_s, {u"-l"_s, u"6"_s, pdf});
        static const QRegularExpression kSize(uR"(^Page\s+(\d+) size:\s+([\d.]+) x ([\d.]+) pts)"_s,
                                              QRegularExpression::MultilineOption);
        int sized = 0;
        for (const QRegularExpressionMatch& size : kSize.globalMatch(info)) {
            QCOMPARE(size.captured(1).toInt(), ++sized);
            QVERIFY2(qAbs(size.captured(2).toDouble() - 841.89) < 0.01 &&
                         qAbs(size.captured(3).toDouble() - 595.28) < 0.01,
                     qPrintable(size.captured(0)));
        }
        QCOMPARE(sized, 6);
        QCOMPARE(info.count(QRegularExpression(uR"(^Page\s+\d+ rot:\s+0$)"_s,
                                               QRegularExpression::MultilineOption)),
                 6);
        for (int page = 1; page <= 6; ++page) {
            const QString text = Poppler(u"pdftotext"_s, {u"-f"_s, QString::number(page), u"-l"_s,
                                                          QString::number(page), pdf, u"-"_s});
            QVERIFY(text.contains(u"페이지: %1/2"_s.arg(2 - page % 2)));
        }

        const QString upright = PrintVectors(u"upright"_s, style, 1, QPageLayout::Portrait);
        QVERIFY(!upright.isEmpty());
        const QImage sheet = RasterisePage(upright, 1, kDpi);
        QVERIFY(!sheet.isNull());
        const SheetLayout layout(4958, 7017, SheetLayout::Turn::Clockwise);
        const QString fault = CheckFirstBox(sheet, layout, Line::Sharp);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        const QString header = CheckHeader(sheet, layout);
        QVERIFY2(header.isEmpty(), qPrintable(header));
    }
};

QTEST_MAIN(VectorPdfTest)
#include "VectorPdfTest.moc"
