// Fuzzes the software rasteriser, which writes pixels at addresses computed from float coordinates:
// whatever the shapes (raw floats: huge, NaN, infinite, degenerate), the clip and the picture, no pixel
// outside the clip changes, and nothing is written around the buffer (guard rows and a wide pitch,
// checked after each input; ASan watches the rest).

#include "platform/render/SpanRaster.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t GUARD = 0xA5A5A5A5u, BACK = 0x00123456u;

struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    float real() {
        // Mostly plain coordinates around the buffer, sometimes the raw bits of any float.
        uint8_t kind = byte();
        if (kind < 200) return static_cast<float>(static_cast<int8_t>(byte())) + byte() / 256.0f;
        uint32_t bits = 0;
        for (int i = 0; i < 4; i++) bits = bits << 8 | byte();
        float f;
        std::memcpy(&f, &bits, sizeof(f));
        return f;
    }
    uint32_t word() {
        uint32_t w = 0;
        for (int i = 0; i < 4; i++) w = w << 8 | byte();
        return w;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    int w = 1 + in.byte() % 48, h = 1 + in.byte() % 48, pitch = w + in.byte() % 8;
    int cx = static_cast<int8_t>(in.byte()) % 56, cy = static_cast<int8_t>(in.byte()) % 56;
    int cw = in.byte() % 64, ch = in.byte() % 64;
    constexpr int PAD = 2;  // guard rows above and below
    std::vector<uint32_t> mem(static_cast<size_t>(pitch * (h + 2 * PAD)), GUARD);
    uint32_t* pixels = mem.data() + pitch * PAD;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) pixels[y * pitch + x] = BACK;

    uint32_t texels[16];
    for (uint32_t& t : texels) t = in.word();
    zv::TexelBuffer picture{texels, 4, 1 + in.byte() % 4, 1 + in.byte() % 4, (in.byte() & 1) != 0};

    zv::SpanRaster raster({pixels, pitch, w, h}, cx, cy, cw, ch);
    for (int shape = 0; shape < 8 && in.more(); shape++) {
        uint8_t kind = in.byte() % 4;
        int count = 3 + in.byte() % 14;
        float xy[32], uv[32];
        uint32_t colors[16];
        for (int i = 0; i < count; i++) {
            xy[2 * i] = in.real();
            xy[2 * i + 1] = in.real();
            uv[2 * i] = in.real() / 16.0f;
            uv[2 * i + 1] = in.real() / 16.0f;
            colors[i] = i > 0 && (in.byte() & 1) ? colors[0] : in.word();
        }
        if (kind == 0) {
            raster.convexPolygon(xy, colors, count);
        } else if (kind == 1) {
            int indices[48];
            int n = (count / 3) * 3;
            for (int i = 0; i < n; i++) indices[i] = in.byte() % count;
            raster.triangles(xy, colors, uv, (in.byte() & 1) ? &picture : nullptr, indices, n);
        } else if (kind == 2) {
            raster.blit(xy, uv, colors[0], picture);
        } else {
            raster.fillRect(static_cast<int8_t>(in.byte()), static_cast<int8_t>(in.byte()), in.byte() % 64,
                            in.byte() % 64, colors[0]);
        }
    }

    for (int y = -PAD; y < h + PAD; y++)
        for (int x = 0; x < pitch; x++) {
            bool inBuffer = y >= 0 && y < h && x < w;
            bool inClip = inBuffer && x >= cx && x < cx + cw && y >= cy && y < cy + ch;
            uint32_t p = pixels[y * pitch + x];
            if (!inBuffer && p != GUARD) __builtin_trap();
            if (inBuffer && !inClip && p != BACK) __builtin_trap();
        }
    return 0;
}
