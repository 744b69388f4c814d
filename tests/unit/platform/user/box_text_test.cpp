// A box's words too wide for a line are broken where a reader expects: after a folder, a hyphen
// or before an extension, never leaving a letter or two alone.
#include "platform/user/box_text.h"

#include "platform/user/box_frame.h"
#include "support.h"

namespace {

class BoxText : public PlatformTest {};

TEST_F(BoxText, AWordTooWideBreaksAfterAFolderAHyphenOrBeforeItsExtension) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = platform::box::makeFont(false);
    HGDIOBJ old = SelectObject(dc, font);
    auto widthOf = [dc](const std::u16string& s) {
        SIZE size{0, 0};
        GetTextExtentPoint32W(dc, s.data(), int(s.size()), &size);
        return int(size.cx);
    };
    const struct {
        std::u16string word, fitting, broken;  // the line is as wide as 'fitting'
    } cases[] = {
        {u"zamek-pi\u0119knie-w-przedszkolu.png", u"zamek-pi\u0119knie-w-przedszkolu.pn",
         u"zamek-pi\u0119knie-w-\nprzedszkolu.png"},
        {u"Zosia_narysowa\u0142a_zamek.png", u"Zosia_narysowa\u0142a_zamek.pn", u"Zosia_narysowa\u0142a_\nzamek.png"},
        {u"/home/anna/obrazki/zamek.png", u"/home/anna/obrazki/zam", u"/home/anna/obrazki/\nzamek.png"},
        {u"przedszkolanki.png", u"przedszkolanki.p", u"przedszkolanki.\npng"},
        {u"\u0395\u03BB\u03AD\u03BD\u03B7\u0395\u03BB\u03AD\u03BD\u03B7", u"\u0395\u03BB\u03AD\u03BD\u03B7\u0395\u03BB",
         u"\u0395\u03BB\u03AD\u03BD\u03B7\u0395\u03BB\n\u03AD\u03BD\u03B7"},
    };
    for (const auto& c : cases) {
        const int line = widthOf(c.fitting);
        EXPECT_EQ(platform::box::breakLongWords(dc, u"The picture " + c.word + u" is shown", line),
                  u"The picture " + c.broken + u" is shown")
            << std::string(c.word.begin(), c.word.end());
    }
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
}

}  // namespace
