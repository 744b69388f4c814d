// What the dialog tests share: a script that drives modal loops, a writer of templates by
// hand, and the pixels of a bitmap resource.
#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "support.h"

// Steps run one at a time whenever a modal loop waits; each gets the window it runs. A loop
// that waits with no step left is a failure and is ended with -99.
class DialogScript {
public:
    using Step = std::function<void(HWND)>;
    DialogScript(std::initializer_list<Step> steps);
    ~DialogScript();
    void add(Step s) { steps_.push_back(std::move(s)); }
    bool finished() const { return steps_.empty(); }

private:
    std::deque<Step> steps_;
};

// A template written field by field, in the layout the dialog manager reads.
class TemplateWriter {
public:
    TemplateWriter& header(DWORD style, short x, short y, short cx, short cy, const std::u16string& title = u"");
    TemplateWriter& font(WORD points, const std::u16string& face);
    // A class given as an ordinal (0x0080 button, 0x0082 static) or by name.
    TemplateWriter& item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classOrdinal,
                         const std::u16string& text);
    TemplateWriter& item(DWORD style, short x, short y, short cx, short cy, WORD id, const std::u16string& cls,
                         const std::u16string& text);
    std::vector<uint8_t> bytes() const;

private:
    void word(WORD w);
    void dword(DWORD d);
    void string(const std::u16string& s);
    void align();
    std::vector<uint8_t> b_;
    size_t countAt_ = 8;
    bool font_ = false;
};

// A bitmap resource's pixel as 0xRRGGBB, and the screen's there.
uint32_t bitmapPixel(const char* name, int x, int y);
uint32_t screenPixel(int x, int y);
RECT windowRect(HWND h);
