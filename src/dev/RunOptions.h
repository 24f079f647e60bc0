#pragma once
// The game's own command-line flags (--mode, --autoplay, --autoplay-skill, --god, --dump-track,
// --sound-log) and
// what they set up before the first scene. The switches the run reads are in run/DevSwitches.h.

#include <string>

namespace zv::RunOptions {

void declareFlags();
// Applies the parsed flags; false, after a line on stderr, for a bad value.
bool apply();
// Creates what must live across every scene load (the autoplayer); called once the engine is up.
void setUpScene();
// Closes what the flags opened for writing (--dump-track, --sound-log) once the run is over; false, after a log line
// naming the file and the reason, when some of it could not be written.
bool finishOutputs();

}  // namespace zv::RunOptions
