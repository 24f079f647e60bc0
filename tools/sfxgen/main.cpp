// sfxgen: makes the game's sounds from their recipes, so that the repository holds text, not audio.
// Usage: sfxgen <recipes.json> <output folder>
// Writes <name>.wav for every entry. A malformed entry is reported on stderr and skipped, and its old file
// removed, so that the game's missing-clip line shows it too. The exit status is non-zero only when the
// recipe file itself cannot be read or parsed: one bad sound does not stop the build.

#include "Recipe.h"
#include "Synth.h"
#include "Wav.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace fs = std::filesystem;
using namespace zv::sfxgen;

namespace {

bool sameBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> old((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return old == bytes;
}

// Leaves an unchanged file alone (and its time stamp) and replaces a changed one whole, by renaming.
bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes, std::string& error) {
    if (sameBytes(path, bytes)) return true;
    fs::path temp = path;
    temp.replace_extension(".partial.wav");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + temp.string();
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) error = "cannot replace " + path.string() + ": " + ec.message();
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: sfxgen <recipes.json> <output folder>\n");
        return 2;
    }
    const std::string file = argv[1];
    const fs::path folder = argv[2];
    std::string error;
    std::optional<RecipeBook> book = loadRecipes(file, error);
    if (!book) {
        std::fprintf(stderr, "sfxgen: %s\n", error.c_str());
        return 1;
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "sfxgen: cannot make %s: %s\n", folder.string().c_str(), ec.message().c_str());
        return 1;
    }
    int skipped = 0;
    auto drop = [&](const std::string& entry, const std::string& line) {
        std::fprintf(stderr, "sfxgen: %s\n", line.c_str());
        if (entry.empty()) return;
        ++skipped;
        fs::remove(folder / (entry + ".wav"), ec);
    };
    for (const Problem& p : book->problems) drop(p.entry, p.message);
    int written = 0;
    for (const Recipe& recipe : book->recipes) {
        std::vector<float> samples = render(recipe, book->mix);
        if (peakDb(samples) <= -200) {
            drop(recipe.name, file + ": entry \"" + recipe.name + "\": renders silence; skipped");
            continue;
        }
        if (!writeFile(folder / (recipe.name + ".wav"), encodeWav(toPcm16(samples), SAMPLE_RATE), error)) {
            drop(recipe.name, file + ": entry \"" + recipe.name + "\": " + error + "; skipped");
            continue;
        }
        ++written;
    }
    std::printf("sfxgen: %d sounds in %s%s\n", written, folder.string().c_str(),
                skipped ? (", " + std::to_string(skipped) + " skipped (see above)").c_str() : "");
    return 0;
}
