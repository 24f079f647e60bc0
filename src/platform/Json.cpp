/*
 * Turns text or a whole file into JSON, giving nullopt after a log line instead of throwing on bad
 * JSON; an unreadable file is logged as an error, malformed text as a warning.
 */
#include "platform/Json.h"

#include "platform/Log.h"

#include <fstream>
#include <sstream>

namespace zv {

std::optional<Json> parseJson(const std::string& text, const std::string& what) {
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        Log::warn("{}: not valid JSON: {}", what, e.what());
        return std::nullopt;
    }
}

std::optional<Json> loadJsonFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error("{}: cannot be read", path);
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parseJson(ss.str(), path);
}

}  // namespace zv
