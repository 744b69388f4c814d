// Ctrl+S: the page as it is now, written as a PNG in the user's pictures folder under Tintwell,
// never replacing a file; a failure says why in one box and leaves the page as it was.
#include <cairo.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <optional>
#include <regex>
#include <cstdlib>

#include "PageFixture.h"
#include "music/Waves.h"
#include "page/Picture.h"
#include "platform/kernel/language.h"
#include "shell/MainWnd.h"

using namespace pagetest;
using platform::testing::messageBoxes;
namespace fs = std::filesystem;

namespace {

class PictureTest : public PageTest {
protected:
    void SetUp() override
    {
        PageTest::SetUp();
        for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
            const char* v = std::getenv(name);
            saved.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
        }
        home = folder / "home";
        fs::create_directories(home);
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        ASSERT_EQ(LoadWaves(hInst), 1);
        writeFile("holly.TW4", colouredFile(660, 460, painted));
        ASSERT_EQ(LoadPage("holly.TW4"), 1);
        iPage = 1;
        iScreenState = SCREEN_PAGE;
        bBusy = 0;
        platform::testing::clearSounds();
    }
    void TearDown() override
    {
        for (auto& [name, value] : saved)
            value ? (void)setenv(name.c_str(), value->c_str(), 1) : (void)unsetenv(name.c_str());
        iPage = 0;
        iScreenState = SCREEN_UNPAINTED;
        PageTest::TearDown();
    }
    static fs::path savedPath(const char* saved)
    {
        std::string p = saved;
        std::replace(p.begin(), p.end(), '\\', '/');
        return p;
    }
    static std::vector<fs::path> filesIn(const fs::path& dir)
    {
        std::vector<fs::path> out;
        if (fs::exists(dir))
            for (auto& e : fs::directory_iterator(dir))
                out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    static bool shutterHeard()
    {
        for (auto& s : platform::testing::sounds())
            if (s.image == lpWave[SND_SHUTTER])
                return true;
        return false;
    }
    // The PNG's pixels must be the page's own colours, pixel for pixel.
    static void expectShowsThePage(const fs::path& png)
    {
        cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
        ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << png;
        ASSERT_EQ(cairo_image_surface_get_width(image), 660);
        ASSERT_EQ(cairo_image_surface_get_height(image), 460);
        const unsigned char* data = cairo_image_surface_get_data(image);
        int stride = cairo_image_surface_get_stride(image);
        int wrong = 0;
        for (int y = 0; y < 460; y++)
            for (int x = 0; x < 660; x++) {
                uint32_t got = reinterpret_cast<const uint32_t*>(data + size_t(y) * size_t(stride))[x] & 0xFFFFFF;
                const RGBQUAD& c = bmiPage.bmiColors[pagePixel(x, y)];
                uint32_t want = uint32_t(c.rgbRed) << 16 | uint32_t(c.rgbGreen) << 8 | c.rgbBlue;
                wrong += got != want;
            }
        EXPECT_EQ(wrong, 0);
        cairo_surface_destroy(image);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
    fs::path home;
};

TEST_F(PictureTest, SavedInPicturesUnderTintwellNamedByTitleAndTime)
{
    const Bytes before(lpDib, lpDib + PAGE_IMAGE_BYTES);
    SavePictureCommand(hWndMain);
    std::vector<fs::path> files = filesIn(home / "Pictures" / PICTURE_FOLDER);
    ASSERT_EQ(files.size(), 1u) << "the folders are made when missing";
    const std::string name = files[0].filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(Holly \d{4}-\d\d-\d\d \d\d\.\d\d\.\d\d\.png)"))) << name;
    expectShowsThePage(files[0]);
    EXPECT_TRUE(shutterHeard());
    EXPECT_TRUE(messageBoxes().empty());
    EXPECT_EQ(Bytes(lpDib, lpDib + PAGE_IMAGE_BYTES), before) << "the page untouched";

    // A second picture never replaces the first, even within the same second.
    const Bytes first = readFile(files[0]);
    lpDib[0] = 3;
    SavePictureCommand(hWndMain);
    ASSERT_EQ(filesIn(home / "Pictures" / PICTURE_FOLDER).size(), 2u);
    EXPECT_EQ(readFile(files[0]), first);
}

TEST_F(PictureTest, APictureHasTheModeTheUserGivesNewFiles)
{
    for (mode_t mask : {mode_t(022), mode_t(077), mode_t(002)}) {
        const mode_t was = ::umask(mask);
        fs::remove_all(home / "Pictures");
        SavePictureCommand(hWndMain);
        ::umask(was);
        std::vector<fs::path> files = filesIn(home / "Pictures" / PICTURE_FOLDER);
        ASSERT_EQ(files.size(), 1u);
        struct stat st;
        ASSERT_EQ(::stat(files[0].c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "umask " << std::oct << mask;
    }
}

// With the sound down a parent still sees it: the page flashes white and comes back through
// paler frames to exactly what it showed, and the page itself is never changed.
TEST_F(PictureTest, APictureTakenFlashesThePageOnScreenOnly)
{
    HDC hdc = GetDC(hWndMain);
    DrawPage(hdc);
    ReleaseDC(hWndMain, hdc);
    const platform::Surface shown = platform::testing::lastPresented();
    const Bytes before(lpDib, lpDib + PAGE_IMAGE_BYTES);
    auto whiteShare = [](const platform::Surface& s) {
        int white = 0;
        for (int y = PAGE_TOP; y < PAGE_TOP + PAGE_HEIGHT; y++)
            for (int x = PAGE_LEFT; x < PAGE_LEFT + PAGE_WIDTH; x++)
                white += (s.at(x, y) & 0xFFFFFF) == 0xFFFFFF;
        return double(white) / (PAGE_WIDTH * PAGE_HEIGHT);
    };
    std::vector<double> frames;
    platform::testing::watchPresents([&](const platform::Surface& s) { frames.push_back(whiteShare(s)); });
    SavePictureCommand(hWndMain);
    platform::testing::watchPresents(nullptr);

    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(frames.front(), 1.0) << "the flash starts all white";
    EXPECT_TRUE(std::is_sorted(frames.rbegin(), frames.rend())) << "then it fades";
    EXPECT_LT(frames[frames.size() - 2], 0.5);
    EXPECT_EQ(whiteShare(shown), frames.back());
    const platform::Surface& after = platform::testing::lastPresented();
    int differing = 0;
    for (int y = 0; y < 600; y++)
        for (int x = 0; x < 800; x++)
            differing += after.at(x, y) != shown.at(x, y);
    EXPECT_EQ(differing, 0) << "the screen comes back as it was";
    EXPECT_EQ(Bytes(lpDib, lpDib + PAGE_IMAGE_BYTES), before);
}

TEST_F(PictureTest, TheDesktopsPicturesFolderIsUsedWhereItNamesOne)
{
    fs::create_directories(home / ".config");
    std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                          "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                                          "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    char saved[MAX_PATH];
    ASSERT_EQ(SavePicture(saved, sizeof saved), 1);
    EXPECT_EQ(savedPath(saved).parent_path(), home / "Bilder" / PICTURE_FOLDER);

    // A folder of its own elsewhere, through XDG_CONFIG_HOME.
    fs::create_directories(folder / "cfg");
    std::ofstream(folder / "cfg" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"" << (folder / "photos").string() << "\"\n";
    setenv("XDG_CONFIG_HOME", (folder / "cfg").c_str(), 1);
    ASSERT_EQ(SavePicture(saved, sizeof saved), 1);
    EXPECT_EQ(savedPath(saved).parent_path(), folder / "photos" / PICTURE_FOLDER);
}

// A family's language names the picture, and the names on disk are UTF-8 whatever the code
// page: a Spanish title in an accented folder, a Polish one with a letter that only 1250 has.
TEST_F(PictureTest, TheTitleAndTheFolderAreInTheFamilysLanguageAndUtf8OnDisk)
{
    const struct {
        const char* lang;
        int iPage;
        const char* pictures;     // the desktop's pictures folder under the home folder, UTF-8
        const char* title;        // the name's start on disk, UTF-8
        const char* savedFolder;  // the folder as SavePicture reports it, in the code page
    } cases[] = {
        {"es_ES.UTF-8", 4, "Im\xC3\xA1genes", "Sauce Llor\xC3\xB3n ", "Im\xE1genes"},
        {"pl_PL.UTF-8", 0, "Obrazy", "Dere\xC5\x84 ", "Obrazy"},
        {"it_IT.UTF-8", 3, "Immagini", "Fico D'India ", "Immagini"},
    };
    for (const auto& c : cases) {
        platform::testing::setLanguageEnvironment({{"LANG", c.lang}});
        fs::create_directories(home / ".config");
        std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/" << c.pictures << "\"\n";
        iPage = c.iPage;
        char saved[MAX_PATH];
        ASSERT_EQ(SavePicture(saved, sizeof saved), 1) << c.lang;
        const std::vector<fs::path> files = filesIn(home / c.pictures / PICTURE_FOLDER);
        ASSERT_EQ(files.size(), 1u) << c.lang;
        EXPECT_EQ(files[0].filename().string().rfind(c.title, 0), 0u) << files[0];
        expectShowsThePage(files[0]);
        EXPECT_NE(std::string(saved).find(std::string("/") + c.savedFolder + "\\" PICTURE_FOLDER "\\"), std::string::npos)
            << saved;
    }

    // A box naming an accented folder shows it in the code page, as every text of a box.
    platform::testing::setLanguageEnvironment({{"LANG", "es_ES.UTF-8"}});
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Im\xC3\xA1genes2\"\n";
    std::ofstream(home / "Im\xC3\xA1genes2") << "not a folder";
    SavePictureCommand(hWndMain);
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0].text,
              "No se pudo guardar el dibujo en la carpeta " + home.string() + "/Im\xE1genes2/" PICTURE_FOLDER ".");
    platform::testing::setLanguageEnvironment({});
}

// A pictures folder whose name has letters the code page lacks (a Greek desktop's under the
// Western code page, a home folder with a Polish letter under an English locale) is saved in
// all the same, and a box that names it spells it as the desktop does.
TEST_F(PictureTest, AFolderTheCodePageCannotSpellIsSavedInAndNamedAsSpelled)
{
    const struct {
        const char* lang;
        const char* home;      // under the test's folder, UTF-8
        const char* pictures;  // XDG_PICTURES_DIR under the home folder, UTF-8
    } cases[] = {
        {"el_GR.UTF-8", "home", "\xCE\x95\xCE\xB9\xCE\xBA\xCF\x8C\xCE\xBD\xCE\xB5\xCF\x82"},  // Εικόνες
        {"en_GB.UTF-8", "\xC5\x81ucja", "Pictures"},                                                // Łucja
    };
    for (const auto& c : cases) {
        platform::testing::setLanguageEnvironment({{"LANG", c.lang}});
        const fs::path where = folder / c.home;
        fs::create_directories(where / ".config");
        setenv("HOME", where.c_str(), 1);
        std::ofstream(where / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/" << c.pictures << "\"\n";
        char saved[MAX_PATH];
        ASSERT_EQ(SavePicture(saved, sizeof saved), 1) << c.lang;
        const std::vector<fs::path> files = filesIn(where / c.pictures / PICTURE_FOLDER);
        ASSERT_EQ(files.size(), 1u) << c.lang;
        expectShowsThePage(files[0]);
        EXPECT_EQ(std::string(saved).find('?'), std::string::npos) << saved;
    }

    // Where the Greek pictures folder should be there is a file.
    const std::string greek = std::string(cases[0].pictures) + "2";
    std::ofstream(home / ".config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/" << greek << "\"\n";
    std::ofstream(home / greek) << "not a folder";
    setenv("HOME", home.c_str(), 1);
    SavePictureCommand(hWndMain);
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0].utf8,
              "The picture could not be saved in the folder " + home.string() + "/" + greek + "/" PICTURE_FOLDER ".");
    EXPECT_EQ(messageBoxes()[0].caption, "Tintwell");
    platform::testing::setLanguageEnvironment({});
}

TEST_F(PictureTest, AFullDiskSaysSoOnceAndLeavesNoFile)
{
    fs::create_directories(home / "Pictures" / PICTURE_FOLDER);
    const Bytes before(lpDib, lpDib + PAGE_IMAGE_BYTES);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old, limit;
    getrlimit(RLIMIT_FSIZE, &old);
    limit = old;
    limit.rlim_cur = 1000;
    setrlimit(RLIMIT_FSIZE, &limit);
    SavePictureCommand(hWndMain);
    setrlimit(RLIMIT_FSIZE, &old);

    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0].text, "The picture could not be saved: the disk is full.");
    EXPECT_EQ(messageBoxes()[0].caption, "Tintwell");
    EXPECT_TRUE(filesIn(home / "Pictures" / PICTURE_FOLDER).empty()) << "nothing half written";
    EXPECT_FALSE(shutterHeard());
    EXPECT_EQ(Bytes(lpDib, lpDib + PAGE_IMAGE_BYTES), before);
}

TEST_F(PictureTest, NoFolderToSaveInSaysWhere)
{
    // Where the pictures folder should be there is a file.
    std::ofstream(home / "Pictures") << "not a folder";
    SavePictureCommand(hWndMain);
    ASSERT_EQ(messageBoxes().size(), 1u);
    EXPECT_EQ(messageBoxes()[0].text, "The picture could not be saved in the folder " + (home / "Pictures").string() +
                                          "/" PICTURE_FOLDER ".");
    EXPECT_FALSE(shutterHeard());
}

TEST_F(PictureTest, NothingIsSavedFromTheIntroScreenOrADialog)
{
    iScreenState = SCREEN_INTRO;
    SavePictureCommand(hWndMain);
    iScreenState = SCREEN_PAGE;
    bBusy = 1;
    SavePictureCommand(hWndMain);
    bBusy = 0;
    EXPECT_FALSE(fs::exists(home / "Pictures"));
    EXPECT_TRUE(messageBoxes().empty());
}

}  // namespace

namespace {

// A save killed mid-write leaves its hidden temporary; the next save removes it once it is old
// enough to belong to no save under way, and leaves everything else alone.
TEST_F(PictureTest, AStoppedSavesTemporaryGoesAtTheNextSave)
{
    const fs::path pictures = home / "Pictures" / PICTURE_FOLDER;
    fs::create_directories(pictures);
    writeFile(pictures / ".picture-AbC123", Bytes(50, 1));
    writeFile(pictures / ".picture-young1", Bytes(50, 2));
    writeFile(pictures / ".picture-notours-at-all", Bytes(50, 3));
    const auto old = fs::last_write_time(pictures / ".picture-AbC123") - std::chrono::minutes(2);
    fs::last_write_time(pictures / ".picture-AbC123", old);
    fs::last_write_time(pictures / ".picture-notours-at-all", old);
    SavePictureCommand(hWndMain);
    std::vector<std::string> names;
    for (const fs::path& p : filesIn(pictures))
        names.push_back(p.filename().string());
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], ".picture-notours-at-all");
    EXPECT_EQ(names[1], ".picture-young1");
    EXPECT_TRUE(std::regex_match(names[2], std::regex(R"(Holly .*\.png)"))) << names[2];
}

}  // namespace
