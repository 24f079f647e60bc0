#pragma once
// The raw names of the square's looks (characters, trails, helmet looks) by id, from the content table
// assets/content/looks.json: what analytics says a run wore. The player's choice of each is stored by id
// (Prefs); until looks can be chosen every table holds one item, the look the square always wears.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zv {

class LookNames {
public:
    enum class Kind { Character = 0, Trail = 1, Shield = 2 };
    // The stored choice that means "a random unlocked item at every run".
    static constexpr int32_t RANDOM_ID = -1;

    // Reads the table (a path under the assets folder). A missing or malformed part is a content error
    // (logged with the file and the field) and leaves that kind without items.
    void load(const std::string& file = "content/looks.json");
    // The player's choice of kind as stored; the table's default id when nothing is stored.
    int32_t selectedId(Kind kind) const;
    // "Random" for RANDOM_ID, the item's name, or "Unknown" for an id the table does not hold.
    std::string rawName(Kind kind, int32_t id) const;
    std::string selectedRawName(Kind kind) const { return rawName(kind, selectedId(kind)); }

private:
    struct Table {
        int32_t defaultItemId = 0;
        std::vector<std::pair<int32_t, std::string>> items;  // id, name
    };
    const Table& table(Kind kind) const { return tables_[static_cast<size_t>(kind)]; }

    std::array<Table, 3> tables_;
};

}  // namespace zv
