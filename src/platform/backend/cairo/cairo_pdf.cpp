// Pages written as PDF with cairo.
//
// Why pages become rectangles and not an image: PDF renderers enlarge images with smoothing
// unless told otherwise, and poppler (behind most viewers and many CUPS filters) smooths
// any image enlarged less than about four times even when the PDF forbids interpolation, so
// an outline picture printed as an image comes out with soft grey edges. A printed page here
// is areas of flat colour, so each row is cut into runs of one colour, runs that repeat in
// the rows below are joined into one rectangle, and each colour is filled as one path: every
// renderer draws that with hard edges at any resolution. White is the paper and is never
// drawn. A page too busy for that (a photograph, say) is embedded as an image instead, with
// nearest-neighbour sampling.
#include <cairo-pdf.h>
#include <cairo.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <memory>

#include "platform/backend/cairo/cairo_drivers.h"
#include "platform/print/drivers.h"

namespace platform::printing {
namespace {

constexpr uint32_t kPaper = 0xFFFFFF;
constexpr int kBands = 16;
// Renderers count a pixel as covered by a rectangle that ends exactly on its edge, so each
// colour would bleed a little into the pixels right of and below it: the right and bottom
// edges are pulled in by a hair.
constexpr double kEdgeInset = 1.0 / 32;
// Beyond this many rectangles a page is written as an image.
constexpr size_t kRectBudget = 400000;

struct Rect {
    int x, y, w, h;
};

struct Open {
    int x0, x1;
    uint32_t colour;
    int y0;
};

// Counts the runs of rows that differ from the row above: at most the rectangles needed.
size_t rectUpperBound(const Surface& page) {
    size_t runs = 0;
    for (int y = 0; y < page.height; ++y) {
        const uint32_t* row = page.row(y);
        if (y > 0 && std::equal(row, row + page.width, page.row(y - 1))) continue;
        for (int x = 0; x < page.width;) {
            uint32_t c = row[x];
            while (x < page.width && row[x] == c) ++x;
            if (c != kPaper) ++runs;
        }
    }
    return runs;
}

// The file the PDF goes to, written through the descriptor it was made with: its name is never
// opened again, so nothing put in its place meanwhile is written to.
struct Output {
    int fd = -1;
    int err = 0;  // the first write that failed
};

cairo_status_t writeOut(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<Output*>(closure);
    while (length > 0) {
        const ssize_t n = ::write(out->fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (!out->err) out->err = n < 0 ? errno : ENOSPC;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += n;
        length -= unsigned(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

class CairoPdfWriter final : public PdfWriter {
public:
    CairoPdfWriter(cairo_surface_t* s, std::unique_ptr<Output> out) : surface(s), cr(cairo_create(s)), out_(std::move(out)) {}
    ~CairoPdfWriter() override {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
        if (out_->fd >= 0) ::close(out_->fd);
    }

    bool addPage(const Surface& page, int dpi, const std::function<bool()>& betweenBands) override {
        cairo_save(cr);
        cairo_scale(cr, 72.0 / dpi, 72.0 / dpi);
        bool done = rectUpperBound(page) <= kRectBudget ? writeRects(page, betweenBands)
                                                          : writeImage(page, betweenBands);
        cairo_restore(cr);
        if (done) cairo_show_page(cr);
        return done;
    }

    bool finish(std::string& error) override {
        cairo_surface_finish(surface);
        cairo_status_t status = cairo_surface_status(surface);
        // A network file system may tell of a failed write only when the file is closed.
        const int closed = ::close(out_->fd);
        if (closed != 0 && !out_->err) out_->err = errno;
        out_->fd = -1;
        if (out_->err) {
            error = std::strerror(out_->err);
            return false;
        }
        if (status != CAIRO_STATUS_SUCCESS) {
            error = cairo_status_to_string(status);
            return false;
        }
        return true;
    }

private:
    void fill(std::map<uint32_t, std::vector<Rect>>& byColour) {
        for (auto& [colour, rects] : byColour) {
            if (rects.empty()) continue;
            cairo_set_source_rgb(cr, ((colour >> 16) & 0xFF) / 255.0, ((colour >> 8) & 0xFF) / 255.0,
                                 (colour & 0xFF) / 255.0);
            for (const Rect& r : rects) cairo_rectangle(cr, r.x, r.y, r.w - kEdgeInset, r.h - kEdgeInset);
            cairo_fill(cr);
            rects.clear();
        }
    }

    bool writeRects(const Surface& page, const std::function<bool()>& betweenBands) {
        std::map<uint32_t, std::vector<Rect>> byColour;
        std::vector<Open> open, next;
        auto close = [&](const Open& o, int y) { byColour[o.colour].push_back(Rect{o.x0, o.y0, o.x1 - o.x0, y - o.y0}); };
        int bandRows = (page.height + kBands - 1) / kBands;
        for (int y = 0; y <= page.height; ++y) {
            // Each colour is filled once for the whole page: rectangles filled apart would
            // show a faint seam where they meet at most zoom levels.
            if (y % std::max(bandRows, 1) == 0 && y < page.height && betweenBands && !betweenBands()) return false;
            next.clear();
            size_t k = 0;
            if (y < page.height) {
                const uint32_t* row = page.row(y);
                for (int x = 0; x < page.width;) {
                    int start = x;
                    uint32_t c = row[x];
                    while (x < page.width && row[x] == c) ++x;
                    if (c == kPaper) continue;
                    while (k < open.size() && open[k].x0 < start) close(open[k++], y);
                    if (k < open.size() && open[k].x0 == start && open[k].x1 == x && open[k].colour == c)
                        next.push_back(open[k++]);
                    else
                        next.push_back(Open{start, x, c, y});
                }
            }
            while (k < open.size()) close(open[k++], y);
            open.swap(next);
        }
        fill(byColour);
        return true;
    }

    bool writeImage(const Surface& page, const std::function<bool()>& betweenBands) {
        int bandRows = (page.height + kBands - 1) / kBands;
        for (int y0 = 0; y0 < page.height; y0 += bandRows) {
            if (betweenBands && !betweenBands()) return false;
            int rows = std::min(bandRows, page.height - y0);
            // An image of its own: cairo may read it only when the page is finished.
            cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, page.width, rows);
            cairo_surface_flush(img);
            unsigned char* data = cairo_image_surface_get_data(img);
            int stride = cairo_image_surface_get_stride(img);
            if (!data) {
                cairo_surface_destroy(img);
                return false;
            }
            for (int r = 0; r < rows; ++r)
                std::copy_n(page.row(y0 + r), page.width, reinterpret_cast<uint32_t*>(data + size_t(r) * stride));
            cairo_surface_mark_dirty(img);
            cairo_set_source_surface(cr, img, 0, y0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_rectangle(cr, 0, y0, page.width, rows);
            cairo_fill(cr);
            cairo_surface_destroy(img);
        }
        return true;
    }

    cairo_surface_t* surface;
    cairo_t* cr;
    std::unique_ptr<Output> out_;
};

}  // namespace

namespace cairo {

std::unique_ptr<PdfWriter> createPdfWriter(int fd, double widthPt, double heightPt, const std::string& title,
                                           std::string& error) {
    auto out = std::make_unique<Output>();
    out->fd = fd;
    cairo_surface_t* s = cairo_pdf_surface_create_for_stream(writeOut, out.get(), widthPt, heightPt);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        error = cairo_status_to_string(cairo_surface_status(s));
        cairo_surface_destroy(s);
        ::close(fd);
        return nullptr;
    }
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATOR, "Tintwell");
    return std::make_unique<CairoPdfWriter>(s, std::move(out));
}

}  // namespace cairo
}  // namespace platform::printing
