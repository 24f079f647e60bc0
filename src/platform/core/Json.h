#pragma once
// JSON for the game: nlohmann-json, reached through this header only.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace zv {

using Json = nlohmann::json;
// Keeps its members in the order they were added: for records whose readers expect an order (an
// analytics event's parameters). Converts from Json (whose members are sorted by name).
using OrderedJson = nlohmann::ordered_json;

// Parses text; on a syntax error logs "<what>: <error>" and returns nullopt.
std::optional<Json> parseJson(const std::string& text, const std::string& what);
// Reads and parses a file; a missing or malformed file logs its path and the error and returns nullopt.
std::optional<Json> loadJsonFile(const std::string& path);
// A whole file's bytes; nullopt (and no log line: the caller says what it was for) when it cannot be read.
std::optional<std::string> readTextFile(const std::string& path);

}  // namespace zv
