// SPDX-License-Identifier: GPL-3.0-or-later
// A vector PDF job of many sheets, drawn in parts and joined: every page in its place and order,
// each drawn as the same page printed alone, every face's subset under a name of its own.

#include "print/DeviceSettings.h"
#include "print/PrintJob.h"
#include "print/PrinterMetrics.h"
#include "render/Fonts.h"
#include "render/PageStyle.h"
#include "support/Printing.h"
#include "wordlist/PageRange.h"
#include "wordlist/WordList.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace saegimteul;

using namespace Qt::StringLiterals;

namespace {

constexpr int kDpi = 100;
constexpr int kPages = 20;

} // namespace

class VectorPartsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    CWordList m_list; // kPages pages of distinct Hanja
    const PageStyle m_style{PrintContent::HanjaAndHangul, {}};

    // The pages `range` ("" for all) of the list as vectors, on a sheet with margins of its own so
    // that every part must lay its pages out as the job's printer does; empty when not sent.
    QString Print(const QString& name, const QString& range)
    {
        const QString pdf = m_dir.filePath(name + u".pdf"_s);
        const auto printer = MakePdfPrinter(pdf, kDpi);
        if (!printer->setPageMargins(QMarginsF(20, 24, 0, 0), QPageLayout::Point))
            return {};
        CPageRange pages;
        if (!range.isEmpty() &&
            ReadPageRange(range.toStdU16String(), m_list.PageCount(), pages) != PageRangeResult::Ok)
            return {};
        return PrintAll(printer.get(), ReadMetrics(printer.get()), m_list, m_style, 1, pages) ==
                       PrintResult::Sent
                   ? pdf
                   : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        UseAbsentPrintServer();
        RegisterFontSubstitutions();
        // A Hanja of its own on every card, and a syllable of its own under it.
        QString text = u"[data]\n"_s;
        for (int card = 0; card < kPages * CWordList::kCardsPerPage; ++card)
            text += QChar(0x4E00 + card) + u' ' + QChar(0xAC00 + card) + u'\n';
        const QString path = m_dir.filePath(u"cards.txt"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0);
        file.close();
        QCOMPARE(m_list.LoadWordList(path.toStdU16String(), 0), LoadResult::Ok);
        QCOMPARE(m_list.PageCount(), kPages);
    }

    void pagesKeepTheirPlaceAndOrder()
    {
        const QString pdf = Print(u"all"_s, {});
        QVERIFY(!pdf.isEmpty());
        QCOMPARE(PdfPageCount(pdf).value_or(-1), kPages);
        const QStringList pages =
            RunTool(u"pdftotext"_s, {pdf, u"-"_s}).value_or(QString()).split(u'\f');
        QVERIFY(pages.size() >= kPages);
        for (int page = 0; page < kPages; ++page)
            QVERIFY2(pages[page].contains(u"페이지: %1/%2"_s.arg(page + 1).arg(kPages)),
                     qPrintable(pages[page]));
        // The first, a middle and the last page as each is printed alone, pixel for pixel.
        for (const int page : {1, kPages / 2 + 1, kPages}) {
            const QString alone = Print(u"page%1"_s.arg(page), QString::number(page));
            QVERIFY(!alone.isEmpty());
            const QImage joined = RasterisePage(pdf, page, kDpi);
            QVERIFY(!joined.isNull());
            QVERIFY2(joined == RasterisePage(alone, 1, kDpi), qPrintable(u"page %1"_s.arg(page)));
        }
    }

    // pdffonts shows each subset once, under a name no other takes, embedded, its text mapped.
    void everySubsetHasANameOfItsOwn()
    {
        const QString pdf = Print(u"fonts"_s, {});
        QVERIFY(!pdf.isEmpty());
        static const QRegularExpression kRow(
            uR"(^([A-Z]{6}\+\S+)\s+CID TrueType\s+Identity-H\s+(yes|no)\s+(yes|no)\s+(yes|no))"_s,
            QRegularExpression::MultilineOption);
        QStringList names;
        for (const QRegularExpressionMatch& row :
             kRow.globalMatch(RunTool(u"pdffonts"_s, {pdf}).value_or(QString()))) {
            QCOMPARE(row.captured(2) + row.captured(3) + row.captured(4), u"yesyesyes"_s);
            names << row.captured(1);
        }
        QVERIFY(!names.isEmpty());
        const qsizetype all = names.size();
        names.removeDuplicates();
        QCOMPARE(names.size(), all);
    }
};

QTEST_MAIN(VectorPartsTest)
#include "VectorPartsTest.moc"
