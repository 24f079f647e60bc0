/*
 * Turns tagged text into runs that share a colour and size, then breaks runs into lines. parse
 * scans the text once with a stack of open colours and another of open sizes, and passes the text
 * between recognised tags to append, which merges it into the previous run when both look alike.
 * layout gathers words, which may span several runs, and asks the caller's measure function
 * whether the current line still fits with the next word added. Nothing is kept between calls, and
 * run widths stay 0 until layout sets them.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <cstdlib>

namespace zv {

namespace {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    for (size_t i = 0; i < a.size(); i++)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// "color=#RRGGBB" or "color=#RRGGBBAA", the value optionally in double quotes.
bool colorTag(std::string_view tag, Color& out) {
    constexpr std::string_view name = "color=";
    // The <= also turns away a bare "color=" with no value after it.
    if (tag.size() <= name.size() || !equalsIgnoringCase(tag.substr(0, name.size()), name)) return false;
    std::string_view v = tag.substr(name.size());
    // Quotes come off only as a pair; a single one stays in the value and is judged with it.
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    std::optional<Color> c = Color::fromHex(v);
    if (c) out = *c;
    return c.has_value();
}

// "size=N", N a positive number (the value optionally in double quotes).
bool sizeTag(std::string_view tag, float& out) {
    constexpr std::string_view name = "size=";
    if (tag.size() <= name.size() || !equalsIgnoringCase(tag.substr(0, name.size()), name)) return false;
    std::string_view v = tag.substr(name.size());
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    // The length cap and the loop below leave only digits and at most one dot, so signs, exponents
    // and units are refused.
    if (v.empty() || v.size() > 8) return false;
    bool dot = false;
    for (char c : v) {
        if (c == '.' && !dot) dot = true;
        else if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    // strtof needs a terminated string and the view is a slice of the whole text, hence the copy.
    const float f = std::strtof(std::string(v).c_str(), nullptr);
    // Refuses "0" and also a lone ".", which passes the loop but converts to 0.
    if (!(f > 0)) return false;
    out = f;
    return true;
}

void append(std::vector<RichText::Run>& runs, std::string_view text, bool tinted, Color color, float size) {
    if (text.empty()) return;
    // Two untinted runs merge whatever colour they carry, since that colour has no meaning; tinted
    // ones must match in colour, and both kinds in size.
    if (!runs.empty() && runs.back().tinted == tinted && (!tinted || runs.back().color == color) &&
        runs.back().size == size)
        runs.back().text += text;
    else
        runs.push_back({std::string(text), tinted, color, size, 0});
}

}  // namespace

// For "5<size=20>min</size>" the tag at 1 flushes "5" with size 0 and moves start to 10; the
// closing tag at 13 flushes "min" with size 20 and empties the stack; the last flush adds nothing.
std::vector<RichText::Run> RichText::parse(std::string_view text) {
    std::vector<Run> runs;
    std::vector<Color> open;
    std::vector<float> sizes;
    size_t start = 0, i = 0;  // [start, i): plain text not yet added
    // Reads the tops of both stacks, so it has to run before a tag pushes or pops; otherwise the
    // text before the tag would take the style after it.
    auto flush = [&](size_t end) {
        append(runs, text.substr(start, end - start), !open.empty(), open.empty() ? Color{} : open.back(),
               sizes.empty() ? 0.0f : sizes.back());
    };
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                Color c;
                bool opens = colorTag(tag, c);
                // With no colour open, "/color" is not taken as a tag and stays in the plain text.
                bool closes = !opens && !open.empty() && equalsIgnoringCase(tag, "/color");
                if (opens || closes) {
                    flush(i);
                    if (opens) open.push_back(c);
                    else open.pop_back();
                    start = i = close + 1;
                    continue;
                }
                float size = 0;
                const bool sizeOpens = sizeTag(tag, size);
                const bool sizeCloses = !sizeOpens && !sizes.empty() && equalsIgnoringCase(tag, "/size");
                if (sizeOpens || sizeCloses) {
                    flush(i);
                    if (sizeOpens) sizes.push_back(size);
                    else sizes.pop_back();
                    start = i = close + 1;
                    continue;
                }
            }
        }
        // Steps one character even past a '<' that starts no tag, so in "<b<size=20>" the inner
        // size tag is still found.
        i++;
    }
    flush(text.size());
    return runs;
}

std::vector<RichText::Run> RichText::plain(std::string_view text) {
    std::vector<Run> runs;
    append(runs, text, false, Color{}, 0);
    return runs;
}

std::vector<RichText::Line> RichText::layout(const std::vector<Run>& runs, float maxWidth, const Measure& measure) {
    // The adapter ignores the run's size, so with this overload size tags do not influence where
    // lines break.
    return layout(runs, maxWidth, SizedMeasure([&measure](const std::string& s, float) { return measure(s); }));
}

std::vector<RichText::Line> RichText::layout(const std::vector<Run>& runs, float maxWidth, const SizedMeasure& measure) {
    struct Piece {
        std::string_view text;
        const Run* run;
    };
    // Starting with one line keeps lines.back() valid throughout; empty input gives a single empty
    // line of width 0.
    std::vector<Line> lines(1);
    // Pieces point into the text of the caller's runs. Spaces wait here until a word follows them,
    // which is how those at a break get dropped.
    std::vector<Piece> spaces, word;
    auto put = [](std::vector<Run>& runs, const Piece& p) {
        append(runs, p.text, p.run->tinted, p.run->color, p.run->size);
    };
    // A line is as wide as its runs measured whole, as the width below says: pieces measured one by one
    // add up to a little less than the line they make (kerning), and the line would overflow its box.
    auto widthOf = [&](const std::vector<Run>& runs) {
        float w = 0;
        for (const Run& r : runs) w += measure(r.text, r.size);
        return w;
    };
    // Places the pending word. With maxWidth 100, a line at 80 that would reach 110 with the
    // spaces and the word stays as it is, and the word opens a new line without those spaces. An
    // empty line skips the test, so an overlong word is placed whole.
    auto finishWord = [&] {
        if (word.empty()) return;
        if (maxWidth > 0 && !lines.back().runs.empty()) {
            // The trial is built on a copy, so that merged runs are measured as they would finally
            // stand.
            std::vector<Run> longer = lines.back().runs;
            for (auto& p : spaces) put(longer, p);
            for (auto& p : word) put(longer, p);
            if (widthOf(longer) > maxWidth) {
                lines.emplace_back();
                spaces.clear();
            }
        }
        for (auto& p : spaces) put(lines.back().runs, p);
        for (auto& p : word) put(lines.back().runs, p);
        spaces.clear();
        word.clear();
    };
    for (const Run& run : runs) {
        std::string_view t = run.text;
        size_t i = 0;
        while (i < t.size()) {
            if (t[i] == '\n') {
                finishWord();
                // Spaces before a newline are dropped, while those after it wait for the next word
                // and indent the new line.
                spaces.clear();
                lines.emplace_back();
                i++;
                continue;
            }
            bool space = t[i] == ' ';
            size_t j = i;
            while (j < t.size() && t[j] != '\n' && (t[j] == ' ') == space) j++;
            if (space) {
                // Only a space, a newline or the end of the input finishes a word; the end of a
                // run does not, so "5" and "min" from two runs are never split.
                finishWord();
                spaces.push_back({t.substr(i, j - i), &run});
            } else {
                word.push_back({t.substr(i, j - i), &run});
            }
            i = j;
        }
    }
    // Places the last word. Spaces still waiting after it are left out.
    finishWord();
    for (Line& line : lines) {
        line.width = 0;
        for (Run& r : line.runs) line.width += r.width = measure(r.text, r.size);
    }
    return lines;
}

}  // namespace zv
