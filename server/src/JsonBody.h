#pragma once
// A request's JSON body, read strictly: one object, no member the route does not know, each member of
// its type and within its range. Anything else throws RequestError (400; 413 past the size, 415 for a
// body that is not JSON).

#include "ApiRequest.h"
#include "platform/core/Json.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

namespace zv::server {

class JsonBody {
public:
    JsonBody(const ApiRequest& request, std::initializer_list<const char*> members, size_t maxBytes);

    bool has(const char* name) const { return object_.contains(name); }
    // A text member of at most maxChars characters (code points) with no control character;
    // nullopt when absent and not required.
    std::optional<std::string> text(const char* name, size_t maxChars, bool required = false) const;
    std::optional<int64_t> integer(const char* name, int64_t min, int64_t max, bool required = false) const;
    std::optional<double> number(const char* name, double min, double max, bool required = false) const;
    std::optional<bool> boolean(const char* name, bool required = false) const;
    // An array member of at most maxItems items.
    const Json& array(const char* name, size_t maxItems) const;

    const Json& object() const { return object_; }

    // Shared by readers of nested objects: the same checks on one value.
    static int64_t integerOf(const Json& v, const std::string& what, int64_t min, int64_t max);
    static std::string textOf(const Json& v, const std::string& what, size_t maxChars);
    // Members of v outside allowed are refused.
    static void onlyMembers(const Json& v, const std::string& what, std::initializer_list<const char*> allowed);

private:
    const Json* member(const char* name, bool required) const;
    Json object_;
};

}  // namespace zv::server
