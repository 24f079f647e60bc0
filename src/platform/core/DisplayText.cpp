#include "platform/core/DisplayText.h"

#include <cstdio>
#include <vector>

namespace zv::DisplayText {

std::string quoted(std::string_view raw, std::size_t maxChars) { return "\"" + escaped(raw, maxChars) + "\""; }

std::string escaped(std::string_view raw, std::size_t maxChars) {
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

}  // namespace zv::DisplayText
