// Scales the program's screen onto a larger output, letterboxed and sharp, and says which output
// pixels a changed part of the screen reaches, so a frame can be redrawn in parts.
//
// The picture is the one a two-step scale gives: the screen enlarged by the largest whole factor
// with nearest neighbour, then that image stretched to the fitted size with bilinear smoothing
// (pixel centres aligned, edges clamped). Below twice the size the whole factor is 1 and all is
// smoothing; at an exact whole factor nothing is smoothed. Every output pixel is a function of at
// most four screen pixels found in per-column and per-row tables, so a part drawn alone equals
// the same part of a whole frame, pixel for pixel.
#pragma once
#include <cstdint>
#include <vector>

namespace platform {

// A half-open rectangle [x0, x1) x [y0, y1).
struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

class LetterboxScaler {
public:
    // A screen of srcW x srcH fitted, aspect kept and centred, into an output of outW x outH.
    void configure(int srcW, int srcH, int outW, int outH);

    int outWidth() const { return outW_; }
    int outHeight() const { return outH_; }
    // Where the picture lies in the output; the rest is the black bars.
    const PixelRect& picture() const { return picture_; }
    int wholeFactor() const { return whole_; }

    // The output pixels that read any screen pixel of `changed` (screen coordinates).
    PixelRect reach(const PixelRect& changed) const;

    // Writes the output pixels of `area` (output coordinates, clipped to the picture) from the
    // screen `src` (srcW x srcH, 0x00RRGGBB) into `out`, whose rows are `outPitch` pixels apart.
    void scale(const uint32_t* src, uint32_t* out, int outPitch, const PixelRect& area) const;

private:
    // One output column (or row): the two screen indices it blends and the weight of the second.
    struct Tap {
        int a = 0, b = 0;
        uint32_t w = 0;  // 0..256
    };
    static std::vector<Tap> taps(int n, int whole, int out);
    static void span(const std::vector<Tap>& t, int lo, int hi, int& first, int& last);

    int srcW_ = 0, srcH_ = 0, outW_ = 0, outH_ = 0, whole_ = 1;
    PixelRect picture_;
    std::vector<Tap> cols_, rows_;
    // The column taps laid out for the blend across: each output column's first screen column
    // (the second is always the next one, weighted 0 where the taps name one column), and its
    // weights for the first and the second, each repeated for the pixel's four bytes.
    std::vector<uint32_t> colFirst_;
    std::vector<uint16_t> colWeights_;
    mutable std::vector<uint32_t> lineA_, lineB_;
};

}  // namespace platform
