/*
 * Turns the level JSON into a LevelTable that a run can index without further checks. Control goes
 * from load through fromJson to one reader per kind of entry; each reader starts from defaults,
 * lets the JSON fields override them and logs what it rejects with the file and the entry's path.
 * Once everything is read, fromJson adds a level if there is none, puts the levels' set indexes in
 * range, and only then fills the empty set lists. Sets keep their place in the list even when
 * their content is unusable, because levels refer to them by position.
 */
#include "track/LevelTable.h"

#include "platform/core/Assets.h"
#include "platform/scene/FieldReader.h"
#include "platform/core/Log.h"
#include "platform/scene/Template.h"

namespace zv {

namespace {

// An absent key gives an empty list without an error, while a value that isn't a list is logged.
// Entries that aren't strings or name no known template are logged and dropped, so later ones move
// up: with an unknown second name, ["a", "typo", "b"] gives two templates and b sits at index 1.
std::vector<const Template*> readTemplateList(const Json& j, const char* key, const std::string& file,
                                              const std::string& where) {
    std::vector<const Template*> out;
    auto it = j.find(key);
    if (it == j.end()) return out;
    if (!it->is_array()) {
        Content::error(file, where, std::string("field '") + key + "': expected a list of template names");
        return out;
    }
    for (auto& e : *it) {
        const Template* t = e.is_string() ? Templates::find(e.get<std::string>()) : nullptr;
        if (!t) Content::error(file, where, std::string("field '") + key + "': unknown template " + e.dump());
        else out.push_back(t);
    }
    return out;
}

// The colours set here are the defaults for fields the JSON leaves out. fromJson also calls this
// with an empty object to get the plain palette, so all six must be set before the reads.
ColorPalette readPalette(const Json& j, const std::string& file, const std::string& where) {
    ColorPalette p;
    p.background = Color(0.12f, 0.16f, 0.25f);
    p.backgroundObjects = Color(0.16f, 0.22f, 0.33f);
    p.foreground = Color(0.88f, 0.48f, 0.37f);
    p.foregroundShadow = Color(0.05f, 0.08f, 0.14f);
    p.foregroundAccent = Color(0.95f, 0.8f, 0.56f);
    p.foregroundDetails = Color(0.96f, 0.95f, 0.87f);
    ContentContext ctx{file, where, nullptr, nullptr};
    FieldReader r(j, ctx, "ColorPalette");
    r.read("background", p.background);
    r.read("backgroundObjects", p.backgroundObjects);
    r.read("foreground", p.foreground);
    r.read("foregroundShadow", p.foregroundShadow);
    r.read("foregroundAccent", p.foregroundAccent);
    r.read("foregroundDetails", p.foregroundDetails);
    return p;
}

// Fields that aren't given keep LevelConfig's own defaults. The minimums are checked after all the
// reads, so a bad number costs one error and a replaced value, not the whole level.
LevelConfig readLevel(const Json& j, const std::string& file, const std::string& where) {
    LevelConfig l;
    ContentContext ctx{file, where, nullptr, nullptr};
    FieldReader r(j, ctx, "LevelConfig");
    r.read("name", l.name);
    r.read("colorChangeFrequency", l.colorChangeFrequency);
    r.read("duration", l.duration);
    r.read("cameraRotationMin", l.cameraRotationMin);
    r.read("cameraRotationMax", l.cameraRotationMax);
    r.read("cameraRotationSpeed", l.cameraRotationSpeed);
    r.read("lavaSpeed", l.lavaSpeed);
    r.read("colorSetIndex", l.colorSetIndex);
    r.read("brickSetIndex", l.brickSetIndex);
    r.read("borderSetIndex", l.borderSetIndex);
    r.read("spikesProbability", l.spikesProbability);
    r.read("movingSpikesProbability", l.movingSpikesProbability);
    r.readTemplates("floaterTemplate", l.floaterTemplate);
    r.read("floaterProbability", l.floaterProbability);
    r.readTemplate("batTemplate", l.batTemplate);
    r.read("batProbability", l.batProbability);
    r.read("batsCount", l.batsCount);
    r.readTemplate("crusherBlockTemplate", l.crusherBlockTemplate);
    r.read("crusherBlockProbability", l.crusherBlockProbability);
    r.readTemplate("cannonTemplate", l.cannonTemplate);
    r.read("cannonProbability", l.cannonProbability);
    r.read("cannonSleepMin", l.cannonSleepMin);
    r.read("cannonSleepMax", l.cannonSleepMax);
    r.readTemplate("volcanoTemplate", l.volcanoTemplate);
    r.read("volcanoProbability", l.volcanoProbability);
    r.read("volcanoSleepMin", l.volcanoSleepMin);
    r.read("volcanoSleepMax", l.volcanoSleepMax);
    r.read("zoomProbability", l.zoomProbability);
    r.read("diamondValue", l.diamondValue);
    if (l.duration < 1) {
        r.error("duration", "at least 1 line");
        l.duration = 1;
    }
    // PaletteDirector counts climbed lines against this number; 1 is the fastest pace, a new
    // palette on every line.
    if (l.colorChangeFrequency < 1) {
        r.error("colorChangeFrequency", "at least 1 line");
        l.colorChangeFrequency = 1;
    }
    // Diamond looks are picked by index value - 1, so 1 is the lowest value that has an index (0).
    if (l.diamondValue < 1) {
        r.error("diamondValue", "at least 1");
        l.diamondValue = 1;
    }
    return l;
}

}  // namespace

namespace {
// One colour set: its "colors", a list of palettes; empty, with one content error, when there is none.
ColorSet readColorSet(const Json& j, const std::string& file, const std::string& where) {
    ColorSet cs;
    auto colors = j.find("colors");
    if (colors == j.end() || !colors->is_array() || colors->empty()) {
        Content::error(file, where, "field 'colors': expected a list of palettes");
        return cs;
    }
    // The path grows with the nesting, so an error in the first palette of the third set is
    // reported at "colorSets[2].colors[0]".
    for (size_t k = 0; k < colors->size(); k++)
        cs.colors.push_back(readPalette((*colors)[k], file, where + ".colors[" + std::to_string(k) + "]"));
    return cs;
}

// Fills out in place. The outlines are read before the colour sets, so a missing or malformed
// "colorSets" still leaves the outlines in use, and PaletteDirector then falls back to the level
// colour sets.
void readHighContrast(const Json& j, const std::string& file, HighContrastLook& out) {
    if (!j.is_object()) {
        Content::error(file, "highContrast", "expected an object with \"colorSets\" and the outlines");
        return;
    }
    ContentContext ctx{file, "highContrast", nullptr, nullptr};
    FieldReader r(j, ctx, "HighContrastLook");
    r.read("outlineWidth", out.outlineWidth);
    if (out.outlineWidth < 0) {
        r.error("outlineWidth", "a width of 0 or more");
        out.outlineWidth = 0;
    }
    r.read("hazardOutline", out.hazardOutline);
    r.read("hazardOutlineInner", out.hazardOutlineInner);
    r.read("squareOutline", out.squareOutline);
    r.read("squareOutlineInner", out.squareOutlineInner);
    auto sets = j.find("colorSets");
    if (sets == j.end() || !sets->is_array()) {
        Content::error(file, "highContrast", "field 'colorSets': expected a list");
        return;
    }
    // A set that cannot be read is left out here: the high-contrast sets follow the level sets by index
    // only where they can.
    for (size_t i = 0; i < sets->size(); i++)
        if (ColorSet cs = readColorSet((*sets)[i], file, "highContrast.colorSets[" + std::to_string(i) + "]");
            !cs.colors.empty())
            out.colorSets.push_back(std::move(cs));
}
}  // namespace

// Never fails: whatever the JSON holds, the result has at least one level, one set of each kind
// and one palette in every level colour set. The steps after the reading depend on their order,
// since the index check needs the list sizes as they were read.
LevelTable LevelTable::fromJson(const Json& j, const std::string& file) {
    LevelTable t;
    if (!j.is_object()) {
        Content::error(file, "level table", "expected an object with \"levels\", \"brickSets\", \"borderSets\", \"colorSets\"");
    } else {
        // Returns a pointer into j, valid as long as j is, or nullptr when there is nothing to
        // read. An absent list passes silently here; one of the wrong type is logged.
        auto list = [&](const char* key) -> const Json* {
            auto it = j.find(key);
            if (it == j.end()) return nullptr;
            if (!it->is_array()) {
                Content::error(file, key, "expected a list");
                return nullptr;
            }
            return &*it;
        };
        // Every entry adds a set, even one whose templates were all rejected, so a level's
        // brickSetIndex still points at the entry it was written for.
        if (const Json* a = list("brickSets"))
            for (size_t i = 0; i < a->size(); i++)
                t.brickSets.push_back({readTemplateList((*a)[i], "bricks", file, "brickSets[" + std::to_string(i) + "]")});
        if (const Json* a = list("borderSets"))
            for (size_t i = 0; i < a->size(); i++)
                t.borderSets.push_back(
                    {readTemplateList((*a)[i], "borders", file, "borderSets[" + std::to_string(i) + "]")});
        if (const Json* a = list("colorSets"))
            // An unreadable set stays in, empty, so that the levels' indexes still name theirs.
            for (size_t i = 0; i < a->size(); i++)
                t.colorSets.push_back(readColorSet((*a)[i], file, "colorSets[" + std::to_string(i) + "]"));
        // This section is optional: without it no error is logged and the high-contrast look keeps
        // its defaults.
        if (auto hc = j.find("highContrast"); hc != j.end()) readHighContrast(*hc, file, t.highContrast);
        if (const Json* a = list("levels"))
            for (size_t i = 0; i < a->size(); i++)
                t.levels.push_back(readLevel((*a)[i], file, "levels[" + std::to_string(i) + "]"));
    }
    // Whatever is missing gets a plain default, so a run can always be played.
    if (t.levels.empty()) {
        Content::error(file, "levels", "no level: playing one plain level");
        t.levels.push_back(LevelConfig{});
    }
    // The negative test comes first because the cast would turn -1 into a huge number. A size of 0
    // counts as 1, since an empty list gets one default set below: with three sets index 3 is
    // logged and becomes 0, while with none index 0 passes and index 1 is logged.
    auto fixIndex = [&](int32_t& idx, size_t size, const char* what, size_t level) {
        if (idx < 0 || static_cast<size_t>(idx) >= std::max<size_t>(size, 1)) {
            Content::error(file, "levels[" + std::to_string(level) + "]",
                         std::string("field '") + what + "': index " + std::to_string(idx) + " is out of range");
            idx = 0;
        }
    };
    for (size_t i = 0; i < t.levels.size(); i++) {
        fixIndex(t.levels[i].brickSetIndex, t.brickSets.size(), "brickSetIndex", i);
        fixIndex(t.levels[i].borderSetIndex, t.borderSets.size(), "borderSetIndex", i);
        fixIndex(t.levels[i].colorSetIndex, t.colorSets.size(), "colorSetIndex", i);
    }
    if (t.colorSets.empty()) t.colorSets.push_back({});
    // PaletteDirector takes palette indexes modulo the set's size, so an empty set would mean a
    // division by zero. Reading an empty object yields the default colours.
    for (auto& cs : t.colorSets)
        if (cs.colors.empty()) cs.colors.push_back(readPalette(Json::object(), file, "default palette"));
    // One set without templates keeps index 0 valid for every level; code that picks from a set
    // must still expect its list to be empty.
    if (t.brickSets.empty()) t.brickSets.push_back({});
    if (t.borderSets.empty()) t.borderSets.push_back({});
    return t;
}

// When the file can't be loaded, the null Json handed on is not an object, so fromJson takes its
// error branch and builds the one-level default table.
LevelTable LevelTable::load(const std::string& assetFile) {
    std::string file = Assets::path(assetFile);
    auto j = loadJsonFile(file);
    if (!j) {
        Content::countError();
        return fromJson(Json(), file);
    }
    return fromJson(*j, file);
}

}  // namespace zv
