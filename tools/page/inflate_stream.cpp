// The inflater behind InflateStream, chosen when the tool is built (TW_HAVE_ISAL).
#include "inflate_stream.h"

#include <algorithm>
#include <climits>

#include <zlib.h>

#if TW_HAVE_ISAL
#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>
#endif

namespace tintwellpage {

#if TW_HAVE_ISAL

struct InflateStream::State {
    inflate_state s;
    bool ended = false;
};

InflateStream::InflateStream() : state_(std::make_unique<State>()) {
    isal_inflate_init(&state_->s);
    state_->s.crc_flag = ISAL_ZLIB;
}

InflateStream::~InflateStream() = default;

InflateStream::Status InflateStream::run(const uint8_t*& in, size_t& inLength, uint8_t*& out, size_t& outLength) {
    if (state_->ended) return Status::End;
    inflate_state& s = state_->s;
    for (;;) {
        // The library counts in 32 bits; a piece is never that large, but say so.
        const uint32_t inStep = uint32_t(std::min<size_t>(inLength, UINT32_MAX));
        const uint32_t outStep = uint32_t(std::min<size_t>(outLength, UINT32_MAX));
        s.next_in = const_cast<uint8_t*>(in);
        s.avail_in = inStep;
        s.next_out = out;
        s.avail_out = outStep;
        const int r = isal_inflate(&s);
        in += inStep - s.avail_in;
        inLength -= inStep - s.avail_in;
        out += outStep - s.avail_out;
        outLength -= outStep - s.avail_out;
        // A negative status is damaged data; a stream that needs a preset dictionary is none of a PNG's.
        if (r < 0 || r == ISAL_NEED_DICT) return Status::Broken;
        if (s.block_state == ISAL_BLOCK_FINISH) {
            state_->ended = true;
            return Status::End;
        }
        // ISA-L keeps some of what it inflated in a buffer of its own when the room runs short,
        // and gives it only at a later call: call again, with no more input, while that gives.
        if (outLength == 0 || (inStep == s.avail_in && outStep == s.avail_out)) return Status::More;
    }
}

// ISA-L's folding CRC is three times zlib's speed.
uint32_t crc32Of(uint32_t crc, const uint8_t* bytes, size_t n) {
    while (n > 0) {
        const uint64_t step = std::min<size_t>(n, UINT32_MAX);
        crc = crc32_gzip_refl(crc, bytes, step);
        bytes += step;
        n -= step;
    }
    return crc;
}

#else

uint32_t crc32Of(uint32_t crc, const uint8_t* bytes, size_t n) {
    return uint32_t(crc32_z(crc, bytes, n));
}

struct InflateStream::State {
    z_stream z{};
    bool ready = false;
    bool ended = false;
};

InflateStream::InflateStream() : state_(std::make_unique<State>()) {
    state_->ready = inflateInit(&state_->z) == Z_OK;
}

InflateStream::~InflateStream() {
    if (state_->ready) inflateEnd(&state_->z);
}

InflateStream::Status InflateStream::run(const uint8_t*& in, size_t& inLength, uint8_t*& out, size_t& outLength) {
    if (!state_->ready) return Status::Broken;
    if (state_->ended) return Status::End;
    z_stream& z = state_->z;
    for (;;) {
        const uInt inStep = uInt(std::min<size_t>(inLength, UINT_MAX));
        const uInt outStep = uInt(std::min<size_t>(outLength, UINT_MAX));
        z.next_in = const_cast<Bytef*>(in);
        z.avail_in = inStep;
        z.next_out = out;
        z.avail_out = outStep;
        const int r = inflate(&z, Z_NO_FLUSH);
        in += inStep - z.avail_in;
        inLength -= inStep - z.avail_in;
        out += outStep - z.avail_out;
        outLength -= outStep - z.avail_out;
        if (r == Z_STREAM_END) {
            state_->ended = true;
            return Status::End;
        }
        if (r != Z_OK && r != Z_BUF_ERROR) return Status::Broken;
        if (outLength == 0 || (inStep == z.avail_in && outStep == z.avail_out)) return Status::More;
    }
}

#endif

}  // namespace tintwellpage
