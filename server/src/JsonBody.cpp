/*
 * Validates a request body when constructed, then hands out its members through typed getters. The
 * constructor goes from the cheapest check to the dearest: size, content type, syntax, then member
 * names. Each typed getter first asks member() whether the value is there, then checks its type
 * and limits. With required set, a getter either returns a value or throws, so its caller may
 * dereference the result directly.
 */
#include "JsonBody.h"

#include "RequestError.h"
#include "Utf8.h"

#include <cmath>
#include <cstring>

namespace zv::server {

JsonBody::JsonBody(const ApiRequest& request, std::initializer_list<const char*> members, size_t maxBytes) {
    if (request.body.size() > maxBytes)
        throw RequestError(413, "too_large", "the body is larger than " + std::to_string(maxBytes) + " bytes");
    // A prefix match, so that "application/json; charset=utf-8" is accepted as well.
    if (request.contentType.rfind("application/json", 0) != 0)
        throw RequestError(415, "unsupported_media_type", "the body must be application/json");
    // nlohmann refuses text that is not UTF-8, inside strings too.
    object_ = Json::parse(request.body, nullptr, false);
    // The false passed to parse() turns its exceptions off: bad syntax comes back as a discarded
    // value, which becomes a 400 here.
    if (object_.is_discarded()) throw RequestError::bad("the body is not well-formed JSON");
    if (!object_.is_object()) throw RequestError::bad("the body must be a JSON object");
    // This refuses unknown names only; a missing member is noticed when a getter asks for it as
    // required.
    onlyMembers(object_, "the body", members);
}

void JsonBody::onlyMembers(const Json& v, const std::string& what, std::initializer_list<const char*> allowed) {
    if (!v.is_object()) throw RequestError::bad(what + " must be an object");
    for (const auto& [key, value] : v.items()) {
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        // The name is not repeated back: it is the sender's text.
        if (!known) throw RequestError::bad(what + " has a member it does not know");
    }
}

// The pointer leads into object_, so it must not outlive this JsonBody. A member set to null
// counts as present and then fails the getter's type check, even when it is optional.
const Json* JsonBody::member(const char* name, bool required) const {
    auto it = object_.find(name);
    if (it == object_.end()) {
        if (required) throw RequestError::bad(std::string("'") + name + "' is missing");
        return nullptr;
    }
    return &*it;
}

int64_t JsonBody::integerOf(const Json& v, const std::string& what, int64_t min, int64_t max) {
    // nlohmann stores 5.0 as a floating-point number, so it is refused although its value is
    // whole.
    if (!v.is_number_integer()) throw RequestError::bad(what + " must be a whole number");
    // Compared as unsigned before the conversion below: 2^63 does not fit int64_t and would turn
    // into a negative number, which a low enough min would let through. The cast relies on max not
    // being negative.
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(max))
        throw RequestError::bad(what + " is out of range");
    int64_t n = v.get<int64_t>();
    if (n < min || n > max)
        throw RequestError::bad(what + " must be from " + std::to_string(min) + " to " + std::to_string(max));
    return n;
}

std::string JsonBody::textOf(const Json& v, const std::string& what, size_t maxChars) {
    if (!v.is_string()) throw RequestError::bad(what + " must be a text");
    std::string s = v.get<std::string>();
    auto chars = Utf8::countCodePoints(s);
    if (!chars) throw RequestError::bad(what + " is not valid UTF-8");
    // The limit counts code points: "é" takes two bytes in UTF-8 but can count as one.
    if (*chars > maxChars) throw RequestError::bad(what + " is longer than " + std::to_string(maxChars) + " characters");
    if (Utf8::hasControl(s)) throw RequestError::bad(what + " holds a control character");
    return s;
}

std::optional<std::string> JsonBody::text(const char* name, size_t maxChars, bool required) const {
    const Json* v = member(name, required);
    if (!v) return std::nullopt;
    return textOf(*v, std::string("'") + name + "'", maxChars);
}

std::optional<int64_t> JsonBody::integer(const char* name, int64_t min, int64_t max, bool required) const {
    const Json* v = member(name, required);
    if (!v) return std::nullopt;
    return integerOf(*v, std::string("'") + name + "'", min, max);
}

std::optional<double> JsonBody::number(const char* name, double min, double max, bool required) const {
    const Json* v = member(name, required);
    if (!v) return std::nullopt;
    if (!v->is_number()) throw RequestError::bad(std::string("'") + name + "' must be a number");
    double d = v->get<double>();
    // NaN makes both comparisons false, so the range test alone would let it pass. Whole numbers
    // are accepted here too.
    if (!std::isfinite(d) || d < min || d > max)
        throw RequestError::bad(std::string("'") + name + "' is out of range");
    return d;
}

std::optional<bool> JsonBody::boolean(const char* name, bool required) const {
    const Json* v = member(name, required);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) throw RequestError::bad(std::string("'") + name + "' must be true or false");
    return v->get<bool>();
}

// Always required, unlike the other getters' default. Only the count is checked; the items are
// left to the caller, who can use the static helpers. The reference lives as long as this object.
const Json& JsonBody::array(const char* name, size_t maxItems) const {
    const Json* v = member(name, true);
    if (!v->is_array()) throw RequestError::bad(std::string("'") + name + "' must be an array");
    if (v->size() > maxItems)
        throw RequestError(413, "too_large", std::string("'") + name + "' holds more than " +
                                                 std::to_string(maxItems) + " items");
    return *v;
}

}  // namespace zv::server
