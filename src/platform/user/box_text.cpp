// Breaking a box's text where word wrapping alone cannot (box_text.h).
#include "platform/user/box_text.h"

namespace platform::box {

std::u16string breakLongWords(HDC hdc, const std::u16string& text, int lineWidth) {
    auto widthOf = [hdc](const WCHAR* s, size_t n) {
        SIZE size{0, 0};
        GetTextExtentPoint32W(hdc, s, int(n), &size);
        return int(size.cx);
    };
    std::u16string out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find_first_of(u" \n", at);
        const size_t stop = end == std::u16string::npos ? text.size() : end;
        size_t start = at;
        while (stop - start > 1 && widthOf(text.data() + start, stop - start) > lineWidth) {
            size_t fits = 1;
            while (start + fits < stop && widthOf(text.data() + start, fits + 1) <= lineWidth) ++fits;
            // A pair of surrogates is one letter, never split.
            if (start + fits < stop && text[start + fits] >= 0xDC00 && text[start + fits] < 0xE000 && fits > 1) --fits;
            // After a folder's or a word's end in the latter half of the piece, else before
            // an extension: "przedszkolu.png" stays whole rather than leave a "g" alone.
            for (const char16_t* marks : {u"/-_", u"."}) {
                const size_t mark = text.find_last_of(marks, start + fits - 1);
                if (mark != std::u16string::npos && mark >= start && mark + 1 - start > fits / 2) {
                    fits = mark + 1 - start;
                    break;
                }
            }
            out.append(text, start, fits);
            out += u'\n';
            start += fits;
        }
        out.append(text, start, stop - start);
        if (stop < text.size()) out += text[stop];
        at = stop + 1;
    }
    return out;
}

}  // namespace platform::box
