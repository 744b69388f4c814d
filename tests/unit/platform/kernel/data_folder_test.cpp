// The data folder chosen at start: found beside the executable, made under the XDG data home,
// filled in without ever replacing a page (in any case of its name), and, when it cannot be
// made, a read-only start in the installed data that changes nothing there.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/data_folder.h"
#include "platform/kernel/files.h"
#include "platform/kernel/language.h"
#include "platform/kernel/single_instance.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace fs = std::filesystem;
namespace df = platform::datafolder;

namespace {

void write(const fs::path& p, const std::string& content) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
}

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Sets an environment variable for one test (unset when value is empty) and puts it back.
class Env {
public:
    Env(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value.empty())
            ::unsetenv(name);
        else
            ::setenv(name, value.c_str(), 1);
    }
    ~Env() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// The program's pages, as the entry point tells the data folder about them.
bool isPage(const std::string& name) { return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".tw4") == 0; }

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/tw-datafolder-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        root_ = tmpl;
        previous_ = fs::current_path();
        // An installed tree: <prefix>/games/tintwell and <prefix>/share/tintwell.
        exe_ = root_ / "usr/games/tintwell";
        write(exe_, "");
        installed_ = root_ / "usr/share/tintwell";
        write(installed_ / "weeping.tw4", "weeping as installed");
        write(installed_ / "holly.TW4", "holly as installed");
        write(installed_ / "twell4.mid", "song");
        write(installed_ / ".hidden", "not data");
        fs::create_directories(installed_ / "sub");
    }
    void TearDown() override {
        platform::files::refuseWrites(false);
        // A guard taken here asks nothing of the tests that follow.
        platform::files::checkBeforeWrites(nullptr);
        df::treatAsNetwork(false);
        fs::current_path(previous_);
        fs::remove_all(root_);
    }

    fs::path root_, previous_, exe_, installed_;
};

TEST_F(DataFolder, IsFoundBesideAnInstalledOrABuildExecutable) {
    EXPECT_EQ(df::installedFolder(exe_.string()), installed_.string());
    EXPECT_EQ(df::installedFolder((root_ / "usr/bin/tintwell").string()), installed_.string());
    write(root_ / "build/data/holly.TW4", "");
    EXPECT_EQ(df::installedFolder((root_ / "build/tintwell").string()), (root_ / "build/data").string());
    EXPECT_EQ(df::installedFolder((root_ / "elsewhere/tintwell").string()), "");
}

TEST_F(DataFolder, UserFolderFollowsTheXdgRules) {
    struct Case {
        std::string dataHome, home, expected;
    } cases[] = {
        {"/x/data", "/h", "/x/data/tintwell"},
        {"", "/h", "/h/.local/share/tintwell"},
        {"relative/data", "/h", "/h/.local/share/tintwell"},  // relative: ignored, as the rules say
    };
    for (const auto& c : cases) {
        Env dataHome("XDG_DATA_HOME", c.dataHome);
        Env home("HOME", c.home);
        EXPECT_EQ(df::userFolder(), c.expected) << "XDG_DATA_HOME=" << c.dataHome;
    }
    // A HOME that is no absolute path gives way to the account's home folder.
    Env dataHome("XDG_DATA_HOME", "");
    Env home("HOME", "not/absolute");
    EXPECT_EQ(df::userFolder().rfind('/', 0), 0u) << df::userFolder();
}

TEST_F(DataFolder, FillingInAddsOnlyWhatIsMissingInAnyCase) {
    const fs::path user = root_ / "user";
    write(user / "WEEPING.TW4", "the child's colouring");
    write(user / "printer.dta", "mode");
    const auto result = df::fillIn(installed_.string(), user.string());
    EXPECT_TRUE(result.problem.empty()) << result.problem;
    EXPECT_EQ(read(user / "WEEPING.TW4"), "the child's colouring");
    EXPECT_EQ(read(user / "holly.TW4"), "holly as installed");
    EXPECT_EQ(read(user / "twell4.mid"), "song");
    EXPECT_EQ(listing(user), (std::vector<std::string>{"WEEPING.TW4", "holly.TW4", "printer.dta", "twell4.mid"}))
        << "no second weeping page, no hidden file, no folder, no temporary copy";
    struct stat st;
    ASSERT_EQ(::stat((user / "holly.TW4").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // A second start copies nothing, even when a copied page was coloured meanwhile.
    write(user / "holly.TW4", "coloured");
    EXPECT_TRUE(df::fillIn(installed_.string(), user.string()).copied.empty());
    EXPECT_EQ(read(user / "holly.TW4"), "coloured");
}

TEST_F(DataFolder, APageWithWordsComesInTheFamilysLanguageAndAPageThereStaysAsItIs) {
    write(installed_ / "de/holly.TW4", "holly in German");
    write(installed_ / "pt_BR/holly.TW4", "holly in Brazilian Portuguese");
    const struct {
        std::vector<std::string> languages;
        const char* holly;
    } cases[] = {
        {{}, "holly as installed"},
        {{"de_DE", "de"}, "holly in German"},
        {{"pt_BR", "pt"}, "holly in Brazilian Portuguese"},
        {{"pt_PT", "pt"}, "holly as installed"},
        {{"sv", "de"}, "holly in German"},
        {{"en_GB", "en", "de"}, "holly as installed"},
        {{"..", "sub"}, "holly as installed"},  // not language tags: never folders to read
    };
    int n = 0;
    for (const auto& c : cases) {
        const fs::path user = root_ / ("user" + std::to_string(n++));
        fs::create_directories(user);
        df::fillIn(installed_.string(), user.string(), c.languages);
        EXPECT_EQ(read(user / "holly.TW4"), c.holly) << ::testing::PrintToString(c.languages);
        EXPECT_EQ(read(user / "weeping.tw4"), "weeping as installed");
        EXPECT_FALSE(fs::exists(user / "de")) << "the language folders are not copied";
    }
    // An English family's page stays English when the desktop changes to German.
    const fs::path user = root_ / "user0";
    EXPECT_TRUE(df::fillIn(installed_.string(), user.string(), {"de"}).copied.empty());
    EXPECT_EQ(read(user / "holly.TW4"), "holly as installed");
}

TEST_F(DataFolder, LeftoversOfAnInterruptedCopyAreRemovedWhenOld) {
    const fs::path user = root_ / "user";
    write(user / ".tintwell-copy-holly.TW4.abcdef", "half a pa");
    write(user / ".tintwell-copy-weeping.tw4.ghijkl", "another copy, under way");
    fs::last_write_time(user / ".tintwell-copy-holly.TW4.abcdef",
                        fs::file_time_type::clock::now() - std::chrono::hours(1));
    df::fillIn(installed_.string(), user.string());
    EXPECT_FALSE(fs::exists(user / ".tintwell-copy-holly.TW4.abcdef"));
    EXPECT_TRUE(fs::exists(user / ".tintwell-copy-weeping.tw4.ghijkl"));
    EXPECT_EQ(read(user / "holly.TW4"), "holly as installed");
}

TEST_F(DataFolder, FirstStartMakesTheFolderAndWorksInIt) {
    Env dataHome("XDG_DATA_HOME", (root_ / "home/.local/share").string());
    const auto e = df::enter(exe_.string(), isPage);
    const fs::path user = root_ / "home/.local/share/tintwell";
    EXPECT_EQ(e.folder, user.string());
    EXPECT_TRUE(e.writable);
    EXPECT_EQ(e.notice, "");
    EXPECT_EQ(fs::current_path(), user);
    EXPECT_EQ(listing(user), (std::vector<std::string>{".tintwell.lock", "holly.TW4", "twell4.mid", "weeping.tw4"}));
    struct stat st;
    ASSERT_EQ(::stat((root_ / "home/.local").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "a data home made for the user is private";
    // The program's own plain names now land in the user's folder.
    HFILE f = _lcreat("printer.dta", 0);
    ASSERT_NE(f, HFILE_ERROR);
    _lclose(f);
    EXPECT_TRUE(fs::exists(user / "printer.dta"));
}

TEST_F(DataFolder, AFolderThatCannotBeMadeGivesAReadOnlyStartInTheInstalledData) {
    // A file where the data home should be: no user (root included) can make the folder.
    write(root_ / "blocked", "a file");
    Env dataHome("XDG_DATA_HOME", (root_ / "blocked").string());
    const auto e = df::enter(exe_.string(), isPage);
    EXPECT_FALSE(e.writable);
    EXPECT_EQ(e.folder, installed_.string());
    EXPECT_EQ(fs::current_path(), installed_);
    EXPECT_NE(e.notice.find((root_ / "blocked/tintwell").string()), std::string::npos) << e.notice;
    EXPECT_NE(e.notice.find("will not be kept"), std::string::npos) << e.notice;

    // Pages are read as before; nothing in the installed data can be changed.
    HFILE page = _lopen("WEEPING.TW4", OF_READ);
    EXPECT_NE(page, HFILE_ERROR);
    _lclose(page);
    EXPECT_EQ(_lcreat("printer.dta", 0), HFILE_ERROR);
    EXPECT_EQ(CreateFileA("holly.TW4.tmp", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(MoveFileExA("holly.TW4", "holly2.TW4", 0));
    EXPECT_FALSE(DeleteFileA("holly.TW4"));
    EXPECT_EQ(listing(installed_), (std::vector<std::string>{".hidden", "holly.TW4", "sub", "twell4.mid", "weeping.tw4"}));
}

}  // namespace

// The notice gives the reason of the call that failed, in the family's language: a check made
// after the failure must not put its own reason in its place.
TEST_F(DataFolder, TheNoticeNamesTheFirstFailuresReasonInTheFamilysLanguage) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> block;  // makes the data home unusable
        bool asRootToo;
        const char* reasonDe;
    } cases[] = {
        {"a link to nowhere", [](const fs::path& p) { fs::create_symlink("nowhere", p); }, true, "ist kein Ordner"},
        {"a folder that may not be written",
         [](const fs::path& p) {
             fs::create_directories(p);
             fs::permissions(p, fs::perms(0555));
         },
         false, "Zugriff verweigert"},
    };
    platform::testing::setLanguageEnvironment({{"LANG", "de_DE.UTF-8"}});
    int n = 0;
    for (const auto& c : cases) {
        if (!c.asRootToo && ::geteuid() == 0) continue;  // root writes anywhere
        const fs::path dataHome = root_ / ("data" + std::to_string(n++));
        c.block(dataHome);
        Env env("XDG_DATA_HOME", dataHome.string());
        const auto e = df::enter(exe_.string(), isPage);
        platform::files::refuseWrites(false);
        EXPECT_FALSE(e.writable) << c.what;
        EXPECT_NE(e.notice.find(c.reasonDe), std::string::npos) << c.what << ": " << e.notice;
        EXPECT_NE(e.notice.find("Ordner"), std::string::npos) << c.what << ": " << e.notice;
        EXPECT_EQ(e.notice.find("No such"), std::string::npos) << c.what << ": " << e.notice;
        std::error_code ignored;  // (a link to nowhere has no permissions to give back)
        fs::permissions(dataHome, fs::perms(0755), ignored);
    }
    platform::testing::setLanguageEnvironment({});
}
namespace {

// Another copy holds the data folder (another login, another runtime folder): this one looks
// for it where it runs and changes nothing of the child's; once that copy is gone, the folder
// is this one's.
TEST_F(DataFolder, AFolderHeldByAnotherCopyIsOnlyRead) {
    platform::testing::resetPlatform();
    Env dataHome("XDG_DATA_HOME", (root_ / "home").string());
    const fs::path user = root_ / "home/tintwell";
    const fs::path otherRuntime = root_ / "other-runtime";
    fs::create_directories(otherRuntime);
    fs::permissions(otherRuntime, fs::perms::owner_all);
    write(user / "holly.TW4", "the child's colouring");
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    // The other copy: its own open of the guard, as another process has.
    const int other = ::open((user / df::kGuardName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const std::string said = std::string("host=") + host + "\nruntime=" + otherRuntime.string() + "\n";
    ASSERT_EQ(::write(other, said.data(), said.size()), ssize_t(said.size()));

    const auto e = df::enter(exe_.string(), isPage);
    EXPECT_FALSE(e.writable);
    EXPECT_EQ(e.folder, user.string());
    EXPECT_NE(e.notice.find("open in another copy"), std::string::npos) << e.notice;
    EXPECT_EQ(platform::instance::runtimeFolder(), otherRuntime.string()) << "the other copy is looked for where it runs";
    EXPECT_EQ(listing(user), (std::vector<std::string>{".tintwell.lock", "holly.TW4"})) << "nothing filled in";
    EXPECT_EQ(CreateFileA("holly.TW4", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(read(user / "holly.TW4"), "the child's colouring");

    ::close(other);
    platform::testing::resetPlatform();
    platform::files::refuseWrites(false);
    const auto next = df::enter(exe_.string(), isPage);
    EXPECT_TRUE(next.writable) << next.notice;
    EXPECT_EQ(next.notice, "");
    EXPECT_NE(platform::instance::runtimeFolder(), otherRuntime.string());
    EXPECT_NE(read(user / df::kGuardName).find("runtime=" + platform::instance::runtimeFolder()), std::string::npos);
}

}  // namespace

namespace {

// What another process makes of the folder's guard: 't' taken, 'h' held by someone else, 'n'
// neither (it could not be guarded).
char guardSeenByAnotherProcess(const fs::path& folder) {
    const fs::path scratch = folder.parent_path() / "child's own";
    fs::create_directories(scratch);
    const pid_t child = ::fork();
    if (child == 0) {
        // The child starts with the parent's guard: it lets go of its copy first (the parent's
        // lock stays, as the parent still has the folder open).
        df::guard(scratch.string());
        const df::Guarded g = df::guard(folder.string());
        ::_exit(g.taken ? 't' : g.held ? 'h' : 'n');
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? char(WEXITSTATUS(status)) : '?';
}

}  // namespace

// Whatever is done to the lock file while a copy holds the folder, another copy finds the
// folder held, and the copy that holds it still writes.
TEST_F(DataFolder, NothingDoneToTheLockFileLetsASecondCopyIn) {
    platform::testing::resetPlatform();
    const fs::path user = root_ / "home/tintwell";
    fs::create_directories(user);
    write(root_ / "elsewhere", "not the guard");
    const fs::path lock = user / df::kGuardName;
    const struct {
        const char* name;
        std::function<void()> tamper;
    } cases[] = {
        {"left alone", [] {}},
        {"removed", [&] { fs::remove(lock); }},
        {"a pipe", [&] { fs::remove(lock); ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); }},
        {"a link", [&] { fs::remove(lock); fs::create_symlink(root_ / "elsewhere", lock); }},
        {"a folder", [&] { fs::remove(lock); fs::create_directory(lock); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(lock);
        ASSERT_TRUE(df::guard(user.string()).taken);
        c.tamper();
        EXPECT_EQ(guardSeenByAnotherProcess(user), 'h');
        fs::current_path(user);
        HANDLE h = CreateFileA("holly.TW4", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE) << "the holder writes on";
        CloseHandle(h);
        fs::current_path(root_);
        // Let go (another folder's guard is taken), so the next case starts afresh.
        fs::create_directories(root_ / "other");
        ASSERT_TRUE(df::guard((root_ / "other").string()).taken);
        EXPECT_EQ(guardSeenByAnotherProcess(user), 't') << "free again once let go";
    }
    EXPECT_EQ(read(root_ / "elsewhere"), "not the guard") << "nothing written through the link";
}

// On a network home the lock file carries the guard and is checked before every change: a lock
// file removed is made and locked afresh, one that another copy has locked or that something
// else has replaced stops every change, and writing goes on once it is the holder's again.
TEST_F(DataFolder, OnANetworkHomeTheLockFileIsCheckedBeforeEveryChange) {
    platform::testing::resetPlatform();
    df::treatAsNetwork(true);
    const fs::path user = root_ / "net/tintwell";
    fs::create_directories(user);
    const fs::path lock = user / df::kGuardName;
    ASSERT_TRUE(df::guard(user.string()).taken);
    fs::current_path(user);
    auto writes = [] {
        HANDLE h = CreateFileA("holly.TW4", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        const DWORD err = h == INVALID_HANDLE_VALUE ? GetLastError() : 0;
        CloseHandle(h);
        return h != INVALID_HANDLE_VALUE ? std::string("written") : err == ERROR_SHARING_VIOLATION ? "refused" : "other";
    };
    EXPECT_EQ(writes(), "written");

    fs::remove(lock);
    EXPECT_EQ(writes(), "written") << "a lock file removed is taken afresh";
    EXPECT_NE(read(lock).find("runtime="), std::string::npos);

    fs::remove(lock);
    const int other = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0) << "another machine's copy took it meanwhile";
    EXPECT_EQ(writes(), "refused");
    ::close(other);
    fs::remove(lock);

    fs::create_directory(lock);
    EXPECT_EQ(writes(), "refused") << "a folder in its place";
    fs::remove(lock);
    EXPECT_EQ(writes(), "written") << "the holder's again";
    fs::current_path(root_);
}
