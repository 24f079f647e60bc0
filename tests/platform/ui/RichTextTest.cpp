// Colour and size tags: nesting, and every malformed form shown as written. Wrapping with a fixed-width
// measure, sized runs measured at their own size.

#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

// Runs written compactly: "text" plain, "text@RRGGBB" tinted.
std::vector<std::string> describe(const std::vector<RichText::Run>& runs) {
    std::vector<std::string> out;
    for (auto& r : runs) {
        std::string s = r.text;
        if (r.tinted) {
            // The longest text written is "@" plus six hex digits and the terminator, 8 bytes, so
            // 16 is enough as long as toByte stays within 0 to 255.
            char hex[16];
            std::snprintf(hex, sizeof hex, "@%02X%02X%02X", Color::toByte(r.color.r), Color::toByte(r.color.g),
                          Color::toByte(r.color.b));
            s += hex;
            // Alpha is noted just as below one or not: #FFFFFF80 becomes "@FFFFFF~", and the exact
            // value of the alpha is not checked.
            if (r.color.a < 1) s += "~";
        }
        out.push_back(s);
    }
    return out;
}

TEST(RichTextTest, ParsesNestedTagsAndShowsMalformedOnesAsWritten) {
    struct Case {
        const char* text;
        std::vector<std::string> runs;
    };
    // Colours behave as a stack: in the nested case "c" returns to FF0000 once the inner tag
    // closes, and "d" is plain again. Tag names match in any case and the value may be quoted. A
    // tag that does not parse stays in the text, and so does its closing tag, since nothing was
    // opened for it to close. An empty text, or a pair of tags with nothing between, yields no
    // run.
    const Case cases[] = {
        {"plain", {"plain"}},
        {"", {}},
        {"Get <color=#FF0000>50</color> coins", {"Get ", "50@FF0000", " coins"}},
        {"<color=#ff0000>a<color=#00FF00>b</color>c</color>d", {"a@FF0000", "b@00FF00", "c@FF0000", "d"}},
        {"<COLOR=\"#0000ff\">q</Color>", {"q@0000FF"}},
        {"<color=#FFFFFF80>half</color>", {"half@FFFFFF~"}},
        {"<color=#FF0000>never closed", {"never closed@FF0000"}},
        {"</color>stray close", {"</color>stray close"}},
        {"<color=red>named</color>", {"<color=red>named</color>"}},
        {"<color=#12345>short</color>", {"<color=#12345>short</color>"}},
        {"<color=#GG0000>bad hex</color>", {"<color=#GG0000>bad hex</color>"}},
        {"<b>bold</b> unknown", {"<b>bold</b> unknown"}},
        {"a < b > c", {"a < b > c"}},
        {"unterminated <color=#FF0000", {"unterminated <color=#FF0000"}},
        {"<<color=#00FF00>x</color>>", {"<", "x@00FF00", ">"}},
        {"<color=#FF0000></color>empty", {"empty"}},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(RichText::parse(c.text)), c.runs) << c.text;

    // Every cut of a tagged text parses, and never shows more than was written.
    const std::string tagged = "<color=#FF0000>a<color=\"#00ff00\">b</color></color><";
    // The upper end is inclusive, so the two halves also cover the empty string and the whole
    // text. Cuts fall inside tag names, quotes and hex digits, where a parser could read past the
    // end or emit text twice.
    for (size_t i = 0; i <= tagged.size(); i++)
        for (const std::string& part : {tagged.substr(0, i), tagged.substr(i)}) {
            size_t shown = 0;
            for (auto& r : RichText::parse(part)) shown += r.text.size();
            // This is an upper bound because valid tags vanish from the output, while broken ones
            // may appear at most as they were written.
            EXPECT_LE(shown, part.size()) << part;
        }
}

TEST(RichTextTest, WrapsBetweenWordsAcrossRunsAndAtLineBreaks) {
    auto measure = [](const std::string& s) { return 10.0f * s.size(); };  // 10 units a character
    struct Case {
        const char* text;
        float maxWidth;
        std::vector<std::string> lines;
    };
    // A maxWidth of 0 turns wrapping off, yet line breaks in the text still count. "one two" is 7
    // characters, so 70 units: it fits at 75 and exactly at 70, but not at 69. The space at a wrap
    // is dropped. A word wider than the limit stays whole, and "re" plus "d" count as one word
    // although the colour splits them into two runs.
    const Case cases[] = {
        {"one two three", 0, {"one two three"}},
        {"one two three", 75, {"one two", "three"}},
        {"one two three", 70, {"one two", "three"}},
        {"one two three", 69, {"one", "two", "three"}},
        {"a\nb c", 0, {"a", "b c"}},
        {"a\n\nb", 0, {"a", "", "b"}},
        {"unbreakable", 30, {"unbreakable"}},
        {"x <color=#FF0000>re</color>d word", 55, {"x red", "word"}},
    };
    for (const Case& c : cases) {
        auto lines = RichText::layout(RichText::parse(c.text), c.maxWidth, measure);
        std::vector<std::string> got;
        for (auto& l : lines) {
            std::string s;
            float width = 0;
            // The comma makes both additions the loop body, so each run adds its text and its
            // width.
            for (auto& r : l.runs) s += r.text, width += r.width;
            EXPECT_FLOAT_EQ(l.width, width);
            got.push_back(s);
        }
        EXPECT_EQ(got, c.lines) << c.text << " in " << c.maxWidth;
    }
    // The loop above joins the text of the runs and so cannot see a lost tint; this layout is
    // compared run by run instead.
    auto lines = RichText::layout(RichText::parse("x <color=#FF0000>re</color>d"), 0, measure);
    // An assert rather than an expect, because lines[0] is read next and must exist.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(describe(lines[0].runs), (std::vector<std::string>{"x ", "re@FF0000", "d"})) << "colours survive layout";
}

// Runs written compactly with their size: "text" at the text's own size, "text:N" at size N.
std::vector<std::string> sizes(const std::vector<RichText::Run>& runs) {
    std::vector<std::string> out;
    // A size of 0 means the run has no size tag in force. The cast drops the decimals that
    // to_string would print for a float, so 20 reads "20".
    for (auto& r : runs) out.push_back(r.size > 0 ? r.text + ":" + std::to_string(static_cast<int>(r.size)) : r.text);
    return out;
}

TEST(RichTextTest, SizeTagsNestWithColoursAndMalformedOnesShowAsWritten) {
    struct Case {
        const char* text;
        std::vector<std::string> runs;
    };
    // Sizes nest as colours do: "c" goes back to 30 after the inner 10 closes. Zero, negative,
    // non-numeric and missing sizes are all malformed, so they never reach a run as a size. In the
    // last case the colour stays the same, but the change of size still starts a new run.
    const Case cases[] = {
        {"5<size=20>min</size> 3<size=20>sec</size>", {"5", "min:20", " 3", "sec:20"}},
        {"<SIZE=\"30\">a<size=10>b</size>c</Size>d", {"a:30", "b:10", "c:30", "d"}},
        {"<size=20>open to the end", {"open to the end:20"}},
        {"</size>stray", {"</size>stray"}},
        {"<size=0>zero</size>", {"<size=0>zero</size>"}},
        {"<size=-4>neg</size>", {"<size=-4>neg</size>"}},
        {"<size=big>word</size>", {"<size=big>word</size>"}},
        {"<size=>none</size>", {"<size=>none</size>"}},
        {"<color=#FF0000>r<size=20>s</size></color>", {"r", "s:20"}},
    };
    for (const Case& c : cases) EXPECT_EQ(sizes(RichText::parse(c.text)), c.runs) << c.text;
    // A size and a colour both hold on the inner run.
    auto runs = RichText::parse("<color=#FF0000>r<size=20>s</size></color>");
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[1].tinted);
    EXPECT_EQ(describe(runs), (std::vector<std::string>{"r@FF0000", "s@FF0000"}));

    // Sized runs are measured at their size: 1 unit a character per unit of size, the text's own 40.
    auto measure = [](const std::string& s, float size) { return (size > 0 ? size : 40.0f) * s.size(); };
    // Here the measure also takes the run's size, while the wrapping test passes one that takes
    // text alone; layout accepts both forms.
    auto lines = RichText::layout(RichText::parse("5<size=20>min</size> 3<size=20>sec</size>"), 0, measure);
    ASSERT_EQ(lines.size(), 1u);
    // "5" is 1 x 40, "min" 3 x 20, " 3" 2 x 40 with its space counted, and "sec" 3 x 20, which
    // makes 240.
    EXPECT_FLOAT_EQ(lines[0].width, 40 + 60 + 80 + 60);
    // "aa " takes 3 x 40 = 120 and "bbbb" 4 x 10 = 40, so 160 fits in 170. Measured at 40
    // throughout, the seven characters would need 280 and wrap.
    auto wrapped = RichText::layout(RichText::parse("aa <size=10>bbbb</size>"), 170, measure);
    EXPECT_EQ(wrapped.size(), 1u) << "the small word fits where it would not at the text's own size";
}

}  // namespace
}  // namespace zv
