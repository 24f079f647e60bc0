#pragma once
// Sharing on the desktop, which has no share chooser as a phone has: the picture goes into a folder the
// player can find (PicturesFolder.h), the text onto the clipboard, and the folder opens, so that the
// player shares both from there with whatever they use.

#include <cstdint>
#include <string>

namespace zv::DesktopShare {

struct Saved {
    std::string picture;  // the file written; empty when it was not
    std::string error;    // why not (the folder or the file, and the system's reason), when it was not
};

// Writes the PNG bytes into folder (made if missing) as name + ".png", or as name + "-2.png", "-3"...
// when that is taken: never over another file, even one another program writes at the same moment.
// Touches nothing but the files: safe off the main thread.
Saved savePicture(const std::string& png, const std::string& folder, const std::string& name);

// Then, on the main thread: the text to the clipboard and the folder opened in the file manager (App:
// headless runs log both). True when the text was copied.
bool handOver(const std::string& folder, const std::string& text);

// "zorvane-2026-12-24-1530-" + what: a picture's name by the local date and time (ticks) it was shared at.
std::string pictureName(int64_t localTicks, const std::string& what);

// A file address for path, with what an address cannot hold percent-encoded ("file:///home/a%20b").
std::string fileUrl(const std::string& path);

}  // namespace zv::DesktopShare
