// SPDX-License-Identifier: GPL-3.0-or-later
#include "render/LayoutCatalog.h"

#include "render/LayoutCheck.h"
#include "toolkit/XdgFolder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace saegimteul {

namespace fs = std::filesystem;

namespace {

// The files of `folder` whose names end in `suffix`, but `other`, in the order of their names.
std::vector<fs::path> FilesEndingIn(const fs::path& folder, std::string_view suffix,
                                    std::string_view other)
{
    std::vector<fs::path> files;
    // A folder that is missing or cannot be opened sets `error` at once and gives an empty list; a
    // failure midway ends the walk with the files found so far.
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        std::error_code typeError;
        // An entry whose type cannot be told is passed over through its own error code, so that it
        // does not end the walk.
        if (name.ends_with(suffix) && name != other && it->is_regular_file(typeError))
            files.push_back(it->path());
    }
    // A folder is walked in no set order; since the first template of a name wins, sorting makes
    // the same file win on every run.
    std::sort(files.begin(), files.end());
    return files;
}

constexpr std::string_view kPaperSizesFile = "paper-sizes.xml";

} // namespace

std::string SkippedLine(const SkippedTemplates& skipped)
{
    std::string line = skipped.file.string();
    if (skipped.fault.line > 0)
        line += ':' + std::to_string(skipped.fault.line);
    line += ": " + skipped.fault.what;
    line += skipped.result == TemplateRead::Incomplete ? "; the template is skipped"
                                                       : "; the file is skipped";
    return line;
}

CLayoutCatalog::CLayoutCatalog(fs::path userFolder, std::vector<fs::path> systemFolders,
                               SkipSink skipped)
    : m_userFolder(std::move(userFolder)), m_systemFolders(std::move(systemFolders)),
      m_skipped(std::move(skipped))
{
    for (const CardLayout& layout : BuiltInLayouts()) {
        // The map points into the deque, whose entries stay where they are as more are added at
        // its end; a vector would move them and leave the pointers dangling.
        const CatalogLayout& added =
            m_layouts.emplace_back(CatalogLayout{layout, LayoutSource::BuiltIn, {}});
        m_byName.emplace(added.layout.name, &added);
    }
}

CLayoutCatalog& CLayoutCatalog::Shared()
{
    static CLayoutCatalog catalog(
        UserFolder(),
        [] {
            // As the base-directory rules have it: an unset or empty list means these two.
            const char* listed = std::getenv("XDG_DATA_DIRS");
            std::string folders = listed && *listed ? listed : "/usr/local/share:/usr/share";
            std::vector<fs::path> systems;
            // The bound is inclusive so that the last piece, which no ':' ends, is taken too:
            // "/a:/b" gives 0 to 2, then 3 to 5, and a start of 6 ends the loop.
            for (size_t start = 0; start <= folders.size();) {
                const size_t end = std::min(folders.find(':', start), folders.size());
                const fs::path folder = folders.substr(start, end - start);
                // This passes over the empty pieces of "::" as well as relative folders, which
                // would depend on the working directory.
                if (folder.is_absolute())
                    systems.push_back(folder / "libglabels-3.0" / "templates");
                start = end + 1;
            }
            return systems;
        }(),
        [](const SkippedTemplates& skipped) {
            std::fprintf(stderr, "%s: %s\n", program_invocation_short_name,
                         SkippedLine(skipped).c_str());
        });
    return catalog;
}

fs::path CLayoutCatalog::UserFolder()
{
    const fs::path data = XdgFolder("XDG_DATA_HOME", ".local/share");
    // An empty folder has to stay empty: with the rest appended it would become a relative path,
    // and LoadUpTo would no longer see that there is nothing to read.
    return data.empty() ? fs::path() : data / "Saegimteul" / "templates";
}

const CardLayout* CLayoutCatalog::Find(std::string_view name)
{
    // Held through the file reading and the calls of `m_skipped` too, so the sink must not call
    // back into the catalog. The private methods take no lock and rely on their public callers for
    // it.
    const std::lock_guard lock(m_mutex);
    // Each miss loads one level more, so a built-in's name reads no file and an unknown name reads
    // them all. The pointer returned outlives the lock, as entries are neither removed nor
    // changed, even when ReadUserFile gives the name to a newer one.
    for (const Loaded level : {Loaded::BuiltIns, Loaded::User, Loaded::All}) {
        LoadUpTo(level);
        if (const auto found = m_byName.find(name); found != m_byName.end())
            return &found->second->layout;
    }
    return nullptr;
}

std::vector<CatalogLayout> CLayoutCatalog::OwnLayouts()
{
    const std::lock_guard lock(m_mutex);
    LoadUpTo(Loaded::User);
    return Listed(LayoutSource::User);
}

std::vector<CatalogLayout> CLayoutCatalog::All()
{
    const std::lock_guard lock(m_mutex);
    LoadUpTo(Loaded::All);
    return Listed(LayoutSource::Glabels);
}

std::vector<CatalogLayout> CLayoutCatalog::Listed(LayoutSource last) const
{
    // Those of a name that came before are not listed: the name finds the first.
    std::vector<CatalogLayout> listed;
    for (const CatalogLayout& entry : m_layouts) {
        // Comparing addresses drops the entries that another of the same name stands for. The
        // source is tested as well, since the system's layouts may already be loaded when only the
        // user's are wanted.
        if (int(entry.source) <= int(last) && m_byName.at(entry.layout.name) == &entry)
            listed.push_back(entry);
    }
    // ReadUserFile can add a user's layout after the system's, so load order alone does not group
    // the sources; a stable sort keeps that order within each.
    std::stable_sort(listed.begin(), listed.end(),
                     [](const auto& a, const auto& b) { return int(a.source) < int(b.source); });
    return listed;
}

void CLayoutCatalog::LoadUpTo(Loaded level)
{
    if (m_loaded < Loaded::User && level >= Loaded::User) {
        // Marked before the reading, so that the folder is gone through once whatever comes of it.
        m_loaded = Loaded::User;
        if (!m_userFolder.empty())
            LoadFolder(m_userFolder, LayoutSource::User);
    }
    // Asked for from the start, `All` passes through both blocks, the user's folder first, which
    // is what lets its names win over the system's.
    if (m_loaded < Loaded::All && level >= Loaded::All) {
        m_loaded = Loaded::All;
        for (const fs::path& folder : m_systemFolders)
            LoadFolder(folder, LayoutSource::Glabels);
    }
}

const PaperSizes& CLayoutCatalog::SystemPapers()
{
    // An optional tells "read, but none found" from "not read yet", so the files are read, and
    // their faults told, once.
    if (!m_systemPapers) {
        m_systemPapers.emplace();
        for (const fs::path& folder : m_systemFolders) {
            const fs::path file = folder / kPaperSizesFile;
            std::error_code error;
            // A folder without paper sizes is no fault and is not reported.
            if (!fs::exists(file, error))
                continue;
            TemplateFault fault;
            const TemplateRead read = ReadPaperSizes(file, *m_systemPapers, fault);
            if (read != TemplateRead::Ok)
                m_skipped({file, read, fault});
        }
    }
    return *m_systemPapers;
}

void CLayoutCatalog::LoadFolder(const fs::path& folder, LayoutSource source)
{
    const bool users = source == LayoutSource::User;
    const std::vector<fs::path> files =
        FilesEndingIn(folder, users ? ".xml" : "-templates.xml", kPaperSizesFile);
    // Paper sizes are read only for a folder that has template files, so an empty or missing one
    // costs nothing more.
    if (!files.empty())
        LoadFiles(files, FolderPapers(folder, source), source);
}

PaperSizes CLayoutCatalog::FolderPapers(const fs::path& folder, LayoutSource source)
{
    // A folder's own paper sizes come before the system's.
    PaperSizes papers;
    const fs::path ownPapers = folder / kPaperSizesFile;
    std::error_code error;
    if (source == LayoutSource::User && fs::exists(ownPapers, error)) {
        TemplateFault fault;
        const TemplateRead read = ReadPaperSizes(ownPapers, papers, fault);
        if (read != TemplateRead::Ok)
            m_skipped({ownPapers, read, fault});
    }
    // Inserting leaves ids already present alone, which is how the folder's own sizes win.
    papers.insert(SystemPapers().begin(), SystemPapers().end());
    return papers;
}

void CLayoutCatalog::LoadFiles(const std::vector<fs::path>& files, const PaperSizes& papers,
                               LayoutSource source)
{
    for (const fs::path& file : files) {
        std::vector<LabelTemplate> templates;
        TemplateFault fault;
        // Whatever was read is added even when the result is not Ok: an Incomplete file still
        // gives its other templates.
        const TemplateRead read = ReadLabelTemplates(file, papers, templates, fault);
        std::string misplaced; // the first template whose cards leave the paper or overlap
        // One that copies another part is set aside, as that part may come later in this file or
        // in another.
        for (LabelTemplate& label : templates) {
            if (!label.equivalent.empty())
                m_equivalents.emplace_back(std::move(label), source);
            else if (!Add(label, source) && misplaced.empty())
                misplaced = label.Name();
        }
        // The system's stock has a few such templates, which are no fault of the user's; the
        // user's own are told of, once a file.
        if (read == TemplateRead::Ok && !misplaced.empty() && source == LayoutSource::User)
            m_skipped({file,
                       TemplateRead::Incomplete,
                       {0, "the cards of \"" + misplaced + "\" leave the paper or overlap"}});
        else if (read != TemplateRead::Ok)
            m_skipped({file, read, fault});
    }
    // Run after the last file, so that a copy may name a part of any of them; those still not
    // found wait for the next folder.
    AddEquivalents();
}

void CLayoutCatalog::ReadUserFile(const fs::path& file)
{
    const std::lock_guard lock(m_mutex);
    // The folder must be loaded before `before` is taken: the loop below gives names to every
    // entry from there on, and would otherwise do so for other files' entries that had lost
    // theirs.
    LoadUpTo(Loaded::User);
    const size_t before = m_layouts.size();
    LoadFiles({file}, FolderPapers(file.parent_path(), LayoutSource::User), LayoutSource::User);
    // What the file holds now stands for its names; the earlier entries stay, as styles may
    // still view their names.
    for (size_t i = before; i < m_layouts.size(); ++i) {
        // Insert left the name with its earlier entry, if it had one, so it is moved here by hand.
        // The map's key may go on viewing the older text, which `m_words` keeps.
        const CatalogLayout*& named = m_byName.at(m_layouts[i].layout.name);
        if (named->source != LayoutSource::BuiltIn)
            named = &m_layouts[i];
    }
}

bool CLayoutCatalog::Add(const LabelTemplate& label, LayoutSource source)
{
    // The sides are sorted here and the turn is kept apart as the orientation: a sheet 297 wide
    // and 210 high has a short side of 210, a long one of 297, and is Landscape.
    Paper paper{{},
                std::min(label.paper.widthMm, label.paper.heightMm),
                std::max(label.paper.widthMm, label.paper.heightMm)};
    // A paper given by its size may still be one the printers know by name (our own files give
    // a turned A4 sheet so).
    const auto sized = [&](const Paper& known) {
        return label.paperId.empty() && std::abs(paper.shortMm - known.shortMm) < 0.5 &&
               std::abs(paper.longMm - known.longMm) < 0.5;
    };
    if (label.paperId == "A4" || sized(kA4))
        paper = kA4;
    else if (label.paperId == "US-Letter" || sized(kLetter))
        paper = kLetter;
    else
        paper.name = m_words.emplace_back(label.paperId.empty() ? MmText(paper.shortMm) + 'x' +
                                                                      MmText(paper.longMm) + " mm"
                                                                : label.paperId);
    const CardLayout layout{{},
                            paper,
                            label.paper.widthMm > label.paper.heightMm ? Orientation::Landscape
                                                                       : Orientation::Portrait,
                            label.columns,
                            label.rows,
                            label.cardWidthMm,
                            label.cardHeightMm,
                            label.leftMm,
                            label.topMm,
                            label.pitchXMm,
                            label.pitchYMm,
                            label.outlines,
                            label.marginMm};
    // A grid well off its paper is a mistake of the file's, whose cards would be lost on paper.
    if (CheckLayout(layout, kTemplateSlackMm) != LayoutFault::None)
        return false;
    // The layout's name is still empty here; Insert fills it in.
    Insert(layout, label, source);
    return true;
}

void CLayoutCatalog::Insert(CardLayout layout, const LabelTemplate& label, LayoutSource source)
{
    // A deque does not move its strings as it grows, so the views hold even for short text stored
    // within the string object itself.
    layout.name = m_words.emplace_back(label.Name());
    const CatalogLayout& added =
        m_layouts.emplace_back(CatalogLayout{layout, source, m_words.emplace_back(label.stock)});
    // Does nothing when the name is taken: the entry stays in `m_layouts`, but neither Find nor
    // the lists give it.
    m_byName.emplace(layout.name, &added);
}

void CLayoutCatalog::AddEquivalents()
{
    // One may name another that names a third: found in as many rounds.
    for (bool found = true; found;) {
        // Where A copies B and B copies C, the first round may find only B and the second then
        // finds A. A round that finds none ends the loop, so parts that name each other in a
        // circle do not hang it.
        found = false;
        for (auto it = m_equivalents.begin(); it != m_equivalents.end();) {
            LabelTemplate& label = it->first;
            const auto same = m_byName.find(label.brand + ' ' + label.equivalent);
            // A built-in that happens to have the name is not the part meant, so the copy goes on
            // waiting.
            if (same == m_byName.end() || same->second->source == LayoutSource::BuiltIn) {
                ++it;
                continue;
            }
            if (label.stock.empty())
                label.stock = same->second->stock;
            // The layout is passed by value, so the original keeps its own name. `same` is not to
            // be used after this, as the insertion may rehash the map.
            Insert(same->second->layout, label, it->second);
            it = m_equivalents.erase(it);
            found = true;
        }
    }
}

} // namespace saegimteul
