#pragma once
// Pictures made while the game runs (the captured moment of a death), shown by the interface as if they
// were image files: an image named "picture:<name>" is the picture last set under <name>. Setting it
// again replaces what is shown from the next draw on.

#include "platform/render/Picture.h"

#include <cstdint>
#include <string>

namespace zv::ShownPictures {

inline constexpr const char* PREFIX = "picture:";

// Shows picture under name (a copy is kept); an empty picture shows nothing.
void set(const std::string& name, const Picture& picture);
// The picture under name (the part after PREFIX), or nullptr; version changes with every set().
const Picture* find(const std::string& name, uint64_t& version);
void clear();

}  // namespace zv::ShownPictures
