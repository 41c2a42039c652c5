// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a label-template file of the user's or the system's, read both as templates and as
// paper sizes, the templates with the papers the same bytes name. Neither reading may crash or
// hang; a file read through tells no fault, one that is not tells one; a malformed file adds
// nothing; and every paper and template that is read is one the cards can be laid out on.

#include "FuzzCheck.h"
#include "MemoryFile.h"
#include "render/LabelTemplates.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

using namespace saegimteul;

namespace {

bool Positive(double mm)
{
    return std::isfinite(mm) && mm > 0;
}

void CheckFault(TemplateRead read, const TemplateFault& fault)
{
    FUZZ_CHECK(read != TemplateRead::Unreadable); // the file is there, whatever it holds
    FUZZ_CHECK((read == TemplateRead::Ok) == fault.what.empty());
    FUZZ_CHECK(read != TemplateRead::Ok || fault.line == 0);
    FUZZ_CHECK(fault.line >= 0);
}

void CheckPaper(const PaperSize& paper)
{
    FUZZ_CHECK(Positive(paper.widthMm) && Positive(paper.heightMm));
}

void CheckTemplate(const LabelTemplate& label)
{
    FUZZ_CHECK(!label.brand.empty());
    if (!label.equivalent.empty()) { // the part it copies gives the rest
        FUZZ_CHECK(label.paperId.empty() && label.columns == 0 && label.cardWidthMm == 0);
        return;
    }
    CheckPaper(label.paper);
    FUZZ_CHECK(Positive(label.cardWidthMm) && Positive(label.cardHeightMm));
    FUZZ_CHECK(label.columns >= 1 && label.rows >= 1);
    FUZZ_CHECK(int64_t(label.columns) * label.rows <= kMostTemplateLabels);
    for (const double mm :
         {label.leftMm, label.topMm, label.pitchXMm, label.pitchYMm, label.marginMm})
        FUZZ_CHECK(std::isfinite(mm) && mm >= 0);
    FUZZ_CHECK(2 * label.marginMm < std::min(label.cardWidthMm, label.cardHeightMm));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CMemoryFile file("templates.xml");
    const std::string& path =
        file.Write(std::string_view(reinterpret_cast<const char*>(data), size));

    PaperSizes papers;
    TemplateFault paperFault;
    const TemplateRead papersRead = ReadPaperSizes(path, papers, paperFault);
    CheckFault(papersRead, paperFault);
    FUZZ_CHECK(papersRead != TemplateRead::Malformed || papers.empty());
    for (const auto& [id, paper] : papers)
        CheckPaper(paper);

    std::vector<LabelTemplate> templates;
    TemplateFault fault;
    const TemplateRead read = ReadLabelTemplates(path, papers, templates, fault);
    CheckFault(read, fault);
    FUZZ_CHECK(read != TemplateRead::Malformed || templates.empty());
    // Well-formed XML is well formed to both readings.
    FUZZ_CHECK((read == TemplateRead::Malformed) == (papersRead == TemplateRead::Malformed));
    for (const LabelTemplate& label : templates)
        CheckTemplate(label);
    return 0;
}
