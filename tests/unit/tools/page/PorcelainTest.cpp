// import as the program runs it: several pictures in one call, one absolute path on stdout per
// page written and nothing else there, the exit status of the first failure, names that never
// replace a page, and the files and targets that are refused without blocking or harm.
#include <sys/stat.h>

#include <cmath>
#include <sstream>

#include "ToolRun.h"

using namespace pagetest;
using namespace tooltest;

namespace {

// The circle of radius 200 leaves 30 pixels free above and below. Both tests use it as the picture
// that imports well, so each refusal of it comes from the arguments or the target.
void ring(const std::string& name)
{
    drawPng(name, 660, 460, [](cairo_t* cr) {
        cairo_set_line_width(cr, 3);
        cairo_arc(cr, 330, 230, 200, 0, 2 * M_PI);
        cairo_stroke(cr);
    });
}

// The newline that ends the text adds no entry, so "a\nb\n" gives two lines, while a blank line in
// between is kept and would fail a comparison.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// The checksum PNG puts after each chunk, worked out bit by bit: start from all ones, invert at
// the end.
uint32_t crc32Of(const uint8_t* p, size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; i++) {
        c ^= p[i];
        for (int k = 0; k < 8; k++)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// A PNG whose header says w x h and whose pixels stop short.
void pngClaiming(const std::string& name, uint32_t w, uint32_t h)
{
    // The PNG signature, then the first chunk's length, 13, and its type.
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG numbers go high byte first: 12000 becomes 00 00 2E E0.
    for (uint32_t v : {w, h})
        for (int s = 24; s >= 0; s -= 8)
            b.push_back(uint8_t(v >> s));
    // Eight bits a channel, true colour, no interlacing.
    for (uint8_t v : {8, 2, 0, 0, 0})
        b.push_back(v);
    // The checksum covers type and data but not the length: skip 8 + 4 bytes, then take 4 + 13.
    // With it right, the header itself gives no ground for refusal.
    uint32_t crc = crc32Of(b.data() + 12, 17);
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(uint8_t(crc >> s));
    // The pixel chunk announces 0x1000 = 4096 bytes and opens with a zlib header; only 202 bytes
    // follow, with no checksum and no end chunk.
    for (uint8_t v : std::initializer_list<uint8_t>{0, 0, 0x10, 0, 'I', 'D', 'A', 'T', 0x78, 0x9C})
        b.push_back(v);
    b.resize(b.size() + 200, 0);
    writeFile(name, b);
}

class PorcelainTest : public PageTest {};

TEST_F(PorcelainTest, OnePathALinePerPageWrittenAndTheFirstFailuresStatus)
{
    ring("Our Cat.png");
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // tool starts.
    std::ofstream("notes.txt") << "not a picture\n";
    drawPng("blank.png", 300, 200, [](cairo_t*) {});
    // tool() hands this process's environment to the child, so the pages land in the test's own
    // folder.
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    // Two different failures stand between two good pictures: the status must be the text file's,
    // not the blank page's, and the last picture must still be imported.
    ToolRun r = tool({"import", "--porcelain", "Our Cat.png", "notes.txt", "blank.png", "Our Cat.png"});
    const fs::path pages = fs::canonical(folder) / "tintwell" / "pages";
    EXPECT_EQ(r.status, 3) << "the first failure, the text file\n" << r.err;
    EXPECT_EQ(lines(r.out), (std::vector<std::string>{(pages / "our_cat.tw4").string(), (pages / "our_cat_2.tw4").string()}));
    EXPECT_NE(r.err.find("notes.txt"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("blank.png does not make a good page"), std::string::npos) << r.err;
    const Bytes first = readFile(pages / "our_cat.tw4");
    EXPECT_EQ(readFile(pages / "our_cat_2.tw4"), first);

    // A third import takes the next free name; --force replaces the first.
    r = tool({"import", "--porcelain", "Our Cat.png"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, (pages / "our_cat_3.tw4").string() + "\n");
    // Damaging the page first lets the comparison with its old bytes prove that --force really
    // wrote it again.
    fs::resize_file(pages / "our_cat.tw4", 10);
    r = tool({"import", "--porcelain", "--force", "Our Cat.png"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, (pages / "our_cat.tw4").string() + "\n");
    EXPECT_EQ(readFile(pages / "our_cat.tw4"), first);
    EXPECT_FALSE(fs::exists(pages / "our_cat_4.tw4"));

    // No pages folder can be made where the data folder is a file.
    std::ofstream("plain-file") << "x";
    setenv("XDG_DATA_HOME", (fs::current_path() / "plain-file").c_str(), 1);
    r = tool({"import", "--porcelain", "Our Cat.png"});
    // The variable belongs to the whole test process, so it is cleared before anything later can
    // inherit it.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(r.status, 6) << r.err;
    EXPECT_EQ(r.out, "");
}

TEST_F(PorcelainTest, EachRefusalHasItsStatusAndWritesNothing)
{
    ring("ring.png");
    // Nothing ever writes to this fifo, so a plain open for reading would hang. The assertion
    // matters because a missing file gives status 3 as well.
    ASSERT_EQ(::mkfifo("pipe.png", 0644), 0);
    fs::create_directory("folder.png");
    // This file is cut short too, so status 4 instead of 3 shows that the size is judged before
    // the pixels are missed.
    pngClaiming("huge.png", 12000, 9000);
    pngClaiming("fine-but-cut.png", 600, 400);
    std::ofstream("taken.tw4") << "a child's page";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* why;
    } cases[] = {
        {{"import", "--porcelain"}, 2, "no picture"},
        {{"import", "--porcelain", "--kind", "crayon", "ring.png"}, 2, "an unknown kind"},
        {{"import", "--porcelain", "--detail", "0", "ring.png"}, 2, "a detail out of range"},
        {{"import", "--porcelain", "-o", "x.tw4", "ring.png", "ring.png"}, 2, "one -o for two pictures"},
        {{"import", "--porcelain", "-o", "x.tw4", "missing.png"}, 3, "a missing picture"},
        {{"import", "--porcelain", "-o", "x.tw4", "pipe.png"}, 3, "a fifo, refused without blocking"},
        {{"import", "--porcelain", "-o", "x.tw4", "folder.png"}, 3, "a folder"},
        {{"import", "--porcelain", "-o", "x.tw4", "fine-but-cut.png"}, 3, "a picture cut short"},
        {{"import", "--porcelain", "-o", "x.tw4", "huge.png"}, 4, "108 megapixels"},
        {{"import", "--porcelain", "-o", "taken.tw4", "ring.png"}, 6, "a page there, no --force"},
        {{"import", "--porcelain", "-o", "no/such/folder.tw4", "ring.png"}, 6, "no such folder"},
        {{"import", "--porcelain", "-o", "/dev/null", "--force", "ring.png"}, 6, "a device, even with --force"},
        {{"import", "--porcelain", "-o", "folder.png", "--force", "ring.png"}, 6, "a folder, even with --force"},
    };
    // The cases share the target x.tw4, which must still be absent after each one.
    for (const Case& c : cases) {
        ToolRun r = tool(c.args);
        EXPECT_EQ(r.status, c.status) << c.why << "\n" << r.err;
        EXPECT_EQ(r.out, "") << c.why;
        EXPECT_NE(r.err, "") << c.why;
        EXPECT_FALSE(fs::exists("x.tw4")) << c.why;
    }
    // Forcing a page onto a device could replace the device itself if the test runs with enough
    // rights.
    struct stat st;
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)) << "/dev/null is still the device";
    EXPECT_EQ(slurp("taken.tw4"), "a child's page");
    EXPECT_TRUE(fs::is_fifo("pipe.png"));

    // The target name the refusals used still works with a good picture, and a relative -o comes
    // back as an absolute path.
    ToolRun r = tool({"import", "--porcelain", "-o", "x.tw4", "ring.png"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, (fs::canonical(folder) / "x.tw4").string() + "\n");
}

}  // namespace
