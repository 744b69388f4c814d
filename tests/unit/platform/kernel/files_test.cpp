// Files as the program sees them: names matched without regard to case, '\' separators, short
// reads reported, share modes that hold between processes, and atomic replacement.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <algorithm>
#include <vector>

#include "platform/kernel/language.h"
#include "platform/testing/testing.h"
#include "platform/win32.h"

namespace fs = std::filesystem;

namespace {

// Runs the Win32 file calls against a real directory and checks both what they answer and what
// they leave on disk. Each Files test gets a fresh temporary directory as the process's current
// directory, so relative names mean the same files to the Win32 calls, to write and read, and to
// std::filesystem. Expected content is mostly set up and checked through the standard library, so
// the calls under test do not vouch for themselves. Share modes need a second process: Holder
// keeps a file open in a forked child while the parent tries openWith, createIt or createFileWith
// on it.
class Files : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen letters over the X's, so this must be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/tw-files-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        previous_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        // Step out before deleting, or the process would be left in a directory that no longer
        // exists.
        fs::current_path(previous_);
        fs::remove_all(dir_);
    }

    static void write(const std::string& name, const std::string& content) {
        // The unnamed stream is destroyed at the end of the statement, so the bytes are flushed
        // and the file closed before the caller goes on. An existing file is emptied first.
        std::ofstream(name, std::ios::binary) << content;
    }
    // A missing file reads as an empty string, just like an empty one, so callers compare with
    // content that is not empty.
    static std::string read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(entry.path().filename().string());
        // A directory is listed in no set order. The sort goes by bytes, which puts capitals
        // first: "WEEPING.TW4" comes before "printer.dta".
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_, previous_;
};

// Reads once from the current position, so it gives at most 256 bytes.
std::string readAll(HFILE file) {
    char buffer[256];
    const UINT n = _lread(file, buffer, sizeof buffer);
    // The error value is -1, a huge number once unsigned, so it has to be ruled out before n
    // serves as a length.
    return n == UINT(HFILE_ERROR) ? std::string("<error>") : std::string(buffer, n);
}

TEST_F(Files, NamesMatchWithoutRegardToCaseAndBackslashes) {
    write("WEEPING.TW4", "weeping");
    fs::create_directory("Pages");
    write("Pages/DOG.TW4", "dog");
    struct Case {
        const char* name;
        const char* content;
    };
    // "pages\\dog.tw4" matches "Pages/DOG.TW4" only if the separator is translated and the folder
    // and file names are each matched without regard to case.
    const Case cases[] = {{"WEEPING.TW4", "weeping"}, {"weeping.tw4", "weeping"}, {"Weeping.Tw4", "weeping"},
                          {"pages\\dog.tw4", "dog"},  {".\\PAGES\\Dog.tw4", "dog"}, {"Pages/DOG.TW4", "dog"}};
    for (const Case& c : cases) {
        HFILE file = _lopen(c.name, OF_READ | OF_SHARE_DENY_WRITE);
        ASSERT_NE(file, HFILE_ERROR) << c.name;
        EXPECT_EQ(readAll(file), c.content) << c.name;
        _lclose(file);
        HANDLE handle = CreateFileA(c.name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE) << c.name;
        CloseHandle(handle);
    }

    EXPECT_EQ(_lopen("missing.tw4", OF_READ), HFILE_ERROR);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    // Here the folder in the path is missing, not just the file.
    EXPECT_EQ(CreateFileA("nowhere\\x.mid", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(_lopen("Pages", OF_READ), HFILE_ERROR);  // a folder is not a file
}

TEST_F(Files, CreatingANameThatExistsInAnotherCaseReplacesThatFile) {
    write("WEEPING.TW4", "old page content");
    HFILE file = _lcreat("weeping.tw4", 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "new", 3), 3u);
    _lclose(file);

    HANDLE handle = CreateFileA("Weeping.tw4", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // CREATE_ALWAYS succeeds and still sets a last error to tell that the file was there. It must
    // be read before another call can change it. CREATE_NEW below fails instead, with a different
    // code.
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(handle, "newer", 5, &written, nullptr));
    EXPECT_EQ(written, 5u);
    CloseHandle(handle);
    EXPECT_EQ(CreateFileA("weeping.TW4", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_EXISTS));

    // A name new in every case is created as the program spells it.
    file = _lcreat("printer.dta", 0);
    ASSERT_NE(file, HFILE_ERROR);
    _lclose(file);
    // Two entries prove that none of the other spellings made a second file. The content "newer",
    // with nothing of the 16 old bytes behind it, proves the old file was emptied.
    EXPECT_EQ(listing(), (std::vector<std::string>{"WEEPING.TW4", "printer.dta"}));
    EXPECT_EQ(read("WEEPING.TW4"), "newer");
}

// The program spells names in its code page, the disk in UTF-8: a Polish name found, opened,
// made and given back in 1250; a name 1250 cannot spell is found with '?' for the letters it
// lacks and a short name that opens it, and by the W search as it is spelled.
TEST_F(Files, NamesAreInTheCodePageForTheProgramAndUtf8OnDisk) {
    platform::testing::setLanguageEnvironment({{"LANG", "pl_PL.UTF-8"}});
    if (platform::language::codePage() != 1250) GTEST_SKIP() << "the translations are not built in";
    fs::create_directory(dir_ / "\xC5\xBC\xC3\xB3\xC5\x82w");  // żółw
    write("\xC5\xBC\xC3\xB3\xC5\x82w/kot.tw4", "cat");
    write("\xE6\x97\xA5.tw4", "sun");  // 日: no letter of 1250

    WIN32_FIND_DATAA fd;
    HANDLE find = FindFirstFileA("*", &fd);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    std::vector<std::string> found;
    std::string alias;
    do {
        found.push_back(fd.cFileName);
        // The short name is kept from whichever entry has one; the assertions below expect it to
        // open the "sun" file.
        if (fd.cAlternateFileName[0]) alias = fd.cAlternateFileName;
    } while (FindNextFileA(find, &fd));
    FindClose(find);
    std::sort(found.begin(), found.end());
    // Strings compare as unsigned bytes, so '.' (0x2E), '?' (0x3F) and 0xBF come in that order.
    // The folder's seven UTF-8 bytes come back as four in 1250.
    EXPECT_EQ(found, (std::vector<std::string>{".", "..", "?.tw4", "\xBF\xF3\xB3w"}));
    ASSERT_FALSE(alias.empty());
    // Twelve is the longest 8.3 name: eight characters, a dot and three more.
    EXPECT_EQ(alias.find('~') != std::string::npos && alias.size() <= 12, true) << alias;
    HFILE sun = _lopen(alias.c_str(), OF_READ);
    ASSERT_NE(sun, HFILE_ERROR) << alias;
    EXPECT_EQ(readAll(sun), "sun");
    _lclose(sun);
    // The same short name every time, in any case, and by pattern.
    WIN32_FIND_DATAA again;
    // The long name has no '~', so this pattern can match only through the short name.
    find = FindFirstFileA("*~1.TW4", &again);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    EXPECT_STREQ(again.cAlternateFileName, alias.c_str());
    WIN32_FIND_DATAW wide;
    find = FindFirstFileW(u"*.TW4", &wide);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    FindClose(find);
    EXPECT_EQ(std::u16string(wide.cFileName), u"\u65E5.tw4");
    // Widening byte by byte is right only for ASCII, so this also expects the short name to be
    // plain ASCII.
    EXPECT_EQ(std::u16string(wide.cAlternateFileName), std::u16string(alias.begin(), alias.end()));
    // Written back by its short name, the file keeps its own name.
    HFILE rewrite = _lcreat(alias.c_str(), 0);
    ASSERT_NE(rewrite, HFILE_ERROR);
    _lwrite(rewrite, "moon", 4);
    _lclose(rewrite);
    EXPECT_EQ(read("\xE6\x97\xA5.tw4"), "moon");

    // One path needs three translations: 1250 to UTF-8 for the folder, '\' to '/', and the case of
    // the file name.
    HFILE cat = _lopen("\xBF\xF3\xB3w\\KOT.TW4", OF_READ);
    ASSERT_NE(cat, HFILE_ERROR);
    EXPECT_EQ(readAll(cat), "cat");
    _lclose(cat);
    EXPECT_TRUE(CreateDirectoryA("\xBF\xF3\xB3w\\\xA3\xB9ka", nullptr));  // Łąka
    EXPECT_TRUE(fs::is_directory(dir_ / "\xC5\xBC\xC3\xB3\xC5\x82w/\xC5\x81\xC4\x85ka"));

    fs::current_path(dir_ / "\xC5\xBC\xC3\xB3\xC5\x82w");
    char cwd[MAX_PATH];
    ASSERT_GT(GetCurrentDirectoryA(sizeof cwd, cwd), 0u);
    // The part under dir_ is given back in 1250, but the separators stay '/', as on disk.
    EXPECT_EQ(std::string(cwd), dir_.string() + "/\xBF\xF3\xB3w");

    // A folder the code page cannot spell is given by its short name, which opens what is in it.
    fs::create_directory(dir_ / "\xE6\x9C\x88");  // 月
    write((dir_ / "\xE6\x9C\x88" / "twell4.mid").string(), "song");
    fs::current_path(dir_ / "\xE6\x9C\x88");
    ASSERT_GT(GetCurrentDirectoryA(sizeof cwd, cwd), 0u);
    // rfind from position 0 can match only at the start, so this asks whether cwd begins with the
    // test's directory.
    EXPECT_EQ(std::string(cwd).rfind(dir_.string() + "/", 0), 0u) << cwd;
    EXPECT_EQ(std::string(cwd).find('?'), std::string::npos) << cwd;
    // Joining the returned folder and a file name with '\' has to give a name that opens.
    HFILE song = _lopen((std::string(cwd) + "\\twell4.mid").c_str(), OF_READ);
    ASSERT_NE(song, HFILE_ERROR) << cwd;
    EXPECT_EQ(readAll(song), "song");
    _lclose(song);
    // Hands over an empty set so that the Polish setting does not carry on into later tests.
    platform::testing::setLanguageEnvironment({});
}

TEST(CharCase, LettersOfTheCodePageChangeCase) {
    // The distance between the cases varies: 0xD1 to 0xF1 is 0x20, 0xA3 to 0xB3 is 0x10 and 0xA5
    // to 0xB9 is 0x14, so adding a fixed number would fail. The French literals are split because
    // an E right after \xC9 would be read as another hex digit.
    const struct {
        const char* lang;
        std::string upper, lower;
    } cases[] = {
        {"pl_PL.UTF-8", "DERE\xD1 \xA3\xA5KA 2", "dere\xF1 \xB3\xB9ka 2"},   // DEREŃ ŁĄKA
        {"fr_FR.UTF-8", "PENS\xC9" "ES \x8C", "pens\xE9" "es \x9C"},              // PENSÉES Œ
        {"de_DE.UTF-8", "STIEFM\xDCTTERCHEN", "stiefm\xFCtterchen"},
    };
    for (const auto& c : cases) {
        platform::testing::setLanguageEnvironment({{"LANG", c.lang}});
        std::string s = c.upper;
        CharLowerBuffA(s.data(), DWORD(s.size()));
        EXPECT_EQ(s, c.lower) << c.lang;
        CharUpperBuffA(s.data(), DWORD(s.size()));
        EXPECT_EQ(s, c.upper) << c.lang;
        // Index 4 is the accented letter in the Polish and French rows (0xD1, 0xC9) and a plain F
        // in the German one.
        EXPECT_TRUE(IsCharAlphaNumericA(c.upper[4])) << c.lang;
    }
    platform::testing::setLanguageEnvironment({{"LANG", "de_DE.UTF-8"}});
    std::string sharp = "\xDF";  // ß has no capital of its own in 1252: it stays
    CharUpperBuffA(sharp.data(), 1);
    EXPECT_EQ(sharp, "\xDF");
    EXPECT_FALSE(IsCharAlphaNumericA('-'));
    // 0xD7 lies in the middle of the accented capitals, so a test by range alone would take it for
    // a letter.
    EXPECT_FALSE(IsCharAlphaNumericA('\xD7'));  // ×
    platform::testing::setLanguageEnvironment({});
}

TEST_F(Files, ShortReadsAndSeeksReportWhatHappened) {
    write("short.tw4", "0123456789");
    HFILE file = _lopen("short.tw4", OF_READWRITE);
    ASSERT_NE(file, HFILE_ERROR);
    char buffer[64] = {};
    // Asking for 14 of 10 bytes gives 10, and asking again at the end gives 0, which is not an
    // error.
    EXPECT_EQ(_lread(file, buffer, 14), 10u);
    EXPECT_EQ(_lread(file, buffer, 14), 0u);
    EXPECT_EQ(_llseek(file, 4, FILE_BEGIN), 4);
    // From position 4 only 6 of the 10 bytes are left.
    EXPECT_EQ(_hread(file, buffer, 100), 6);
    EXPECT_EQ(std::string(buffer, 6), "456789");
    EXPECT_EQ(_llseek(file, 0, FILE_END), 10);
    // 10 - 20 would land before the start of the file.
    EXPECT_EQ(_llseek(file, -20, FILE_CURRENT), HFILE_ERROR);
    EXPECT_EQ(_lclose(file), 0);
    // Nothing is opened in between, so the closed number still belongs to no file, and both a
    // second close and a read must report it.
    EXPECT_EQ(_lclose(file), HFILE_ERROR);
    EXPECT_EQ(_lread(file, buffer, 1), UINT(HFILE_ERROR));

    HANDLE handle = CreateFileA("SHORT.TW4", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    // Starts at 99 so that a 0 afterwards proves the call wrote it; got below does the same.
    DWORD high = 99;
    EXPECT_EQ(GetFileSize(handle, &high), 10u);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(SetFilePointer(handle, 8, nullptr, FILE_BEGIN), 8u);
    DWORD got = 99;
    EXPECT_TRUE(ReadFile(handle, buffer, 14, &got, nullptr));
    EXPECT_EQ(got, 2u);
    EXPECT_TRUE(ReadFile(handle, buffer, 14, &got, nullptr));
    EXPECT_EQ(got, 0u);
    // The failure value could also be the low half of a real position in a huge file, so the last
    // error is what settles it.
    EXPECT_EQ(SetFilePointer(handle, -100, nullptr, FILE_CURRENT), INVALID_SET_FILE_POINTER);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NEGATIVE_SEEK));
    CloseHandle(handle);
}

// A file that may not grow (the limit on file size stands in for a full disk) fails the write.
TEST_F(Files, AFullDiskFailsTheWrite) {
    write("page.tw4", "");
    HFILE file = _lopen("page.tw4", OF_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    // Both handles are opened before the limit drops, so only the writes can fail. An OF_WRITE
    // open without share bits must not bar this one, which shares nothing.
    HANDLE handle = CreateFileA("page.tw4", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    rlimit was{};
    getrlimit(RLIMIT_FSIZE, &was);
    // By default this signal ends the process; once ignored, the write returns an error instead.
    void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit none = was;
    // Only the soft limit is lowered. The hard one stays, so the old value can be restored without
    // privileges.
    none.rlim_cur = 0;
    setrlimit(RLIMIT_FSIZE, &none);
    const UINT lwritten = _lwrite(file, "page", 4);
    // Results are kept in variables and checked after the limit is restored: a failing check
    // prints, which could itself hit the limit or change the last error.
    const DWORD lerror = GetLastError();
    DWORD written = 99;
    const BOOL wrote = WriteFile(handle, "page", 4, &written, nullptr);
    const DWORD error = GetLastError();
    setrlimit(RLIMIT_FSIZE, &was);
    signal(SIGXFSZ, previous);
    EXPECT_EQ(lwritten, UINT(HFILE_ERROR));
    EXPECT_EQ(lerror, DWORD(ERROR_DISK_FULL));
    EXPECT_FALSE(wrote);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(error, DWORD(ERROR_DISK_FULL));
    _lclose(file);
    CloseHandle(handle);
}

// Opens the file in a child process, keeps it open until told, then exits.
class Holder {
public:
    // The ready pipe carries the child's 'y' or 'n'; the release pipe carries no data, its closing
    // is the signal. The constructor returns only after the child has answered, so the file is
    // already held when the parent goes on. Checks are EXPECT because ASSERT returns from the
    // function, which a constructor does not allow.
    explicit Holder(std::function<bool()> open) {
        int ready[2], release[2];
        EXPECT_EQ(::pipe(ready), 0);
        EXPECT_EQ(::pipe(release), 0);
        // Each side closes the pipe ends it does not use. If the child kept its copy of
        // release[1], its read would never see the end and it would wait forever.
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            const char ok = open() ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            // The child blocks here until the parent's end closes, which also happens if the
            // parent dies. It then leaves by _exit, so the objects and exit handlers copied from
            // the parent do not run.
            char c;
            (void)!::read(release[0], &c, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        release_ = release[1];
        char ok = 0;
        // If the child dies before answering, this read returns 0 because the parent has closed
        // its own write end, so the test fails and does not hang.
        EXPECT_EQ(::read(ready[0], &ok, 1), 1);
        EXPECT_EQ(ok, 'y') << "the holder could not open the file";
        ::close(ready[0]);
    }
    ~Holder() { end(); }
    // Closing the pipe lets the child go, and waitpid returns only once it has exited and its
    // files are closed. Setting pid_ to -1 makes a second call, such as the destructor's after
    // kill, do nothing.
    void end() {
        if (pid_ <= 0) return;
        ::close(release_);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    // Gives the child no chance to tidy up. Call it only while the child is unreaped: with pid_ at
    // -1, ::kill would address every process it may signal.
    void kill() {
        ::kill(pid_, SIGKILL);
        end();
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
};

// On failure it returns without another call, so the caller can still read the last error. The two
// helpers below keep to this as well.
bool openWith(int mode) {
    HFILE f = _lopen("page.tw4", mode);
    if (f == HFILE_ERROR) return false;
    _lclose(f);
    return true;
}
// Success also empties the file, as _lcreat does.
bool createIt() {
    HFILE f = _lcreat("PAGE.TW4", 0);
    if (f == HFILE_ERROR) return false;
    _lclose(f);
    return true;
}
bool createFileWith(DWORD access, DWORD share) {
    HANDLE h = CreateFileA("Page.tw4", access, share, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

TEST_F(Files, ShareModesHoldBetweenProcesses) {
    const int readDenyWrite = OF_READ | OF_SHARE_DENY_WRITE;
    const int writeDenyWrite = OF_READWRITE | OF_SHARE_DENY_WRITE;
    // Each row holds a label, the mode the child opens with, what the parent then tries, and
    // whether that should succeed.
    const std::vector<std::tuple<const char*, int, std::function<bool()>, bool>> table = {
        {"reader, reader", readDenyWrite, [=] { return openWith(readDenyWrite); }, true},
        {"reader, MIDI reader", readDenyWrite, [] { return createFileWith(GENERIC_READ, FILE_SHARE_READ); }, true},
        {"reader, creator", readDenyWrite, createIt, false},
        {"reader, writer denying writers", readDenyWrite, [=] { return openWith(writeDenyWrite); }, false},
        {"writer, reader", writeDenyWrite, [=] { return openWith(readDenyWrite); }, false},
        {"exclusive, reader", OF_READ | OF_SHARE_EXCLUSIVE, [=] { return openWith(readDenyWrite); }, false},
        {"unrestricted, creator", OF_READWRITE | OF_SHARE_DENY_NONE, createIt, true},
        {"reader, exclusive CreateFileA", readDenyWrite, [] { return createFileWith(GENERIC_WRITE, 0); }, false},
    };
    for (const auto& [what, holdMode, attempt, succeeds] : table) {
        SCOPED_TRACE(what);
        // Written afresh for each row, since a successful createIt leaves the file empty.
        write("PAGE.TW4", "colouring");
        // A name from a structured binding cannot be captured directly in C++17, so it is copied
        // into a capture of its own.
        Holder holder([holdMode = holdMode] {
            HFILE f = _lopen("page.tw4", holdMode);
            return f != HFILE_ERROR;  // left open until the child exits
        });
        EXPECT_EQ(attempt(), succeeds);
        // The holder goes out of scope here, and its destructor releases the child before the next
        // row.
        if (succeeds) continue;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
        // A refused create leaves the other process's file whole.
        EXPECT_EQ(read("PAGE.TW4"), "colouring");
        holder.kill();  // a killed holder's lock dies with it
        EXPECT_TRUE(attempt());
    }
}

TEST_F(Files, MoveFileExReplacesAtomically) {
    write("PAGE.TW4", "old");
    HFILE reader = _lopen("page.tw4", OF_READ);
    ASSERT_NE(reader, HFILE_ERROR);
    write("page.tmp", "new");

    EXPECT_FALSE(MoveFileExA("page.tmp", "page.tw4", 0));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    // The target is named in lower case, yet the listing below shows that the entry keeps its
    // spelling "PAGE.TW4".
    EXPECT_TRUE(MoveFileExA("page.tmp", "page.tw4", MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));

    EXPECT_EQ(listing(), std::vector<std::string>{"PAGE.TW4"});
    EXPECT_EQ(read("PAGE.TW4"), "new");
    // Replacing changes which file the name leads to and leaves the old file's bytes alone, so an
    // open handle goes on reading "old".
    EXPECT_EQ(readAll(reader), "old");  // whoever had the old file open still reads it whole
    _lclose(reader);

    EXPECT_FALSE(MoveFileExA("gone.tmp", "PAGE.TW4", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(DeleteFileA("page.TW4"));
    EXPECT_FALSE(DeleteFileA("page.TW4"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(Files, CurrentDirectoryFollowsTheClassicReturnConvention) {
    const std::string cwd = fs::current_path().string();
    char small[4];
    // Too small a buffer gives the size needed with the terminator, success gives the length
    // without it. For a path of 20 characters that is 21 against 20, so a caller can tell them
    // apart by comparing with its buffer size.
    EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), DWORD(cwd.size() + 1));
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), DWORD(cwd.size() + 1));
    // The smallest buffer that must be accepted: every character and the terminator, nothing
    // spare.
    std::vector<char> exact(cwd.size() + 1);
    EXPECT_EQ(GetCurrentDirectoryA(DWORD(exact.size()), exact.data()), DWORD(cwd.size()));
    EXPECT_EQ(std::string(exact.data()), cwd);
}

}  // namespace

namespace {

// Names that are no plain file: opening them must neither wait (a pipe waits for a writer)
// nor read or write what is not a file of ours.
TEST_F(Files, WhatIsNotAPlainFileIsRefusedWithoutWaiting) {
    write("elsewhere.txt", "keep");
    ASSERT_EQ(mkfifo("settings.txt", 0600), 0);
    fs::create_symlink("settings.txt", "link-to-pipe");
    fs::create_symlink("elsewhere.txt", "link-to-file");
    fs::create_directory("folder");
    // The list has a pipe, a link to it, two devices and a folder. The link must be judged by what
    // it leads to.
    for (const char* name : {"settings.txt", "link-to-pipe", "/dev/null", "/dev/zero", "folder"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(_lopen(name, OF_READ | OF_SHARE_DENY_WRITE), HFILE_ERROR);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
        EXPECT_EQ(_lopen(name, OF_READWRITE), HFILE_ERROR);
        EXPECT_EQ(CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        // CREATE_ALWAYS would normally empty or make a file, so the refusal has to come before
        // either.
        EXPECT_EQ(CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
    }
    // A link to a plain file is read through, and never written through.
    HFILE file = _lopen("link-to-file", OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(readAll(file), "keep");
    _lclose(file);
    EXPECT_EQ(CreateFileA("link-to-file", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr), INVALID_HANDLE_VALUE);
    EXPECT_EQ(_lcreat("link-to-file", 0), HFILE_ERROR);
    // Shows that both refusals above came before the link's target could be emptied.
    EXPECT_EQ(read("elsewhere.txt"), "keep");
}

TEST_F(Files, TemporaryNamesAreNewFilesBesideTheTarget) {
    char name[MAX_PATH];
    // A number other than zero only builds the name: the prefix is cut to three characters and
    // 0x1A2B becomes four hex digits. Nothing is created, so the folder need not exist.
    EXPECT_EQ(GetTempFileNameA("pages", "~twelve", 0x1A2B, name), 0x1A2Bu);
    EXPECT_STREQ(name, "pages\\~tw1A2B.TMP");
    EXPECT_FALSE(fs::exists("pages"));
    // Without a number the name is claimed: a file or a link already at a name is passed over.
    write("elsewhere.txt", "keep");
    std::vector<std::string> made;
    for (int i = 0; i < 3; ++i) {
        const UINT n = GetTempFileNameA(".", "~tw", 0, name);
        ASSERT_NE(n, 0u);
        // To std::filesystem here '\' is an ordinary character, so filename() gives back the whole
        // ".\\~tw..." and the first two characters have to be cut off.
        const std::string madeName = fs::path(name).filename().string().substr(2);  // ".\\~tw..."
        made.push_back(madeName);
        // symlink_status does not follow links, so a link to a plain file would not pass for a new
        // file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(madeName))) << name;
        // The next free number is the one after: a link planted there must be passed over.
        char next[MAX_PATH];
        // Numbers are 16 bits wide, so 0xFFFF + 1 wraps to 0. Passing 0 would claim a file rather
        // than just build a name, so 1 is used instead.
        GetTempFileNameA(".", "~tw", (n + 1) & 0xFFFF ? (n + 1) & 0xFFFF : 1, next);
        fs::create_symlink("elsewhere.txt", std::string(next).substr(2));
    }
    std::sort(made.begin(), made.end());
    // unique drops only neighbours that are equal, hence the sort. An unchanged end means the
    // three names differ.
    EXPECT_EQ(std::unique(made.begin(), made.end()), made.end());
    // Had a planted link been opened as a new file, its target would have lost this content.
    EXPECT_EQ(read("elsewhere.txt"), "keep");
}

}  // namespace
