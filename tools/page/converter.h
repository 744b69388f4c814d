// From a picture to a page a child can colour, whatever the picture: line art is traced, colour
// art split into its flat colours, a photograph into a few large shapes. The kind is chosen
// from the picture unless the parent says; then the page is judged: refused when it would not
// be a good page, with warnings where it is good but could be better.
#pragma once
#include <string>
#include <vector>

#include "line_art.h"
#include "picture_loader.h"

namespace tintwellpage {

enum class Kind { Automatic, Line, Colour, Photo };

struct ConvertSettings {
    Kind kind = Kind::Automatic;
    int detail = 5;  // 1 (fewest, largest areas) to 9 (most); 5 is normal
};

// Why a picture makes no good page. Each has its own words, here and in the program's box.
enum class Refusal {
    None,
    TooBusy,   // fine detail everywhere: specks, a maze, a texture
    Open,      // one area would be nearly all of it: lines with gaps, or a drawing very small
    TooDark,   // most of the page would be line
    NoShapes,  // smooth colour or an even texture, nothing standing out to colour
};

struct Verdict {
    Kind kind = Kind::Line;         // the kind the picture was taken for
    bool good = true;               // false: refused, for 'reason'
    Refusal refusal = Refusal::None;
    std::string reason;             // one sentence a parent understands, with what to try
    std::vector<std::string> warnings;
    Areas areas;
    int linePercent = 0;            // share of the page that is line
    int gapsClosed = 0;             // gaps in line art's lines joined
};

// The page mask (1 line, 0 paper) of pageWidth x pageHeight, and the verdict on it.
LineMask convertPicture(const Picture& picture, int pageWidth, int pageHeight, const ConvertSettings& settings,
                        Verdict& verdict);

const char* kindName(Kind kind);

}  // namespace tintwellpage
