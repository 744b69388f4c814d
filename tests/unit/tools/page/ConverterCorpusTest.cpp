// The converter on its own corpus (Corpus.h): each picture is taken for its kind, and the page
// it gives is one a child can colour: shapes closed (a fill inside stays inside), no solid
// blobs, no dust, no area too small for a fingertip, the busy texture refused with its reason.
#include <cmath>
#include <set>

#include "Corpus.h"
#include "ToolRun.h"

using namespace pagetest;
using namespace tooltest;

namespace {

// The page now in lpDib as areas, as the program fills them: each pixel's area number, or -1
// on the line.
struct PageAreas {
    std::vector<int> of;
    std::vector<int> size;
    int at(int x, int y) const { return size[size_t(of[size_t(y) * PAGE_WIDTH + x])]; }
};

PageAreas pageAreas()
{
    PageAreas a{std::vector<int>(size_t(PAGE_WIDTH) * PAGE_HEIGHT, -1), {}};
    std::vector<std::pair<int, int>> todo;
    for (int y0 = 0; y0 < PAGE_HEIGHT; y0++)
        for (int x0 = 0; x0 < PAGE_WIDTH; x0++) {
            if (pagePixel(x0, y0) == PIXEL_LINE || a.of[size_t(y0) * PAGE_WIDTH + x0] >= 0)
                continue;
            const int id = int(a.size.size());
            a.size.push_back(0);
            todo.assign(1, {x0, y0});
            a.of[size_t(y0) * PAGE_WIDTH + x0] = id;
            while (!todo.empty()) {
                auto [x, y] = todo.back();
                todo.pop_back();
                a.size.back()++;
                const int d[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
                for (auto& s : d) {
                    const int nx = x + s[0], ny = y + s[1];
                    if (nx < 0 || ny < 0 || nx >= PAGE_WIDTH || ny >= PAGE_HEIGHT)
                        continue;
                    int& o = a.of[size_t(ny) * PAGE_WIDTH + nx];
                    if (o >= 0 || pagePixel(nx, ny) == PIXEL_LINE)
                        continue;
                    o = id;
                    todo.push_back({nx, ny});
                }
            }
        }
    return a;
}

// The largest square of solid line anywhere on the page.
int largestSolidSquare()
{
    std::vector<int> run(size_t(PAGE_WIDTH) * PAGE_HEIGHT, 0);
    int best = 0;
    for (int y = 0; y < PAGE_HEIGHT; y++)
        for (int x = 0; x < PAGE_WIDTH; x++) {
            if (pagePixel(x, y) != PIXEL_LINE)
                continue;
            int v = 1;
            if (x > 0 && y > 0)
                v = 1 + std::min({run[size_t(y - 1) * PAGE_WIDTH + x], run[size_t(y) * PAGE_WIDTH + x - 1],
                                  run[size_t(y - 1) * PAGE_WIDTH + x - 1]});
            run[size_t(y) * PAGE_WIDTH + x] = v;
            best = std::max(best, v);
        }
    return best;
}

// Loose bits of line (8-connected) under 'below' pixels.
int dust(int below)
{
    std::vector<uint8_t> seen(size_t(PAGE_WIDTH) * PAGE_HEIGHT, 0);
    int count = 0;
    std::vector<std::pair<int, int>> todo;
    for (int y0 = 0; y0 < PAGE_HEIGHT; y0++)
        for (int x0 = 0; x0 < PAGE_WIDTH; x0++) {
            if (pagePixel(x0, y0) != PIXEL_LINE || seen[size_t(y0) * PAGE_WIDTH + x0])
                continue;
            int n = 0;
            todo.assign(1, {x0, y0});
            seen[size_t(y0) * PAGE_WIDTH + x0] = 1;
            while (!todo.empty()) {
                auto [x, y] = todo.back();
                todo.pop_back();
                n++;
                for (int dy = -1; dy <= 1; dy++)
                    for (int dx = -1; dx <= 1; dx++) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= PAGE_WIDTH || ny >= PAGE_HEIGHT ||
                            seen[size_t(ny) * PAGE_WIDTH + nx] || pagePixel(nx, ny) != PIXEL_LINE)
                            continue;
                        seen[size_t(ny) * PAGE_WIDTH + nx] = 1;
                        todo.push_back({nx, ny});
                    }
            }
            count += n < below;
        }
    return count;
}

class ConverterCorpusTest : public PageTest {};

// Every picture of the corpus that makes a page: the kind it is taken for, and what any good
// page has.
TEST_F(ConverterCorpusTest, EachPictureIsTakenForItsKindAndGivesAPageAChildCanColour)
{
    struct Case {
        const char* name;
        void (*draw)(const std::string&);
        const char* kind;
    } cases[] = {
        {"hairline.svg", corpus::hairline, "line art"},
        {"ringhair.png", corpus::hairlineRaster, "line art"},
        {"toadstool.svg", corpus::flatOutlined, "colour art"},
        {"chess.svg", corpus::flatPlain, "colour art"},
        {"stipple.png", corpus::stippled, "line art"},
        // Its sky, sun and hill are as flat as colour art's: made both ways, the page kept is the
        // one whose lines follow the picture (whichever kind that is).
        {"photo.png", corpus::photoLike, nullptr},
    };
    for (const Case& c : cases) {
        c.draw(c.name);
        ToolRun r = tool({"import", c.name, "-o", "page.tw4", "--force"});
        ASSERT_EQ(r.status, 0) << c.name << "\n" << r.err;
        if (c.kind) {
            EXPECT_NE(r.out.find(c.kind), std::string::npos) << c.name << "\n" << r.out;
        }
        EXPECT_EQ(r.out.find("warning"), std::string::npos) << c.name << "\n" << r.out;
        ASSERT_EQ(LoadPage("page.tw4"), 1);
        const PageAreas areas = pageAreas();
        EXPECT_GE(areas.size.size(), 2u) << c.name;
        EXPECT_GE(*std::min_element(areas.size.begin(), areas.size.end()), 30) << c.name << ": no area a click misses";
        EXPECT_LE(largestSolidSquare(), 14) << c.name << ": no solid blob";
        EXPECT_LE(dust(40), 2) << c.name << ": little dust";
    }
}

// A fill inside a shape stays inside it, and the background is not drawn into the subject.
TEST_F(ConverterCorpusTest, ShapesAreClosedAndTheSubjectDoesNotLeakIntoTheBackground)
{
    struct Probe {
        const char* name;
        void (*draw)(const std::string&);
        int x, y;          // a point inside the shape, on the page
        int least, most;   // how large its area may be
        const char* what;
    } probes[] = {
        // The cat's head: r 70 of a 400 view fitted into 460 rows, and the drawing, its paper cut
        // to the ears above and the ground line below, enlarged 1.13 times: centred at (330, 152).
        {"hairline.svg", corpus::hairline, 330, 150, 15000, int(M_PI * 90 * 90), "the cat's head, its hairline whole"},
        {"hairline.svg", corpus::hairline, 330, 335, 25000, int(M_PI * 118 * 90), "the cat's body"},
        {"hairline.svg", corpus::hairline, 110, 445, 1000, 30000,
         "the ground below the line, kept from the paper above by the line going on to the page's edge"},
        // The grey hairline ring stays whole beside the black shape, which is an outlined area.
        {"ringhair.png", corpus::hairlineRaster, 420, 230, 80000, int(M_PI * 180 * 180), "inside the hairline ring"},
        {"ringhair.png", corpus::hairlineRaster, 105, 230, 15000, 150 * 160, "inside the black shape"},
        // The toadstool's red cap, under the spots, and its stem: enlarged 1.26 times, the paper
        // above the cap cut away.
        {"toadstool.svg", corpus::flatOutlined, 330, 130, 12000, 48000, "the cap"},
        {"toadstool.svg", corpus::flatOutlined, 330, 310, 4800, 19000, "the stem"},
        // Chessboard squares (88 px on the page) with no outline: each its own area.
        {"chess.svg", corpus::flatPlain, 100, 120, 5500, 88 * 88, "a red square"},
        {"chess.svg", corpus::flatPlain, 188, 120, 5500, 88 * 88, "the blue square beside it"},
        {"chess.svg", corpus::flatPlain, 528, 120, 3500, int(M_PI * 66 * 66), "the sun"},
        // The stippled ball: the dots are gone, the ball is one area.
        {"stipple.png", corpus::stippled, 380, 300, 70000, int(M_PI * 205 * 205), "the stippled ball"},
        // The photograph: the sun stands apart from the sky, the hill from the sky, and the sky's
        // soft gradient is one or two large areas, not stripes.
        {"photo.png", corpus::photoLike, 100, 40, 40000, 200000, "the sky"},
        {"photo.png", corpus::photoLike, 495, 100, 1500, 20000, "the sun"},
        {"photo.png", corpus::photoLike, 100, 420, 20000, 160000, "the hill"},
    };
    std::string drawn;
    for (const Probe& p : probes) {
        if (drawn != p.name) {
            p.draw(p.name);
            ASSERT_EQ(tool({"import", p.name, "-o", "page.tw4", "--force"}).status, 0) << p.name;
            ASSERT_EQ(LoadPage("page.tw4"), 1);
            drawn = p.name;
        }
        ASSERT_NE(pagePixel(p.x, p.y), PIXEL_LINE) << p.what;
        const int size = pageAreas().at(p.x, p.y);
        EXPECT_GE(size, p.least) << p.what;
        EXPECT_LE(size, p.most) << p.what;
    }
}

// A rounded thing lit from one side is one area from its highlight to its shadow, closed
// against the cloth it lies on, and the cloth's weave and grain give no areas of their own.
TEST_F(ConverterCorpusTest, ALitBallOnACheckedClothIsOneLargeAreaOnOneOtherArea)
{
    corpus::litBall("ball.png");
    ToolRun r = tool({"import", "ball.png", "-o", "ball.tw4"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("photograph"), std::string::npos) << r.out;
    ASSERT_EQ(LoadPage("ball.tw4"), 1);
    const PageAreas a = pageAreas();
    // The ball (r 220 of 1000 x 700 fitted into 657 x 460): r 145 about (330, 230).
    const int disk = int(M_PI * 145 * 145);
    const int highlight = a.of[size_t(180) * PAGE_WIDTH + 290], shadow = a.of[size_t(300) * PAGE_WIDTH + 390];
    EXPECT_EQ(highlight, shadow) << "the shading is no boundary";
    EXPECT_GE(a.at(290, 180), disk * 6 / 10);
    EXPECT_LE(a.at(290, 180), disk);
    EXPECT_GE(a.at(20, 20), PAGE_WIDTH * PAGE_HEIGHT / 2) << "the cloth round the ball is one area";
    EXPECT_LE(a.size.size(), 6u);
}

// Thirty coins are more shapes than a photograph's page is usually given; each is still its
// own area, whole (its lit top and shaded foot one area), none run into another or the cloth.
TEST_F(ConverterCorpusTest, EachOfThirtyCoinsOnAClothIsItsOwnWholeArea)
{
    corpus::coins("coins.png");
    ToolRun r = tool({"import", "coins.png", "-o", "coins.tw4"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(LoadPage("coins.tw4"), 1);
    const PageAreas a = pageAreas();
    // 900 x 630 fitted into 657 x 460: 0.73 times, a column of margin on the left.
    constexpr double scale = 460.0 / 630;
    std::set<int> seen;
    for (int row = 0; row < 5; row++)
        for (int column = 0; column < 6; column++) {
            const int x = int(1 + (90 + column * 144) * scale), y = int((75 + row * 120) * scale);
            const double r = (40 + (row + column) % 3 * 4) * scale;
            seen.insert(a.of[size_t(y) * PAGE_WIDTH + x]);
            EXPECT_GE(a.at(x, y), int(0.7 * M_PI * r * r)) << "coin " << row << "," << column;
            EXPECT_LE(a.at(x, y), int(M_PI * r * r)) << "coin " << row << "," << column;
        }
    EXPECT_EQ(seen.size(), 30u);
}

TEST_F(ConverterCorpusTest, TheBusyTexturesAreRefusedWithTheirReasonAndNothingIsWritten)
{
    // Gravel changes colour nearly everywhere; grass less often, but is grain in every pixel.
    corpus::busy("gravel.png");
    corpus::grass("grass.png");
    for (const char* name : {"gravel.png", "grass.png"})
        for (const char* kind : {"auto", "photo"}) {
            ToolRun r = tool({"import", name, "--kind", kind, "-o", "busy.tw4"});
            EXPECT_EQ(r.status, 5) << name << " " << kind;
            EXPECT_NE(r.err.find("too busy"), std::string::npos) << r.err;
            EXPECT_FALSE(fs::exists("busy.tw4"));
        }
}

TEST_F(ConverterCorpusTest, ASmallDrawingOnAWideCanvasFillsThePageWithNoLinesAcrossThePaper)
{
    corpus::smallOnWide("house.svg");
    ToolRun r = tool({"import", "house.svg", "-o", "house.tw4"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(LoadPage("house.tw4"), 1);
    const PageAreas a = pageAreas();
    EXPECT_EQ(a.size.size(), 4u) << "the paper, the roof, the wall, the window";
    // The house, 100 of the canvas's 500 rows high with its roof, is now nearly the page's height:
    // its wall alone (beside the window) is more than a sixth of the page; as drawn, it would be a 70th.
    EXPECT_GT(a.at(400, 330), PAGE_WIDTH * PAGE_HEIGHT / 6);
    // The paper round it is one area from corner to corner: no frame cuts it into strips.
    const int paper = a.of[0];
    for (auto [x, y] : {std::pair{PAGE_WIDTH - 1, 0}, {0, PAGE_HEIGHT - 1}, {PAGE_WIDTH - 1, PAGE_HEIGHT - 1},
                        {PAGE_WIDTH / 2, 0}, {0, PAGE_HEIGHT / 2}})
        EXPECT_EQ(a.of[size_t(y) * PAGE_WIDTH + x], paper) << x << "," << y;
}

// A drawing that touches its own box (a tail's tip, a foot) does not send a line across the
// margin to the page's edge: the paper round it stays one area.
TEST_F(ConverterCorpusTest, AShapeTouchingItsBoxLeavesThePaperRoundItWhole)
{
    for (const char* fill : {"none", "#e33"}) {
        SCOPED_TRACE(fill);
        corpus::tailToTheEdge("bird.svg", fill);
        ToolRun r = tool({"import", "bird.svg", "-o", "bird.tw4", "--force"});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(LoadPage("bird.tw4"), 1);
        const PageAreas a = pageAreas();
        const int paper = a.of[0];
        for (auto [x, y] : {std::pair{PAGE_WIDTH - 1, 0}, {PAGE_WIDTH - 1, PAGE_HEIGHT - 1}, {PAGE_WIDTH - 1, 230},
                            {0, PAGE_HEIGHT - 1}})
            EXPECT_EQ(a.of[size_t(y) * PAGE_WIDTH + x], paper) << x << "," << y;
        EXPECT_EQ(a.size.size(), 2u) << "the paper and the bird";
        int inMargin = 0;
        for (int y = 0; y < PAGE_HEIGHT; y++)
            for (int x = 0; x < 20; x++) inMargin += pagePixel(x, y) == PIXEL_LINE;
        EXPECT_EQ(inMargin, 0) << "the twig does not go on across the margin";
    }
}

// Detail makes more or fewer areas; a kind named is the kind used.
TEST_F(ConverterCorpusTest, DetailAndKindAreTheParentsToChoose)
{
    corpus::photoLike("photo.png");
    auto areas = [](const ToolRun& r) {
        int n = -1;
        std::sscanf(r.out.c_str() + (r.out.find('\n') + 1), "%d area", &n);
        return n;
    };
    const int less = areas(tool({"import", "photo.png", "--detail", "less", "-o", "a.tw4"}));
    const int more = areas(tool({"import", "photo.png", "--detail", "more", "-o", "b.tw4"}));
    EXPECT_GT(less, 2);
    EXPECT_GT(more, less);
    corpus::flatOutlined("toadstool.svg");
    ToolRun r = tool({"import", "toadstool.svg", "--kind", "line", "-o", "c.tw4"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("line art"), std::string::npos) << r.out;
}


// Colour art whose fills reach the edge of the picture: a card's pale face is framed apart from
// the paper beside it, and the tip of a leaf touching the edge draws no line across the page.
TEST_F(ConverterCorpusTest, FillsThatReachThePicturesEdgeStayApartFromThePaperWithNoLineAcrossIt)
{
    corpus::paleCard("card.svg");
    ToolRun r = tool({"import", "card.svg", "-o", "card.tw4"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(LoadPage("card.tw4"), 1);
    PageAreas a = pageAreas();
    // The card, 420 units high, is the page's height and 328 pixels wide from x = 166.
    ASSERT_NE(pagePixel(200, 100), PIXEL_LINE);
    EXPECT_NE(a.of[100 * PAGE_WIDTH + 200], a.of[100 * PAGE_WIDTH + 60]) << "the face and the paper left of it";
    EXPECT_NE(a.of[100 * PAGE_WIDTH + 200], a.of[100 * PAGE_WIDTH + 600]) << "the face and the paper right of it";
    EXPECT_LT(a.at(200, 100), PAGE_WIDTH * PAGE_HEIGHT / 2);

    corpus::leafAtTheEdge("orange.svg");
    r = tool({"import", "orange.svg", "-o", "orange.tw4"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(LoadPage("orange.tw4"), 1);
    // The picture is 307 pixels wide from x = 176: right of it the page is paper all down.
    int line = 0;
    for (int y = 0; y < PAGE_HEIGHT; y++)
        for (int x = 490; x < PAGE_WIDTH; x++)
            line += pagePixel(x, y) == PIXEL_LINE;
    EXPECT_EQ(line, 0) << "no line from the leaf's tip to the page's edge";
}

// Dark detail is line a child can colour round: a clump of tiny outlined berries is a thin line,
// never a solid mass of ink, and a pale thin string stays a line.
TEST_F(ConverterCorpusTest, DarkDetailBecomesThinLinesAndPaleStrokesStay)
{
    corpus::darkClump("sprig.svg");
    ToolRun r = tool({"import", "sprig.svg", "-o", "sprig.tw4"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(LoadPage("sprig.tw4"), 1);
    EXPECT_LE(largestSolidSquare(), 8) << "the clump of berries is no blob";

    corpus::balloonOnAString("balloon.svg");
    r = tool({"import", "balloon.svg", "-o", "balloon.tw4"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(LoadPage("balloon.tw4"), 1);
    // Below the balloon (which ends at row 242) only the string is drawn: a line on most rows.
    int rows = 0;
    for (int y = 260; y < 450; y++) {
        bool any = false;
        for (int x = 250; x < 410; x++)
            any = any || pagePixel(x, y) == PIXEL_LINE;
        rows += any;
    }
    EXPECT_GE(rows, 170) << "the string";
}

// A gradient is one area: the bands a few colours cut into the shading of a ball part nothing
// the artist drew.
TEST_F(ConverterCorpusTest, AShadedBallIsOneAreaNotRingsOfItsShades)
{
    corpus::shadedBall("ball.svg");
    ToolRun r = tool({"import", "ball.svg", "-o", "ball.tw4"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(LoadPage("ball.tw4"), 1);
    const PageAreas a = pageAreas();
    // The ball fills the page's height, centred: its shine at the upper left, its dark rim below
    // on the right.
    for (auto [x, y] : {std::pair{290, 150}, {330, 230}, {400, 330}, {250, 380}})
        ASSERT_NE(pagePixel(x, y), PIXEL_LINE) << x << "," << y;
    EXPECT_EQ(a.of[150 * PAGE_WIDTH + 290], a.of[330 * PAGE_WIDTH + 400]) << "the shine and the shadow";
    EXPECT_EQ(a.of[230 * PAGE_WIDTH + 330], a.of[380 * PAGE_WIDTH + 250]) << "the middle and the rim";
    EXPECT_NE(a.of[230 * PAGE_WIDTH + 330], a.of[230 * PAGE_WIDTH + 30]) << "the ball and the paper";
}

}  // namespace

// A drawing the whole page wide, cut by a grid of 'columns' x 'rows' boxes.
static void grid(const std::string& name, int columns, int rows)
{
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 660 460" width="660" height="460">)"
                      R"(<g fill="none" stroke="#000" stroke-width="4"><rect x="10" y="10" width="640" height="440"/>)";
    const double w = 640.0 / columns, h = 440.0 / rows;
    for (int r = 0; r < rows; r++)
        for (int c = 0; c < columns; c++)
            svg += "<rect x=\"" + std::to_string(10 + c * w) + "\" y=\"" + std::to_string(10 + r * h) +
                   "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>";
    std::ofstream(name) << svg << "</g></svg>";
}

// A maze of boxes each a finger could fill, and one of specks no finger could, are both refused
// with what the child would meet; a grid as coarse as a page's shapes still makes a page.
TEST_F(ConverterCorpusTest, APageOfTooManyOrTooTinyAreasIsRefusedWithItsReason)
{
    const struct { const char* name; int columns, rows; int status; const char* why; } cases[] = {
        {"maze.svg", 12, 9, 5, "too many for the page"},
        {"specks.svg", 48, 16, 5, "smaller than a fingertip"},
        {"boxes.svg", 6, 4, 0, ""},
    };
    for (const auto& c : cases) {
        grid(c.name, c.columns, c.rows);
        ToolRun r = tool({"import", c.name, "-o", "grid.tw4", "--force"});
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
        EXPECT_EQ(fs::exists("grid.tw4"), c.status == 0) << c.name;
        fs::remove("grid.tw4");
    }
}

namespace {

class HardPicturesTest : public PageTest {};

// The pictures families bring that went wrong: each gives a page, and on it the areas that must
// stay apart do (a point of each), and the areas that are the subject have its size.
TEST_F(HardPicturesTest, EachGivesAPageWhoseAreasAreThePictures)
{
    struct Apart {
        int x0, y0, x1, y1;
        const char* what;
    };
    struct Sized {
        int x, y, least, most;
        const char* what;
    };
    const struct Case {
        const char* name;
        void (*draw)(const std::string&);
        std::vector<Apart> apart;
        std::vector<Sized> sized;
        const char* said;  // in the tool's output, or null
    } cases[] = {
        // 660 x 400 on the page's 460 rows: 30 rows of margin above and below.
        {"sky.png", corpus::skyToItsBox,
         {{330, 10, 100, 130, "the margin above and the pale sky"}, {330, 452, 100, 380, "the margin below and the field"}},
         {{100, 130, 100000, 660 * 260, "the sky, framed"}},
         nullptr},
        {"cups.png", corpus::cupsOnATable,
         {{330, 452, 330, 410, "the margin below and the white table"}, {330, 10, 330, 100, "the margin above and the wall"}},
         {{330, 410, 50000, 660 * 160, "the table, between the cups and beside them"}},
         nullptr},
        {"thick.svg", corpus::thickOutline, {{330, 230, 330, 10, "the face and the paper round it"}},
         {{330, 230, 100000, 170000, "the face, its outline one line with no strip inside it"}},
         nullptr},
        {"planks.svg", corpus::hatchedPlanks,
         {{330, 150, 330, 210, "two planks"}, {330, 260, 330, 310, "two more"}, {330, 150, 330, 10, "a plank and the paper"}},
         {{330, 210, 15000, 30000, "a plank"}},
         "gaps in the lines closed"},
        {"sketch.svg", corpus::gappySketch, {{330, 230, 330, 10, "inside the sketched head and outside it"}},
         {{330, 230, 60000, 160000, "the head"}},
         "gaps in the lines closed"},
        {"corners.svg", corpus::openCorners,
         {{330, 300, 330, 10, "inside the house and outside it"}, {330, 300, 330, 450, "the house and below it"},
          {330, 300, 215, 287, "the house and its window"}},
         {{330, 300, 60000, 200000, "the house"}},
         "gaps in the lines closed"},
        {"ostrich.svg", corpus::ostrich, {{330, 230, 330, 10, "the black body and the paper"}},
         {{330, 230, 10000, 40000, "the body"}},
         nullptr},
        {"blur.png", corpus::subjectOnABlur, {{330, 230, 60, 60, "the ball and the blurred background"}},
         {{330, 230, int(0.8 * M_PI * 100 * 100), int(1.1 * M_PI * 100 * 100), "the ball"}},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.draw(c.name);
        ToolRun r = tool({"import", c.name, "-o", "page.tw4", "--force"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
        if (c.said) {
            EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        }
        ASSERT_EQ(LoadPage("page.tw4"), 1);
        const PageAreas a = pageAreas();
        auto area = [&](int x, int y) { return a.of[size_t(y) * PAGE_WIDTH + x]; };
        for (const Apart& p : c.apart) {
            ASSERT_GE(area(p.x0, p.y0), 0) << p.what;
            ASSERT_GE(area(p.x1, p.y1), 0) << p.what;
            EXPECT_NE(area(p.x0, p.y0), area(p.x1, p.y1)) << p.what;
        }
        for (const Sized& s : c.sized) {
            ASSERT_GE(area(s.x, s.y), 0) << s.what;
            EXPECT_GE(a.at(s.x, s.y), s.least) << s.what;
            EXPECT_LE(a.at(s.x, s.y), s.most) << s.what;
        }
        EXPECT_GE(*std::min_element(a.size.begin(), a.size.end()), 30) << "no area a click misses";
    }
}

// A broad outline is one line, at the page's one width: down the page's middle the thick face
// crosses three lines (its top, the smile, its bottom), not six; the outlined cap and its spot
// four, not eight; a pale pen's oval and arch three, not six; the record its rim and white ring
// as one line, then its label, and its black face between them is one large area.
TEST_F(HardPicturesTest, AThickOutlineBecomesOneLine)
{
    const struct {
        const char* name;
        void (*draw)(const std::string&);
        const char* kind;
        int lines;
    } cases[] = {
        {"thick.svg", corpus::thickOutline, "line art", 3},
        {"cap.svg", corpus::thickOutlinedColours, "colour art", 4},
        {"pale.svg", corpus::paleBroadPen, "colour art", 3},
        {"record.svg", corpus::record, "colour art", 4},  // last: its face is looked at below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.draw(c.name);
        ToolRun r = tool({"import", c.name, "-o", "thick.tw4", "--force"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(c.kind), std::string::npos) << r.out;
        ASSERT_EQ(LoadPage("thick.tw4"), 1);
        std::vector<int> widths;
        for (int y = 0; y < PAGE_HEIGHT; y++)
            if (pagePixel(330, y) == PIXEL_LINE && (y == 0 || pagePixel(330, y - 1) != PIXEL_LINE)) {
                int across = 0;
                while (y + across < PAGE_HEIGHT && pagePixel(330, y + across) == PIXEL_LINE)
                    across++;
                widths.push_back(across);
            }
        EXPECT_EQ(int(widths.size()), c.lines);
        for (int across : widths)
            EXPECT_LE(across, 4) << "a line as wide as the pen, no strip filled beside it";
    }
    // The record's face, between its rim and its label.
    const PageAreas a = pageAreas();
    int y = 0;
    while (pagePixel(330, y) != PIXEL_LINE)
        y++;
    while (pagePixel(330, y) == PIXEL_LINE)
        y++;
    ASSERT_GE(a.of[size_t(y + 5) * PAGE_WIDTH + 330], 0);
    EXPECT_GE(a.at(330, y + 5), 60000) << "the record's face";
}

// The hairs off a fine pen's stroke are pruned, and the lines that end free as the drawing's own
// do (a washing line to the picture's edge, a stroke that stops short of a peg) stay: the page
// of the hairy sock is the page of the plain one but for a few pixels where each hair stood.
TEST_F(HardPicturesTest, HairsOffAFineStrokeGoTheDrawingsOwnFreeLinesStay)
{
    std::vector<bool> plain;
    for (bool hairs : {false, true}) {
        corpus::hairySock("sock.svg", hairs);
        ToolRun r = tool({"import", "sock.svg", "-o", "sock.tw4", "--force"});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(LoadPage("sock.tw4"), 1);
        int differ = 0, lines = 0;
        for (int y = 0; y < PAGE_HEIGHT; y++)
            for (int x = 0; x < PAGE_WIDTH; x++) {
                const bool line = pagePixel(x, y) == PIXEL_LINE;
                lines += line;
                if (!hairs)
                    plain.push_back(line);
                else
                    differ += line != plain[size_t(y) * PAGE_WIDTH + x];
            }
        if (!hairs) {
            // The washing line and the stroke to the peg are there to lose.
            EXPECT_GT(lines, 2 * (250 + 70 + 80)) << "the plain sock's lines";
        } else {
            // Each hair left whole is some 40 pixels; where one stood, a nub or a dot of its tip.
            EXPECT_LT(differ, 8 * 12) << "pixels of the hairy sock's page unlike the plain one's";
        }
    }
}

// A photograph keeps its subject and lets its background go: the leaf in focus keeps its outline
// and its two halves, while the blur behind it, however unlike its blobs, is a few large areas
// and no lines cut through it; and the dark specks in the blur are no black dots on the page.
// The tool left to choose makes it as a photograph too.
TEST_F(HardPicturesTest, APhotographsSubjectKeepsItsPartsItsBlurredBackgroundIsAFewAreas)
{
    corpus::leafOnBlurredLeaves("leaf.png");
    for (bool photo : {true, false}) {
        SCOPED_TRACE(photo ? "made as a photograph" : "kind chosen by the tool");
        ToolRun r = photo ? tool({"import", "--kind", "photo", "leaf.png", "-o", "leaf.tw4", "--force"})
                          : tool({"import", "leaf.png", "-o", "leaf.tw4", "--force"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out.find("warning"), std::string::npos) << r.out;
        // Made as colour art the blur's gradients become grainy rings: more edges followed,
        // but dirt on the page where the photograph's page is clean.
        EXPECT_NE(r.out.find("photograph"), std::string::npos) << r.out;
        ASSERT_EQ(LoadPage("leaf.tw4"), 1);
        EXPECT_EQ(dust(400), 0) << "lone dots of line";
        if (!photo)
            continue;
        const PageAreas a = pageAreas();
        auto area = [&](int x, int y) { return a.of[size_t(y) * PAGE_WIDTH + x]; };
        const int upper = area(330, 180), lower = area(330, 280);
        ASSERT_GE(upper, 0);
        ASSERT_GE(lower, 0);
        EXPECT_NE(upper, lower) << "the leaf's halves";
        for (int half : {upper, lower}) {
            EXPECT_GT(a.size[size_t(half)], 12000) << "a half of the leaf";
            EXPECT_LT(a.size[size_t(half)], 30000) << "a half of the leaf, its outline kept";
        }
        const int behind = int(a.size.size()) - 2;
        EXPECT_GE(behind, 1);
        EXPECT_LE(behind, 4) << "areas in the blur behind the leaf";
    }
}

// A small subject that stands out, sharp and unlike all round it, keeps its outline on the page
// however much smaller than the areas the blur behind it is joined into.
TEST_F(HardPicturesTest, ASmallSharpSubjectOnABlurKeepsItsOutline)
{
    corpus::ladybirdOnAStem("ladybird.png");
    ToolRun r = tool({"import", "ladybird.png", "-o", "ladybird.tw4"});
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(LoadPage("ladybird.tw4"), 1);
    const PageAreas a = pageAreas();
    const int shell = a.of[size_t(190) * PAGE_WIDTH + 470], above = a.of[size_t(150) * PAGE_WIDTH + 470];
    ASSERT_GE(shell, 0);
    EXPECT_NE(shell, above) << "the ladybird is not the grass behind it";
    EXPECT_GE(a.size[size_t(shell)], 150);
    EXPECT_LE(a.size[size_t(shell)], 1500) << "the ladybird's outline is closed round it";
    EXPECT_EQ(dust(100), 0) << "specks of line (the ladybird's ring is more)";
}

// A photograph's page is drawn in lines of one width, whatever kind it is made as: the two
// edges of a pale rail a few pixels wide are two lines or one, and the grain of a dark field
// parts a few areas or none, never bunching into dark patches of line. (The page's edge, where
// lines meet the frame, is left out.)
TEST_F(HardPicturesTest, APhotographsLinesAreOfOneWidthWithoutDarkPatches)
{
    corpus::roadUnderASky("road.png");
    for (const char* kind : {"auto", "photo", "colour"}) {
        SCOPED_TRACE(kind);
        ToolRun r = tool({"import", "--kind", kind, "road.png", "-o", "road.tw4", "--force"});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(LoadPage("road.tw4"), 1);
        int solid = 0;
        for (int y = 10; y + 10 < PAGE_HEIGHT; y++)
            for (int x = 10; x + 10 < PAGE_WIDTH; x++) {
                bool all = true;
                for (int dy = -2; dy <= 2 && all; dy++)
                    for (int dx = -2; dx <= 2 && all; dx++)
                        all = pagePixel(x + dx, y + dy) == PIXEL_LINE;
                solid += all;
            }
        // A few where three lines meet; a patch has hundreds.
        EXPECT_LE(solid, 12) << "pixels in the middle of a 5 x 5 square of solid line";
    }
}

// Smooth colour alone has no shapes, nor has an even texture over it (its page would be bands
// of grain the picture does not have): refused with their own status and words, nothing written.
TEST_F(HardPicturesTest, AGradientAndAnEvenTextureAreRefusedAsHavingNoShapes)
{
    corpus::gradientOnly("gradient.png");
    corpus::mottledTexture("mottled.png");
    for (const char* picture : {"gradient.png", "mottled.png"}) {
        SCOPED_TRACE(picture);
        ToolRun r = tool({"import", picture, "-o", "refused.tw4"});
        EXPECT_EQ(r.status, 12) << r.err;
        EXPECT_NE(r.err.find("no shapes to colour"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists("refused.tw4"));
    }
}

}  // namespace
