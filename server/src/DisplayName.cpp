/*
 * Checks a proposed name and folds names to the form used for comparing them. Both paths first
 * decode UTF-8 to code points, so that lengths and character classes apply to characters, not
 * bytes. ASCII is settled by plain comparisons; the C.UTF-8 locale is asked only from 0x80 up.
 */
#include "DisplayName.h"

#include "Utf8.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace zv::server {
namespace {

// glibc's C.UTF-8 classifies and lower-cases every script; the process's own locale is left alone.
locale_t unicodeLocale() {
    // Made on the first call and kept for the life of the process. If newlocale returns null,
    // letters beyond ASCII are refused by isLetter() and left as they are by lower().
    static locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return l;
}

bool isLetter(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    if (c < 0x80) return false;
    locale_t l = unicodeLocale();
    return l && iswalpha_l(static_cast<wint_t>(c), l);
}

char32_t lower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    locale_t l = unicodeLocale();
    return l ? static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), l)) : c;
}

}  // namespace

std::optional<std::string> DisplayName::problem(const std::string& text) {
    auto cps = Utf8::decode(text);
    if (!cps) return "the name is not valid UTF-8";
    if (cps->size() < MIN_CHARS || cps->size() > MAX_CHARS)
        return "a name has " + std::to_string(MIN_CHARS) + " to " + std::to_string(MAX_CHARS) + " characters";
    for (size_t i = 0; i < cps->size(); i++) {
        char32_t c = (*cps)[i];
        if (Utf8::isControl(c)) return "the name holds a control character";
        bool ok = isLetter(c) || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == ' ';
        if (!ok) return "a name holds only letters, digits, spaces, '_' and '-'";
        // i == 0 is tested before [i - 1] is read. With two spaces in "a  b", the second one, at i
        // = 2, is refused.
        if (c == ' ' && (i == 0 || i + 1 == cps->size() || (*cps)[i - 1] == ' '))
            return "a name neither starts nor ends with a space, nor holds two in a row";
    }
    return std::nullopt;
}

std::string DisplayName::key(const std::string& text) {
    // Text that does not decode gives an empty key, not an error.
    auto cps = Utf8::decode(text).value_or(std::u32string());
    for (char32_t& c : cps) c = lower(c);
    return Utf8::encode(cps);
}

}  // namespace zv::server
