#pragma once
// Sound recipes as sfxgen reads them from assets/sounds/recipes.json (format: tools/sfxgen/README.md).
// Index: building blocks (Sweep, Envelope, Layer) · effects · music (Chord, Step, Part, Music) ·
// the recipe book and its reader.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zv::sfxgen {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// A value that moves from start to end over a layer's length. It moves geometrically (even steps in
// pitch); curve bends the progress as t^curve: above 1 the move comes late, below 1 it comes early.
struct Sweep {
    double start = 440;
    double end = 440;
    double curve = 1;
    // The value at progress t (0..1).
    double at(double t) const;
};

// Seconds, except sustain (a level 0..1). The note is held until its length minus the release.
struct Envelope {
    double attack = 0.002;
    double decay = 0.05;
    double sustain = 0.7;
    double release = 0.05;
};

// One oscillator through its filters and envelope, started delay seconds into the sound.
struct Layer {
    Wave wave = Wave::Sine;
    Sweep freq;
    double duty = 0.5;                 // square waves: the part of a cycle spent high
    double vibratoRate = 0;            // Hz
    double vibratoDepth = 0;           // semitones
    std::optional<Sweep> lowpass;      // one-pole cutoff, Hz
    std::optional<Sweep> highpass;     // one-pole cutoff, Hz
    Envelope env;
    double delay = 0;                  // seconds
    double length = 0;                 // seconds, release included; 0 = until the sound ends
    double gain = 1;
    uint32_t seed = 1;                 // noise
};

struct Effect {
    double duration = 0.2;  // seconds
    bool loop = false;      // plays over and over: no fades, the end runs into the start
    std::vector<Layer> layers;
};

// Root pitch class (0 = C) and the chord's notes in semitones above it.
struct Chord {
    int root = 0;
    std::vector<int> tones;
};

// One step of a pattern. Tone: the index-th note of the bar's chord (past the last one, the next octave up).
struct Step {
    enum Kind { Rest, Hold, Tone, WholeChord, Hit };
    Kind kind = Rest;
    int tone = 0;
    double velocity = 1;  // hits
};
using Pattern = std::vector<std::vector<Step>>;  // steps per bar; bars cycle

// A melodic part: one voice playing chord tones.
struct Part {
    std::string name;
    Layer voice;
    int octave = 4;
    Pattern bars;
};

// A drum voice from the kit, struck on each hit of its pattern.
struct DrumPart {
    std::string name;
    Effect sound;
    double gain = 1;
    Pattern bars;
};

struct Music {
    double tempo = 100;  // beats a minute, four beats a bar
    int bars = 16;
    std::vector<Chord> chords;  // one a bar; they cycle
    std::vector<Part> parts;
    std::vector<DrumPart> drums;
};

struct Recipe {
    std::string name;  // the file is <name>.wav
    bool music = false;
    double level = 0;  // dB above (or below) the mix's loudness target
    Effect effect;
    Music song;
};

// Loudness every sound is brought to (BS.1770, LUFS: Loudness.h): an effect's loudest moment (its
// loudest 400 ms, heard on its own), a music loop's integrated loudness. Peaks in dBFS.
struct Mix {
    double effectLufs = -18;
    double musicLufs = -24;
    double peak = -1;
    double fadeMs = 4;  // in and out of every effect that does not loop
};

struct Problem {
    std::string entry;    // "" when the problem is not in one sound (the mix section, say)
    std::string message;  // one line naming the file, the entry and what is wrong
};

struct RecipeBook {
    Mix mix;
    std::vector<Recipe> recipes;
    std::vector<Problem> problems;  // malformed entries, left out of recipes
};

// Reads every entry of a parsed recipe file. A malformed entry is left out and described in problems;
// file only names the file in those lines.
RecipeBook readRecipes(const nlohmann::json& doc, const std::string& file);
// Reads and parses a recipe file. nullopt, with the reason in error, when it cannot be read, is not JSON
// or has no "sounds" object.
std::optional<RecipeBook> loadRecipes(const std::string& path, std::string& error);

// The chord for a name such as "C", "F#m", "Bb7", "Dmaj7", "Am7", "Gsus4", "Bdim". nullopt when unknown.
std::optional<Chord> parseChord(const std::string& name);
// MIDI note of a chord tone for a part at octave (4: roots from G3 to F#4, so parts keep one range).
int toneNote(const Chord& chord, int tone, int octave);

}  // namespace zv::sfxgen
