// The dialog tests' helpers: the modal-loop script, the hand-written template writer and the
// pixels of bitmap resources.
#include "dialog_support.h"

#include "platform/surface.h"

using namespace platform::testing;

// Feeds scripted steps to modal loops through the platform's idle hook, builds dialog templates as
// raw bytes, and reads pixels back for comparison. Template fields are appended in call order, so
// header comes first, then font if the style asks for one, then the items.
DialogScript::DialogScript(std::initializer_list<Step> steps) : steps_(steps) {
    onModalIdle([this](HWND dlg) {
        if (steps_.empty()) {
            ADD_FAILURE() << "a dialog is still open and the script has no step left";
            EndDialog(dlg, -99);
            return;
        }
        // The step is taken off the queue before it runs, because it may open another dialog whose
        // loop enters this hook again and must find the next step.
        Step s = steps_.front();
        steps_.pop_front();
        s(dlg);
    });
}

// The hook holds a bare pointer to this object, so it is removed before the object goes.
DialogScript::~DialogScript() { onModalIdle(nullptr); }

// Low byte first: 0x1234 is stored as 34 12.
void TemplateWriter::word(WORD w) {
    b_.push_back(uint8_t(w));
    b_.push_back(uint8_t(w >> 8));
}
void TemplateWriter::dword(DWORD d) {
    word(WORD(d));
    word(WORD(d >> 16));
}
void TemplateWriter::string(const std::u16string& s) {
    for (char16_t c : s) word(WORD(c));
    word(0);
}
// Each item starts on a four-byte boundary; 30 bytes are padded to 32.
void TemplateWriter::align() {
    while (b_.size() % 4) b_.push_back(0);
}

TemplateWriter& TemplateWriter::header(DWORD style, short x, short y, short cx, short cy, const std::u16string& title) {
    b_.clear();
    font_ = (style & DS_SETFONT) != 0;
    dword(style);
    dword(0);
    // The item count, at offset 8 after two dwords; each item call raises it.
    word(0);
    word(WORD(x));
    word(WORD(y));
    word(WORD(cx));
    word(WORD(cy));
    word(0);  // no menu
    word(0);  // the dialog class
    string(title);
    return *this;
}

TemplateWriter& TemplateWriter::font(WORD points, const std::u16string& face) {
    word(points);
    string(face);
    return *this;
}

TemplateWriter& TemplateWriter::item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classOrdinal,
                                     const std::u16string& text) {
    align();
    dword(style);
    dword(0);
    word(WORD(x));
    word(WORD(y));
    word(WORD(cx));
    word(WORD(cy));
    word(id);
    // Marks the next word as a class ordinal and not the start of a name.
    word(0xFFFF);
    word(classOrdinal);
    string(text);
    word(0);
    // Only the low byte is raised, so a template can hold 255 items at most.
    ++b_[countAt_];
    return *this;
}

TemplateWriter& TemplateWriter::item(DWORD style, short x, short y, short cx, short cy, WORD id,
                                     const std::u16string& cls, const std::u16string& text) {
    align();
    dword(style);
    dword(0);
    word(WORD(x));
    word(WORD(y));
    word(WORD(cx));
    word(WORD(cy));
    word(id);
    string(cls);
    string(text);
    word(0);
    ++b_[countAt_];
    return *this;
}

std::vector<uint8_t> TemplateWriter::bytes() const { return b_; }

uint32_t bitmapPixel(const char* name, int x, int y) {
    HBITMAP bm = LoadBitmapA(GetModuleHandleA(nullptr), name);
    // No real pixel gives this value, since a colour fills only 24 bits.
    if (!bm) return 0xFFFFFFFF;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    COLORREF c = GetPixel(dc, x, y);
    // The bitmap must be out of the device context before it is deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
    // A COLORREF keeps red in its low byte, so red and blue change places here.
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

uint32_t screenPixel(int x, int y) { return screen().at(x, y) & 0xFFFFFF; }

RECT windowRect(HWND h) {
    RECT r{};
    GetWindowRect(h, &r);
    return r;
}
