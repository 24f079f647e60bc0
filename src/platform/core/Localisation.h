#pragma once
// Texts shown to the player, by key, from assets/i18n/<language>.json ({"KEY": "text with {0}"}).
// A missing key logs a warning once and shows the key itself.

#include <string>
#include <vector>

namespace zv::Localisation {

// Loads the table of a language ("en"); an unknown language falls back to "en". False if none loads.
bool load(const std::string& language);
const std::string& language();
// The text for key, with {0}, {1}, ... replaced by args.
std::string get(const std::string& key, const std::vector<std::string>& args = {});
bool has(const std::string& key);
// The languages that have a table under assets/i18n, by code, sorted ("en" first when it is there).
std::vector<std::string> available();
// The player's language from the environment (LANGUAGE / LC_ALL / LANG), e.g. "en".
std::string systemLanguage();

}  // namespace zv::Localisation
