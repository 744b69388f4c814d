// A zlib stream inflated piece by piece, as a PNG's image data arrives: ISA-L's inflate where it
// is built in (about twice as fast as zlib's on a photograph), zlib's otherwise. Both check the
// stream's own checksum at its end. And the CRC-32 that a PNG's chunks end with, from the same.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

namespace tintwellpage {

class InflateStream {
public:
    enum class Status { More, End, Broken };

    InflateStream();
    ~InflateStream();
    InflateStream(const InflateStream&) = delete;
    InflateStream& operator=(const InflateStream&) = delete;

    // Inflates from [in, in + inLength) into [out, out + outLength), moving both pointers and
    // lengths past what was used. More: it stopped for want of input or of room; End: the stream
    // is complete and its checksum right; Broken: the data is not a valid stream.
    Status run(const uint8_t*& in, size_t& inLength, uint8_t*& out, size_t& outLength);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The CRC-32 of the bytes, going on from 'crc' (0 to begin), as zlib's crc32 counts it.
uint32_t crc32Of(uint32_t crc, const uint8_t* bytes, size_t n);

}  // namespace tintwellpage
