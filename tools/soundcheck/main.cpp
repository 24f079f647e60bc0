// soundcheck: the mix's figures, measured on WAV files (the generated sounds, or a recording of a run),
// so that a change to a recipe or to the mixer can be judged by numbers as well as by ear.
//
//   soundcheck levels FILE...          loudness, peak and where the energy sits, one line a file
//   soundcheck similar A B             how alike two sounds are (two measures, below)
//   soundcheck sum FILE[*GAIN][@S]...  the peak of sounds played together (GAIN linear, starting S s in)
//   soundcheck band LO HI FILE[*GAIN]...  each file's loudest 10 ms between LO and HI Hz, dBFS
//   soundcheck recording FILE          a recording's peak, overs, loudest momentary loudness
//
// Measures: loudness is BS.1770 (K-weighted; tools/sfxgen/Loudness.h), "M max" the loudest 400 ms window
// of the sound on its own, "int" the gated integrated loudness. "<200" and "0.5-4k" are the shares of the
// energy below 200 Hz and between 500 Hz and 4 kHz (from the spectrum). "small" is what a small speaker
// keeps: the level drop, dB, through a 4th-order Butterworth high-pass at 200 Hz (laptop and phone
// speakers give little below that). "wave" is the largest normalised cross-correlation of the two
// waveforms over every lag; "envelope" the correlation of their spectral envelopes (energy in third-octave
// bands from 50 Hz to 16 kHz, in dB, floored 60 dB under the loudest band).

#include "sfxgen/Loudness.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

using namespace zv::sfxgen;

namespace {

struct Sound {
    std::string name;
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;  // interleaved, -1..1
    // One channel (the first; a mono file's only one).
    std::vector<float> mono() const {
        std::vector<float> m(samples.size() / static_cast<size_t>(channels));
        for (size_t i = 0; i < m.size(); ++i) m[i] = samples[i * static_cast<size_t>(channels)];
        return m;
    }
};

uint32_t u32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t u16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

// PCM 16-bit or 32-bit float WAV (plain or extensible), as sfxgen and OpenAL Soft's file writer make them.
std::optional<Sound> readWav(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) || std::memcmp(b.data() + 8, "WAVE", 4)) {
        std::fprintf(stderr, "soundcheck: %s: not a WAV file\n", path.c_str());
        return std::nullopt;
    }
    Sound s;
    s.name = std::filesystem::path(path).stem().string();
    int format = 0, bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = u32(b.data() + at + 4);
        const uint8_t* body = b.data() + at + 8;
        const size_t avail = std::min<size_t>(size, b.size() - at - 8);
        if (!std::memcmp(b.data() + at, "fmt ", 4) && avail >= 16) {
            format = u16(body);
            s.channels = u16(body + 2);
            s.rate = static_cast<int>(u32(body + 4));
            bits = u16(body + 14);
            if (format == 0xFFFE && avail >= 26) format = u16(body + 24);
        } else if (!std::memcmp(b.data() + at, "data", 4)) {
            if (format == 1 && bits == 16)
                for (size_t i = 0; i + 1 < avail; i += 2) s.samples.push_back(static_cast<int16_t>(u16(body + i)) / 32768.0f);
            else if (format == 3 && bits == 32)
                for (size_t i = 0; i + 3 < avail; i += 4) {
                    float f;
                    std::memcpy(&f, body + i, 4);
                    s.samples.push_back(f);
                }
            else {
                std::fprintf(stderr, "soundcheck: %s: only 16-bit PCM or 32-bit float\n", path.c_str());
                return std::nullopt;
            }
        }
        at += 8 + size + (size & 1);
    }
    if (s.channels < 1 || s.samples.empty()) {
        std::fprintf(stderr, "soundcheck: %s: no samples\n", path.c_str());
        return std::nullopt;
    }
    return s;
}

double db(double ratio) { return ratio > 0 ? 10 * std::log10(ratio) : -200; }

double peakDb(const std::vector<float>& x) {
    float p = 0;
    for (float v : x) p = std::max(p, std::fabs(v));
    return db(static_cast<double>(p) * p);
}

double energy(const std::vector<double>& x) {
    double e = 0;
    for (double v : x) e += v * v;
    return e;
}

// The discrete Fourier transform of x, zero-padded to size (a power of two).
std::vector<std::complex<double>> fft(const std::vector<float>& x, size_t size, bool inverse = false,
                                      std::vector<std::complex<double>> a = {}) {
    if (a.empty()) {
        a.assign(size, 0.0);
        for (size_t i = 0; i < x.size() && i < size; ++i) a[i] = x[i];
    }
    for (size_t i = 1, j = 0; i < size; ++i) {
        size_t bit = size >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= size; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, (inverse ? 2 : -2) * std::numbers::pi / static_cast<double>(len));
        for (size_t i = 0; i < size; i += len) {
            std::complex<double> t = 1;
            for (size_t k = 0; k < len / 2; ++k, t *= w) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * t;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    return a;
}

size_t powerOfTwo(size_t n) {
    size_t size = 1;
    while (size < n) size <<= 1;
    return size;
}

// The power spectrum of x (zero-padded to a power of two), bin k at k * rate / size Hz.
std::vector<double> powerSpectrum(const std::vector<float>& x, size_t& size) {
    size = powerOfTwo(x.size());
    const std::vector<std::complex<double>> a = fft(x, size);
    std::vector<double> p(size / 2 + 1);
    for (size_t k = 0; k < p.size(); ++k) p[k] = std::norm(a[k]);
    return p;
}

// Share of the energy between lo and hi Hz.
double bandShare(const std::vector<double>& spectrum, size_t size, int rate, double lo, double hi) {
    double in = 0, all = 0;
    for (size_t k = 1; k < spectrum.size(); ++k) {
        const double f = static_cast<double>(k) * rate / static_cast<double>(size);
        all += spectrum[k];
        if (f >= lo && f < hi) in += spectrum[k];
    }
    return all > 0 ? in / all : 0;
}

double smallSpeakerLoss(const std::vector<float>& x, int rate) {
    const Biquad hp = highPass(200, rate);
    const Biquad stages[] = {hp, hp};
    std::vector<double> plain(x.begin(), x.end());
    return db(energy(filtered(x, stages)) / std::max(1e-30, energy(plain)));
}

int levels(const std::vector<std::string>& files) {
    std::printf("%-22s %6s %7s %7s %7s %7s %6s %7s %7s\n", "sound", "sec", "peak", "rms", "M max", "int", "<200",
                "0.5-4k", "small");
    for (const std::string& file : files) {
        std::optional<Sound> s = readWav(file);
        if (!s) return 1;
        const std::vector<float> x = s->mono();
        double ms = 0;
        for (float v : x) ms += static_cast<double>(v) * v;
        ms /= static_cast<double>(x.size());
        size_t size = 0;
        const std::vector<double> spectrum = powerSpectrum(x, size);
        // A sound under two seconds is taken as an effect; longer ones as a loop.
        const bool loop = x.size() > static_cast<size_t>(2 * s->rate);
        std::printf("%-22s %6.2f %7.1f %7.1f %7.1f %7.1f %5.0f%% %6.0f%% %7.1f\n", s->name.c_str(),
                    static_cast<double>(x.size()) / s->rate, peakDb(x), db(ms), maxMomentaryLufs(x, s->rate, loop),
                    integratedLufs(x, s->rate, loop), 100 * bandShare(spectrum, size, s->rate, 0, 200),
                    100 * bandShare(spectrum, size, s->rate, 500, 4000), smallSpeakerLoss(x, s->rate));
    }
    return 0;
}

// Energy in third-octave bands from 50 Hz to 16 kHz, dB, floored 60 dB under the loudest band.
std::vector<double> envelope(const std::vector<float>& x, int rate) {
    size_t size = 0;
    const std::vector<double> spectrum = powerSpectrum(x, size);
    std::vector<double> bands;
    for (double centre = 50; centre <= 16000; centre *= std::cbrt(2.0)) {
        const double lo = centre / std::pow(2.0, 1.0 / 6), hi = centre * std::pow(2.0, 1.0 / 6);
        double e = 0;
        for (size_t k = 1; k < spectrum.size(); ++k) {
            const double f = static_cast<double>(k) * rate / static_cast<double>(size);
            if (f >= lo && f < hi) e += spectrum[k];
        }
        bands.push_back(db(e + 1e-30));
    }
    const double top = *std::max_element(bands.begin(), bands.end());
    for (double& b : bands) b = std::max(b, top - 60);
    return bands;
}

double pearson(const std::vector<double>& a, const std::vector<double>& b) {
    const size_t n = std::min(a.size(), b.size());
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
    ma /= static_cast<double>(n);
    mb /= static_cast<double>(n);
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < n; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

// The largest |sum a[i] b[i + lag]| / (|a| |b|) over every lag (through the spectrum: the same sum).
double waveCorrelation(const std::vector<float>& a, const std::vector<float>& b) {
    double ea = 0, eb = 0;
    for (float v : a) ea += static_cast<double>(v) * v;
    for (float v : b) eb += static_cast<double>(v) * v;
    if (ea <= 0 || eb <= 0) return 0;
    const size_t size = powerOfTwo(a.size() + b.size());
    std::vector<std::complex<double>> fa = fft(a, size), fb = fft(b, size);
    for (size_t k = 0; k < size; ++k) fa[k] = std::conj(fa[k]) * fb[k];
    const std::vector<std::complex<double>> c = fft({}, size, true, std::move(fa));
    double best = 0;
    for (const auto& v : c) best = std::max(best, std::fabs(v.real()) / static_cast<double>(size));
    return best / std::sqrt(ea * eb);
}

int similar(const std::string& fa, const std::string& fb) {
    std::optional<Sound> a = readWav(fa), b = readWav(fb);
    if (!a || !b) return 1;
    const std::vector<float> xa = a->mono(), xb = b->mono();
    std::printf("%s ~ %s: wave %.2f, envelope %.2f\n", a->name.c_str(), b->name.c_str(), waveCorrelation(xa, xb),
                pearson(envelope(xa, a->rate), envelope(xb, b->rate)));
    return 0;
}

// "file*0.8@0.25": the file, its gain and its start in seconds.
struct Placed {
    Sound sound;
    double gain = 1, start = 0;
};
std::optional<Placed> placed(std::string arg) {
    Placed p;
    if (size_t at = arg.rfind('@'); at != std::string::npos) p.start = std::stod(arg.substr(at + 1)), arg.resize(at);
    if (size_t at = arg.rfind('*'); at != std::string::npos) p.gain = std::stod(arg.substr(at + 1)), arg.resize(at);
    std::optional<Sound> s = readWav(arg);
    if (!s) return std::nullopt;
    p.sound = std::move(*s);
    return p;
}

int sum(const std::vector<std::string>& args) {
    std::vector<float> mix;
    std::string names;
    for (const std::string& arg : args) {
        std::optional<Placed> p = placed(arg);
        if (!p) return 1;
        const std::vector<float> x = p->sound.mono();
        const size_t offset = static_cast<size_t>(std::lround(p->start * p->sound.rate));
        if (mix.size() < offset + x.size()) mix.resize(offset + x.size(), 0.0f);
        for (size_t i = 0; i < x.size(); ++i) mix[offset + i] += static_cast<float>(x[i] * p->gain);
        names += (names.empty() ? "" : " + ") + p->sound.name;
    }
    std::printf("%s: peak %+.1f dBFS\n", names.c_str(), peakDb(mix));
    return 0;
}

int band(double lo, double hi, const std::vector<std::string>& args) {
    for (const std::string& arg : args) {
        std::optional<Placed> p = placed(arg);
        if (!p) return 1;
        const int rate = p->sound.rate;
        const Biquad h = highPass(lo, rate), l = lowPass(hi, rate);
        const Biquad stages[] = {h, h, l, l};
        std::vector<double> y = filtered(p->sound.mono(), stages);
        const size_t window = static_cast<size_t>(rate / 100);
        double run = 0, best = 0;
        for (size_t i = 0; i < y.size(); ++i) {
            run += y[i] * y[i];
            if (i >= window) run -= y[i - window] * y[i - window];
            best = std::max(best, run);
        }
        std::printf("%-22s %.0f-%.0f Hz: loudest 10 ms %.1f dBFS\n", p->sound.name.c_str(), lo, hi,
                    db(best / static_cast<double>(window) * p->gain * p->gain));
    }
    return 0;
}

int recording(const std::string& file) {
    std::optional<Sound> s = readWav(file);
    if (!s) return 1;
    size_t overs = 0;
    for (float v : s->samples) overs += std::fabs(v) >= 1.0f;
    std::printf("%s: %.1f s, %d channels, peak %+.2f dBFS, %zu samples at or over full scale, loudest momentary %.1f LUFS\n",
                s->name.c_str(), static_cast<double>(s->samples.size()) / s->channels / s->rate, s->channels,
                peakDb(s->samples), overs, maxMomentaryLufsInterleaved(s->samples, s->channels, s->rate));
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: soundcheck levels FILE... | similar A B | sum FILE[*GAIN][@S]... | band LO HI FILE[*GAIN]... |"
                 " recording FILE\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    const std::string command = argv[1];
    const std::vector<std::string> args(argv + 2, argv + argc);
    if (command == "levels") return levels(args);
    if (command == "similar" && args.size() == 2) return similar(args[0], args[1]);
    if (command == "sum") return sum(args);
    if (command == "band" && args.size() >= 3)
        return band(std::stod(args[0]), std::stod(args[1]), std::vector<std::string>(args.begin() + 2, args.end()));
    if (command == "recording" && args.size() == 1) return recording(args[0]);
    return usage();
}
