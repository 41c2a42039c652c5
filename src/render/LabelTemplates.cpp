// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/LabelTemplates.h"

#include <QFile>
#include <QString>
#include <QXmlStreamReader>
#include <cmath>
#include <optional>

namespace saegimteul {

namespace {

using namespace Qt::StringLiterals;

// The two papers every template file may name, whatever paper sizes come with it; kept exact
// so that they are the printers' own A4 and Letter.
constexpr PaperSize kA4Size{210, 297};
// 8.5 by 11 inches at 25.4 mm to the inch.
constexpr PaperSize kLetterSize{215.9, 279.4};

// A length such as "3.5in", "12.7mm", "1cm" or "9pt"; a bare number is in points. None for
// anything else, a negative length or one that is not finite.
std::optional<double> Millimetres(QStringView text)
{
    // Blanks at the end would hide the unit from the suffix test below; the second trim, after the
    // unit is cut off, lets "3.5 in" through as well.
    text = text.trimmed();
    struct Unit
    {
        QStringView suffix;
        double mm;
    };
    // Points and inches as the PostScript point: 72 to the inch, picas of 12 points.
    static const Unit kUnits[] = {
        {u"pt", 25.4 / 72}, {u"pc", 25.4 / 6}, {u"in", 25.4}, {u"mm", 1.0}, {u"cm", 10.0}};
    // Stays in force when no suffix matches: "9" gives 9 * 25.4 / 72 = 3.175 mm.
    double perUnit = 25.4 / 72;
    for (const Unit& unit : kUnits) {
        // No suffix here is the ending of another, so the order of the table does not matter.
        if (text.endsWith(unit.suffix)) {
            perUnit = unit.mm;
            text.chop(unit.suffix.size());
            break;
        }
    }
    bool ok = false;
    // A number as large as a double holds may be none once in millimetres.
    const double mm = text.trimmed().toDouble(&ok) * perUnit;
    // An unknown unit such as "1em" stays in the text and fails the conversion, as does an empty
    // text; callers that allow an empty length must test for it first.
    if (!ok || !std::isfinite(mm) || mm < 0)
        return std::nullopt;
    return mm;
}

// What became of one <Template>.
enum class TemplateTaken
{
    // Also given for a template that names an equivalent, of which no paper, size or grid has been
    // read.
    Read,
    PassedOver, // a kind of label or sheet the cards are not laid on
    Faulty,
};

// Reads one template after another from a stream shared with the caller. Read starts on a
// template's start tag and leaves the stream at its end tag, whatever the outcome, so that the
// caller's loop finds the next sibling. The fault is kept across templates.
class CTemplateReader
{
public:
    CTemplateReader(QXmlStreamReader& xml, const PaperSizes& papers) : m_xml(xml), m_papers(papers)
    {
    }

    // Reads the <Template> the reader is at, through its end.
    TemplateTaken Read(LabelTemplate& label)
    {
        // The attributes belong to the element the stream is at, so all of them are taken before
        // it moves on to the children.
        label.brand = Attribute("brand"_L1).toStdString();
        label.part = Attribute("part"_L1).toStdString();
        label.equivalent = Attribute("equiv"_L1).toStdString();
        // Presence decides, not content: an empty "_description" still wins over "description".
        label.stock =
            (m_xml.attributes().hasAttribute("_description"_L1) ? Attribute("_description"_L1)
                                                                : Attribute("description"_L1))
                .toStdString();
        if (label.brand.empty())
            return Faulty("a template without a brand");
        label.outlines = Attribute("saegimteul-outlines"_L1) == u"true"_s;
        // Returns before the paper and the label are looked at: the entry carries its names alone,
        // and whoever uses it has to take the measures from the part it names.
        if (!label.equivalent.empty()) {
            m_xml.skipCurrentElement();
            return TemplateTaken::Read;
        }
        if (!ReadPaper(label))
            return Faulty("the paper \"" + Attribute("size"_L1).toStdString() + "\" is unknown");

        // Counted over the whole template and judged after it, so that a sheet mixing a rectangle
        // with another label is passed over however they are ordered.
        int32_t rectangles = 0, others = 0, grids = 0;
        bool lengthsRead = true;
        while (m_xml.readNextStartElement()) {
            const QStringView element = m_xml.name();
            if (element == u"Label-rectangle") {
                ++rectangles;
                // lengthsRead stands last so that a failure, once met, sticks while later lengths
                // are still read.
                lengthsRead = Length("width"_L1, label.cardWidthMm) &&
                              Length("height"_L1, label.cardHeightMm) && lengthsRead;
                // Ends at the rectangle's own end tag, so this branch needs no skip of its own,
                // unlike the one below.
                while (m_xml.readNextStartElement()) {
                    if (m_xml.name() == u"Layout") {
                        ++grids;
                        lengthsRead = ReadGrid(label) && lengthsRead;
                    } else if (m_xml.name() == u"Markup-margin") {
                        lengthsRead = Length("size"_L1, label.marginMm) && lengthsRead;
                    }
                    m_xml.skipCurrentElement();
                }
            } else {
                // Adds one for a label of another shape; elements without that prefix are ignored.
                others += element.startsWith(u"Label-");
                m_xml.skipCurrentElement();
            }
        }
        // Comes before the checks of lengths: a template of a kind not used here is not reported
        // for a bad measure in it.
        if (rectangles != 1 || others != 0 || grids != 1)
            return TemplateTaken::PassedOver;
        // Multiplied in 64 bits, since two 32-bit counts can overflow: 100000 by 100000 is
        // 10000000000.
        if (int64_t(label.columns) * label.rows > kMostTemplateLabels)
            return Faulty("more than " + std::to_string(kMostTemplateLabels) + " labels on a sheet",
                          false);
        // lengthsRead is false for a bad count in the grid too. The margin is taken from both
        // sides and must leave something: a 50 by 30 mm label takes a margin of 14 mm, but not of
        // 15.
        if (!lengthsRead || label.cardWidthMm <= 0 || label.cardHeightMm <= 0 ||
            2 * label.marginMm >= std::min(label.cardWidthMm, label.cardHeightMm))
            return Faulty("a length that is none, or a label without room inside its margin",
                          false);
        return TemplateTaken::Read;
    }

    const TemplateFault& Fault() const { return m_fault; }

private:
    QString Attribute(QLatin1StringView name) const
    {
        return m_xml.attributes().value(name).toString();
    }

    // Keeps the first thing wrong, at the line it was found on, and passes over the rest of the
    // template unless it has been read through.
    TemplateTaken Faulty(std::string what, bool inside = true)
    {
        // An empty text marks that nothing has been found yet, so each message passed in must have
        // words.
        if (m_fault.what.empty())
            m_fault = {m_xml.lineNumber(), std::move(what)};
        // At the template's end tag a skip would run on to the end of the enclosing element and
        // swallow the templates that follow.
        if (inside)
            m_xml.skipCurrentElement();
        return TemplateTaken::Faulty;
    }

    // A length left out or empty is none, as the label designers read it: a grid of one column
    // needs no column pitch.
    bool Length(QLatin1StringView attribute, double& mm) const
    {
        const QStringView value = m_xml.attributes().value(attribute);
        const std::optional<double> length =
            value.trimmed().isEmpty() ? std::optional(0.0) : Millimetres(value);
        // On failure `mm` keeps its earlier value; the result has to be checked.
        if (length)
            mm = *length;
        return length.has_value();
    }

    // Unlike a length, a count left out is a failure. `count` is written even then, so go by the
    // result.
    bool Count(QLatin1StringView attribute, int32_t& count) const
    {
        bool ok = false;
        count = m_xml.attributes().value(attribute).toInt(&ok);
        return ok && count > 0;
    }

    // Stops at the first attribute that fails, leaving the later ones unread; a label is fit for
    // use only when this returns true.
    bool ReadGrid(LabelTemplate& label) const
    {
        return Count("nx"_L1, label.columns) && Count("ny"_L1, label.rows) &&
               Length("x0"_L1, label.leftMm) && Length("y0"_L1, label.topMm) &&
               Length("dx"_L1, label.pitchXMm) && Length("dy"_L1, label.pitchYMm);
    }

    bool ReadPaper(LabelTemplate& label) const
    {
        const QString size = Attribute("size"_L1);
        label.paperId = size.toStdString();
        // The two fixed names are tested before the list, so an entry of the same name there
        // cannot change them.
        if (size == u"A4"_s) {
            label.paper = kA4Size;
        } else if (size == u"US-Letter"_s) {
            label.paper = kLetterSize;
        } else if (const auto known = m_papers.find(label.paperId); known != m_papers.end()) {
            label.paper = known->second;
        } else if (size.isEmpty() || size == u"Other"_s) {
            // Such a sheet has no name to be looked up by, only its measures. Both must be above
            // zero, because Length takes a missing one as 0.
            label.paperId.clear();
            return Length("width"_L1, label.paper.widthMm) &&
                   Length("height"_L1, label.paper.heightMm) && label.paper.widthMm > 0 &&
                   label.paper.heightMm > 0;
        } else {
            return false;
        }
        return true;
    }

    // Both are references: the stream and the paper list must outlive the reader.
    QXmlStreamReader& m_xml;
    const PaperSizes& m_papers;
    TemplateFault m_fault;
};

// The file at `file`, open for reading, or its fault.
bool Open(QFile& in, TemplateFault& fault)
{
    if (in.open(QIODevice::ReadOnly))
        return true;
    fault = {0, in.errorString().toStdString()};
    return false;
}

// Replaces any fault noted before, since broken XML makes the whole file count for nothing.
TemplateRead XmlFault(const QXmlStreamReader& xml, TemplateFault& fault)
{
    fault = {xml.lineNumber(), xml.errorString().toStdString()};
    return TemplateRead::Malformed;
}

} // namespace

// Templates are gathered apart and appended once the file has parsed to its end, so `templates` is
// unchanged when the file is Unreadable or Malformed. Incomplete still appends the good ones, and
// `fault` then tells of the first bad one.
TemplateRead ReadLabelTemplates(const std::filesystem::path& file, const PaperSizes& papers,
                                std::vector<LabelTemplate>& templates, TemplateFault& fault)
{
    QFile in(QString::fromStdString(file.string()));
    if (!Open(in, fault))
        return TemplateRead::Unreadable;
    QXmlStreamReader xml(&in);
    CTemplateReader reader(xml, papers);
    std::vector<LabelTemplate> read;
    bool faulty = false;
    if (xml.readNextStartElement()) { // the root
        while (xml.readNextStartElement()) {
            if (xml.name() != u"Template") {
                xml.skipCurrentElement();
                continue;
            }
            // A new label each time, so that nothing half read from a faulty template carries over
            // into the next.
            LabelTemplate label;
            switch (reader.Read(label)) {
            case TemplateTaken::Read:
                read.push_back(std::move(label));
                break;
            case TemplateTaken::PassedOver:
                break;
            case TemplateTaken::Faulty:
                faulty = true;
                break;
            }
        }
    }
    // The loops end in the same way at the end of the root and at an XML error, so the error has
    // to be asked for before anything is handed over.
    if (xml.hasError())
        return XmlFault(xml, fault);
    templates.insert(templates.end(), std::make_move_iterator(read.begin()),
                     std::make_move_iterator(read.end()));
    if (!faulty)
        return TemplateRead::Ok;
    fault = reader.Fault();
    return TemplateRead::Incomplete;
}

// Works as ReadLabelTemplates does: `papers` gains nothing from a file that fails to parse, while
// one bad entry costs just itself.
TemplateRead ReadPaperSizes(const std::filesystem::path& file, PaperSizes& papers,
                            TemplateFault& fault)
{
    QFile in(QString::fromStdString(file.string()));
    if (!Open(in, fault))
        return TemplateRead::Unreadable;
    QXmlStreamReader xml(&in);
    PaperSizes read;
    bool faulty = false;
    if (xml.readNextStartElement()) { // the root
        while (xml.readNextStartElement()) {
            if (xml.name() == u"Paper-size") {
                const QXmlStreamAttributes attributes = xml.attributes();
                const std::optional<double> width = Millimetres(attributes.value("width"_L1));
                const std::optional<double> height = Millimetres(attributes.value("height"_L1));
                // An empty optional compares less than any number, so this refuses a missing or
                // unreadable length as well as a zero one.
                if (width > 0.0 && height > 0.0) {
                    read.emplace(attributes.value("id"_L1).toString().toStdString(),
                                 PaperSize{*width, *height});
                } else if (!faulty) {
                    faulty = true;
                    fault = {xml.lineNumber(), "a paper size without its width and height"};
                }
            }
            // Moves to the end tag of this element, whether it was a paper size or not, so that
            // the loop goes on with its sibling and not its child.
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        return XmlFault(xml, fault);
    papers.merge(read);
    return faulty ? TemplateRead::Incomplete : TemplateRead::Ok;
}

} // namespace saegimteul
