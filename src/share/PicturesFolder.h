#pragma once
// Where a shared picture goes on the desktop, which has no share chooser: the user's pictures folder, as
// the freedesktop.org user directories name it.
//
// In order: the --pictures-dir flag (setOverride); else the XDG_PICTURES_DIR environment variable; else,
// with a window, the XDG_PICTURES_DIR line of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config/ without it);
// else ~/Pictures. A headless run never looks past the variable: without the flag or the variable its
// pictures go to the data folder's "pictures/", so that a test or a script never fills the user's own.

#include <optional>
#include <string>

namespace zv::PicturesFolder {

// The folder the flag names (empty: none). Process-wide: a test that sets it sets it back to "".
void setOverride(std::string folder);

// The pictures folder by the rules above, without a trailing '/' (it may not exist yet).
std::string resolve();

// The XDG_PICTURES_DIR of a user-dirs.dirs text: "$HOME/..." (home put in) or an absolute path, in
// double quotes; nullopt when the text has no such line or it is malformed (a line the tools never write).
std::optional<std::string> fromUserDirs(const std::string& text, const std::string& home);

}  // namespace zv::PicturesFolder
