#pragma once
// Text from outside (a script line, a flag's value) shown in a message: quoted, every byte that is not
// printable ASCII written as \xNN (so that terminal escape codes never reach the terminal), and cut.

#include <cstddef>
#include <string>
#include <string_view>

namespace zv::DisplayText {

// raw in double quotes, escaped; at most maxChars between the quotes, ending in "..." when cut.
std::string quoted(std::string_view raw, std::size_t maxChars = 80);
// The same without the quotes, for a word inside a message of its own.
std::string escaped(std::string_view raw, std::size_t maxChars = 80);

}  // namespace zv::DisplayText
