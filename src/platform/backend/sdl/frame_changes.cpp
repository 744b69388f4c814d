// Row-by-row comparison of two frames, gathered into bands of rows.
#include "platform/backend/sdl/frame_changes.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

std::vector<PixelRect> takeChanges(uint32_t* last, const uint32_t* now, int w, int h, int band) {
    std::vector<PixelRect> out;
    for (int y0 = 0; y0 < h; y0 += band) {
        int y1 = std::min(h, y0 + band);
        PixelRect r{w, y0, 0, y1};
        for (int y = y0; y < y1; ++y) {
            uint32_t* a = last + size_t(y) * size_t(w);
            const uint32_t* b = now + size_t(y) * size_t(w);
            if (std::memcmp(a, b, size_t(w) * 4) == 0) continue;
            int x0 = 0, x1 = w;
            while (a[x0] == b[x0]) ++x0;
            while (a[x1 - 1] == b[x1 - 1]) --x1;
            std::memcpy(a + x0, b + x0, size_t(x1 - x0) * 4);  // while both rows are in the cache
            r.x0 = std::min(r.x0, x0);
            r.x1 = std::max(r.x1, x1);
        }
        if (r.empty()) continue;
        // A fill's rectangle spans several bands with the same columns: one rectangle for it.
        if (!out.empty()) {
            PixelRect& last = out.back();
            if (last.y1 == r.y0 && std::abs(last.x0 - r.x0) <= 8 && std::abs(last.x1 - r.x1) <= 8) {
                last.x0 = std::min(last.x0, r.x0);
                last.x1 = std::max(last.x1, r.x1);
                last.y1 = r.y1;
                continue;
            }
        }
        out.push_back(r);
    }
    return out;
}

}  // namespace platform
