// Printing through a real CUPS queue: the cups-pdf queue "tintwell-pdf" that the test script
// sets up on a scheduler of its own, which writes each job into ~/PDF.
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <set>
#include <thread>

#include "print/PrintFixture.h"

using namespace platform::testing;
namespace fs = std::filesystem;

namespace {

std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p)) out += buf;
        pclose(p);
    }
    return out;
}

// cups-pdf writes into the home folder of the job's user, as the password database has it.
std::string pdfFolder() {
    const passwd* pw = getpwuid(getuid());
    return std::string(pw ? pw->pw_dir : std::getenv("HOME")) + "/PDF";
}

TEST_F(PrintTest, APagePrintedOnACupsQueueArrivesAsOnePdfPage) {
    // lpstat answers 0 whether or not the scheduler runs: read what it says.
    if (commandOutput("lpstat -r 2>&1").find("scheduler is running") == std::string::npos)
        GTEST_SKIP() << "no CUPS scheduler is running (scripts/test starts one with the tintwell-pdf queue)";
    if (commandOutput("lpstat -v tintwell-pdf 2>&1").find("cups-pdf") == std::string::npos)
        GTEST_SKIP() << "the scheduler has no cups-pdf queue named tintwell-pdf (scripts/test makes one)";

    std::string folder = pdfFolder();
    std::error_code ec;
    std::set<std::string> before;
    for (auto& e : fs::directory_iterator(folder, ec)) before.insert(e.path().string());

    answerPrintDialogs([] {
        PrintDialogAnswer a;
        a.ok = true;
        a.queue = "tintwell-pdf";
        a.dpi = 150;  // the queue's paper, at a resolution that keeps the job small
        return a;
    });
    pressPrint();
    ASSERT_EQ(printedDocuments().size(), 1u);
    ASSERT_TRUE(printedDocuments()[0].delivered) << printedDocuments()[0].error;
    EXPECT_EQ(printedDocuments()[0].queue, "tintwell-pdf");

    // cups-pdf names the file after the job's title.
    std::string arrived;
    for (int i = 0; i < 600 && arrived.empty(); ++i) {
        for (auto& e : fs::directory_iterator(folder, ec))
            if (!before.count(e.path().string()) && e.path().filename().string().find("Tintwell") != std::string::npos &&
                e.path().extension() == ".pdf" && fs::file_size(e.path(), ec) > 0)
                arrived = e.path().string();
        if (arrived.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_FALSE(arrived.empty()) << "no new Tintwell PDF appeared in " << folder;
    // The queue may still be writing it: wait until pdfinfo reads it whole.
    std::string info;
    std::smatch pages;
    for (int i = 0; i < 100 && !std::regex_search(info, pages, std::regex("Pages: +([0-9]+)")); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        info = commandOutput("pdfinfo '" + arrived + "' 2>/dev/null");
    }
    EXPECT_EQ(pages.size() > 1 ? pages[1].str() : "", "1") << info;
    EXPECT_NE(info.find("Tintwell: Printing"), std::string::npos) << "the job is titled as the document\n" << info;
    if (const char* keep = std::getenv("TW_KEEP_PRINTS")) fs::copy_file(arrived, fs::path(keep) / "cups.pdf", fs::copy_options::overwrite_existing);
    fs::remove(arrived, ec);
}

}  // namespace
