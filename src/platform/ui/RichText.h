#pragma once
// Text with colour and size tags, as the game's texts write them: "Collect <color=#FFD700>50 coins</color>",
// "5<size=20>min</size>". Tags nest; colours "#RRGGBB" or "#RRGGBBAA", quoted or not, any letter case;
// sizes a positive number in the text's own units (the size the text is authored at). A tag that is not
// well formed, or a closing tag with nothing of its kind open, is shown as it is written; a tag left open
// goes on to the end of the text.

#include "platform/core/Math.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class RichText {
public:
    struct Run {
        std::string text;
        bool tinted = false;  // false: the text's own colour
        Color color;          // the tag's colour; its alpha multiplies the text's
        float size = 0;       // a size tag's text size; 0: the text's own
        float width = 0;      // set by layout
    };
    struct Line {
        std::vector<Run> runs;
        float width = 0;
    };
    // The width of a piece of text, in the units maxWidth is given in.
    using Measure = std::function<float(const std::string&)>;
    // The same for a run of a given size (0: the text's own).
    using SizedMeasure = std::function<float(const std::string&, float size)>;

    // The runs of text between the tags, in order; neighbours of the same colour are merged.
    static std::vector<Run> parse(std::string_view text);
    // All of the text in one run, tags and all.
    static std::vector<Run> plain(std::string_view text);
    // The runs broken into lines at '\n' and, when maxWidth > 0, between words so that each line fits
    // (a word longer than a line gets a line of its own). Spaces where a line breaks are dropped.
    static std::vector<Line> layout(const std::vector<Run>& runs, float maxWidth, const Measure& measure);
    static std::vector<Line> layout(const std::vector<Run>& runs, float maxWidth, const SizedMeasure& measure);
};

}  // namespace zv
