#pragma once
// How an object lives through a paused scene (Scene::setPaused). An object says it for itself and its
// children; Inherit takes the parent's answer, and a top-level object that inherits is Pausable.
//
//  Pausable  held: no fixedUpdate, update or lateUpdate, its animations stand, contacts wait for it.
//  Physics   keeps its physics steps (fixedUpdate) for things that move on them, like a closing crusher;
//            its frame updates, animations and contacts are held as for Pausable.
//  Always    runs as if nothing were paused: the run controller, the interface, the audio.

#include <optional>
#include <string_view>

namespace zv {

enum class PauseMode { Inherit, Pausable, Physics, Always };

// The mode a content file names ("inherit", "pausable", "physics", "always"), or nothing.
std::optional<PauseMode> pauseModeFromName(std::string_view name);

}  // namespace zv
