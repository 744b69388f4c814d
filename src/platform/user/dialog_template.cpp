// Reads an in-memory DLGTEMPLATE and its items into a plain description for the dialog manager.
// Every field is bounds-checked against the template's size; a short or broken template is refused.
#include "platform/user/dialog_template.h"

#include <cstdio>
#include <cstring>

#include "platform/kernel/language.h"

namespace platform::dialogs {
namespace {

// Turns the packed bytes of a dialog template into a Template. Reader moves one position forward
// through the bytes and answers false when a read would pass the end. readTemplate follows the
// layout in order: header, menu, class, title, optional font, then the items. Strings vary in
// length, so each field must be consumed before the next can be found. The result is an error
// text, empty on success; after an error, out may be partly filled and should not be used.
constexpr uint32_t kDsSetFont = 0x40;
// Two 4-byte styles, the 2-byte item count and four 2-byte coordinates: 8 + 2 + 8.
constexpr size_t kHeaderSize = 18;
// Two 4-byte styles, four 2-byte coordinates and the 2-byte id: 8 + 8 + 2.
constexpr size_t kItemHeaderSize = 18;

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool u16(uint16_t& v) {
        if (remaining() < 2) return false;
        // Built byte by byte, low byte first, so neither alignment nor the host's byte order
        // matters: 0x34, 0x12 gives 0x1234.
        v = uint16_t(data_[pos_] | data_[pos_ + 1] << 8);
        pos_ += 2;
        return true;
    }
    bool u32(uint32_t& v) {
        uint16_t lo, hi;
        if (!u16(lo) || !u16(hi)) return false;
        v = uint32_t(lo) | uint32_t(hi) << 16;
        return true;
    }
    bool s16(int16_t& v) {
        uint16_t u;
        if (!u16(u)) return false;
        v = int16_t(u);
        return true;
    }
    // A zero-terminated UTF-16 string.
    bool string(std::string& out) {
        // Collected apart from out, which stays unchanged if the data ends before the terminator.
        std::u16string s;
        for (uint16_t c;;) {
            if (!u16(c)) return false;
            if (!c) break;
            s.push_back(char16_t(c));
        }
        out = fromUtf16(s.data(), s.size());
        return true;
    }
    // A string, or 0xFFFF and an ordinal, as menus, classes and item texts may be given.
    bool stringOrOrdinal(std::string& out, uint16_t& ordinal) {
        ordinal = 0;
        // Only peeks at the marker, so an ordinary string is still read from its first character.
        // For an ordinal, out is left alone and callers test for a non-zero ordinal.
        if (remaining() >= 2 && data_[pos_] == 0xFF && data_[pos_ + 1] == 0xFF) {
            pos_ += 2;
            return u16(ordinal);
        }
        return string(out);
    }
    bool bytes(size_t n, std::vector<uint8_t>& out) {
        if (remaining() < n) return false;
        out.assign(data_ + pos_, data_ + pos_ + n);
        pos_ += n;
        return true;
    }
    // Rounds up from the template's start: 18 becomes 20, and 20 stays. The result may pass the
    // end, which remaining() reports as 0 instead of wrapping round.
    void alignDword() { pos_ = (pos_ + 3) & ~size_t(3); }
    size_t remaining() const { return pos_ >= size_ ? 0 : size_ - pos_; }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

const char* ordinalClass(uint16_t ordinal) {
    switch (ordinal) {
    case 0x0080: return "button";
    case 0x0081: return "edit";
    case 0x0082: return "STATIC";
    case 0x0083: return "listbox";
    case 0x0084: return "scrollbar";
    case 0x0085: return "combobox";
    default: return nullptr;
    }
}

// A resource number as resource names spell it: "#n".
std::string ordinalName(uint16_t n) {
    // The longest result, "#65535", takes 7 bytes with its terminator.
    char text[8];
    std::snprintf(text, sizeof text, "#%u", unsigned(n));
    return text;
}

}  // namespace

std::string fromUtf16(const char16_t* text, size_t length) {
    std::string out;
    out.reserve(length);
    for (size_t i = 0; i < length; ++i) out.push_back(language::fromUnicode(text[i]));
    return out;
}

std::string readTemplate(const void* data, size_t size, Template& out) {
    out = Template{};
    if (!data) return "no template";
    Reader r(static_cast<const uint8_t*>(data), size);
    uint16_t count = 0;
    // An extended template has 0xFFFF in its second word, where the classic form has the high half
    // of the style. It must be caught before the bytes are read as a classic header.
    if (size >= 4 && std::memcmp(static_cast<const uint8_t*>(data) + 2, "\xFF\xFF", 2) == 0)
        return "extended templates are not supported";
    if (size < kHeaderSize) return "template header cut short";
    // These results need no test, since the size check above covers all 18 bytes.
    r.u32(out.style);
    r.u32(out.exStyle);
    r.u16(count);
    r.s16(out.x);
    r.s16(out.y);
    r.s16(out.cx);
    r.s16(out.cy);
    uint16_t ordinal;
    if (!r.stringOrOrdinal(out.menu, ordinal)) return "menu name cut short";
    if (ordinal) out.menu = ordinalName(ordinal);
    if (!r.stringOrOrdinal(out.className, ordinal)) return "class name cut short";
    if (ordinal) return "class ordinals are not supported for dialogs";
    if (!r.string(out.title)) return "title cut short";
    if (out.style & kDsSetFont) {
        out.hasFont = true;
        if (!r.u16(out.pointSize) || !r.string(out.face)) return "font cut short";
    }
    out.items.reserve(count);
    for (uint16_t i = 0; i < count; ++i) {
        // Items start on 4-byte boundaries, but the strings and data before them can end anywhere.
        r.alignDword();
        TemplateItem item;
        if (r.remaining() < kItemHeaderSize) return "item " + std::to_string(i) + " cut short";
        r.u32(item.style);
        r.u32(item.exStyle);
        r.s16(item.x);
        r.s16(item.y);
        r.s16(item.cx);
        r.s16(item.cy);
        r.u16(item.id);
        if (!r.stringOrOrdinal(item.className, ordinal)) return "item " + std::to_string(i) + " class cut short";
        if (ordinal) {
            const char* name = ordinalClass(ordinal);
            if (!name) return "item " + std::to_string(i) + " has an unknown class ordinal";
            item.className = name;
        }
        if (!r.stringOrOrdinal(item.text, ordinal)) return "item " + std::to_string(i) + " text cut short";
        if (ordinal) item.text = ordinalName(ordinal);
        uint16_t extra = 0;
        if (!r.u16(extra)) return "item " + std::to_string(i) + " creation data cut short";
        // The count includes its own word when it is not zero, as older writers did.
        if (extra >= 2) {
            // A count of 6 means four bytes of data follow the count word.
            if (!r.bytes(size_t(extra) - 2, item.creationData))
                return "item " + std::to_string(i) + " creation data cut short";
        }
        out.items.push_back(std::move(item));
    }
    return {};
}

}  // namespace platform::dialogs
