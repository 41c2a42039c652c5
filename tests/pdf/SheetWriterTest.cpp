// The writer of a document's sheets: every sheet handed over reaches the file in order when the
// document is finished; an abandoned document, or one without sheets, leaves no file.

#include "pdf/SheetWriter.h"

#include "PrintTestSupport.h"
#include "pdf/SheetImages.h"
#include "render/PageCanvas.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QTemporaryDir>
#include <QTest>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

// A sheet of paper with one grid line, its row given by `mark`, so that the pages can be told
// apart.
std::shared_ptr<const SheetImages> Sheet(int32_t mark)
{
    CPageCanvas canvas;
    auto images = std::make_shared<SheetImages>();
    if (canvas.Create(300, 200, 32) && canvas.Clear()) {
        canvas.DrawHLine(0, mark, 299);
        MakeSheetImages(canvas, QRect(0, 0, 300, 200), *images);
    }
    return images;
}

// A document into the PDF file `pdf` on A4 sheets in landscape orientation at 150 dpi, with no
// margins, as MakePdfPrinter sets its printer up.
SheetDocument IntoFile(const QString& pdf)
{
    const QPageLayout page(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF());
    return SheetDocument{.layout = RasterLayoutOf(page, 150), .title = u"새김틀"_s, .file = pdf};
}

// The row of the line on `page` of the file at 150 dpi; -1 when there is none.
int MarkOn(const QString& pdf, int page)
{
    const QImage sheet = RasterisePage(pdf, page, 150, QRect(0, 0, 300, 200));
    for (int y = 0; y < sheet.height(); ++y) {
        if (qGray(sheet.pixel(150, y)) < 128) {
            return y;
        }
    }
    return -1;
}

} // namespace

class SheetWriterTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void everySheetHandedOverGoesOut_data()
    {
        QTest::addColumn<int>("sheets");
        QTest::addColumn<bool>("abandon");
        QTest::addColumn<bool>("sent");

        QTest::newRow("finished") << 3 << false << true;
        QTest::newRow("abandoned after two sheets") << 2 << true << false;
        QTest::newRow("abandoned before any sheet") << 0 << true << false;
        QTest::newRow("finished without sheets") << 0 << false << false;
    }

    void everySheetHandedOverGoesOut()
    {
        QFETCH(int, sheets);
        QFETCH(bool, abandon);
        QFETCH(bool, sent);

        const QString pdf = m_dir.filePath(QString::fromUtf8(QTest::currentDataTag()) + u".pdf"_s);
        {
            CSheetWriter writer(IntoFile(pdf));
            for (int i = 0; i < sheets; ++i) {
                QVERIFY(writer.Add(Sheet(10 + 20 * i)));
            }
            if (abandon) {
                writer.Abandon();
            } else {
                QCOMPARE(writer.Finish(), sent);
            }
        }
        if (!sent) {
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        QCOMPARE(PdfTitle(pdf), u"새김틀"_s);
        QCOMPARE(PdfPageCount(pdf).value_or(-1), sheets);
        for (int i = 0; i < sheets; ++i) {
            QCOMPARE(MarkOn(pdf, i + 1), 10 + 20 * i);
        }
    }

    // A sheet handed over again (a later copy) is drawn again from the images already in the
    // file.
    void aSheetHandedOverAgainIsWrittenOnce()
    {
        const QString pdf = m_dir.filePath(u"copies.pdf"_s);
        const std::shared_ptr<const SheetImages> sheet = Sheet(30);
        {
            CSheetWriter writer(IntoFile(pdf));
            QVERIFY(writer.Add(sheet) && writer.Add(Sheet(50)) && writer.Add(sheet));
            QVERIFY(writer.Finish());
        }
        QCOMPARE(PdfPageCount(pdf).value_or(-1), 3);
        QCOMPARE(MarkOn(pdf, 1), 30);
        QCOMPARE(MarkOn(pdf, 2), 50);
        QCOMPARE(MarkOn(pdf, 3), 30);
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll().count("/Subtype /Image"), 2);
    }

    // A file that fills up as it is written: the document is refused, not reported as written.
    void aFileThatFillsUpIsRefused()
    {
        if (!QFile::exists(u"/dev/full"_s))
            QSKIP("the system has no /dev/full");
        CSheetWriter writer(IntoFile(u"/dev/full"_s));
        for (int i = 0; i < 3; ++i)
            writer.Add(Sheet(10 + 20 * i));
        QVERIFY(!writer.Finish());
    }

    // A file that cannot be written: the document is refused and nothing more is taken.
    void aRefusedDocumentTakesNoMoreSheets()
    {
        CSheetWriter writer(IntoFile(m_dir.filePath(u"missing/refused.pdf"_s)));
        bool taken = true;
        for (int i = 0; i < 20 && taken; ++i) {
            taken = writer.Add(Sheet(10));
        }
        QVERIFY(!taken);
        QVERIFY(!writer.Finish());
    }
};

QTEST_MAIN(SheetWriterTest)
#include "SheetWriterTest.moc"
