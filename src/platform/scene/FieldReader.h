#pragma once
// Reads a component's fields from its template. A field that is missing keeps the component's default;
// a field of the wrong kind logs a content error naming the file, the object and the field, says what
// was expected, and also keeps the default.

#include "platform/scene/Handle.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace zv {

class GameObject;
class Template;

// Where a template's fields come from, and the references to resolve once the whole instance exists.
struct ContentContext {
    std::string file;
    std::string objectPath;
    GameObject* instanceRoot = nullptr;
    std::vector<std::function<void()>>* deferred = nullptr;
};

class FieldReader {
public:
    FieldReader(const Json& fields, ContentContext& context, std::string component);

    bool has(const char* key) const;
    const Json* raw(const char* key) const;

    void read(const char* key, float& out);
    void read(const char* key, double& out);
    void read(const char* key, int& out);
    void read(const char* key, bool& out);
    void read(const char* key, std::string& out);
    void read(const char* key, Vec2& out);
    void read(const char* key, Vec3& out);
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] with channels 0..1.
    void read(const char* key, Color& out);
    void read(const char* key, std::vector<float>& out);
    void read(const char* key, std::vector<int>& out);
    void read(const char* key, std::vector<std::string>& out);
    // A number of at least lowest; anything else is a content error and out keeps its default.
    void readAtLeast(const char* key, float& out, float lowest);

    template <typename E>
    void readEnum(const char* key, E& out, std::initializer_list<std::pair<const char*, E>> names) {
        const Json* v = raw(key);
        if (!v) return;
        if (v->is_string()) {
            for (auto& [n, e] : names)
                if (*v == n) {
                    out = e;
                    return;
                }
        }
        std::string expected = "one of";
        for (auto& [n, e] : names) expected += std::string(" \"") + n + "\"";
        error(key, expected);
    }

    // A template by name, checked now: an unknown name is a content error.
    void readTemplate(const char* key, const Template*& out);
    void readTemplates(const char* key, std::vector<const Template*>& out);
    // An object by path, resolved once the whole instance exists: from the instance's root, or from the
    // scene's top level when the path starts with "/".
    void readObject(const char* key, ObjectHandle& out);
    // A component on an object given by path, resolved likewise.
    template <typename T>
    void readComponent(const char* key, Ref<T>& out);

    // Logs a content error for this field: what was expected and what was found.
    void error(const char* key, const std::string& expected);

    const ContentContext& context() const { return ctx_; }
    const std::string& component() const { return component_; }

private:
    GameObject* resolvePath(const std::string& path) const;
    void defer(std::function<void()> fn);
    // Resolves the path in field key once the instance exists and hands the object to take (nullptr when
    // there is none); take returns false for "not what was expected", which is a content error.
    void deferPath(const char* key, const std::string& expected, std::function<bool(GameObject*)> take);

    const Json& fields_;
    ContentContext& ctx_;
    std::string component_;
};

namespace Content {
// Content errors logged since start-up (tests check that shipped content has none).
int errorCount();
void countError();
// A value found where something else was expected, for an error line: its JSON (cut short), or "nothing".
std::string describe(const Json* got);
// Counts and logs one content error: "<file>: <where>: <what>".
void error(const std::string& file, const std::string& where, const std::string& what);
// The same for an error of the whole file or of no one place: "<file>: <what>".
void error(const std::string& file, const std::string& what);
// The member key of an object, or null when it has none.
const Json* member(const Json& j, const char* key);
// Collects one file's content errors; each is logged at once with the field's place in the file.
struct Problems {
    const std::string& file;
    const char* what;  // "animation clip"
    int count = 0;
    void error(const std::string& field, const std::string& expected, const Json* got);
};
// Looks up an object by a content path (see FieldReader::readObject).
GameObject* resolveObjectPath(GameObject* instanceRoot, const std::string& path);
}  // namespace Content

}  // namespace zv

#include "platform/scene/GameObject.h"

template <typename T>
void zv::FieldReader::readComponent(const char* key, Ref<T>& out) {
    std::string expected = "an object with a ";
    expected += T::TYPE_NAME;
    deferPath(key, expected, [&out](GameObject* o) {
        T* c = o ? o->getComponent<T>() : nullptr;
        if (c) out = Ref<T>(c);
        return c != nullptr;
    });
}
