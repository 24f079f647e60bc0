/*
 * Turns an uploaded picture into a fresh PNG in three stages: checks on size, signature and
 * header, a full decode into RGBA pixels, and a new encoding of those pixels. Nothing of the
 * input's bytes is copied into the answer. The cheap checks come first, so the pixel buffer is
 * allocated only once both sides are known to be 1 to 256.
 */
#include "PngPicture.h"

#include <png.h>

#include <vector>

namespace zv::server {

std::optional<std::string> PngPicture::sanitise(const std::string& png, std::string* why) {
    auto refuse = [&](const char* reason) -> std::optional<std::string> {
        if (why) *why = reason;
        return std::nullopt;
    };
    if (png.size() > MAX_BYTES) return refuse("a picture is at most 64 KB");
    if (png.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(png.data()), 0, 8) != 0)
        return refuse("the picture is not a PNG");

    png_image in{};
    in.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&in, png.data(), png.size())) {
        png_image_free(&in);
        return refuse("the picture is not a readable PNG");
    }
    if (in.width == 0 || in.height == 0 || in.width > MAX_SIDE || in.height > MAX_SIDE) {
        png_image_free(&in);
        return refuse("a picture is at most 256x256 pixels");
    }
    in.format = PNG_FORMAT_RGBA;
    // At most 256 * 256 * 4 = 262144 bytes, because the sides were checked above.
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(in));
    if (!png_image_finish_read(&in, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&in);
        return refuse("the picture is not a readable PNG");
    }

    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = in.width;
    out.height = in.height;
    out.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With a null buffer libpng only reports the size the encoding needs; the second call then
    // writes into a string of that size.
    if (!png_image_write_to_memory(&out, nullptr, &size, 0, pixels.data(), 0, nullptr))
        return refuse("the picture could not be written again");
    std::string encoded(size, '\0');
    if (!png_image_write_to_memory(&out, encoded.data(), &size, 0, pixels.data(), 0, nullptr))
        return refuse("the picture could not be written again");
    encoded.resize(size);
    return encoded;
}

}  // namespace zv::server
