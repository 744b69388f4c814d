// The printer DC as the platform gives it: its size and resolution, the paper it takes from a
// queue, the system and the locale, where its PDF files go, and the documents it saves.
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/print/drivers.h"
#include "platform/print/job.h"
#include "platform/print/paper.h"
#include "support.h"

using namespace platform::testing;
namespace fs = std::filesystem;

namespace {

// Runs print jobs against the platform's printer DC and checks the paper and documents-folder
// helpers directly. The fixture's open() answers the print dialog with a temporary folder and
// hands back the DC from PrintDlg; printSquare() then takes a job as far as EndPage. EndDoc is
// left to the test, which so decides whether the document is finished or dropped. The abort
// counters are globals because the callback is a plain function with no data of its own, so a test
// sets both before it installs the callback.
int abortCalls = 0;
int abortAfter = 1 << 30;
// Nonzero lets the job go on. The count rises before the comparison, so abortAfter = 2 passes
// calls 1 and 2 and refuses call 3, while 1 << 30 in effect never refuses.
BOOL CALLBACK countingAbort(HDC, int code) {
    EXPECT_EQ(code, 0);
    return ++abortCalls <= abortAfter;
}

class PrinterDC : public PlatformTest {
protected:
    HDC open(int w, int h, int dpi) {
        std::string folder = dir.path();
        // Captured by value: the handler stays valid even if it is kept after open() has returned.
        answerPrintDialogs([=] {
            PrintDialogAnswer a;
            a.ok = true;
            a.folder = folder;
            a.width = w, a.height = h, a.dpi = dpi;
            return a;
        });
        PRINTDLG pd = {};
        pd.lStructSize = sizeof pd;
        pd.Flags = PD_RETURNDC;
        // EXPECT, since ASSERT returns without a value and does not compile in a function that
        // returns a handle.
        EXPECT_TRUE(PrintDlg(&pd));
        return pd.hDC;
    }
    // One page with a black square on it; the result of EndPage.
    int printSquare(HDC hdc) {
        // The colon is there on purpose: the saved file is expected without it, as "Tintwell
        // Printing.pdf".
        DOCINFO di = {sizeof(DOCINFO), "Tintwell: Printing", nullptr, nullptr, 0};
        EXPECT_GT(StartDoc(hdc, &di), 0);
        EXPECT_GT(StartPage(hdc), 0);
        // Covers pixels 100 to 299 both ways, so (150, 150) turns black and (50, 50) stays paper.
        PatBlt(hdc, 100, 100, 200, 200, BLACKNESS);
        // Handed back unchecked, because the abort test expects SP_APPABORT here and the others a
        // positive value.
        return EndPage(hdc);
    }
    TempDir dir;
};

TEST_F(PrinterDC, TellsItsSizeAndResolutionOnTheLocalesPaper) {
    // Any of the three could name a locale with another paper, so all must go before the DC is
    // opened.
    unsetenv("LC_ALL");
    unsetenv("LC_PAPER");
    unsetenv("LANG");
    // No size and no resolution given, so the platform's defaults apply: 210 mm / 25.4 * 300 =
    // 2480.3 and 297 mm / 25.4 * 300 = 3507.9, each rounded to the nearest pixel.
    HDC hdc = open(-1, -1, 0);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 2480) << "A4 at 300 dpi";
    EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 3508);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), 300);
    EXPECT_TRUE(GetDeviceCaps(hdc, RASTERCAPS) & RC_STRETCHDIB);
    DeleteDC(hdc);

    PRINTDLG wrong = {};
    wrong.lStructSize = 66;
    EXPECT_FALSE(PrintDlg(&wrong));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(CDERR_STRUCTSIZE));
}

TEST(PaperNames, AQueuesMediaNameGivesItsPaper) {
    struct {
        const char* media;
        int width, height;  // hundredths of a millimetre; 0: not a paper
    } cases[] = {{"iso_a4_210x297mm", 21000, 29700}, {"na_letter_8.5x11in", 21590, 27940}, {"A4", 21000, 29700},
                 {"Letter", 21590, 27940}, {"na_legal_8.5x14in", 21590, 35560}, {"", 0, 0}, {"no such paper", 0, 0}};
    for (auto& c : cases) {
        platform::printing::PaperSize size;
        bool known = platform::printing::cupsMediaSize(c.media, size);
        // A width of 0 in the table stands for "must not be known"; the size is then not looked
        // at.
        EXPECT_EQ(known, c.width != 0) << c.media;
        if (known) {
            EXPECT_EQ(size.width, c.width) << c.media;
            EXPECT_EQ(size.height, c.height) << c.media;
        }
    }
    // 215.9 mm is 8.5 inches, and 8.5 * 300 = 2550.
    EXPECT_EQ(platform::printing::paperPixels(21590, 300), 2550) << "Letter is 8.5 inches wide";
}

TEST(PaperNames, TheSystemsPaperComesFromPapersizeThenTheLocale) {
    TempDir dir;
    const std::string file = dir.path() + "/papersize";
    struct {
        const char* content;
        int width;  // hundredths of a millimetre
    } cases[] = {{"letter\n", 21590}, {"# the system's paper\n\n  a5 \n", 14800}, {"A4", 21000}, {"b5", 17600}, {"executive", 18415}};
    const char* oldEnv = std::getenv("PAPERSIZE");
    // Copied at once, because the pointer from getenv may not outlive the unsetenv below.
    std::string saved = oldEnv ? oldEnv : "";
    unsetenv("PAPERSIZE");
    unsetenv("PAPERCONF");
    for (auto& c : cases) {
        // The temporary stream closes at the end of the statement, so the text is on file before
        // defaultPaper reads it.
        std::ofstream(file) << c.content;
        EXPECT_EQ(platform::printing::defaultPaper(file).width, c.width) << c.content;
    }
    // $PAPERSIZE comes before the file; an unknown name or no file leaves it to the locale.
    setenv("PAPERSIZE", "legal", 1);
    // The height is compared because Legal and Letter share the width 21590 and only the height
    // tells them apart.
    EXPECT_EQ(platform::printing::defaultPaper(file).height, 35560);
    unsetenv("PAPERSIZE");
    std::ofstream(file) << "no-such-paper\n";
    // Compared with localePaper() rather than a number, so the test holds whatever locale it runs
    // under.
    EXPECT_EQ(platform::printing::defaultPaper(file).width, platform::printing::localePaper().width);
    EXPECT_EQ(platform::printing::defaultPaper(dir.path() + "/missing").width, platform::printing::localePaper().width);
    if (oldEnv) setenv("PAPERSIZE", saved.c_str(), 1);
}

TEST(DocumentsFolder, ComesFromUserDirsAsXdgUserDirsWritesIt) {
    TempDir dir;
    const std::string file = dir.path() + "/user-dirs.dirs";
    struct {
        const char* content;
        const char* expected;
    } cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
         "/home/kim/Dokumente"},
        {"XDG_DOCUMENTS_DIR=\"/srv/family papers/\"\n", "/srv/family papers"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Mes \\\"docs\\\"\"\n", "/home/kim/Mes \"docs\""},
        {"XDG_DOCUMENTS_DIR=\"$HOME/\"\n", "/home/kim"},         // the home folder: no documents folder
        {"XDG_DOCUMENTS_DIR=\"relative/docs\"\n", ""},           // neither $HOME nor absolute: ignored
        {"XDG_DOCUMENTS_DIR=\"$HOMEWORK/x\"\n", ""},             // not $HOME
        {"XDG_DOCUMENTS_DIR=$HOME/unquoted\n", ""},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
    };
    for (auto& c : cases) {
        std::ofstream(file) << c.content;
        // The home folder is an argument, so the expected paths do not hang on the $HOME of
        // whoever runs the test.
        EXPECT_EQ(platform::printing::documentsFromUserDirs(file, "/home/kim"), c.expected) << c.content;
    }
    EXPECT_EQ(platform::printing::documentsFromUserDirs(dir.path() + "/missing", "/home/kim"), "");
}

// Each saved under a name of its own, with the mode the user's umask gives a new file.
TEST_F(PrinterDC, SavesEachDocumentUnderItsNameWithoutReplacingAnother) {
    // A new file asks for 0666: less 022 that leaves 0644, less 027 it leaves 0640.
    const mode_t masks[] = {022, 027};
    for (int i = 0; i < 2; ++i) {
        // The umask belongs to the whole process; it stays changed until EndDoc has returned and
        // is then put back for later tests.
        const mode_t oldMask = umask(masks[i]);
        HDC hdc = open(850, 1100, 100);
        abortCalls = 0;
        abortAfter = 1 << 30;
        SetAbortProc(hdc, countingAbort);
        EXPECT_GT(printSquare(hdc), 0);
        EXPECT_GT(abortCalls, 1) << "the abort procedure runs between the bands of the page";
        EXPECT_GT(EndDoc(hdc), 0);
        umask(oldMask);
        DeleteDC(hdc);
    }
    // Both passes use the same title, so the second gets " (2)". It is listed first because a
    // space sorts before a dot.
    EXPECT_EQ(printFilesIn(dir.path()), (std::vector<std::string>{"Tintwell Printing (2).pdf", "Tintwell Printing.pdf"}));
    struct stat first {}, second {};
    ASSERT_EQ(stat((dir.path() + "/Tintwell Printing.pdf").c_str(), &first), 0);
    ASSERT_EQ(stat((dir.path() + "/Tintwell Printing (2).pdf").c_str(), &second), 0);
    EXPECT_EQ(first.st_mode & 07777, 0644u);
    EXPECT_EQ(second.st_mode & 07777, 0640u);
    EXPECT_EQ(lastPrintedPage().at(150, 150), 0u);
    EXPECT_EQ(lastPrintedPage().at(50, 50), 0xFFFFFFu);
}

TEST_F(PrinterDC, AnAbortOrAnUnfinishedDocumentLeavesNoFile) {
    HDC hdc = open(850, 1100, 100);
    abortCalls = 0;
    // Two calls pass and the third is refused, which ends the page early and comes out as the
    // result of EndPage.
    abortAfter = 2;
    SetAbortProc(hdc, countingAbort);
    EXPECT_EQ(printSquare(hdc), SP_APPABORT);
    EXPECT_EQ(abortCalls, 3) << "the job stops at the first refusal";
    // The abort has already ended the document, so there is none left for EndDoc to finish.
    EXPECT_EQ(EndDoc(hdc), SP_ERROR);
    DeleteDC(hdc);

    // No abort procedure is set on this DC, so the used-up counters do not stop its page.
    hdc = open(850, 1100, 100);
    EXPECT_GT(printSquare(hdc), 0);
    DeleteDC(hdc);  // without EndDoc
    // Both jobs were given the same folder, so this one look covers the aborted and the unfinished
    // document.
    EXPECT_TRUE(printFilesIn(dir.path()).empty());
    EXPECT_EQ(StartPage(hdc), SP_ERROR) << "a deleted DC is no printer";
}

}  // namespace
