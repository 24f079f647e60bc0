/*
 * Matches arguments against declared flags and keeps their text, which the typed getters convert
 * only when asked. Two function-local statics hold the state: the declarations in order, and the
 * values by flag name. Flags must be declared before parse runs, since an undeclared name ends it
 * with false. A bad number is therefore found later, by getInt, getUnsigned or getDouble, which
 * report it through complain and return nullopt.
 */
#include "platform/core/CommandLine.h"

#include "platform/core/DisplayText.h"

#include <charconv>
#include <cstdio>
#include <map>

namespace zv::CommandLine {
namespace {
std::vector<Flag>& flags() {
    static std::vector<Flag> f;
    return f;
}
std::map<std::string, std::string>& values() {
    static std::map<std::string, std::string> v;
    return v;
}
std::string fmtNumber(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}
const Flag* find(const std::string& name) {
    for (auto& f : flags())
        if (f.name == name) return &f;
    return nullptr;
}
}  // namespace

void declare(Flag flag) {
    // Declaring a name again replaces the earlier flag in place, so it keeps its position in the
    // usage.
    for (auto& f : flags())
        if (f.name == flag.name) {
            f = std::move(flag);
            return;
        }
    flags().push_back(std::move(flag));
}

std::string usage() {
    std::string out = "usage: zorvane [flags]\n";
    for (auto& f : flags()) {
        std::string left = "  " + f.name + (f.value.empty() ? "" : " " + f.value);
        // Pads the left column to 30 characters; a longer one is kept whole and pushes its help
        // text right.
        if (left.size() < 30) left.resize(30, ' ');
        out += left + " " + f.help + "\n";
    }
    return out;
}

bool parse(const std::vector<std::string>& args) {
    // Each parse starts afresh, but one that fails leaves the values stored before the bad
    // argument.
    values().clear();
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& a = args[i];
        std::string name = a, value;
        bool inlineValue = false;
        // Splits at the first '=' only: "--a=b=c" gives the name "--a" and the value "b=c".
        if (auto eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            inlineValue = true;
        }
        const Flag* f = find(name);
        if (!f) {
            std::fprintf(stderr, "zorvane: unknown flag '%s'\n%s", a.c_str(), usage().c_str());
            return false;
        }
        if (!f->value.empty() && !inlineValue) {
            if (i + 1 >= args.size()) {
                std::fprintf(stderr, "zorvane: flag '%s' needs a value (%s)\n%s", name.c_str(), f->value.c_str(),
                             usage().c_str());
                return false;
            }
            // The next argument is taken as it stands, even if it begins with "--", and the
            // increment keeps it from being read as a flag.
            value = args[++i];
        } else if (f->value.empty() && inlineValue) {
            std::fprintf(stderr, "zorvane: flag '%s' takes no value\n%s", name.c_str(), usage().c_str());
            return false;
        }
        // A repeated flag keeps its last value. A switch stores an empty string, which is enough
        // for has().
        values()[name] = value;
    }
    return true;
}

bool parse(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; i++) args.emplace_back(argv[i]);
    return parse(args);
}

bool has(const std::string& name) { return values().count(name) != 0; }

std::optional<std::string> get(const std::string& name) {
    auto it = values().find(name);
    if (it == values().end()) return std::nullopt;
    return it->second;
}

void complain(const std::string& name, const std::string& expects, const std::string& why) {
    std::string got = get(name) ? DisplayText::quoted(*get(name)) : "nothing";
    if (!why.empty()) got += " (" + why + ")";
    std::fprintf(stderr, "zorvane: %s expects %s, got %s\n", name.c_str(), expects.c_str(), got.c_str());
}

std::optional<long long> getInt(const std::string& name, long long min, long long max) {
    auto v = get(name);
    if (!v) return std::nullopt;
    long long n = 0;
    const char* end = v->data() + v->size();
    auto [ptr, ec] = std::from_chars(v->data(), end, n);
    // Requiring ptr to reach the end refuses "12x", where from_chars stops at the x; a number too
    // large for the type is refused through ec.
    if (ec == std::errc() && ptr == end && n >= min && n <= max) return n;
    std::string expects = "a whole number";
    // The message names only limits the caller set: a min of 1 with the default max reads "a whole
    // number from 1 up".
    if (min != std::numeric_limits<long long>::min() && max != std::numeric_limits<long long>::max())
        expects += " from " + std::to_string(min) + " to " + std::to_string(max);
    else if (min != std::numeric_limits<long long>::min())
        expects += " from " + std::to_string(min) + " up";
    complain(name, expects);
    return std::nullopt;
}

std::optional<uint64_t> getUnsigned(const std::string& name) {
    auto v = get(name);
    if (!v) return std::nullopt;
    uint64_t n = 0;
    const char* end = v->data() + v->size();
    // For an unsigned type from_chars accepts no minus sign, so "-1" is an error and does not wrap
    // round.
    auto [ptr, ec] = std::from_chars(v->data(), end, n);
    if (ec == std::errc() && ptr == end) return n;
    complain(name, "a whole number from 0 to " + std::to_string(std::numeric_limits<uint64_t>::max()));
    return std::nullopt;
}

std::optional<double> getDouble(const std::string& name, double min, double max) {
    auto v = get(name);
    if (!v) return std::nullopt;
    double n = 0;
    const char* end = v->data() + v->size();
    auto [ptr, ec] = std::from_chars(v->data(), end, n);
    // The comparison also refuses NaN.
    if (ec == std::errc() && ptr == end && n >= min && n <= max) return n;
    std::string expects = "a number";
    if (min != -std::numeric_limits<double>::max() || max != std::numeric_limits<double>::max())
        expects += " from " + fmtNumber(min) + " to " + fmtNumber(max);
    complain(name, expects);
    return std::nullopt;
}

void clear() {
    // Drops the declarations too, so flags must be declared again before the next parse.
    flags().clear();
    values().clear();
}

}  // namespace zv::CommandLine
