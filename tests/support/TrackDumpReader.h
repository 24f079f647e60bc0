#pragma once
// Reads back a --dump-track file (src/dev/TrackDump): one generated line per JSON object.

#include <string>
#include <vector>

namespace zv::test {

struct DumpedLine {
    int fileLine = 0;  // where in the file, from 1
    int run = -1, line = -1, level = -1;
    std::vector<int> bricks, pickups;
    std::string hazard = "?";

    // Slots holding a brick of any kind.
    int brickCount() const;
};

struct TrackDumpReader {
    struct Unreadable {
        int fileLine;
        std::string text;
    };
    std::vector<DumpedLine> lines;
    // The lines that are not JSON objects, left out of lines.
    std::vector<Unreadable> unreadable;

    // Reads path; a missing file reads as no lines.
    static TrackDumpReader read(const std::string& path);
};

}  // namespace zv::test
