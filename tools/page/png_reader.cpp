#include "png_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "inflate_stream.h"
#include "png_rows.h"

namespace tintwellpage {
namespace {

// No photograph has rows this wide; a row that long would hold megabytes in each buffer.
constexpr uint32_t kMaxWidth = 1u << 20;
// The largest chunk other than image data worth reading whole (a palette is 768 bytes).
constexpr uint32_t kMaxSmallChunk = 1u << 16;
// Image data moves between the threads in blocks of about this many bytes, whole rows each.
constexpr size_t kBlockBytes = 1u << 20;
constexpr int kBlocks = 3;

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// The file read ahead in large pieces: a PNG's image data comes in chunks of a few kilobytes,
// and a read for each would cost more than checking them.
class File {
public:
    explicit File(int fd) : fd_(fd), buffer_(kReadAhead) {}
    // Up to n bytes of what comes next, where they lie in the buffer; nullptr at the file's end
    // or an error.
    const uint8_t* next(size_t n, size_t& got) {
        if (start_ == end_ && !fill()) return nullptr;
        got = std::min(n, end_ - start_);
        const uint8_t* p = buffer_.data() + start_;
        start_ += got;
        return p;
    }
    // Exactly n bytes, else false (the file ends first, or cannot be read).
    bool read(void* into, size_t n) {
        auto* p = static_cast<uint8_t*>(into);
        while (n > 0) {
            size_t got;
            const uint8_t* from = next(n, got);
            if (!from) return false;
            std::memcpy(p, from, got);
            p += got;
            n -= got;
        }
        return true;
    }

private:
    static constexpr size_t kReadAhead = 256u << 10;
    bool fill() {
        for (;;) {
            const ssize_t got = ::pread(fd_, buffer_.data(), buffer_.size(), at_);
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;
            at_ += got;
            start_ = 0;
            end_ = size_t(got);
            return true;
        }
    }
    int fd_;
    off_t at_ = 0;
    std::vector<uint8_t> buffer_;
    size_t start_ = 0, end_ = 0;
};

struct Chunk {
    uint32_t length = 0;
    char type[5] = {};
    bool critical() const { return !(type[0] & 0x20); }
    bool is(const char* t) const { return std::memcmp(type, t, 4) == 0; }
};

// The blocks of rows on their way from the reading thread to the reducing one.
class BlockQueue {
public:
    explicit BlockQueue(size_t bytes) {
        for (int i = 0; i < kBlocks; ++i) {
            blocks_.emplace_back(bytes);
            free_.push_back(i);
        }
    }
    uint8_t* block(int i) { return blocks_[size_t(i)].data(); }
    int takeFree() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return !free_.empty(); });
        const int i = free_.front();
        free_.pop_front();
        return i;
    }
    void pushFull(int i, size_t rows, size_t pass) {
        std::lock_guard<std::mutex> lock(mutex_);
        full_.push_back({i, rows, pass});
        changed_.notify_all();
    }
    // No more blocks; 'abandon' drops those still waiting.
    void close(bool abandon) {
        std::lock_guard<std::mutex> lock(mutex_);
        closed_ = true;
        if (abandon) full_.clear();
        changed_.notify_all();
    }
    bool popFull(int& i, size_t& rows, size_t& pass) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return !full_.empty() || closed_; });
        if (full_.empty()) return false;
        i = full_.front().block;
        rows = full_.front().rows;
        pass = full_.front().pass;
        full_.pop_front();
        return true;
    }
    void giveBack(int i) {
        std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(i);
        changed_.notify_all();
    }

private:
    std::vector<std::vector<uint8_t>> blocks_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<int> free_;
    struct Full {
        int block;
        size_t rows, pass;
    };
    std::deque<Full> full_;
    bool closed_ = false;
};

// The reading side: chunks in order, each checked against its checksum.
class PngParser {
public:
    PngParser(int fd, std::string& error) : file_(fd), error_(error) {}

    bool signature() {
        static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        uint8_t got[8];
        return file_.read(got, 8) && std::memcmp(got, kSignature, 8) == 0;
    }

    bool fail(const char* why) {
        error_ = why;
        return false;
    }

    bool next(Chunk& c) {
        uint8_t head[8];
        if (!file_.read(head, 8)) return fail("the file is cut short");
        c.length = be32(head);
        std::memcpy(c.type, head + 4, 4);
        if (c.length > 0x7FFFFFFFu) return fail("a part of the PNG file says it is larger than any can be");
        for (int i = 0; i < 4; ++i)
            if (!std::isalpha(static_cast<unsigned char>(c.type[i]))) return fail("the PNG file is damaged");
        crc_ = crc32Of(0, head + 4, 4);
        left_ = c.length;
        return true;
    }
    // Up to n bytes of the chunk's data.
    bool data(uint8_t* into, size_t n) {
        n = std::min<size_t>(n, left_);
        if (!file_.read(into, n)) return fail("the file is cut short");
        crc_ = crc32Of(crc_, into, n);
        left_ -= uint32_t(n);
        return true;
    }
    // Up to n bytes of the chunk's data where they lie, without a copy; nullptr if the file ends.
    const uint8_t* piece(size_t n, size_t& got) {
        const uint8_t* p = file_.next(std::min<size_t>(n, left_), got);
        if (!p) {
            fail("the file is cut short");
            return nullptr;
        }
        crc_ = crc32Of(crc_, p, got);
        left_ -= uint32_t(got);
        return p;
    }
    uint32_t left() const { return left_; }
    // The rest of the chunk read and its checksum compared; false for a critical chunk that
    // does not match (an ancillary one is only not to be trusted: 'trusted' says).
    bool end(const Chunk& c, bool& trusted) {
        size_t got;
        while (left_ > 0)
            if (!piece(left_, got)) return false;
        uint8_t stored[4];
        if (!file_.read(stored, 4)) return fail("the file is cut short");
        trusted = be32(stored) == crc_;
        if (!trusted && c.critical()) return fail("the PNG file is damaged (a checksum does not match)");
        return true;
    }
    bool small(const Chunk& c, std::vector<uint8_t>& bytes, bool& trusted) {
        if (c.length > kMaxSmallChunk) return fail("the PNG file is damaged");
        bytes.resize(c.length);
        return data(bytes.data(), bytes.size()) && end(c, trusted);
    }

private:
    File file_;
    std::string& error_;
    uint32_t crc_ = 0;
    uint32_t left_ = 0;
};

bool validHeader(const PngFormat& f, int compression, int filter, int interlace) {
    if (f.width == 0 || f.height == 0 || f.width > 0x7FFFFFFFu || f.height > 0x7FFFFFFFu) return false;
    if (compression != 0 || filter != 0 || interlace > 1) return false;
    switch (f.colourType) {
    case 0: return f.depth == 1 || f.depth == 2 || f.depth == 4 || f.depth == 8 || f.depth == 16;
    case 3: return f.depth == 1 || f.depth == 2 || f.depth == 4 || f.depth == 8;
    case 2:
    case 4:
    case 6: return f.depth == 8 || f.depth == 16;
    default: return false;
    }
}

// The palette and the transparency chunk, read into the format.
bool takeAncillary(const Chunk& c, const std::vector<uint8_t>& b, PngFormat& f, bool& sawPalette, PngParser& parser) {
    if (c.is("PLTE")) {
        if (b.size() % 3 != 0 || b.size() > 768 || b.empty()) return parser.fail("the PNG file's palette is damaged");
        for (size_t i = 0; i < b.size() / 3; ++i) {
            std::memcpy(&f.palette[i * 4], &b[i * 3], 3);
            f.palette[i * 4 + 3] = 255;
        }
        sawPalette = true;
    } else if (c.is("tRNS")) {
        if (f.colourType == 3) {
            for (size_t i = 0; i < std::min<size_t>(b.size(), 256); ++i) f.palette[i * 4 + 3] = b[i];
        } else if (f.colourType == 0 && b.size() == 2) {
            f.hasKey = true;
            f.key[0] = uint16_t(b[0] << 8 | b[1]);
        } else if (f.colourType == 2 && b.size() == 6) {
            f.hasKey = true;
            for (int k = 0; k < 3; ++k) f.key[k] = uint16_t(b[size_t(k) * 2] << 8 | b[size_t(k) * 2 + 1]);
        }
    }
    return true;
}

// Every row's filter byte is one of the five filters.
bool filtersValid(const uint8_t* rows, size_t count, size_t stride) {
    for (size_t i = 0; i < count; ++i)
        if (rows[i * stride] > 4) return false;
    return true;
}

// The image data's rows inflated into blocks, each handed on whole to be reduced: on a thread
// of its own while the next rows are inflated, or, where no thread can be had, here between
// blocks.
class RowInflater {
public:
    RowInflater(const PngFormat& f, Picture& out, PngParser& parser)
        : f_(f), parser_(parser), passes_(pngPasses(f)), blockBytes_(std::max(kBlockBytes, f.rowBytes() + 1)),
          queue_(blockBytes_), reducer_(f, out) {
        try {
            reducing_ = std::thread([this] {
                int i;
                size_t rows, pass;
                while (queue_.popFull(i, rows, pass)) {
                    reducer_.take(queue_.block(i), rows, pass);
                    queue_.giveBack(i);
                }
            });
        } catch (const std::system_error&) {
        }
        skipEmptyPasses();
        block_ = queue_.takeFree();
    }
    // Waits for the reducing to end; what is still queued is dropped when the read failed.
    void finish(bool ok) {
        queue_.close(!ok);
        if (reducing_.joinable()) reducing_.join();
        if (ok) reducer_.finish();
    }
    bool ended() const { return ended_; }

    // Inflates what the stream gives from this input into the blocks, handing each full one on.
    bool pump(const uint8_t* in, size_t inLeft) {
        while (!ended_) {
            const bool allRows = pass_ == passes_.size();
            // Once every row is in, what follows must be the stream's end and nothing more.
            uint8_t* o = allRows ? spare_ : queue_.block(block_) + filled_;
            const size_t stride = allRows ? 1 : f_.rowBytes(passes_[pass_].width) + 1;
            const size_t want =
                allRows ? sizeof spare_ : std::min<size_t>(blockBytes_ / stride, passes_[pass_].height - rowsDone_) * stride;
            size_t room = want - (allRows ? 0 : filled_);
            const InflateStream::Status s = stream_.run(in, inLeft, o, room);
            if (s == InflateStream::Status::Broken || (allRows && room != want))
                return parser_.fail("the PNG file's image data is damaged");
            if (!allRows && !takeRows(want - room, want, stride)) return false;
            if (s == InflateStream::Status::End) {
                ended_ = true;
                if (pass_ < passes_.size()) return parser_.fail("the PNG file's image data stops short");
            } else if (room > 0) {
                // The stream wants more input; with input left it is stuck.
                if (inLeft > 0) return parser_.fail("the PNG file's image data is damaged");
                return true;
            }
        }
        return true;
    }
    // What the inflater still holds, with no more input.
    bool drain() { return pump(spare_, 0); }

private:
    // A pass of no pixels or no rows has no data at all.
    void skipEmptyPasses() {
        while (pass_ < passes_.size() && (passes_[pass_].width == 0 || passes_[pass_].height == 0)) ++pass_;
    }
    // The block now holds 'filled' of the 'want' bytes it takes; a full one goes on.
    bool takeRows(size_t filled, size_t want, size_t stride) {
        filled_ = filled;
        if (filled_ != want) return true;
        const size_t rows = want / stride;
        if (!filtersValid(queue_.block(block_), rows, stride)) return parser_.fail("the PNG file's image data is damaged");
        hand(block_, rows, pass_);
        rowsDone_ += uint32_t(rows);
        filled_ = 0;
        if (rowsDone_ == passes_[pass_].height) {
            ++pass_;
            rowsDone_ = 0;
            skipEmptyPasses();
        }
        if (pass_ < passes_.size()) block_ = queue_.takeFree();
        return true;
    }
    void hand(int i, size_t rows, size_t pass) {
        if (reducing_.joinable()) {
            queue_.pushFull(i, rows, pass);
        } else {
            reducer_.take(queue_.block(i), rows, pass);
            queue_.giveBack(i);
        }
    }

    const PngFormat& f_;
    PngParser& parser_;
    // Blocks of whole rows of one pass each; the last pass's rows are the widest.
    const std::vector<PngPass> passes_;
    const size_t blockBytes_;
    BlockQueue queue_;
    PngRowReducer reducer_;
    std::thread reducing_;
    InflateStream stream_;
    uint8_t spare_[64];
    size_t pass_ = 0;        // the pass being read, passes_.size() once all are in
    uint32_t rowsDone_ = 0;  // of that pass
    int block_ = -1;
    size_t filled_ = 0;  // bytes of the block filled
    bool ended_ = false;
};

// The header: the picture's size and kind. Done when the picture is to be read here; NotForUs
// for one small enough to need no reducing.
PngRead readHeader(PngParser& parser, PngFormat& f, bool& trusted, int pageW, int pageH, long long maxPixels,
                   double& scale, std::string& error) {
    Chunk c;
    std::vector<uint8_t> b;
    if (!parser.next(c) || !c.is("IHDR") || c.length != 13) {
        if (error.empty()) error = "the PNG file has no header";
        return PngRead::Broken;
    }
    if (!parser.small(c, b, trusted)) return PngRead::Broken;
    f.width = be32(&b[0]);
    f.height = be32(&b[4]);
    f.depth = b[8];
    f.colourType = b[9];
    if (!validHeader(f, b[10], b[11], b[12])) {
        error = "the PNG file's header is not valid";
        return PngRead::Broken;
    }
    if ((long long)f.width * f.height > maxPixels) {
        error = tooLargeText(f.width, f.height, maxPixels);
        return PngRead::TooLarge;
    }
    scale = std::min(double(pageW) / f.width, double(pageH) / f.height);
    f.interlaced = b[12] == 1;
    if (scale >= 1) return PngRead::NotForUs;
    if (f.width > kMaxWidth) {
        error = "it is " + std::to_string(f.width) + " pixels wide, wider than any picture this computer reads";
        return PngRead::TooLarge;
    }
    return PngRead::Done;
}

// The chunks before the image data, up to its first chunk (left in c): the palette and
// transparency are used, others passed over.
bool readChunksBeforeData(PngParser& parser, PngFormat& f, Chunk& c, bool& trusted, std::string& error) {
    std::vector<uint8_t> b;
    bool sawPalette = false;
    for (;;) {
        if (!parser.next(c)) return false;
        if (c.is("IDAT")) break;
        if (c.is("IEND") || c.is("IHDR")) {
            error = "the PNG file has no image data";
            return false;
        }
        if (c.is("PLTE") || c.is("tRNS")) {
            if (!parser.small(c, b, trusted)) return false;
            if (trusted && !takeAncillary(c, b, f, sawPalette, parser)) return false;
        } else if (c.critical()) {
            error = "the PNG file has a part this computer does not know";
            return false;
        } else if (!parser.end(c, trusted)) {
            return false;
        }
    }
    if (f.colourType == 3 && !sawPalette) {
        error = "the PNG file has no palette";
        return false;
    }
    return true;
}

// The image data: one IDAT chunk after another, one zlib stream across them. Leaves in c the
// first chunk after them.
bool readImageData(PngParser& parser, RowInflater& rows, Chunk& c, bool& trusted) {
    bool ok = true;
    while (ok) {
        while (ok && parser.left() > 0) {
            size_t n = 0;
            const uint8_t* in = parser.piece(parser.left(), n);
            ok = in && rows.pump(in, n);
        }
        if (!ok || !parser.end(c, trusted) || !parser.next(c)) return false;
        if (!c.is("IDAT")) break;
    }
    if (!rows.ended() && !rows.drain()) return false;
    if (!rows.ended()) return parser.fail("the PNG file's image data stops short");
    return true;
}

// The chunks after the image data, from c to the end, checked as those before.
bool readChunksAfterData(PngParser& parser, Chunk& c, bool& trusted) {
    for (;;) {
        if (c.is("IEND")) return parser.end(c, trusted);
        if (c.critical()) return parser.fail("the PNG file is damaged");
        if (!parser.end(c, trusted) || !parser.next(c)) return false;
    }
}

}  // namespace

PngRead readPngReduced(int fd, int pageW, int pageH, long long maxPixels, Picture& out, std::string& error) {
    PngParser parser(fd, error);
    if (!parser.signature()) return PngRead::NotForUs;
    PngFormat f;
    bool trusted = true;
    double scale = 1;
    if (const PngRead r = readHeader(parser, f, trusted, pageW, pageH, maxPixels, scale, error); r != PngRead::Done)
        return r;
    Chunk c;
    if (!readChunksBeforeData(parser, f, c, trusted, error)) return PngRead::Broken;

    const int fw = std::clamp(int(std::lround(f.width * scale)), 1, pageW);
    const int fh = std::clamp(int(std::lround(f.height * scale)), 1, pageH);
    out.boxX = (pageW - fw) / 2;
    out.boxY = (pageH - fh) / 2;
    out.colour = {fw, fh, std::vector<uint8_t>(size_t(fw) * fh * 3, 255)};
    out.ink = {fw, fh, std::vector<uint8_t>(size_t(fw) * fh, 255)};

    RowInflater rows(f, out, parser);
    const bool ok = readImageData(parser, rows, c, trusted) && readChunksAfterData(parser, c, trusted);
    rows.finish(ok);
    if (!ok) {
        out = Picture{};
        return PngRead::Broken;
    }
    return PngRead::Done;
}

}  // namespace tintwellpage
