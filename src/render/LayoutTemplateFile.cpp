// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/LayoutTemplateFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace saegimteul {

using namespace Qt::StringLiterals;

namespace {

// Our own attribute on Template: glabels' templates have no outlines, printed or not, and
// label programs pass over an attribute they do not know.
const QString kOutlinesAttribute = u"saegimteul-outlines"_s;

QString Millimetres(double millimetres)
{
    // Twelve significant digits hide the noise of binary sums, so 0.1 + 0.2 is written "0.3mm",
    // and whole numbers get no trailing zeros. The decimal sign is a point in every locale.
    return QString::number(millimetres, 'g', 12) + u"mm"_s;
}

// glabels' name of the paper; a named paper is taken upright, so a turned one is "Other", by
// its width and height as laid out.
QString SizeName(const CardLayout& layout)
{
    if (layout.orientation == Orientation::Portrait) {
        if (layout.paper.name == kA4.name)
            return u"A4"_s;
        if (layout.paper.name == kLetter.name)
            return u"US-Letter"_s;
    }
    return u"Other"_s;
}

} // namespace

QString TemplateFileName(const QString& name)
{
    QString file = name;
    file.replace(u'/', u'_');
    // The dots go after the slashes are replaced: "../a" becomes ".._a" and then "_a.xml". A name
    // of dots alone leaves nothing and gives an empty result.
    qsizetype first = 0;
    while (first < file.size() && file[first] == u'.')
        ++first;
    file.remove(0, first);
    if (file.isEmpty())
        return {};
    // The folder's paper-sizes.xml holds paper sizes, not layouts.
    return file == u"paper-sizes"_s ? file + u"_.xml"_s : file + u".xml"_s;
}

QByteArray LayoutTemplateXml(const CardLayout& layout, const QString& name)
{
    // Split at the first space only, so "My small cards" becomes "My" and "small cards", which
    // LabelTemplate::Name joins to the same name again. A name without a space gets an empty part.
    const qsizetype space = name.indexOf(u' ');
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(u"Glabels-templates"_s);
    xml.writeStartElement(u"Template"_s);
    // An attribute goes to the element begun last, so each element's attributes must be written
    // before its first child.
    xml.writeAttribute(u"brand"_s, space < 0 ? name : name.first(space));
    xml.writeAttribute(u"part"_s, space < 0 ? QString() : name.sliced(space + 1));
    xml.writeAttribute(u"size"_s, SizeName(layout));
    xml.writeAttribute(u"width"_s, Millimetres(layout.PageWidthMm()));
    xml.writeAttribute(u"height"_s, Millimetres(layout.PageHeightMm()));
    xml.writeAttribute(u"description"_s, u"%1 × %2 cards, %3 × %4 mm"_s.arg(layout.columns)
                                             .arg(layout.rows)
                                             .arg(layout.cardWidthMm, 0, 'g', 12)
                                             .arg(layout.cardHeightMm, 0, 'g', 12));
    xml.writeAttribute(kOutlinesAttribute, layout.outlines ? u"true"_s : u"false"_s);
    // An empty element still takes the attributes written next and is closed by whatever follows
    // them, so it needs no end call.
    xml.writeEmptyElement(u"Meta"_s);
    xml.writeAttribute(u"category"_s, u"card"_s);
    // Left open, so that the margin and the grid below become its children.
    xml.writeStartElement(u"Label-rectangle"_s);
    xml.writeAttribute(u"id"_s, u"0"_s);
    xml.writeAttribute(u"width"_s, Millimetres(layout.cardWidthMm));
    xml.writeAttribute(u"height"_s, Millimetres(layout.cardHeightMm));
    for (const QString& zero : {u"round"_s, u"x_waste"_s, u"y_waste"_s})
        xml.writeAttribute(zero, u"0"_s);
    xml.writeEmptyElement(u"Markup-margin"_s);
    xml.writeAttribute(u"size"_s, Millimetres(layout.marginMm));
    xml.writeEmptyElement(u"Layout"_s);
    xml.writeAttribute(u"nx"_s, QString::number(layout.columns));
    xml.writeAttribute(u"ny"_s, QString::number(layout.rows));
    xml.writeAttribute(u"x0"_s, Millimetres(layout.leftMm));
    xml.writeAttribute(u"y0"_s, Millimetres(layout.topMm));
    xml.writeAttribute(u"dx"_s, Millimetres(layout.pitchXMm));
    xml.writeAttribute(u"dy"_s, Millimetres(layout.pitchYMm));
    // Also closes the three elements still open: the rectangle, its template and the root.
    xml.writeEndDocument();
    return bytes;
}

TemplateSaveResult SaveLayoutTemplate(const std::filesystem::path& path, const CardLayout& layout,
                                      const QString& name)
{
    const QByteArray bytes = LayoutTemplateXml(layout, name);
    // The bytes go to a temporary file, which takes the place of the one at `path` only on commit.
    QSaveFile file(QFile::decodeName(path.c_str()));
    // The order matters: the folder must exist before the file can be opened in it, and a short
    // write stops the chain before the commit, so the temporary file is dropped and the old one
    // stays. An existing folder counts as made.
    const bool saved = QDir().mkpath(QFile::decodeName(path.parent_path().c_str())) &&
                       file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                       file.commit();
    return saved ? TemplateSaveResult::Saved : TemplateSaveResult::NotSaved;
}

} // namespace saegimteul
