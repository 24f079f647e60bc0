#pragma once
// The command line: flags declared by the platform and by the game, parsed once at start-up.
// An unknown flag, or a flag missing its value, is an error: the usage goes to stderr, exit status 2.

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

// Reads a number; a value that is not one logs the flag and returns nullopt.
std::optional<long long> getInt(const std::string& name);
std::optional<double> getDouble(const std::string& name);

}  // namespace zv::CommandLine
