/*
 * Turns a JSON recipe document into checked Recipe values, with a readable problem line for
 * whatever it has to leave out. loadRecipes reads and parses the file, then readRecipes takes the
 * mix, the drum kit and the sounds in that order, since music copies its drums from the kit. Below
 * that, helpers check each value's type and range and throw Bad with the dotted path of the value.
 * The catch blocks in readRecipes turn a Bad into a Problem, so the damage stays within one entry
 * or section. The pitch helpers parseChord and toneNote turn chord names and tone numbers into
 * notes.
 */
#include "Recipe.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string_view>

namespace zv::sfxgen {

using nlohmann::json;

double Sweep::at(double t) const {
    // From 880 to 1760, halfway gives about 1245 with curve 1, and about 1047 with curve 2, where
    // the progress is only 0.25. start must not be 0; the ranges given to sweep() begin at 1 or
    // 10.
    double p = std::pow(std::clamp(t, 0.0, 1.0), curve);
    return start * std::pow(end / start, p);
}

namespace {

// What is wrong with an entry; caught per entry, so one bad sound never stops the others.
struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Stream formatting keeps messages short: 0.05 rather than the 0.050000 of std::to_string.
std::string show(double v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// Builds paths such as layers[0].env; a key at the top of an entry stands alone.
std::string join(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : where + "." + std::string(key);
}

double number(const json& j, const std::string& where, double lo, double hi) {
    if (!j.is_number()) throw Bad(where + ": expected a number");
    double v = j.get<double>();
    // Both bounds are allowed. Writing the test as a negation also refuses NaN, for which every
    // comparison is false.
    if (!(v >= lo && v <= hi)) throw Bad(where + ": " + show(v) + " is outside " + show(lo) + ".." + show(hi));
    return v;
}

// An object whose keys are checked against the ones it may have, so that a typo is reported, not ignored.
class Fields {
public:
    // Checks the keys once, at construction, so each key read later through this object must also
    // be in known, or using it is reported as a typo.
    Fields(const json& j, std::string where, std::initializer_list<std::string_view> known)
        : j_(j), where_(std::move(where)) {
        if (!j.is_object()) throw Bad((where_.empty() ? "entry" : where_) + ": expected an object");
        for (const auto& [key, value] : j.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end())
                throw Bad("unknown key \"" + join(where_, key) + "\"");
        }
    }
    const json* find(std::string_view key) const {
        auto it = j_.find(key);
        // nullptr means the key is absent. A key set to JSON null is found, and then fails the
        // type check of whoever reads it.
        return it == j_.end() ? nullptr : &*it;
    }
    double number(std::string_view key, double fallback, double lo, double hi) const {
        const json* v = find(key);
        // The fallback is returned without a range check. The free function needs its qualified
        // name because this member hides it.
        return v ? sfxgen::number(*v, path(key), lo, hi) : fallback;
    }
    bool flag(std::string_view key, bool fallback) const {
        const json* v = find(key);
        if (!v) return fallback;
        if (!v->is_boolean()) throw Bad(path(key) + ": expected true or false");
        return v->get<bool>();
    }
    const json& required(std::string_view key) const {
        const json* v = find(key);
        if (!v) throw Bad(path(key) + ": missing");
        return *v;
    }
    std::string path(std::string_view key) const { return join(where_, key); }

private:
    // A reference, not a copy: the JSON value must outlive this object.
    const json& j_;
    std::string where_;
};

// 440, [880, 1760] or [880, 1760, 2] (start, end, curve).
Sweep sweep(const json& j, const std::string& where, double lo, double hi) {
    if (j.is_number()) {
        double v = number(j, where, lo, hi);
        // Equal ends make the ratio in Sweep::at 1, so the value stays constant.
        return {v, v, 1};
    }
    if (!j.is_array() || j.size() < 2 || j.size() > 3) throw Bad(where + ": expected a number or [start, end, curve]");
    Sweep s{number(j[0], where + "[0]", lo, hi), number(j[1], where + "[1]", lo, hi), 1};
    // The curve stays above 0, so progress still runs from 0 to 1.
    if (j.size() == 3) s.curve = number(j[2], where + "[2]", 0.05, 20);
    return s;
}

Wave wave(const json& j, const std::string& where) {
    static const std::map<std::string, Wave, std::less<>> WAVES = {
        {"sine", Wave::Sine}, {"square", Wave::Square}, {"triangle", Wave::Triangle},
        {"saw", Wave::Saw}, {"noise", Wave::Noise}};
    // A value that is not a string falls through to the same message as an unknown name.
    if (j.is_string()) {
        auto it = WAVES.find(j.get<std::string>());
        if (it != WAVES.end()) return it->second;
    }
    throw Bad(where + ": expected one of sine, square, triangle, saw, noise");
}

// Gives noise a default seed that is the same on each run. It depends on the name and the index,
// so renaming a sound or reordering its layers changes its noise unless the recipe sets a seed.
uint32_t hashName(std::string_view name, size_t index) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    h ^= static_cast<uint32_t>(index) * 0x9E3779B9u;
    // 0 becomes 1, the lowest seed a recipe may give.
    return h ? h : 1;
}

// The sound of a layer; melodic parts use the same fields but take their pitch and timing from the music.
void voiceFields(const Fields& f, Layer& l) {
    // Each field is written only when its key is present or falls back to its current value, so
    // what the caller put in l beforehand acts as the default.
    if (const json* v = f.find("wave")) l.wave = wave(*v, f.path("wave"));
    l.duty = f.number("duty", l.duty, 0.05, 0.95);
    if (const json* v = f.find("vibrato")) {
        if (!v->is_array() || v->size() != 2) throw Bad(f.path("vibrato") + ": expected [rate Hz, depth semitones]");
        l.vibratoRate = number((*v)[0], f.path("vibrato") + "[0]", 0, 50);
        l.vibratoDepth = number((*v)[1], f.path("vibrato") + "[1]", 0, 12);
    }
    if (const json* v = f.find("lowpass")) l.lowpass = sweep(*v, f.path("lowpass"), 10, 20000);
    if (const json* v = f.find("highpass")) l.highpass = sweep(*v, f.path("highpass"), 10, 20000);
    if (const json* v = f.find("env")) {
        const std::string where = f.path("env");
        // All four values are required; there is no short form that fills in the rest.
        if (!v->is_array() || v->size() != 4) throw Bad(where + ": expected [attack, decay, sustain, release]");
        l.env = {number((*v)[0], where + "[0]", 0, 10), number((*v)[1], where + "[1]", 0, 10),
                 number((*v)[2], where + "[2]", 0, 1), number((*v)[3], where + "[3]", 0, 10)};
    }
    l.gain = f.number("gain", l.gain, 0, 4);
    // A double holds every 32-bit integer exactly. A fraction is cut off: 7.9 becomes 7.
    if (const json* v = f.find("seed")) l.seed = static_cast<uint32_t>(number(*v, f.path("seed"), 1, 4294967295.0));
}

Layer layer(const json& j, const std::string& where, uint32_t seed) {
    Fields f(j, where, {"wave", "freq", "duty", "vibrato", "lowpass", "highpass", "env", "delay", "length", "gain",
                        "seed", "comment"});
    Layer l;
    // Set before voiceFields, so that a seed in the recipe replaces it.
    l.seed = seed;
    voiceFields(f, l);
    if (const json* v = f.find("freq")) l.freq = sweep(*v, f.path("freq"), 1, 20000);
    else if (l.wave != Wave::Noise) throw Bad(f.path("freq") + ": missing");
    l.delay = f.number("delay", 0, 0, 10);
    l.length = f.number("length", 0, 0, 10);
    return l;
}

Effect effect(const Fields& f, const std::string& name) {
    Effect e;
    // Read before the layers, whose delays are compared with it.
    e.duration = f.number("duration", e.duration, 0.005, 10);
    // The drum kit's list of keys has no loop, so a drum that sets it is refused and the others
    // get false.
    e.loop = f.flag("loop", false);
    const json& layers = f.required("layers");
    if (!layers.is_array() || layers.empty()) throw Bad(f.path("layers") + ": expected a list of layers");
    for (size_t i = 0; i < layers.size(); ++i) {
        const std::string where = f.path("layers") + "[" + std::to_string(i) + "]";
        e.layers.push_back(layer(layers[i], where, hashName(name, i)));
        // A delay equal to the duration is refused too: at 0.2 s in a 0.2 s sound nothing would be
        // left to play.
        if (e.layers.back().delay >= e.duration) throw Bad(where + ".delay: starts after the sound ends");
    }
    return e;
}

// Splits one bar at white space, so its step count is simply its number of tokens: "0 2 4 2" makes
// four steps. The drums flag picks the alphabet, and a token from the other one is an error.
std::vector<Step> bar(const std::string& text, const std::string& where, bool drums) {
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        Step s;
        if (token == ".") s.kind = Step::Rest;
        else if (drums && (token == "x" || token == "o")) s = {Step::Hit, 0, token == "x" ? 1.0 : 0.5};
        else if (!drums && token == "-") s.kind = Step::Hold;
        else if (!drums && token == "*") s.kind = Step::WholeChord;
        else {
            int tone = 0;
            auto [end, err] = std::from_chars(token.data(), token.data() + token.size(), tone);
            // The whole token must be a number, so "2x" fails although its start parses, and so
            // does "+2", as from_chars takes no plus sign. For drums a number is refused as well.
            if (drums || err != std::errc() || end != token.data() + token.size() || tone < -16 || tone > 32)
                throw Bad(where + ": \"" + token + "\" is not a step (" +
                          (drums ? "x hit, o soft hit, . rest)" : "chord tone -16..32, * chord, - hold, . rest)"));
            s = {Step::Tone, tone, 1};
        }
        steps.push_back(s);
    }
    // Reached when the text is empty or only white space.
    if (steps.empty()) throw Bad(where + ": an empty bar (a rest is \".\")");
    return steps;
}

// "0 2 4 2" or a list of such bars, played in turn.
Pattern pattern(const Fields& f, bool drums) {
    const json& p = f.required("pattern");
    Pattern bars;
    // A single string is a pattern of one bar, which then repeats in each bar of the music.
    if (p.is_string()) bars.push_back(bar(p.get<std::string>(), f.path("pattern"), drums));
    else if (p.is_array() && !p.empty()) {
        for (size_t i = 0; i < p.size(); ++i) {
            const std::string where = f.path("pattern") + "[" + std::to_string(i) + "]";
            if (!p[i].is_string()) throw Bad(where + ": expected a string of steps");
            bars.push_back(bar(p[i].get<std::string>(), where, drums));
        }
    } else {
        throw Bad(f.path("pattern") + ": expected a string of steps or a list of them, one a bar");
    }
    return bars;
}

Music music(const Fields& f, const std::string& name, const std::map<std::string, Effect>& kit) {
    Music m;
    m.tempo = f.number("tempo", m.tempo, 40, 240);
    // A fraction is cut off: 16.5 bars become 16.
    m.bars = static_cast<int>(f.number("bars", m.bars, 1, 128));
    // Four beats of 60 / tempo seconds make a bar 240 / tempo seconds long. 16 bars at 100 last
    // 38.4 s, while 128 bars at 240 last 128 s and are refused.
    if (m.bars * 240.0 / m.tempo > 120) throw Bad(f.path("bars") + ": the loop would last over 120 s");
    const json& chords = f.required("chords");
    if (!chords.is_array() || chords.empty()) throw Bad(f.path("chords") + ": expected a list of chord names");
    for (size_t i = 0; i < chords.size(); ++i) {
        // An item that is not a string becomes nullopt, so it shares the message for an unknown
        // chord.
        std::optional<Chord> c = chords[i].is_string() ? parseChord(chords[i].get<std::string>()) : std::nullopt;
        if (!c) throw Bad(f.path("chords") + "[" + std::to_string(i) + "]: expected a chord such as C, F#m, Bb7, Am7");
        m.chords.push_back(*c);
    }
    if (const json* parts = f.find("parts")) {
        if (!parts->is_object()) throw Bad(f.path("parts") + ": expected an object of parts");
        // The JSON library's default object iterates in key order, so the index follows the part
        // names' alphabetical order. Adding a part can shift the default seeds of those after it.
        size_t index = 0;
        for (const auto& [partName, j] : parts->items()) {
            Fields pf(j, f.path("parts") + "." + partName,
                      {"wave", "duty", "vibrato", "lowpass", "highpass", "env", "gain", "seed", "octave", "pattern",
                       "comment"});
            Part p;
            p.name = partName;
            // Set before voiceFields, which keeps it unless the part has its own seed.
            p.voice.seed = hashName(name, 100 + index++);
            voiceFields(pf, p.voice);
            p.octave = static_cast<int>(pf.number("octave", p.octave, 0, 8));
            p.bars = pattern(pf, false);
            m.parts.push_back(std::move(p));
        }
    }
    if (const json* drums = f.find("drums")) {
        if (!drums->is_object()) throw Bad(f.path("drums") + ": expected an object of drum parts");
        for (const auto& [voice, j] : drums->items()) {
            const std::string where = f.path("drums") + "." + voice;
            Fields df(j, where, {"pattern", "gain", "comment"});
            auto it = kit.find(voice);
            // A drum whose kit entry was malformed is not in kit either, so music that uses it is
            // skipped along with it.
            if (it == kit.end()) throw Bad(where + ": no drum \"" + voice + "\" in drumKit");
            // The drum's effect is copied into the music, so the recipe does not depend on kit,
            // which is local to readRecipes.
            m.drums.push_back({voice, it->second, df.number("gain", 1, 0, 4), pattern(df, true)});
        }
    }
    // Both sections are optional, but at least one must hold something to play.
    if (m.parts.empty() && m.drums.empty()) throw Bad("music with no parts and no drums");
    return m;
}

Recipe entry(const std::string& name, const json& j, const std::map<std::string, Effect>& kit) {
    // The name becomes the name of a .wav file, so separators, a leading dot and control
    // characters are refused. The cast to unsigned char keeps the bytes of non-ASCII letters,
    // negative where char is signed, from counting as control characters.
    if (name.empty() || name.front() == '.' || name.find_first_of("/\\") != std::string::npos ||
        std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 32; }))
        throw Bad("not usable as a file name");
    if (!j.is_object()) throw Bad("expected an object");
    Recipe r;
    r.name = name;
    std::string kind = "effect";
    // Read straight from the JSON, before any Fields exists, because the kind decides which keys
    // are allowed: tempo in an effect is an unknown key.
    if (auto it = j.find("kind"); it != j.end()) {
        if (!it->is_string() || (*it != "effect" && *it != "music")) throw Bad("kind: expected \"effect\" or \"music\"");
        kind = it->get<std::string>();
    }
    r.music = kind == "music";
    if (r.music) {
        Fields f(j, "", {"kind", "tempo", "bars", "chords", "parts", "drums", "level", "comment"});
        // level is in dB and is read alike for both kinds; the member for the other kind keeps its
        // defaults.
        r.level = f.number("level", 0, -24, 12);
        r.song = music(f, name, kit);
    } else {
        Fields f(j, "", {"kind", "duration", "loop", "layers", "level", "comment"});
        r.level = f.number("level", 0, -24, 12);
        r.effect = effect(f, name);
    }
    return r;
}

std::string problemLine(const std::string& file, const std::string& entry, const std::string& what) {
    return file + ": entry \"" + entry + "\": " + what + "; skipped";
}

}  // namespace

std::optional<Chord> parseChord(const std::string& name) {
    static const std::map<std::string, std::vector<int>, std::less<>> QUALITIES = {
        {"", {0, 4, 7}},     {"m", {0, 3, 7}},       {"7", {0, 4, 7, 10}},   {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}}, {"sus2", {0, 2, 7}}, {"sus4", {0, 5, 7}},    {"dim", {0, 3, 6}},
        {"add9", {0, 4, 7, 14}}};
    static const int LETTERS[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int root = LETTERS[name[0] - 'A'];
    size_t at = 1;
    // "Bb7" starts at B = 11, the flat lowers it to 10 and steps past the b, and "7" is left as
    // the quality.
    if (at < name.size() && (name[at] == '#' || name[at] == 'b')) root += name[at++] == '#' ? 1 : -1;
    auto it = QUALITIES.find(std::string_view(name).substr(at));
    if (it == QUALITIES.end()) return std::nullopt;
    // Adding 12 before the remainder keeps the root in 0..11: Cb is -1 and becomes 11, B# is 12
    // and becomes 0.
    return Chord{(root + 12) % 12, it->second};
}

// Tones past either end of the chord continue in the next octave. The chord needs at least one
// tone, since their number is a divisor.
int toneNote(const Chord& chord, int tone, int octave) {
    const int n = static_cast<int>(chord.tones.size());
    // Division rounded down, also for negative tones, so index stays in 0..n-1. In a C triad at
    // octave 4, tone 4 has up = 1 and index = 1, giving 60 + 4 + 12 = 76; tone -1 has up = -1 and
    // index = 2, giving 60 + 7 - 12 = 55.
    const int up = tone >= 0 ? tone / n : -((-tone + n - 1) / n);
    const int index = tone - up * n;
    // Roots from G up drop an octave: at octave 4, G is 67 - 12 = 55 while F# stays at 66.
    const int root = 12 * (octave + 1) + chord.root - (chord.root > 6 ? 12 : 0);
    return root + chord.tones[static_cast<size_t>(index)] + 12 * up;
}

RecipeBook readRecipes(const json& doc, const std::string& file) {
    RecipeBook book;
    if (!doc.is_object()) {
        book.problems.push_back({"", file + ": expected an object with a \"sounds\" object"});
        return book;
    }
    for (const auto& [key, value] : doc.items()) {
        // An unknown section is only reported; the rest of the document is still read.
        if (key != "mix" && key != "drumKit" && key != "sounds" && key != "comment")
            book.problems.push_back({"", file + ": unknown section \"" + key + "\"; ignored"});
    }
    if (auto it = doc.find("mix"); it != doc.end()) {
        try {
            Fields f(*it, "mix", {"effectLufs", "musicLufs", "peak", "fadeMs", "comment"});
            // The mix is assigned only once all four values have passed, so one bad value leaves
            // every default in place rather than a mixture.
            book.mix = {f.number("effectLufs", book.mix.effectLufs, -40, -6), f.number("musicLufs", book.mix.musicLufs, -40, -6),
                        f.number("peak", book.mix.peak, -12, 0), f.number("fadeMs", book.mix.fadeMs, 0, 50)};
        } catch (const Bad& bad) {
            book.problems.push_back({"", file + ": " + bad.what() + "; using the default mix"});
        }
    }
    std::map<std::string, Effect> kit;
    if (auto it = doc.find("drumKit"); it != doc.end() && it->is_object()) {
        for (const auto& [name, j] : it->items()) {
            try {
                // The right side is evaluated before kit[name] creates its entry, so a drum that
                // throws leaves no empty one behind. The prefix in the name goes into the hash for
                // its noise seeds.
                kit[name] = effect(Fields(j, "", {"duration", "layers", "comment"}), "drumKit." + name);
            } catch (const Bad& bad) {
                book.problems.push_back({"", problemLine(file, "drumKit." + name, bad.what())});
            }
        }
    } else if (it != doc.end()) {
        book.problems.push_back({"", file + ": drumKit: expected an object; ignored"});
    }
    auto sounds = doc.find("sounds");
    // The book returned here still carries the mix and the problems found so far, but no recipes.
    if (sounds == doc.end() || !sounds->is_object()) {
        book.problems.push_back({"", file + ": no \"sounds\" object"});
        return book;
    }
    for (const auto& [name, j] : sounds->items()) {
        try {
            // An entry that throws is not added, so recipes holds only complete ones, in the order
            // the object is iterated.
            book.recipes.push_back(entry(name, j, kit));
        } catch (const Bad& bad) {
            book.problems.push_back({name, problemLine(file, name, bad.what())});
        }
    }
    return book;
}

std::optional<RecipeBook> loadRecipes(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    json doc;
    try {
        // Parse errors come as the library's exceptions and are turned into error text here, so
        // they do not reach the caller.
        doc = json::parse(in);
    } catch (const json::exception& e) {
        error = path + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
    // Checked again here so that it counts as a failure to load, not as one problem in a book.
    // contains comes before the [] lookup, which would otherwise add a null "sounds" to doc.
    if (!doc.is_object() || !doc.contains("sounds") || !doc["sounds"].is_object()) {
        error = path + ": expected an object with a \"sounds\" object";
        return std::nullopt;
    }
    // From here on the load succeeds, even if every entry is malformed, so the caller has to look
    // at problems too.
    return readRecipes(doc, path);
}

}  // namespace zv::sfxgen
