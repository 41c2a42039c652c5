// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "render/LabelTemplates.h"
#include "render/PageLayout.h"

#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace saegimteul {

// Where a layout comes from.
enum class LayoutSource
{
    BuiltIn,
    User,    // a template file of the user's own
    Glabels, // the label designers' template files the system has
};

struct CatalogLayout
{
    CardLayout layout;
    LayoutSource source;
    std::string_view stock; // the template's words for its stock, if any
};

// A template file not read through, and why.
struct SkippedTemplates
{
    std::filesystem::path file;
    TemplateRead result;
    TemplateFault fault;
};

// The one line that tells of a skipped file, for standard error.
std::string SkippedLine(const SkippedTemplates& skipped);

// Every layout the program can lay cards out by: the built-ins, then the user's template files'
// (`*.xml` in the user's folder), then the system's (`*-templates.xml` in each system folder),
// the first of a name winning. The template files are read only when a name is asked for that
// is no built-in's, or a list of them: most runs use a built-in and read none. The catalog owns
// the names its layouts view, for as long as it lives. Safe to use from several threads.
class CLayoutCatalog final
{
public:
    using SkipSink = std::function<void(const SkippedTemplates&)>;

    // `skipped` hears of each file not read through, once.
    CLayoutCatalog(std::filesystem::path userFolder,
                   std::vector<std::filesystem::path> systemFolders, SkipSink skipped);
    CLayoutCatalog(const CLayoutCatalog&) = delete;
    CLayoutCatalog& operator=(const CLayoutCatalog&) = delete;

    // The program's: the user's templates in $XDG_DATA_HOME/Saegimteul/templates, the system's
    // in libglabels-3.0/templates of each of $XDG_DATA_DIRS; a skipped file is told on standard
    // error.
    static CLayoutCatalog& Shared();
    // Where the user keeps layouts of their own: Saegimteul/templates in the user's data folder
    // ($XDG_DATA_HOME, else ~/.local/share). Empty when there is no home to put it in; the
    // folder itself need not exist.
    static std::filesystem::path UserFolder();

    // The layout named `name` (exactly); none when there is no such layout.
    const CardLayout* Find(std::string_view name);
    // The built-ins, then the user's layouts.
    std::vector<CatalogLayout> OwnLayouts();
    // Every layout, in the order above.
    std::vector<CatalogLayout> All();
    // Reads the user's template file `file` again, one just saved: its layouts stand for their
    // names from now on, but for a built-in's name.
    void ReadUserFile(const std::filesystem::path& file);

private:
    enum class Loaded
    {
        BuiltIns,
        User,
        All,
    };

    void LoadUpTo(Loaded level);
    void LoadFolder(const std::filesystem::path& folder, LayoutSource source);
    PaperSizes FolderPapers(const std::filesystem::path& folder, LayoutSource source);
    void LoadFiles(const std::vector<std::filesystem::path>& files, const PaperSizes& papers,
                   LayoutSource source);
    const PaperSizes& SystemPapers();
    // False, adding nothing, for a template whose cards leave its paper or overlap.
    bool Add(const LabelTemplate& label, LayoutSource source);
    // `layout` under the name of `label`.
    void Insert(CardLayout layout, const LabelTemplate& label, LayoutSource source);
    void AddEquivalents();
    std::vector<CatalogLayout> Listed(LayoutSource last) const;

    std::filesystem::path m_userFolder;
    std::vector<std::filesystem::path> m_systemFolders;
    SkipSink m_skipped;

    std::mutex m_mutex;
    Loaded m_loaded = Loaded::BuiltIns;
    std::deque<CatalogLayout> m_layouts;
    std::deque<std::string> m_words; // what the layouts' names and stocks view
    std::unordered_map<std::string_view, const CatalogLayout*> m_byName;
    std::vector<std::pair<LabelTemplate, LayoutSource>> m_equivalents; // still to be found
    std::optional<PaperSizes> m_systemPapers;
};

} // namespace saegimteul
