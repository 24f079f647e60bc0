/*
 * Turns JSON members into typed values and reports a mismatch as a counted, logged content error.
 * Reads go through raw, which gives nullptr for a missing key; a value that is present has its
 * kind checked before the caller's variable is assigned. Template names are looked up during the
 * read. Object paths are packed into a closure by deferPath and go through
 * Content::resolveObjectPath later, because the objects they name may not be built yet.
 */
#include "platform/scene/FieldReader.h"

#include "platform/scene/GameObject.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"

#include <atomic>

namespace zv {

namespace Content {
namespace {
// Shared by the whole program and never reset, so a caller finds its own errors by comparing the
// count before and after.
std::atomic<int> errors{0};
}
int errorCount() { return errors; }
void countError() { errors++; }

std::string describe(const Json* got) {
    std::string found = got ? got->dump() : "nothing";
    // Cutting at 57 leaves room for the three dots: a dump of 80 characters becomes 60 in all,
    // while one of exactly 60 is kept whole.
    if (found.size() > 60) {
        found.resize(57);
        found += "...";
    }
    return found;
}

void error(const std::string& file, const std::string& where, const std::string& what) {
    countError();
    Log::error("{}: {}: {}", file, where, what);
}

void error(const std::string& file, const std::string& what) {
    countError();
    Log::error("{}: {}", file, what);
}

const Json* member(const Json& j, const char* key) {
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

void Problems::error(const std::string& field, const std::string& expected, const Json* got) {
    count++;
    countError();
    Log::error("{}: {}, field '{}': expected {}, got {}", file, what, field, expected, describe(got));
}

// The order of the tests decides which object wins. "/Door/Handle" goes straight to the scene as
// "Door/Handle"; any other path is tried on the instance first, so a match there hides the same
// path in the scene. An empty path with an instance root gives that root, since find has no part
// to follow.
GameObject* resolveObjectPath(GameObject* instanceRoot, const std::string& path) {
    Scene* scene = Scene::active();
    if (!scene) return nullptr;
    if (!path.empty() && path[0] == '/') return scene->findPath(std::string_view(path).substr(1));
    if (path == "." && instanceRoot) return instanceRoot;
    if (instanceRoot) {
        if (instanceRoot->parent() == nullptr && instanceRoot->name() == path) return instanceRoot;
        if (GameObject* o = instanceRoot->find(path)) return o;
    }
    return scene->findPath(path);
}
}  // namespace Content

FieldReader::FieldReader(const Json& fields, ContentContext& context, std::string component)
    : fields_(fields), ctx_(context), component_(std::move(component)) {}

bool FieldReader::has(const char* key) const { return fields_.is_object() && fields_.contains(key); }

// A member that is present but null still gives a non-null pointer, so the typed reads report it
// as a wrong kind, unlike a missing one.
const Json* FieldReader::raw(const char* key) const {
    if (!fields_.is_object()) return nullptr;
    auto it = fields_.find(key);
    return it == fields_.end() ? nullptr : &*it;
}

void FieldReader::error(const char* key, const std::string& expected) {
    Content::countError();
    const Json* v = raw(key);
    std::string got = Content::describe(v);
    Log::error("{}: object '{}', field '{}.{}': expected {}, got {}", ctx_.file, ctx_.objectPath, component_, key,
               expected, got);
}

void FieldReader::read(const char* key, float& out) {
    const Json* v = raw(key);
    if (!v) return;
    if (v->is_number()) out = v->get<float>();
    else error(key, "a number");
}

void FieldReader::readAtLeast(const char* key, float& out, float lowest) {
    float v = out;
    read(key, v);
    // Negating >= makes NaN fail, where a test for v < lowest would let it through. The read went
    // into a copy, so out is untouched on failure.
    if (!(v >= lowest) || !std::isfinite(v)) error(key, fmt::format("a number of at least {}", lowest));
    else out = v;
}

void FieldReader::read(const char* key, double& out) {
    const Json* v = raw(key);
    if (!v) return;
    if (v->is_number()) out = v->get<double>();
    else error(key, "a number");
}

void FieldReader::read(const char* key, int& out) {
    const Json* v = raw(key);
    if (!v) return;
    // A number written as 3.0 is a float to the parser and is refused here, while the float and
    // double reads accept a plain 3.
    if (v->is_number_integer()) out = v->get<int>();
    else error(key, "a whole number");
}

void FieldReader::read(const char* key, bool& out) {
    const Json* v = raw(key);
    if (!v) return;
    if (v->is_boolean()) out = v->get<bool>();
    else error(key, "true or false");
}

void FieldReader::read(const char* key, std::string& out) {
    const Json* v = raw(key);
    if (!v) return;
    if (v->is_string()) out = v->get<std::string>();
    else error(key, "text");
}

void FieldReader::read(const char* key, Vec2& out) {
    const Json* v = raw(key);
    if (!v) return;
    if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())
        out = {(*v)[0].get<float>(), (*v)[1].get<float>()};
    else error(key, "[x, y]");
}

void FieldReader::read(const char* key, Vec3& out) {
    const Json* v = raw(key);
    if (!v) return;
    bool ok = v->is_array() && (v->size() == 2 || v->size() == 3);
    if (ok)
        for (auto& e : *v) ok = ok && e.is_number();
    // With two numbers z is set to 0 and does not keep the caller's value: [4, 5] gives (4, 5, 0).
    if (ok) out = {(*v)[0].get<float>(), (*v)[1].get<float>(), v->size() == 3 ? (*v)[2].get<float>() : 0.0f};
    else error(key, "[x, y] or [x, y, z]");
}


void FieldReader::read(const char* key, Color& out) {
    const Json* v = raw(key);
    if (!v) return;
    // A string that fromHex rejects falls through to the error at the end, as does an unfit array.
    // Three channels get alpha 1, so [1, 0, 0] is opaque.
    if (v->is_string()) {
        if (auto c = Color::fromHex(v->get<std::string>())) {
            out = *c;
            return;
        }
    } else if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
        bool ok = true;
        for (auto& e : *v) ok = ok && e.is_number();
        if (ok) {
            out = {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
                   v->size() == 4 ? (*v)[3].get<float>() : 1.0f};
            return;
        }
    }
    error(key, "a colour (\"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b, a])");
}

template <typename T, typename Check>
static void readList(FieldReader& r, const char* key, std::vector<T>& out, Check check, const char* what) {
    const Json* v = r.raw(key);
    if (!v) return;
    if (!v->is_array()) {
        r.error(key, what);
        return;
    }
    // Gathered aside so that the list is taken whole or not at all: [1, 2, "x"] read as numbers
    // logs one error and leaves out unchanged. An empty array is valid and empties out.
    std::vector<T> tmp;
    for (auto& e : *v) {
        if (!check(e)) {
            r.error(key, what);
            return;
        }
        tmp.push_back(e.template get<T>());
    }
    out = std::move(tmp);
}

void FieldReader::read(const char* key, std::vector<float>& out) {
    readList(*this, key, out, [](const Json& e) { return e.is_number(); }, "a list of numbers");
}
void FieldReader::read(const char* key, std::vector<int>& out) {
    readList(*this, key, out, [](const Json& e) { return e.is_number_integer(); }, "a list of whole numbers");
}
void FieldReader::read(const char* key, std::vector<std::string>& out) {
    readList(*this, key, out, [](const Json& e) { return e.is_string(); }, "a list of texts");
}

void FieldReader::readTemplate(const char* key, const Template*& out) {
    const Json* v = raw(key);
    if (!v) return;
    if (!v->is_string()) {
        error(key, "a template name (text)");
        return;
    }
    const Template* t = Templates::find(*v);
    if (!t) {
        error(key, "the name of a known template");
        return;
    }
    out = t;
}

void FieldReader::readTemplates(const char* key, std::vector<const Template*>& out) {
    const Json* v = raw(key);
    if (!v) return;
    if (!v->is_array()) {
        error(key, "a list of template names");
        return;
    }
    std::vector<const Template*> tmp;
    for (auto& e : *v) {
        const Template* t = e.is_string() ? Templates::find(e) : nullptr;
        if (!t) {
            error(key, "a list of known template names");
            return;
        }
        tmp.push_back(t);
    }
    out = std::move(tmp);
}

void FieldReader::defer(std::function<void()> fn) {
    // Without a queue in the context the work runs at once, against whatever objects exist at that
    // moment.
    if (ctx_.deferred) ctx_.deferred->push_back(std::move(fn));
    else fn();
}

void FieldReader::deferPath(const char* key, const std::string& expected, std::function<bool(GameObject*)> take) {
    const Json* v = raw(key);
    if (!v) return;
    if (!v->is_string()) {
        error(key, "a path to an object (text)");
        return;
    }
    std::string path = *v;
    // The closure holds copies because fields_ and ctx_ are references that may be gone when the
    // queue runs. The target is not copied: readObject and readComponent capture out by reference,
    // so whatever holds it must outlive the queued call.
    ContentContext ctx = ctx_;
    std::string comp = component_;
    std::string field = key;
    defer([ctx, path, comp, field, expected, take = std::move(take)] {
        GameObject* o = Content::resolveObjectPath(ctx.instanceRoot, path);
        if (take(o)) return;
        ContentContext copy = ctx;
        // An empty object replaces the original fields, so the log line ends in "got nothing"; the
        // path is therefore added to the expected text, as in: an object at "Body/Gun".
        Json empty = Json::object();
        FieldReader r(empty, copy, comp);
        r.error(field.c_str(), expected + " at \"" + path + "\"");
    });
}

void FieldReader::readObject(const char* key, ObjectHandle& out) {
    deferPath(key, "an object", [&out](GameObject* o) {
        if (o) out = ObjectHandle(o);
        return o != nullptr;
    });
}

}  // namespace zv
