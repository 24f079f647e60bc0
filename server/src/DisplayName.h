#pragma once
// Display names: 3 to 16 characters of letters (of any script), digits, space, '_' and '-', valid UTF-8,
// not starting or ending with a space nor holding two in a row; unique among players regardless of
// case, through key(), the name's lower-case form.

#include <optional>
#include <string>

namespace zv::server {

class DisplayName {
public:
    static constexpr size_t MIN_CHARS = 3;
    static constexpr size_t MAX_CHARS = 16;

    // Why text is no display name (for the error's message), or nullopt when it is one.
    static std::optional<std::string> problem(const std::string& text);
    // The form two names share when they differ only by case (the unique key); text must be a name.
    static std::string key(const std::string& text);
};

}  // namespace zv::server
