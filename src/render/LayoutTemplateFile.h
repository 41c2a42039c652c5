// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/PageLayout.h"

#include <QByteArray>
#include <QString>
#include <filesystem>

namespace saegimteul {

// A layout kept as a label template: one Template of glabels' XML, the format of the
// templates Debian's glabels-data installs, so that the file can be shared and read by label
// programs as well as by ours.

// The name of the file the layout `name` is kept in: `name` with each '/' as '_' and its
// leading dots dropped, so that it stays one visible file of its folder, and ".xml" added;
// empty when nothing of `name` is left.
QString TemplateFileName(const QString& name);

// The file's text for `layout` named `name`: the name's first word as the template's brand and
// the rest as its part, as label programs show a template by "brand part". A paper that is
// not A4 or US Letter upright is written as its page's width and height ("Other").
QByteArray LayoutTemplateXml(const CardLayout& layout, const QString& name);

enum class TemplateSaveResult
{
    Saved,
    NotSaved, // the folder could not be made or the file written; what was at `path` is kept
};

// Writes LayoutTemplateXml at `path`, replacing a file there whole or not at all, and makes
// its folder first.
TemplateSaveResult SaveLayoutTemplate(const std::filesystem::path& path, const CardLayout& layout,
                                      const QString& name);

} // namespace saegimteul
