// SPDX-License-Identifier: GPL-3.0-or-later
#include "print/PrinterOptions.h"

#include <QByteArray>
#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <cups/cups.h>
#include <cups/ppd.h>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unistd.h>
#include <utility>

namespace saegimteul {

namespace {

using Clock = std::chrono::steady_clock;

// Qt's CUPS engine passes on the job options it is given through this custom property, a list of
// names and values in turn (PPK_CupsOptions of Qt's private qcups_p.h, the same since Qt 5): no
// public call carries them. The engine sends "media", "sides" and "landscape" of its own.
constexpr auto kCupsOptionsKey = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// The IPP attributes offered, in their order.
constexpr const char* kIppOptionNames[] = {"sides",        "print-quality", "print-color-mode",
                                           "media-source", "media-type",    "output-bin"};

// The values of "sides" and how Qt's engine is asked for each.
constexpr std::pair<const char*, QPrinter::DuplexMode> kSides[] = {
    {"one-sided", QPrinter::DuplexNone},
    {"two-sided-long-edge", QPrinter::DuplexLongSide},
    {"two-sided-short-edge", QPrinter::DuplexShortSide},
};

// The duplex mode of the "sides" value `sides`; none for a value that is not one of them.
std::optional<QPrinter::DuplexMode> DuplexOf(const QString& sides)
{
    for (const auto& [value, mode] : kSides) {
        if (sides == QLatin1String(value))
            return mode;
    }
    return std::nullopt;
}

// The "sides" value of `mode`: one-sided for a mode that has none (Qt's automatic duplex).
const char* SidesOf(QPrinter::DuplexMode mode)
{
    for (const auto& [value, sidesMode] : kSides) {
        if (sidesMode == mode)
            return value;
    }
    return kSides[0].first;
}

// The driver's options that are not offered as its own: the paper is chosen apart, Duplex is
// what "sides" sets, and CUPS reports the others as the IPP attributes media-source, media-type
// and output-bin.
constexpr const char* kCoveredPpdOptions[] = {"PageSize",  "PageRegion", "Duplex",
                                              "InputSlot", "MediaType",  "OutputBin"};

// The IPP attributes whose default is that of the medium loaded, in media-col-default.
constexpr const char* kMediumAttributes[] = {"media-source", "media-type"};

bool IsOneOf(const char* name, const auto& names)
{
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* known) { return std::strcmp(name, known) == 0; });
}

// A connection of its own to the print server that stops waiting for an answer at `deadline`:
// every read then fails, and so does the call that made it.
class CConnection
{
public:
    explicit CConnection(Clock::time_point deadline) : m_deadline(deadline)
    {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        m_http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                              int(std::max<int64_t>(left.count(), 1)), nullptr);
        if (m_http != nullptr)
            httpSetTimeout(m_http, kPoll, &CConnection::KeepWaiting, this);
    }
    ~CConnection() { httpClose(m_http); }
    CConnection(const CConnection&) = delete;
    CConnection& operator=(const CConnection&) = delete;

    http_t* Http() const { return m_http; }
    bool TimedOut() const { return Clock::now() >= m_deadline; }

private:
    // How often, in seconds, a wait for the server looks at the deadline.
    static constexpr double kPoll = 0.25;

    static int KeepWaiting(http_t* /*http*/, void* self)
    {
        return static_cast<const CConnection*>(self)->TimedOut() ? 0 : 1;
    }

    Clock::time_point m_deadline;
    http_t* m_http = nullptr;
};

QStringList ValuesOf(ipp_attribute_t* attribute)
{
    QStringList values;
    const ipp_tag_t tag = ippGetValueTag(attribute);
    for (int i = 0; i < ippGetCount(attribute); ++i) {
        if (tag == IPP_TAG_ENUM || tag == IPP_TAG_INTEGER)
            values.append(QString::number(ippGetInteger(attribute, i)));
        else if (tag == IPP_TAG_KEYWORD || tag == IPP_TAG_NAME)
            values.append(QString::fromUtf8(ippGetString(attribute, i, nullptr)));
    }
    return values;
}

// The IPP attributes of kIppOptionNames that the queue supports, two-sided printing only in the
// ways of `duplexModes`.
QList<PrinterOption> IppOptions(http_t* http, cups_dest_t* dest, cups_dinfo_t* info,
                                const QList<QPrinter::DuplexMode>& duplexModes)
{
    QList<PrinterOption> options;
    ipp_attribute_t* mediumDefaults = cupsFindDestDefault(http, dest, info, "media-col");
    for (const char* name : kIppOptionNames) {
        ipp_attribute_t* supported = cupsFindDestSupported(http, dest, info, name);
        if (supported == nullptr)
            continue;
        PrinterOption option{QString::fromUtf8(name), {}, {}, ValuesOf(supported), {}, {}};
        ipp_attribute_t* byDefault = cupsFindDestDefault(http, dest, info, name);
        if (byDefault == nullptr && mediumDefaults != nullptr && IsOneOf(name, kMediumAttributes))
            byDefault = ippFindAttribute(ippGetCollection(mediumDefaults, 0), name, IPP_TAG_ZERO);
        if (byDefault != nullptr)
            option.defaultValue = ValuesOf(byDefault).value(0);
        if (std::strcmp(name, "sides") == 0) {
            // Qt's engine sends "sides" of its own, from its two-sided setting, and takes only
            // the modes its printer's driver names.
            option.values.removeIf([&](const QString& value) {
                const std::optional<QPrinter::DuplexMode> mode = DuplexOf(value);
                return !mode || !duplexModes.contains(*mode);
            });
        }
        if (!option.values.isEmpty())
            options.append(std::move(option));
    }
    return options;
}

// PPD files are deprecated since CUPS 1.6 in favour of IPP attributes, but the driver's own
// options (resolution, toner saving, …) are still reached only through one on CUPS 2.4.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

void AddDriverOptions(const ppd_group_t& group, QList<PrinterOption>& options)
{
    const QString groupText = QString::fromUtf8(group.text[0] ? group.text : group.name);
    for (int i = 0; i < group.num_options; ++i) {
        const ppd_option_t& ppdOption = group.options[i];
        if (ppdOption.ui == PPD_UI_PICKMANY || IsOneOf(ppdOption.keyword, kCoveredPpdOptions))
            continue;
        PrinterOption option{
            QString::fromUtf8(ppdOption.keyword),
            QString::fromUtf8(ppdOption.text[0] ? ppdOption.text : ppdOption.keyword),
            groupText,
            {},
            {},
            {}};
        for (int index = 0; index < ppdOption.num_choices; ++index) {
            const ppd_choice_t& choice = ppdOption.choices[index];
            // A custom value needs parameters that no list of choices can hold.
            if (std::strcmp(choice.choice, "Custom") == 0)
                continue;
            option.values.append(QString::fromUtf8(choice.choice));
            option.valueTexts.append(
                QString::fromUtf8(choice.text[0] ? choice.text : choice.choice));
            if (choice.marked)
                option.defaultValue = option.values.last();
        }
        if (!option.values.isEmpty())
            options.append(std::move(option));
    }
    for (int i = 0; i < group.num_subgroups; ++i)
        AddDriverOptions(group.subgroups[i], options);
}

// The options of the queue's PPD, none when it has none.
QList<PrinterOption> DriverOptions(http_t* http, const char* queue)
{
    const char* file = cupsGetPPD2(http, queue);
    if (file == nullptr)
        return {};
    ppd_file_t* ppd = ppdOpenFile(file);
    // The file is a copy of the queue's own (or a link to it) made for this call.
    ::unlink(file);
    if (ppd == nullptr)
        return {};
    ppdMarkDefaults(ppd);
    ppdLocalize(ppd);
    QList<PrinterOption> options;
    for (int i = 0; i < ppd->num_groups; ++i)
        AddDriverOptions(ppd->groups[i], options);
    ppdClose(ppd);
    return options;
}

#pragma GCC diagnostic pop

std::optional<PrinterOffer> AskServer(const QByteArray& queue, Clock::time_point deadline)
{
    const CConnection connection(deadline);
    http_t* http = connection.Http();
    if (http == nullptr)
        return std::nullopt;
    cups_dest_t* dest = cupsGetNamedDest(http, queue.constData(), nullptr);
    if (dest == nullptr)
        return std::nullopt;
    std::optional<PrinterOffer> offer;
    if (cups_dinfo_t* info = cupsCopyDestInfo(http, dest)) {
        // Qt's view of the printer, as the engine that prints on it sees it.
        const QPrinterInfo printer = QPrinterInfo::printerInfo(QString::fromUtf8(queue));
        offer = PrinterOffer{printer.supportedPageSizes(),
                             IppOptions(http, dest, info, printer.supportedDuplexModes())};
        offer->options.append(DriverOptions(http, queue.constData()));
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    // A server that stopped answering on the way leaves a part of what was asked for.
    if (connection.TimedOut())
        return std::nullopt;
    return offer;
}

// The offer as the reading thread hands it over.
struct Answer
{
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    std::optional<PrinterOffer> offer;
};

} // namespace

std::optional<PrinterOffer> ReadPrinterOffer(const QString& printer,
                                             std::chrono::milliseconds timeout)
{
    const Clock::time_point deadline = Clock::now() + timeout;
    auto answer = std::make_shared<Answer>();
    // libcups makes calls of its own on its default connection (cupsGetNamedDest asks it for the
    // default printer), which no deadline reaches: the thread is left to end alone when it
    // overruns, and its answer is dropped.
    std::thread([answer, queue = printer.toUtf8(), deadline] {
        std::optional<PrinterOffer> offer = AskServer(queue, deadline);
        const std::lock_guard lock(answer->mutex);
        answer->offer = std::move(offer);
        answer->done = true;
        answer->answered.notify_all();
    }).detach();
    std::unique_lock lock(answer->mutex);
    if (!answer->answered.wait_until(lock, deadline, [&] { return answer->done; }))
        return std::nullopt;
    return std::move(answer->offer);
}

void SetPaper(QPrinter& printer, const QPageSize& size, QPageLayout::Orientation orientation)
{
    printer.setPageSize(size);
    printer.setPageOrientation(orientation);
    const QPageLayout layout = printer.pageLayout();
    printer.setPageMargins(layout.minimumMargins(), layout.units());
}

QMap<QString, QString> HeldChoices(const QPrinter& printer)
{
    QMap<QString, QString> held;
    held.insert(QStringLiteral("sides"), QLatin1String(SidesOf(printer.duplex())));
    const QStringList options = printer.printEngine()->property(kCupsOptionsKey).toStringList();
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        held.insert(options[i], options[i + 1]);
    return held;
}

QList<std::pair<QByteArray, QByteArray>> JobOptions(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    QList<std::pair<QByteArray, QByteArray>> options{{"media", layout.pageSize().key().toUtf8()}};
    QPrinter::DuplexMode duplex = printer.duplex();
    if (duplex == QPrinter::DuplexAuto)
        duplex = layout.orientation() == QPageLayout::Portrait ? QPrinter::DuplexLongSide
                                                               : QPrinter::DuplexShortSide;
    options.emplaceBack("sides", SidesOf(duplex));
    if (layout.orientation() == QPageLayout::Landscape)
        options.emplaceBack("landscape", QByteArray());
    const QStringList held = printer.printEngine()->property(kCupsOptionsKey).toStringList();
    for (qsizetype i = 0; i + 1 < held.size(); i += 2)
        options.emplaceBack(held[i].toUtf8(), held[i + 1].toUtf8());
    return options;
}

void HoldChoices(QPrinter& printer, const QList<PrinterOption>& options,
                 const QMap<QString, QString>& chosen)
{
    QStringList cupsOptions;
    QPrinter::DuplexMode duplex = printer.duplex();
    for (const PrinterOption& option : options) {
        const QString value = chosen.value(option.name, option.defaultValue);
        if (option.name == QLatin1String("sides")) {
            if (!value.isEmpty())
                duplex = DuplexOf(value).value_or(QPrinter::DuplexNone);
        } else if (!value.isEmpty() && value != option.defaultValue)
            cupsOptions << option.name << value;
    }
    printer.setDuplex(duplex);
    printer.printEngine()->setProperty(kCupsOptionsKey, cupsOptions);
}

} // namespace saegimteul
