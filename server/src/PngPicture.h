#pragma once
// A player's uploaded picture: a PNG of at most MAX_BYTES and MAX_SIDE pixels a side, decoded in full and
// written again as a plain 8-bit RGBA PNG, so that what is stored and served to others is pixels only:
// no text chunks, no metadata, nothing the decoder of another player's game could trip on.
// libpng's simplified API (Debian's libpng): it reads from memory, and gives the size from the header
// before any pixel is decompressed, so an oversized picture costs nothing.

#include <optional>
#include <string>

namespace zv::server {

class PngPicture {
public:
    static constexpr size_t MAX_BYTES = 64 * 1024;
    static constexpr unsigned MAX_SIDE = 256;

    // The picture re-encoded, or nullopt with *why (for the error's message) when png is no PNG of the
    // allowed size.
    static std::optional<std::string> sanitise(const std::string& png, std::string* why);
};

}  // namespace zv::server
