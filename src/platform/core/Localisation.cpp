/*
 * Keeps one language's texts in memory and answers lookups by key. A lookup made before any load
 * has succeeded first loads the language the environment names, with English as the fallback. The
 * table, the current code and the loaded flag change together, and only once a file has parsed as
 * an object, so a failed load leaves the previous language in use.
 */
#include "platform/core/Localisation.h"

#include "platform/core/Assets.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace zv::Localisation {
namespace {
std::map<std::string, std::string> table;
// Keys already warned about; load() empties it, so a missing key is warned about again after a
// change of language.
std::set<std::string> reported;
std::string current = "en";
bool loaded = false;

bool loadFile(const std::string& lang) {
    std::string file = Assets::path("i18n/" + lang + ".json");
    if (!std::filesystem::exists(file)) return false;
    auto j = loadJsonFile(file);
    if (!j || !j->is_object()) {
        Log::error("{}: expected an object of texts by key", file);
        return false;
    }
    table.clear();
    for (auto& [k, v] : j->items()) {
        // An entry that is not a string is logged and skipped; the rest of the file still loads.
        if (v.is_string()) table[k] = v.get<std::string>();
        else Log::error("{}: text '{}': expected text", file, k);
    }
    current = lang;
    loaded = true;
    return true;
}
}  // namespace

std::vector<std::string> available() {
    std::vector<std::string> codes;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Assets::path("i18n"), ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json") codes.push_back(entry.path().stem().string());
    std::sort(codes.begin(), codes.end(), [](const std::string& a, const std::string& b) {
        if ((a == "en") != (b == "en")) return a == "en";
        return a < b;
    });
    return codes;
}

// True also when English stood in for the language asked for; language() tells which one is in
// use.
bool load(const std::string& language) {
    reported.clear();
    if (loadFile(language)) return true;
    if (language != "en") {
        Log::info("i18n: no texts for '{}', using English", language);
        return loadFile("en");
    }
    Log::error("i18n: no English texts found under {}", Assets::path("i18n"));
    return false;
}

const std::string& language() { return current; }

bool has(const std::string& key) {
    if (!loaded) load(systemLanguage());
    return table.count(key) != 0;
}

std::string get(const std::string& key, const std::vector<std::string>& args) {
    if (!loaded) load(systemLanguage());
    auto it = table.find(key);
    if (it == table.end()) {
        if (reported.insert(key).second) Log::warn("i18n: no text for key '{}' in '{}'", key, current);
        return key;
    }
    std::string out;
    const std::string& s = it->second;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] == '{') {
            size_t close = s.find('}', i);
            if (close != std::string::npos && close > i + 1) {
                bool digits = true;
                for (size_t k = i + 1; k < close; k++) digits = digits && std::isdigit(static_cast<unsigned char>(s[k]));
                // At most three digits make a placeholder, which keeps stoul within range; {1234},
                // {} and {name} are copied as they stand.
                if (digits && close - i - 1 <= 3) {
                    size_t n = std::stoul(s.substr(i + 1, close - i - 1));
                    // A number without an argument vanishes: "{0}/{1}" with the single argument
                    // "7" gives "7/".
                    if (n < args.size()) out += args[n];
                    i = close;
                    continue;
                }
            }
        }
        out += s[i];
    }
    return out;
}

std::string systemLanguage() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v || std::string(v) == "C" || std::string(v) == "POSIX") continue;
        std::string s(v);
        // "pt_BR.UTF-8" gives "pt" and "de:en" gives "de"; "C.UTF-8" gives "C", which is passed
        // over below.
        std::string lang = s.substr(0, s.find_first_of("_.:@"));
        if (lang.empty() || lang == "C" || lang == "POSIX") continue;
        return lang;
    }
    return "en";
}

}  // namespace zv::Localisation
