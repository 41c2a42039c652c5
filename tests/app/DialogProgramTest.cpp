// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog program where no display can be opened: one line says so, the settings are saved as
// at the end of any run, and the exit code is 0; Qt's own options do not change that.

#include "support/ToolRun.h"

using namespace saegimteul;

namespace {

using DialogProgramTest = ToolTest;

TEST_F(DialogProgramTest, WithoutADisplayItSaysSoAndSavesTheSettings)
{
    // No display of any kind, and one named that is not there.
    for (const std::vector<std::string>& env :
         {std::vector<std::string>{}, std::vector<std::string>{"DISPLAY=:97"}}) {
        fs::remove_all(m_dir / "config" / "Saegimteul");
        const ToolRun run =
            Run({"-platform", "xcb", "-display", ":98"}, env, {}, SAEGIMTEUL_DIALOG_PROGRAM);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // One line of its own, and none of Qt's about the platforms it could not open.
        EXPECT_NE(run.err.find("saegimteul: no display can be opened; saegimteul-print does the "
                               "same work without one\n"),
                  std::string::npos)
            << run.err;
        EXPECT_EQ(run.err.find("qt.qpa"), std::string::npos) << run.err;
        const std::string store = ReadFile(m_dir / "config" / "Saegimteul" / "settings.reg");
        EXPECT_NE(store.find("\"fontName\"=\"맑은 고딕\""), std::string::npos) << store;
    }
}

} // namespace
