// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Runs saegimteul-print as a user runs it: arguments in, text, files and an exit code out,
// with no display, no platform chosen and a settings folder of the test's own.

#include "support/ScratchFolder.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace saegimteul {

namespace fs = std::filesystem;

struct ToolRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

class ToolTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("saegimteul-tool-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "config");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path List(const std::string& name, const std::string& bytes)
    {
        WriteFile(m_dir / name, bytes);
        return m_dir / name;
    }

    // Runs the tool with no display and no platform chosen, and its own settings folder;
    // `input` is its standard input.
    ToolRun Run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv = {},
                const std::string& input = {}, const std::string& program = SAEGIMTEUL_PRINT_TOOL)
    {
        const fs::path err = m_dir / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        ToolRun run;
        run.exitCode = Wait(Spawn(args, actions, extraEnv, input, program));
        posix_spawn_file_actions_destroy(&actions);
        run.out = ReadFile(m_dir / "stdout");
        run.err = ReadFile(err);
        return run;
    }

    // Starts the tool as Run does, with standard error on `errorFd` and, given `inputFd`,
    // standard input on it; its pid, or -1.
    pid_t Start(const std::vector<std::string>& args, int errorFd, int inputFd = -1,
                const std::vector<std::string>& extraEnv = {})
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, errorFd, 2);
        const pid_t pid = Spawn(args, actions, extraEnv, {}, SAEGIMTEUL_PRINT_TOOL, inputFd);
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // The exit code of a started tool, 128 + the signal for one killed, -1 for none.
    static int Wait(pid_t pid)
    {
        int status = 0;
        if (pid < 0 || waitpid(pid, &status, 0) != pid)
            return -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    fs::path m_dir;

private:
    // Spawns `program` with `input` (or the file descriptor `inputFd`) as its standard input,
    // its standard output to the file "stdout" and `actions` besides.
    pid_t Spawn(const std::vector<std::string>& args, posix_spawn_file_actions_t& actions,
                const std::vector<std::string>& extraEnv = {}, const std::string& input = {},
                const std::string& program = SAEGIMTEUL_PRINT_TOOL, int inputFd = -1)
    {
        std::vector<std::string> env = {"XDG_CONFIG_HOME=" + (m_dir / "config").string(),
                                        "HOME=" + m_dir.string(), "PATH=/usr/bin:/bin"};
        for (const char* inherited : {"XDG_RUNTIME_DIR", "CUPS_SERVER"})
            if (const char* value = std::getenv(inherited))
                env.push_back(std::string(inherited) + "=" + value);
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), args.begin(), args.end());
        const fs::path in = m_dir / "stdin", out = m_dir / "stdout";
        WriteFile(in, input);
        if (inputFd >= 0)
            posix_spawn_file_actions_adddup2(&actions, inputFd, 0);
        else
            posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        std::vector<char*> cargv, cenv;
        for (auto& a : argv)
            cargv.push_back(a.data());
        cargv.push_back(nullptr);
        for (auto& e : env)
            cenv.push_back(e.data());
        cenv.push_back(nullptr);
        pid_t pid = 0;
        return posix_spawn(&pid, cargv[0], &actions, nullptr, cargv.data(), cenv.data()) == 0 ? pid
                                                                                              : -1;
    }
};

// What the shell's `command` writes on its standard output.
inline std::string Output(const std::string& command)
{
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char piece[4096];
    for (size_t n; (n = std::fread(piece, 1, sizeof piece, pipe)) > 0;)
        out.append(piece, n);
    pclose(pipe);
    return out;
}

} // namespace saegimteul
