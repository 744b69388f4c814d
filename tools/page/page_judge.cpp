// The verdict on a page (page_judge.h).
#include "page_judge.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "image_ops.h"
#include "labelling.h"
#include "picture_edges.h"

namespace tintwellpage {
namespace {

// Whether the largest area of the page holds much of the picture's subject: its content (what
// is not white paper in it) and the paper its content closes round, gaps of a few pixels and
// all (the inside of a sketched head whose strokes do not meet), or, in a picture with no paper,
// what stands out from its background. Then a line has a gap and the
// subject runs into its background. The paper round a slim subject (a trombone, a pencil) is
// most of the page with none of it.
bool largestAreaTakesTheSubject(const std::vector<int>& label, const std::vector<int>& size, const Picture& picture,
                                int pageW) {
    if (size.empty()) return false;
    const int largest = int(std::max_element(size.begin(), size.end()) - size.begin());
    const int w = picture.colour.width, h = picture.colour.height;
    LineMask content(w, h);
    for (size_t i = 0; i < content.size(); ++i) content[i] = isContent(&picture.colour.pixels[i * 3]);
    const LineMask closed = dilate(content, w, h, 6, 6);
    const Labels around = labelPaper(closed);
    std::vector<char> enclosed(size_t(around.count()), 1);
    for (int x = 0; x < w; ++x)
        for (int y : {0, h - 1})
            if (const int l = around.of[size_t(y) * w + x]; l >= 0) enclosed[size_t(l)] = 0;
    for (int y = 0; y < h; ++y)
        for (int x : {0, w - 1})
            if (const int l = around.of[size_t(y) * w + x]; l >= 0) enclosed[size_t(l)] = 0;
    LineMask subject(w, h);
    long subjectPixels = 0;
    for (size_t i = 0; i < subject.size(); ++i)
        subjectPixels += subject[i] = content[i] || (around.of[i] >= 0 && enclosed[size_t(around.of[i])]);
    // A picture with no paper (a photograph, a painting to its edges): its subject is what
    // stands out from the colours round its edge, its background.
    if (subjectPixels * 10 > long(subject.size()) * 9) {
        const LabImage lab = toLab(picture.colour);
        std::vector<float> edge[3];
        for (int x = 0; x < w; ++x)
            for (int y : {0, h - 1})
                for (int c = 0; c < 3; ++c) edge[c].push_back(lab.pixels[(size_t(y) * w + x) * 3 + size_t(c)]);
        for (int y = 0; y < h; ++y)
            for (int x : {0, w - 1})
                for (int c = 0; c < 3; ++c) edge[c].push_back(lab.pixels[(size_t(y) * w + x) * 3 + size_t(c)]);
        float background[3];
        for (int c = 0; c < 3; ++c) {
            std::nth_element(edge[c].begin(), edge[c].begin() + std::ptrdiff_t(edge[c].size() / 2), edge[c].end());
            background[c] = edge[c][edge[c].size() / 2];
        }
        subjectPixels = 0;
        for (size_t i = 0; i < subject.size(); ++i)
            subjectPixels += subject[i] = labDistance2(&lab.pixels[i * 3], background) > 35 * 35;
        if (subjectPixels * 50 < long(subject.size())) return false;
    }
    long inLargest = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (subject[size_t(y) * w + x])
                inLargest += label[size_t(y + picture.boxY) * pageW + x + picture.boxX] == largest;
    return inLargest * 4 > subjectPixels;
}

}  // namespace

void judge(const LineMask& mask, const Picture& picture, int pageW, int pageH, int minArea, Verdict& v) {
    const int page = pageW * pageH;
    // The page's areas, labelled once for every rule below.
    int count = 0;
    const std::vector<int> label = paperLabels(mask, pageW, pageH, count);
    const std::vector<int> size = areaSizes(label, count);
    v.areas = Areas{count, size.empty() ? 0 : *std::max_element(size.begin(), size.end()),
                    int(std::accumulate(size.begin(), size.end(), 0L))};
    v.linePercent = (page - v.areas.paper) * 100 / page;
    const int largest = v.areas.largest * 100 / page;
    auto refuse = [&](Refusal refusal, std::string why) {
        v.good = false;
        v.refusal = refusal;
        v.reason = std::move(why);
    };
    if (v.areas.count == 0) return refuse(Refusal::TooDark, "it gives no area to colour: all of it would be line");
    if (v.areas.count == 1) return refuse(Refusal::Open, "it gives one area only: no line in it closes a shape");
    // In line art the subject is its lines, white inside as the paper is: a page mostly one area
    // is taken for a gap there.
    const bool leaks =
        largest > 85 && (v.kind == Kind::Line || largestAreaTakesTheSubject(label, size, picture, pageW));
    if (largest > 92 && leaks)
 return refuse(v.kind == Kind::Photo ? Refusal::NoShapes : Refusal::Open, "one area would cover " + std::to_string(largest) +
                      (v.kind == Kind::Photo
                           ? "% of the page: the photograph has no clear shapes in it; a photograph of a subject "
                             "standing out from its background, or --detail more, works better"
                           : "% of the page: the lines have gaps or the drawing is very small; a drawing with "
                             "closed outlines, filling more of the picture, works better"));
    if (v.linePercent > 45)
        return refuse(Refusal::TooDark, std::to_string(v.linePercent) +
                      "% of the page would be line: the picture is too busy or too dark; a simpler picture, or "
                      "--detail less, works better");
    // Many areas a finger cannot hit, a third of all or more, are a page of specks to the child.
    const int tiny = int(std::count_if(size.begin(), size.end(), [&](int n) { return n < minArea; }));
    if (tiny > 12 && tiny * 3 > v.areas.count)
 return refuse(Refusal::TooBusy, std::to_string(tiny) + " of the " + std::to_string(v.areas.count) +
                      " areas would be smaller than a fingertip: the picture has too much fine detail; a "
                      "picture with larger shapes, or --detail less, works better");
    // A child colours one area in a few seconds with a finger: beyond one area for each
    // 4000 pixels of page (75 on the usual page) the page is a maze, not a picture.
    if (v.areas.count > page / 4000)
 return refuse(Refusal::TooBusy, "it would have " + std::to_string(v.areas.count) +
                      " areas, too many for the page: the picture has too much detail for a child; a simpler "
                      "one, or --detail less, works better");
    // Paper round a drawing is often two thirds of the page; more than this is rarely meant.
    if (leaks)
        v.warnings.push_back("one area covers " + std::to_string(largest) +
                             "% of the page; a line may have a gap, and one fill would colour nearly everything");
    if (v.linePercent > 25)
        v.warnings.push_back(std::to_string(v.linePercent) +
                             "% of the page is line; the page will look dark: --detail less gives fewer lines");
    if (tiny > 6 && tiny * 3 > v.areas.count)
        v.warnings.push_back(std::to_string(tiny) + " of the " + std::to_string(v.areas.count) +
                             " areas are smaller than a fingertip; --detail less makes fewer, larger areas");
}

EdgeAgreement edgeAgreement(const LineMask& page, const Picture& picture, int pageW, bool followStrokes) {
    const int w = picture.colour.width, h = picture.colour.height;
    const LabImage lab = toLab(median3(picture.colour));
    LineMask edge(w, h), line(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            line[i] = page[size_t(y + picture.boxY) * size_t(pageW) + size_t(x + picture.boxX)];
            if (x >= 2 && x + 2 < w && labDistance2(&lab.pixels[(i - 2) * 3], &lab.pixels[(i + 2) * 3]) > 400) edge[i] = 1;
            if (y >= 2 && y + 2 < h &&
                labDistance2(&lab.pixels[(i - 2 * size_t(w)) * 3], &lab.pixels[(i + 2 * size_t(w)) * 3]) > 400)
                edge[i] = 1;
        }
    // A line drawn beside its edge, as a boundary is, still follows it.
    const LineMask nearLine = dilate(line, w, h, 3, 3);
    const LineMask nearEdge = dilate(edge, w, h, 3, 3);
    // Where asked, a line down the middle of a broad stroke, dark or pale, follows the stroke:
    // from where it lies on the stroke's colour, the stroke's two edges are reached through that
    // colour.
    constexpr int kHalfStroke = 10, kDark = 48;
    constexpr float kSameColour = 12 * 12;
    std::vector<size_t> origin(edge.size(), SIZE_MAX);
    std::vector<size_t> todo;
    for (size_t i = 0; followStrokes && i < edge.size(); ++i)
        if (line[i] && isContent(&picture.colour.pixels[i * 3])) origin[i] = i, todo.push_back(i);
    LineMask seedFound(w, h);
    spreadSteps(std::move(todo), w, h, kHalfStroke, [&](size_t p, size_t q) {
        if (origin[q] != SIZE_MAX || !isContent(&picture.colour.pixels[q * 3]) ||
            labDistance2(&lab.pixels[q * 3], &lab.pixels[origin[p] * 3]) > kSameColour)
            return false;
        origin[q] = origin[p];
        return true;
    });
    // Each edge pixel a few pixels from the stroke's colour reached is found, and the line that
    // reached it follows an edge where it lies on dark ink: a pale colour's middle may be a
    // gradient's band cut beside an edge.
    LineMask reached(w, h);
    for (size_t i = 0; i < edge.size(); ++i) reached[i] = origin[i] != SIZE_MAX;
    const LineMask nearReached = dilate(reached, w, h, 3, 3);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            if (!edge[i] || !nearReached[i]) continue;
            for (int dy = -3; dy <= 3; ++dy)
                for (int dx = -3; dx <= 3; ++dx)
                    if (x + dx >= 0 && y + dy >= 0 && x + dx < w && y + dy < h)
                        if (const size_t o = origin[size_t(y + dy) * size_t(w) + size_t(x + dx)]; o != SIZE_MAX) seedFound[o] = 1;
        }
    // The line's pixels that reached no further (their neighbours reached first) are its own.
    const LineMask onTrueLine = dilate(seedFound, w, h, 2, 2);
    long edges = 0, edgesFound = 0, lines = 0, linesTrue = 0;
    for (size_t i = 0; i < edge.size(); ++i) {
        edges += edge[i], edgesFound += edge[i] && (nearLine[i] || nearReached[i]);
        lines += line[i], linesTrue += line[i] && (nearEdge[i] || (onTrueLine[i] && picture.ink.pixels[i] <= kDark));
    }
    EdgeAgreement a;
    a.found = edges ? double(edgesFound) / double(edges) : 1;
    a.true_ = lines ? double(linesTrue) / double(lines) : 0;
    a.score = a.found + a.true_ > 0 ? 2 * a.found * a.true_ / (a.found + a.true_) : 0;
    return a;
}

double raggedInSoftParts(const LineMask& page, const Picture& picture, int pageW) {
    const int w = picture.colour.width, h = picture.colour.height;
    auto grey = [&](size_t i) {
        const uint8_t* p = &picture.colour.pixels[i * 3];
        return (int(p[0]) * 3 + int(p[1]) * 6 + int(p[2])) / 10;
    };
    // Sharp where a clear change of grey is near: a focused subject, a drawn edge.
    LineMask sharp(w, h);
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            sharp[i] = std::abs(grey(i + 1) - grey(i - 1)) > 24 || std::abs(grey(i + size_t(w)) - grey(i - size_t(w))) > 24;
        }
    const LineMask nearSharp = dilate(sharp, w, h, 6, 6);
    long lines = 0, ragged = 0;
    for (int y = 2; y + 2 < h; ++y)
        for (int x = 2; x + 2 < w; ++x) {
            auto at = [&](int px, int py) { return page[size_t(py + picture.boxY) * size_t(pageW) + size_t(px + picture.boxX)]; };
            if (!at(x, y)) continue;
            ++lines;
            if (nearSharp[size_t(y) * size_t(w) + size_t(x)]) continue;
            // A smooth line of the page's width fills under half of the square round it.
            int around = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) around += at(x + dx, y + dy) != 0;
            ragged += around > 14;
        }
    return lines ? double(ragged) / double(lines) : 0;
}

}  // namespace tintwellpage
