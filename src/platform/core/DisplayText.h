#pragma once
// Text from outside (a script line, a flag's value) shown in a message: quoted, every byte that is not
// printable ASCII written as \xNN (so that terminal escape codes never reach the terminal), and cut.

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace zv::DisplayText {

// raw escaped, without quotes (for a word inside a message of its own); at most maxChars, ending in
// "..." when cut.
inline std::string escaped(std::string_view raw, std::size_t maxChars = 80) {
    static constexpr std::string_view CUT = "...";
    std::string body;
    // Where each shown piece (a character or an escape) ends, so that a cut never splits an escape.
    std::vector<size_t> ends;
    for (unsigned char c : raw) {
        if (c == '"' || c == '\\') {
            body += '\\';
            body += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", c);
            body += hex;
        } else {
            body += static_cast<char>(c);
        }
        ends.push_back(body.size());
        if (body.size() > maxChars) break;  // it will be cut: the rest need not be looked at
    }
    if (body.size() > maxChars) {
        size_t keep = 0;
        for (size_t e : ends)
            if (e + CUT.size() <= maxChars) keep = e;
        body.resize(keep);
        body += CUT.substr(0, maxChars - keep < CUT.size() ? maxChars - keep : CUT.size());
    }
    return body;
}

// raw escaped and in double quotes.
inline std::string quoted(std::string_view raw, std::size_t maxChars = 80) {
    return "\"" + escaped(raw, maxChars) + "\"";
}

}  // namespace zv::DisplayText
