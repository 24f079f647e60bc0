/*
 * Turns a dump into records line by line, keeping file positions so that a failed check can point
 * at its source.
 */
#include "support/TrackDumpReader.h"

#include "platform/core/Json.h"

#include <fstream>

namespace zv::test {

int DumpedLine::brickCount() const {
    int n = 0;
    for (int b : bricks) n += b != 0;
    return n;
}

TrackDumpReader TrackDumpReader::read(const std::string& path) {
    TrackDumpReader out;
    std::ifstream in(path);
    int fileLine = 0;
    for (std::string text; std::getline(in, text);) {
        fileLine++;
        // With exceptions off, bad text yields a discarded value; an empty line therefore lands in
        // unreadable too.
        Json j = Json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            out.unreadable.push_back({fileLine, text});
            continue;
        }
        DumpedLine l;
        l.fileLine = fileLine;
        // These defaults cover absent keys only: a key holding the wrong type throws.
        l.run = j.value("run", -1);
        l.line = j.value("line", -1);
        l.level = j.value("level", -1);
        l.bricks = j.value("bricks", std::vector<int>{});
        l.pickups = j.value("pickups", std::vector<int>{});
        l.hazard = j.value("hazard", std::string("?"));
        out.lines.push_back(std::move(l));
    }
    return out;
}

}  // namespace zv::test
