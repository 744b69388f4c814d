/*
 * Turns the converter's exit statuses into the one box that explains a round's failures.
 * SayWhyNoPages walks the refusals, takes the singular text id from PictureRefusalText as the key
 * of a reason, gathers the pictures that share it, then asks for the id again with their real
 * count to get the words. Each path goes through PictureShownName before it is put into a text.
 * Nothing is kept between calls.
 */
#include "shell/PictureRefusals.h"

#include <cstdio>

#include "state/Instance.h"
#include "state/Texts.h"

UINT PictureRefusalText(int iStatus, size_t nPictures) {
    int bMany = nPictures > 1;
    switch (iStatus) {
        case TOOL_UNREADABLE: return bMany ? IDS_PICTURES_UNREADABLE : IDS_PICTURE_UNREADABLE;
        case TOOL_TOO_LARGE: return bMany ? IDS_PICTURES_TOO_LARGE : IDS_PICTURE_TOO_LARGE;
        case TOOL_TOO_BUSY: return bMany ? IDS_PICTURES_TOO_BUSY : IDS_PICTURE_TOO_BUSY;
        case TOOL_NOT_WRITTEN: return bMany ? IDS_PICTURES_NOT_WRITTEN : IDS_PICTURE_NOT_WRITTEN;
        case TOOL_TOOK_TOO_LONG: return bMany ? IDS_PICTURES_TOOK_TOO_LONG : IDS_PICTURE_TOOK_TOO_LONG;
        case TOOL_OPEN: return bMany ? IDS_PICTURES_OPEN : IDS_PICTURE_OPEN;
        case TOOL_TOO_DARK: return bMany ? IDS_PICTURES_TOO_DARK : IDS_PICTURE_TOO_DARK;
        case TOOL_NO_SHAPES: return bMany ? IDS_PICTURES_NO_SHAPES : IDS_PICTURE_NO_SHAPES;
        default: return bMany ? IDS_PICTURES_FAILED : IDS_PICTURE_FAILED;
    }
}

std::u16string PictureShownName(const std::string& Picture) {
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is the
    // name.
    std::string Base = Picture.substr(Picture.find_last_of('/') + 1);
    if (Base.size() > 1024) Base.resize(1024);
    const std::u16string Wide = WideText(Base.c_str(), CP_UTF8);
    std::u16string Shown;
    for (size_t i = 0; i < Wide.size() && Shown.size() < 80; i++) {
        char16_t c = Wide[i];
        if (c < u' ' || (c >= 0x7F && c < 0xA0)) continue;
        // A letter of two halves is kept whole or not at all.
        if (c >= 0xD800 && c < 0xDC00) {
            // With 79 units taken, a pair would make 81, so the name ends at 79 rather than on
            // half a letter.
            if (i + 1 == Wide.size() || Shown.size() + 2 > 80) break;
            Shown += c;
            c = Wide[++i];
        }
        Shown += c;
    }
    return Shown;
}

void SayWhyNoPages(const std::vector<REFUSAL>& List) {
    const size_t nNamesShown = 4;
    std::u16string Text;
    std::vector<UINT> Said;
    for (const REFUSAL& r : List) {
        // The singular id stands for the reason, so two statuses without a case of their own, such
        // as -1 and 99, are told as one.
        UINT uReason = PictureRefusalText(r.iStatus, 1);
        int bSaid = 0;
        for (UINT u : Said) bSaid |= u == uReason;
        if (bSaid) continue;
        Said.push_back(uReason);
        std::vector<std::u16string> Names;
        size_t nPictures = 0;
        for (const REFUSAL& s : List) {
            if (PictureRefusalText(s.iStatus, 1) != uReason) continue;
            // Every picture is counted but only the first four are named: seven give four names
            // and "3 more".
            if (nPictures++ < nNamesShown) Names.push_back(PictureShownName(s.Picture));
        }
        // "a, b and c", or "a, b, c, d and 3 more"
        std::u16string AllButLast;
        for (size_t i = 0; i + 1 < Names.size(); i++) AllButLast += (i ? u", " : u"") + Names[i];
        // Names is never empty here, since r itself matches its own reason.
        std::u16string Shown = Names.back();
        WCHAR szJoined[1024];
        if (nPictures > Names.size()) {
            char szMore[64];
            std::snprintf(szMore, sizeof szMore, "%u", (unsigned)(nPictures - Names.size()));
            wsprintfW(szJoined, WideText(LoadText(IDS_PICTURES_MORE, 0)).c_str(), WideText(szMore).c_str());
            Shown = AllButLast + u", " + Names.back() + u" " + szJoined;
        } else if (Names.size() > 1) {
            wsprintfW(szJoined, WideText(LoadText(IDS_PICTURES_AND, 0)).c_str(), AllButLast.c_str(), Names.back().c_str());
            Shown = szJoined;
        }
        WCHAR szText[1024];
        // The plural follows the full count, not the number of names listed.
        wsprintfW(szText, WideText(LoadText(PictureRefusalText(r.iStatus, nPictures), 0)).c_str(), Shown.c_str());
        if (!Text.empty()) Text += u"\n\n";
        Text += szText;
    }
    MessageBoxW(hWndMain, Text.c_str(), WideText(LoadText(5, 1)).c_str(), MB_OK | MB_ICONEXCLAMATION);
}
