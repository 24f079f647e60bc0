#include "platform/ui/RichText.h"

#include <cctype>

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
    if (tag.size() <= name.size() || !equalsIgnoringCase(tag.substr(0, name.size()), name)) return false;
    std::string_view v = tag.substr(name.size());
    if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
    std::optional<Color> c = Color::fromHex(v);
    if (c) out = *c;
    return c.has_value();
}

void append(std::vector<RichText::Run>& runs, std::string_view text, bool tinted, Color color) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().tinted == tinted && (!tinted || runs.back().color == color))
        runs.back().text += text;
    else
        runs.push_back({std::string(text), tinted, color, 0});
}

}  // namespace

std::vector<RichText::Run> RichText::parse(std::string_view text) {
    std::vector<Run> runs;
    std::vector<Color> open;
    size_t start = 0, i = 0;  // [start, i): plain text not yet added
    auto flush = [&](size_t end) {
        append(runs, text.substr(start, end - start), !open.empty(), open.empty() ? Color{} : open.back());
    };
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                Color c;
                bool opens = colorTag(tag, c);
                bool closes = !opens && !open.empty() && equalsIgnoringCase(tag, "/color");
                if (opens || closes) {
                    flush(i);
                    if (opens) open.push_back(c);
                    else open.pop_back();
                    start = i = close + 1;
                    continue;
                }
            }
        }
        i++;
    }
    flush(text.size());
    return runs;
}

std::vector<RichText::Run> RichText::plain(std::string_view text) {
    std::vector<Run> runs;
    append(runs, text, false, Color{});
    return runs;
}

std::vector<RichText::Line> RichText::layout(const std::vector<Run>& runs, float maxWidth, const Measure& measure) {
    struct Piece {
        std::string_view text;
        const Run* run;
    };
    std::vector<Line> lines(1);
    std::vector<Piece> spaces, word;
    auto put = [](std::vector<Run>& runs, const Piece& p) { append(runs, p.text, p.run->tinted, p.run->color); };
    // A line is as wide as its runs measured whole, as the width below says: pieces measured one by one
    // add up to a little less than the line they make (kerning), and the line would overflow its box.
    auto widthOf = [&](const std::vector<Run>& runs) {
        float w = 0;
        for (const Run& r : runs) w += measure(r.text);
        return w;
    };
    auto finishWord = [&] {
        if (word.empty()) return;
        if (maxWidth > 0 && !lines.back().runs.empty()) {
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
                spaces.clear();
                lines.emplace_back();
                i++;
                continue;
            }
            bool space = t[i] == ' ';
            size_t j = i;
            while (j < t.size() && t[j] != '\n' && (t[j] == ' ') == space) j++;
            if (space) {
                finishWord();
                spaces.push_back({t.substr(i, j - i), &run});
            } else {
                word.push_back({t.substr(i, j - i), &run});
            }
            i = j;
        }
    }
    finishWord();
    for (Line& line : lines) {
        line.width = 0;
        for (Run& r : line.runs) line.width += r.width = measure(r.text);
    }
    return lines;
}

}  // namespace zv
