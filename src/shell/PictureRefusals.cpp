#include "shell/PictureRefusals.h"

#include <cstdio>

#include "state/Instance.h"
#include "state/Texts.h"

UINT PictureRefusalText(int iStatus) {
    switch (iStatus) {
        case TOOL_UNREADABLE: return IDS_PICTURE_UNREADABLE;
        case TOOL_TOO_LARGE: return IDS_PICTURE_TOO_LARGE;
        case TOOL_TOO_BUSY: return IDS_PICTURE_TOO_BUSY;
        case TOOL_NOT_WRITTEN: return IDS_PICTURE_NOT_WRITTEN;
        case TOOL_TOOK_TOO_LONG: return IDS_PICTURE_TOOK_TOO_LONG;
        case TOOL_OPEN: return IDS_PICTURE_OPEN;
        case TOOL_TOO_DARK: return IDS_PICTURE_TOO_DARK;
        case TOOL_NO_SHAPES: return IDS_PICTURE_NO_SHAPES;
        default: return IDS_PICTURE_FAILED;
    }
}

std::string PictureShownName(const std::string& Picture) {
    std::string Base = Picture.substr(Picture.find_last_of('/') + 1);
    if (Base.size() > 1024) Base.resize(1024);
    std::string Name;
    int nWide = MultiByteToWideChar(CP_UTF8, 0, Base.data(), (int)Base.size(), NULL, 0);
    if (nWide > 0) {
        std::u16string Wide((size_t)nWide, u'\0');
        MultiByteToWideChar(CP_UTF8, 0, Base.data(), (int)Base.size(), &Wide[0], nWide);
        int nAnsi = WideCharToMultiByte(CP_ACP, 0, Wide.data(), nWide, NULL, 0, NULL, NULL);
        Name.assign((size_t)(nAnsi > 0 ? nAnsi : 0), '\0');
        if (nAnsi > 0) WideCharToMultiByte(CP_ACP, 0, Wide.data(), nWide, &Name[0], nAnsi, NULL, NULL);
    }
    std::string Shown;
    for (size_t i = 0; i < Name.size() && Shown.size() < 80; i++) {
        unsigned char c = (unsigned char)Name[i];
        if (c >= ' ' && c != 0x7F) Shown += (char)c;
    }
    return Shown;
}

void SayWhyNoPages(const std::vector<REFUSAL>& List) {
    const size_t nNamesShown = 4;
    std::string Text;
    std::vector<UINT> Said;
    for (const REFUSAL& r : List) {
        UINT uText = PictureRefusalText(r.iStatus);
        int bSaid = 0;
        for (UINT u : Said) bSaid |= u == uText;
        if (bSaid) continue;
        Said.push_back(uText);
        std::string Names;
        size_t nNamed = 0, nMore = 0;
        for (const REFUSAL& s : List) {
            if (PictureRefusalText(s.iStatus) != uText) continue;
            if (nNamed == nNamesShown) {
                nMore++;
                continue;
            }
            if (nNamed) Names += ", ";
            Names += PictureShownName(s.Picture);
            nNamed++;
        }
        if (nMore) {
            char szMore[64];
            std::snprintf(szMore, sizeof szMore, "%u", (unsigned)nMore);
            char szMoreText[600];
            wsprintfA(szMoreText, LoadText(IDS_PICTURES_MORE, 0), szMore);
            Names += " ";
            Names += szMoreText;
        }
        char szText[1400];
        wsprintfA(szText, LoadText(uText, 0), Names.c_str());
        if (!Text.empty()) Text += "\n\n";
        Text += szText;
    }
    MessageBoxA(hWndMain, Text.c_str(), LoadText(5, 1), MB_OK | MB_ICONEXCLAMATION);
}
