// The letterbox scaler's tables and its two-pass (across, then down) bilinear blend.
#include "platform/backend/sdl/letterbox_scaler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace platform {
namespace {

// One pixel of the blend across: screen pixels p and q with weights (v, w), v + w = 256, byte
// by byte. No byte's sum exceeds 255 * 256.
inline uint32_t blendPixel(uint32_t p, uint32_t q, uint32_t v, uint32_t w) {
    uint32_t o = 0;
    for (int shift = 0; shift < 32; shift += 8)
        o |= ((((p >> shift) & 0xFF) * v + ((q >> shift) & 0xFF) * w) >> 8) << shift;
    return o;
}

// One screen row `s` (`width` pixels) scaled across into `line`: output column i blends s[first[i]]
// and the pixel after it with the weights at weights[8i] (the first's) and weights[8i + 4].
void blendAcross(const uint32_t* s, int width, const uint32_t* first, const uint16_t* weights, uint32_t* line,
                 int n) {
    int i = 0;
#ifdef __SSE2__
    // Four output pixels at a time: each pair of neighbours read with one 8-byte load, widened
    // to 16 bits, weighted, and the two halves summed. Stops before a column that starts at the
    // row's last pixel (its neighbour would be outside the row).
    const auto* wt = reinterpret_cast<const __m128i*>(weights);
    const __m128i zero = _mm_setzero_si128();
    auto two = [&](int k) {
        __m128i p = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + first[k])),
                                       _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + first[k + 1])));
        __m128i x0 = _mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), _mm_loadu_si128(wt + k));
        __m128i x1 = _mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), _mm_loadu_si128(wt + k + 1));
        return _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(x0, x1), _mm_unpackhi_epi64(x0, x1)), 8);
    };
    for (; i + 4 <= n && int(first[i + 3]) + 1 < width; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(line + i), _mm_packus_epi16(two(i), two(i + 2)));
#endif
    for (; i < n; ++i) {
        uint32_t a = first[i], w = weights[8 * i + 4];
        line[i] = w ? blendPixel(s[a], s[a + 1], weights[8 * i], w) : s[a];
    }
}

// Two scaled-across rows blended down into an output row with weights (v, w), v + w = 256 (w 0:
// a copy of `a`). The output goes to the display's buffer and is not read again here, so its
// aligned part is written past the cache.
void blendDown(const uint32_t* a, const uint32_t* b, uint32_t v, uint32_t w, uint32_t* o, int n) {
    int i = 0;
    auto one = [&](int k) { o[k] = w ? blendPixel(a[k], b[k], v, w) : a[k]; };
#ifdef __SSE2__
    for (; i < n && (reinterpret_cast<uintptr_t>(o + i) & 15) != 0; ++i) one(i);
    const __m128i zero = _mm_setzero_si128(), vv = _mm_set1_epi16(short(v)), ww = _mm_set1_epi16(short(w));
    for (; i + 4 <= n; i += 4) {
        __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        if (w) {
            __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
            __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(x, zero), vv),
                                       _mm_mullo_epi16(_mm_unpacklo_epi8(y, zero), ww));
            __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(x, zero), vv),
                                       _mm_mullo_epi16(_mm_unpackhi_epi8(y, zero), ww));
            x = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
        }
        _mm_stream_si128(reinterpret_cast<__m128i*>(o + i), x);
    }
#endif
    for (; i < n; ++i) one(i);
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
    colFirst_.clear();
    colWeights_.clear();
    for (const Tap& t : cols_) {
        colFirst_.push_back(uint32_t(t.a));
        colWeights_.insert(colWeights_.end(), 4, uint16_t(256 - t.w));
        colWeights_.insert(colWeights_.end(), 4, uint16_t(t.w));
    }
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
        blendAcross(src + size_t(sy) * size_t(srcW_), srcW_, colFirst_.data() + x0, colWeights_.data() + 8 * size_t(x0),
                    line, n);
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
        if (r.w != 0 && r.b != rowB) {
            across(r.b, lineB_.data());
            rowB = r.b;
        }
        blendDown(lineA_.data(), lineB_.data(), 256 - r.w, r.w,
                  out + size_t(y + picture_.y0) * size_t(outPitch) + size_t(x0 + picture_.x0), n);
    }
#ifdef __SSE2__
    _mm_sfence();  // the streamed rows are seen before the display is told of them
#endif
}

}  // namespace platform
