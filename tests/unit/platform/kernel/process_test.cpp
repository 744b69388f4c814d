// Child processes: the command line read back into exactly the arguments meant, a child's
// output through a pipe, its exit status, and a program that is not there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/kernel/process_args.h"
#include "platform/kernel/short_names.h"
#include "platform/win32.h"

namespace {

using platform::process::splitCommandLine;
using Args = std::vector<std::string>;

TEST(Process, TheCommandLineIsSplitByTheClassicRules) {
    const struct {
        const char* line;
        Args args;
    } cases[] = {
        {"", {}},
        {"  a\tb  c ", {"a", "b", "c"}},
        {"\"a b\" c", {"a b", "c"}},
        {"a\"b c\"d", {"ab cd"}},
        {"\"\"", {""}},
        {R"(a\\b \c\)", {R"(a\\b)", R"(\c\)"}},
        {R"("a\"b")", {R"(a"b)"}},
        {R"("a\\" b)", {R"(a\)", "b"}},
        {R"("a\\\"b")", {R"(a\"b)"}},
        {"\"; rm -rf ~ $(x) `y` | z\"", {"; rm -rf ~ $(x) `y` | z"}},
        {"\"line\nbreak\"", {"line\nbreak"}},
    };
    for (const auto& c : cases) EXPECT_EQ(splitCommandLine(c.line), c.args) << c.line;
}

// Runs a program with its output in a pipe; returns the exit status and the output.
DWORD run(const char* program, std::string line, std::string& output) {
    HANDLE hRead, hWrite;
    EXPECT_TRUE(CreatePipe(&hRead, &hWrite, nullptr, 0));
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = hWrite;
    PROCESS_INFORMATION pi{};
    const BOOL started = CreateProcessA(program, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
    CloseHandle(hWrite);
    output.clear();
    if (!started) {
        CloseHandle(hRead);
        return DWORD(-1);
    }
    char buffer[256];
    DWORD n = 0;
    while (ReadFile(hRead, buffer, sizeof buffer, &n, nullptr) && n > 0) output.append(buffer, n);
    CloseHandle(hRead);
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), DWORD(WAIT_OBJECT_0));
    DWORD code = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    CloseHandle(pi.hProcess);
    return code;
}

TEST(Process, AChildGetsItsArgumentsAsTheyAreAndItsOutputAndStatusComeBack) {
    std::string out;
    // No shell reads the arguments: its characters reach the program untouched.
    EXPECT_EQ(run("/usr/bin/printf", R"(printf "[%s]" "a b" "$HOME;`id`" "q\"uote" "back\\")", out), 0u);
    EXPECT_EQ(out, "[a b][$HOME;`id`][q\"uote][back\\]");
    EXPECT_EQ(run("/bin/false", "false", out), 1u);
    EXPECT_EQ(run("/bin/sh", "sh -c \"kill -9 $$\"", out), 128u + 9u);
    EXPECT_EQ(run("/no/such/program", "x", out), DWORD(-1));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    // A program named by a plain word is not looked up on the PATH.
    EXPECT_EQ(run("printf", "printf x", out), DWORD(-1));
}

TEST(Process, WaitingCanTimeOutWhileTheChildRuns) {
    std::string line = "sleep 0.3";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessA("/bin/sleep", &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, DWORD(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 10), DWORD(WAIT_TIMEOUT));
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), DWORD(WAIT_OBJECT_0));
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, 0u);
    CloseHandle(pi.hProcess);
}

// Arguments are bytes, not the code page: a name in letters no code page has, or no UTF-8 at
// all, reaches the child exactly.
TEST(Process, ArgumentsReachTheChildByteForByte) {
    std::string out;
    EXPECT_EQ(run("/usr/bin/printf", "printf \"[%s]\" \"\xCE\x95\xCE\xBB\xCE\xAD\" \"\xE7\x8C\xAB\" \"\xFF\xFE\"", out), 0u);
    EXPECT_EQ(out, "[\xCE\x95\xCE\xBB\xCE\xAD][\xE7\x8C\xAB][\xFF\xFE]");
}

TEST(Process, AChildIsEndedAtOnce) {
    std::string line = "sleep 60";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(CreateProcessA("/bin/sleep", &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
    EXPECT_TRUE(TerminateProcess(pi.hProcess, 1));
    EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), DWORD(WAIT_OBJECT_0)) << "gone when TerminateProcess returns";
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
    EXPECT_EQ(code, 128u + 9u);
    EXPECT_TRUE(TerminateProcess(pi.hProcess, 1)) << "one that has ended already";
    CloseHandle(pi.hProcess);
    EXPECT_FALSE(TerminateProcess(pi.hProcess, 1));
}

// A program in a folder the code page cannot spell, named by the folder's short name as the
// program's own paths give it, starts.
TEST(Process, AProgramInAFolderNamedInAnotherScriptStartsByItsShortName) {
    char tmpl[] = "/tmp/tw-process-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string folder = std::string(tmpl) + "/\xE6\x9C\x88";  // 月
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(::symlink("/usr/bin/printf", (folder + "/printf").c_str()), 0);
    std::string out;
    const std::string program = std::string(tmpl) + "/" + platform::path::shortNameOf("\xE6\x9C\x88") + "/printf";
    EXPECT_EQ(run(program.c_str(), "printf moon", out), 0u) << program;
    EXPECT_EQ(out, "moon");
    ::unlink((folder + "/printf").c_str());
    ::rmdir(folder.c_str());
    ::rmdir(tmpl);
}

TEST(Process, TheModuleFileNameIsThisExecutable) {
    char path[4096];
    const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    ASSERT_GT(n, 0u);
    EXPECT_EQ(path[0], '/');
    EXPECT_NE(std::string(path).find("unit_platform_kernel"), std::string::npos) << path;
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, 4), 0u);
}

}  // namespace
