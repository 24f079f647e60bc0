#pragma once
// Files the runner writes for the caller (the report, a screenshot): checked before the run, so that a
// typo in a folder fails at once, and checked on every write and on close, so that a full disk is seen.

#include <string>

namespace zv::OutputFile {

// Why path cannot be created or replaced now ("the folder x does not exist", ...); empty when it can.
std::string whyNotWritable(const std::string& path);
// Replaces path with text; returns why it failed (the system's reason), or empty when every byte landed.
std::string writeWhole(const std::string& path, const std::string& text);

}  // namespace zv::OutputFile
