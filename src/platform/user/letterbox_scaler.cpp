// The letterbox scaler's tables and its two-pass (across, then down) bilinear blend.
#include "platform/user/letterbox_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {
namespace {

// p and q blended with q's weight w/256, two channels per multiply.
inline uint32_t blend(uint32_t p, uint32_t q, uint32_t w) {
    uint32_t v = 256 - w;
    uint32_t rb = (((p & 0xFF00FF) * v + (q & 0xFF00FF) * w) >> 8) & 0xFF00FF;
    uint32_t g = (((p & 0x00FF00) * v + (q & 0x00FF00) * w) >> 8) & 0x00FF00;
    return rb | g;
}

}  // namespace

std::vector<LetterboxScaler::Tap> LetterboxScaler::taps(int n, int whole, int out) {
    // Output pixel i's centre, in the whole-factor image of n * whole pixels:
    // u = (i + 0.5) * L / out - 0.5, kept as the fraction ((2i + 1) L - out) / (2 out).
    const int64_t L = int64_t(n) * whole;
    std::vector<Tap> t(size_t(std::max(out, 0)));
    for (int i = 0; i < out; ++i) {
        int64_t num = std::max<int64_t>((2 * int64_t(i) + 1) * L - out, 0);
        int64_t den = 2 * int64_t(out);
        int64_t u0 = num / den, frac = num % den;
        int64_t u1 = std::min<int64_t>(u0 + 1, L - 1);
        Tap& tap = t[size_t(i)];
        tap.a = int(u0 / whole);
        tap.b = int(u1 / whole);
        tap.w = tap.a == tap.b ? 0 : uint32_t((frac * 256 + out) / den);
        if (tap.w == 0) tap.b = tap.a;
    }
    return t;
}

void LetterboxScaler::configure(int srcW, int srcH, int outW, int outH) {
    srcW_ = srcW;
    srcH_ = srcH;
    outW_ = outW;
    outH_ = outH;
    double fit = std::min(double(outW) / srcW, double(outH) / srcH);
    int dw = int(std::lround(srcW * fit)), dh = int(std::lround(srcH * fit));
    picture_ = PixelRect{(outW - dw) / 2, (outH - dh) / 2, (outW - dw) / 2 + dw, (outH - dh) / 2 + dh};
    whole_ = std::max(1, int(std::floor(fit + 1e-9)));
    cols_ = taps(srcW, whole_, dw);
    rows_ = taps(srcH, whole_, dh);
    lineA_.assign(size_t(std::max(dw, 0)), 0);
    lineB_.assign(size_t(std::max(dw, 0)), 0);
}

// The output indices [first, last) whose taps touch screen indices [lo, hi). Tables are
// monotonic, so the set is one run.
void LetterboxScaler::span(const std::vector<Tap>& t, int lo, int hi, int& first, int& last) {
    auto begin = std::partition_point(t.begin(), t.end(), [&](const Tap& p) { return p.b < lo; });
    auto end = std::partition_point(begin, t.end(), [&](const Tap& p) { return p.a < hi; });
    first = int(begin - t.begin());
    last = int(end - t.begin());
}

PixelRect LetterboxScaler::reach(const PixelRect& changed) const {
    PixelRect r;
    if (changed.empty()) return r;
    span(cols_, changed.x0, changed.x1, r.x0, r.x1);
    span(rows_, changed.y0, changed.y1, r.y0, r.y1);
    if (r.empty()) return PixelRect{};
    r.x0 += picture_.x0;
    r.x1 += picture_.x0;
    r.y0 += picture_.y0;
    r.y1 += picture_.y0;
    return r;
}

void LetterboxScaler::scale(const uint32_t* src, uint32_t* out, int outPitch, const PixelRect& area) const {
    const int x0 = std::max(area.x0, picture_.x0) - picture_.x0, x1 = std::min(area.x1, picture_.x1) - picture_.x0;
    const int y0 = std::max(area.y0, picture_.y0) - picture_.y0, y1 = std::min(area.y1, picture_.y1) - picture_.y0;
    if (x1 <= x0 || y1 <= y0) return;
    const int n = x1 - x0;
    if (picture_.x1 - picture_.x0 == srcW_ && picture_.y1 - picture_.y0 == srcH_) {
        // Unscaled: the screen's rows as they are.
        for (int y = y0; y < y1; ++y)
            std::memcpy(out + size_t(y + picture_.y0) * size_t(outPitch) + size_t(x0 + picture_.x0),
                        src + size_t(y) * size_t(srcW_) + size_t(x0), size_t(n) * 4);
        return;
    }
    // Screen rows scaled across, kept while successive output rows read them.
    int rowA = -1, rowB = -1;
    auto across = [&](int sy, uint32_t* line) {
        const uint32_t* s = src + size_t(sy) * size_t(srcW_);
        const Tap* c = cols_.data() + x0;
        for (int i = 0; i < n; ++i) line[i] = c[i].w ? blend(s[c[i].a], s[c[i].b], c[i].w) : s[c[i].a];
    };
    for (int y = y0; y < y1; ++y) {
        const Tap& r = rows_[size_t(y)];
        if (r.a != rowA) {
            if (r.a == rowB) {
                std::swap(lineA_, lineB_);
                std::swap(rowA, rowB);
            } else {
                across(r.a, lineA_.data());
                rowA = r.a;
            }
        }
        uint32_t* o = out + size_t(y + picture_.y0) * size_t(outPitch) + size_t(x0 + picture_.x0);
        if (r.w == 0) {
            std::memcpy(o, lineA_.data(), size_t(n) * 4);
            continue;
        }
        if (r.b != rowB) {
            across(r.b, lineB_.data());
            rowB = r.b;
        }
        // Channel by channel in 16 bits (no channel's sum exceeds 255 * 256), which vectorises.
        const auto* a = reinterpret_cast<const uint8_t*>(lineA_.data());
        const auto* b = reinterpret_cast<const uint8_t*>(lineB_.data());
        auto* o8 = reinterpret_cast<uint8_t*>(o);
        const uint16_t w = uint16_t(r.w), v = uint16_t(256 - r.w);
        for (int i = 0; i < 4 * n; ++i) o8[i] = uint8_t(uint16_t(uint16_t(a[i] * v) + uint16_t(b[i] * w)) >> 8);
    }
}

}  // namespace platform
