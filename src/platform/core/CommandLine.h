#pragma once
// The command line: flags declared by the platform and by the game, parsed once at start-up.
// An unknown flag, or a flag missing its value, is an error: the usage goes to stderr, exit status 2.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zv::CommandLine {

struct Flag {
    std::string name;   // "--frames"
    std::string value;  // placeholder shown in the usage ("N"), empty for a switch
    std::string help;
};

void declare(Flag flag);
// Parses argv; on error writes the reason and the usage to stderr and returns false.
bool parse(int argc, char** argv);
// Parses a list of arguments (tests); same rules.
bool parse(const std::vector<std::string>& args);
bool has(const std::string& name);
std::optional<std::string> get(const std::string& name);
std::string usage();
void clear();

// Reads a flag's number. A value that is not one, or lies outside [min, max], writes one line naming the
// flag and what it expects and returns nullopt; so does a missing flag, without the line.
std::optional<long long> getInt(const std::string& name, long long min = std::numeric_limits<long long>::min(),
                                long long max = std::numeric_limits<long long>::max());
// The whole range of a uint64_t (a seed); a sign is refused.
std::optional<uint64_t> getUnsigned(const std::string& name);
// A finite number in [min, max]: NaN and infinities are refused.
std::optional<double> getDouble(const std::string& name, double min = -std::numeric_limits<double>::max(),
                                double max = std::numeric_limits<double>::max());
// Writes "zorvane: <flag> expects <what>, got <value> (<why>)" to stderr, the value quoted and escaped.
void complain(const std::string& name, const std::string& expects, const std::string& why = "");

}  // namespace zv::CommandLine
