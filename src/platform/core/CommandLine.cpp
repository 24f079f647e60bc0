#include "platform/core/CommandLine.h"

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
const Flag* find(const std::string& name) {
    for (auto& f : flags())
        if (f.name == name) return &f;
    return nullptr;
}
}  // namespace

void declare(Flag flag) {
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
        if (left.size() < 30) left.resize(30, ' ');
        out += left + " " + f.help + "\n";
    }
    return out;
}

bool parse(const std::vector<std::string>& args) {
    values().clear();
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& a = args[i];
        std::string name = a, value;
        bool inlineValue = false;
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
            value = args[++i];
        } else if (f->value.empty() && inlineValue) {
            std::fprintf(stderr, "zorvane: flag '%s' takes no value\n%s", name.c_str(), usage().c_str());
            return false;
        }
        values()[name] = value;
    }
    return true;
}

bool parse(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; i++) args.emplace_back(argv[i]);
    return parse(args);
}

bool has(const std::string& name) { return values().count(name) != 0; }

std::optional<std::string> get(const std::string& name) {
    auto it = values().find(name);
    if (it == values().end()) return std::nullopt;
    return it->second;
}

std::optional<long long> getInt(const std::string& name) {
    auto v = get(name);
    if (!v) return std::nullopt;
    try {
        size_t used = 0;
        long long n = std::stoll(*v, &used);
        if (used == v->size()) return n;
    } catch (...) {
    }
    std::fprintf(stderr, "zorvane: flag '%s' expects a whole number, got '%s'\n", name.c_str(), v->c_str());
    return std::nullopt;
}

std::optional<double> getDouble(const std::string& name) {
    auto v = get(name);
    if (!v) return std::nullopt;
    try {
        size_t used = 0;
        double n = std::stod(*v, &used);
        if (used == v->size()) return n;
    } catch (...) {
    }
    std::fprintf(stderr, "zorvane: flag '%s' expects a number, got '%s'\n", name.c_str(), v->c_str());
    return std::nullopt;
}

void clear() {
    flags().clear();
    values().clear();
}

}  // namespace zv::CommandLine
