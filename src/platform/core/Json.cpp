/*
 * Reads whole files and parses JSON, turning failures into nullopt. loadJsonFile chains the other
 * two and passes the path on as the name to log.
 */
#include "platform/core/Json.h"

#include "platform/core/Log.h"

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

std::optional<std::string> readTextFile(const std::string& path) {
    // Binary mode keeps line endings as stored on platforms that would translate them.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<Json> loadJsonFile(const std::string& path) {
    std::optional<std::string> text = readTextFile(path);
    if (!text) {
        Log::error("{}: cannot be read", path);
        return std::nullopt;
    }
    return parseJson(*text, path);
}

}  // namespace zv
