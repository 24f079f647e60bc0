#pragma once
// The game's own command-line flags (--mode, --autoplay, --autoplay-skill, --god, --dump-track,
// --sound-log, --pictures-dir, ...) and what they set up before the first scene. The switches the run
// reads are in run/DevSwitches.h.

#include <string>

namespace zv::RunOptions {

void declareFlags();
// Applies the parsed flags; false, after a line on stderr, for a bad value.
bool apply();
// The scene to start in (after apply): the one --scene names; else "game" when the flags start a run at
// once (--mode, or --autoplay, which plays Normal without one), so that a script's frame numbers count
// from the run's scene as they always did; else empty: the engine's own first scene, the loading screen.
std::string startScene();
// The online service's address that --server gave (empty without it), kept for the online client.
const std::string& server();
// Creates what must live across every scene load (the autoplayer); called once the engine is up.
void setUpScene();
// Closes what the flags opened for writing (--dump-track, --sound-log) once the run is over; false, after a log line
// naming the file and the reason, when some of it could not be written.
bool finishOutputs();

}  // namespace zv::RunOptions
