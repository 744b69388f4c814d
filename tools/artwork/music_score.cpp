// "Flower Garden", a lullaby in C major at a walking pace for celesta, harp, bass and, from
// the bridge on, a flute. The form is A A' B A'' of eight bars each. The A
// phrase climbs from the third to the sixth and settles back on the tonic; the bridge turns
// to the subdominant and rises higher before a dominant seventh hands back to the last A,
// whose final bar ends on the tonic while the harp's turn to G7 leads into the first bar again,
// so the loop never stops on a cadence the ear takes for the end.
#include "music_score.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace artwork::music {
namespace {

const char* const kMelodyA =
    "E5:1.5 D5:.5 C5 E5 | A5:2 G5 E5 | F5 A5 C6 A5 | G5:3 r |"
    "E5:1.5 D5:.5 C5 E5 | A5 C6 A5 G5 |";
const char* const kMelody =
    // A
    "%A F5 A5 G5 D5 | C5:3 r |"
    // A'
    "%A F5 E5:.5 D5:.5 B4 D5 | C5:2 E5 G5 |"
    // B
    "A5:1.5 G5:.5 F5 A5 | G5:2 E5:2 | F5:1.5 E5:.5 D5 F5 | G5 F5 E5 D5 |"
    "A5:1.5 G5:.5 F5 C6 | C6 B5:.5 A5:.5 G5:2 | F5 A5 D6 C6 | B5:2 G5 F5 |"
    // A''
    "%A F5 A5 G5 D5 | C5:2 r:2 |";

const char* const kCounter =
    "r:4 | r:4 | r:4 | r:4 | r:4 | r:4 | r:4 | r:4 |"
    "r:4 | r:4 | r:4 | r:4 | r:4 | r:4 | r:4 | r:4 |"
    "C5:2 A4:2 | G4:2 C5:2 | A4:4 | B4:4 | C5:4 | E5:4 | D5:2 F5:2 | D5:2 B4:2 |"
    "C5:4 | C5:4 | C5:2 A4:2 | B4:4 | G4:4 | A4:4 | A4:2 B4:2 | C5:2 r:2 |";

const char* const kChords =
    "C | Am | F | G | C | Am | F G | C |"
    "C | Am | F | G | C | Am | Dm G | C |"
    "F | C | Dm | G | F | C | Dm | G7 |"
    "C | Am | F | G | C | Am | F G | C G7 |";

std::string expand(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "%A") == 0) {
            out += kMelodyA;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool parseKey(const std::string& name, int& key) {
    if (name == "r") {
        key = -1;
        return true;
    }
    static const int letters[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
    int pitch = letters[name[0] - 'A'];
    size_t at = 1;
    if (name[at] == '#') ++pitch, ++at;
    else if (name[at] == 'b') --pitch, ++at;
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return false;
    key = 12 * (name[at] - '0' + 1) + pitch;  // C4 = 60
    return true;
}

// Splits "tok tok | tok |" into bars of tokens "name" or "name:beats".
template <typename Item, typename Make>
bool readBars(const std::string& text, std::vector<std::vector<Item>>& bars, Make make, bool evenSplit) {
    std::string spaced;
    for (char ch : text) ch == '|' ? spaced += " | " : spaced += ch;
    std::istringstream in(spaced);
    std::vector<std::pair<std::string, double>> bar;
    auto close = [&]() {
        double given = 0;
        int open = 0;
        for (auto& [name, beats] : bar) beats > 0 ? given += beats : ++open;
        // Chords without a length share the bar; notes without one are a beat long.
        double share = evenSplit && open ? (kBeatsPerBar - given) / open : 1.0;
        std::vector<Item> items;
        double total = 0;
        for (auto& [name, beats] : bar) {
            double b = beats > 0 ? beats : share;
            total += b;
            Item item;
            if (!make(name, b, item)) {
                std::fprintf(stderr, "twartwork: music: cannot read \"%s\" in bar %zu\n", name.c_str(), bars.size() + 1);
                return false;
            }
            items.push_back(item);
        }
        if (std::abs(total - kBeatsPerBar) > 1e-9) {
            std::fprintf(stderr, "twartwork: music: bar %zu has %g beats\n", bars.size() + 1, total);
            return false;
        }
        bars.push_back(std::move(items));
        bar.clear();
        return true;
    };
    for (std::string tok; in >> tok;) {
        if (tok == "|") {
            if (!close()) return false;
            continue;
        }
        size_t colon = tok.find(':');
        double beats = colon == std::string::npos ? 0 : std::atof(tok.c_str() + colon + 1);
        bar.emplace_back(tok.substr(0, colon), beats);
    }
    return bar.empty() || close();
}

}  // namespace

bool buildScore(Score& score) {
    auto note = [](const std::string& name, double beats, Note& n) {
        n.beats = beats;
        return parseKey(name, n.key);
    };
    auto chord = [](const std::string& name, double beats, Chord& c) {
        Voicing v;
        c = {name, beats};
        return voicingFor(name, v);
    };
    if (!readBars(expand(kMelody), score.melody, note, false) ||
        !readBars(kCounter, score.counter, note, false) || !readBars(kChords, score.chords, chord, true))
        return false;
    if (score.melody.size() != score.chords.size() || score.counter.size() != score.chords.size()) {
        std::fprintf(stderr, "twartwork: music: voices have %zu, %zu and %zu bars\n", score.melody.size(),
                     score.counter.size(), score.chords.size());
        return false;
    }
    score.section.assign(score.chords.size(), 0);
    for (size_t bar = 16; bar < 24 && bar < score.section.size(); ++bar) score.section[bar] = 1;
    return true;
}

bool voicingFor(const std::string& chord, Voicing& v) {
    // The bass's second note is the fifth, taken below the root when the root sits high.
    static const struct {
        const char* name;
        Voicing v;
    } table[] = {
        {"C", {36, 43, {48, 55, 60, 64}}},  {"Dm", {38, 45, {50, 57, 62, 65}}},
        {"Em", {40, 47, {52, 59, 64, 67}}}, {"F", {41, 36, {41, 48, 53, 57}}},
        {"G", {43, 38, {43, 50, 55, 59}}},  {"G7", {43, 38, {43, 50, 53, 59}}},
        {"Am", {45, 40, {45, 52, 57, 60}}},
    };
    for (const auto& row : table)
        if (chord == row.name) {
            v = row.v;
            return true;
        }
    return false;
}

}  // namespace artwork::music
