/*
 * Flood-fills connected pixels of equal class into numbered groups, with an explicit stack instead
 * of recursion. The paper and line labellings only turn a mask into one class plus kNoClass and
 * choose the connectivity. Speck filling labels the paper once, judges each area by its size and
 * by a summed table of line counts, then writes line into the mask.
 */
#include "labelling.h"

#include <cstddef>

namespace tintwellpage {

// 'classes' must hold w * h entries: neighbours are checked against w and h, not against its size.
Labels labelClasses(const std::vector<int>& classes, int w, int h, Connect connect) {
    Labels labels{w, h, std::vector<int>(classes.size(), -1), {}};
    std::vector<size_t> todo;
    for (size_t start = 0; start < classes.size(); ++start) {
        if (classes[start] == kNoClass || labels.of[start] >= 0) continue;
        // The label is read before size grows, because count() is the length of size.
        const int c = classes[start], label = labels.count();
        labels.size.push_back(0);
        labels.of[start] = label;
        todo.assign(1, start);
        size_t n = 0;
        while (!todo.empty()) {
            const size_t p = todo.back();
            todo.pop_back();
            ++n;
            const int x = int(p % size_t(w)), y = int(p / size_t(w));
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    // Two pixels touching only at a corner are one group under Eight, two under
                    // Four.
                    if ((dx == 0 && dy == 0) || (connect == Connect::Four && dx != 0 && dy != 0)) continue;
                    const int xx = x + dx, yy = y + dy;
                    if (xx < 0 || yy < 0 || xx >= w || yy >= h) continue;
                    const size_t q = size_t(yy) * size_t(w) + size_t(xx);
                    if (classes[q] == c && labels.of[q] < 0) {
                        // Marked when pushed, not when popped, so no pixel enters the stack twice
                        // and n counts each once.
                        labels.of[q] = label;
                        todo.push_back(q);
                    }
                }
        }
        labels.size.back() = int(n);
    }
    return labels;
}

Labels labelPaper(const LineMask& mask) {
    std::vector<int> classes(mask.size());
    for (size_t i = 0; i < mask.size(); ++i) classes[i] = mask[i] ? kNoClass : 0;
    return labelClasses(classes, mask.width, mask.height, Connect::Four);
}

Labels labelLine(const LineMask& mask) {
    std::vector<int> classes(mask.size());
    for (size_t i = 0; i < mask.size(); ++i) classes[i] = mask[i] ? 0 : kNoClass;
    return labelClasses(classes, mask.width, mask.height, Connect::Eight);
}

int fillSpecks(LineMask& mask, int minArea, int minSquare) {
    const int width = mask.width, height = mask.height;
    const Labels areas = labelPaper(mask);
    // Summed line counts, so "is this square all paper" is four look-ups.
    const size_t stride = size_t(width) + 1;
    // One extra row and column of zeros spare the sums a special case at the top and left edges.
    std::vector<int> sum(stride * size_t(height + 1), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            sum[size_t(y + 1) * stride + size_t(x) + 1] = mask[size_t(y) * size_t(width) + size_t(x)] +
                                                          sum[size_t(y) * stride + size_t(x) + 1] +
                                                          sum[size_t(y + 1) * stride + size_t(x)] -
                                                          sum[size_t(y) * stride + size_t(x)];
    std::vector<char> hittable(size_t(areas.count()), 0);
    for (int y = 0; y + minSquare <= height; ++y)
        for (int x = 0; x + minSquare <= width; ++x) {
            // The top left pixel's area stands for the whole square: if the square is all paper,
            // its pixels are connected and share that label.
            const int l = areas.of[size_t(y) * size_t(width) + size_t(x)];
            if (l < 0 || hittable[size_t(l)]) continue;
            const int s = sum[size_t(y + minSquare) * stride + size_t(x + minSquare)] -
                          sum[size_t(y) * stride + size_t(x + minSquare)] -
                          sum[size_t(y + minSquare) * stride + size_t(x)] + sum[size_t(y) * stride + size_t(x)];
            hittable[size_t(l)] = s == 0;
        }
    int filled = 0;
    // With minSquare 3, a sliver 2 wide and 50 long is filled whatever minArea is; a picture
    // narrower than minSquare loses all its paper.
    std::vector<char> fill(size_t(areas.count()), 0);
    for (int l = 0; l < areas.count(); ++l)
        if (areas.size[size_t(l)] < minArea || !hittable[size_t(l)]) fill[size_t(l)] = 1, ++filled;
    for (size_t i = 0; i < mask.size(); ++i)
        if (areas.of[i] >= 0 && fill[size_t(areas.of[i])]) mask[i] = 1;
    return filled;
}

}  // namespace tintwellpage
