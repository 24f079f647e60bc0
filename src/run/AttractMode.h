#pragma once
// The demonstration run the main menu plays behind itself after a long idle moment: the built-in
// player climbs while the menu waits, dimmed. Such a run belongs to nobody: while active is set, the
// settings store keeps every change in memory only (its sandbox, dropped when the demonstration ends),
// analytics sends nothing, only the music plays, the run's end shows no results, and the menu's own
// keys do nothing (any input ends the demonstration instead). It lives here, below everything that
// honours it, and across the reload that starts the next demonstration run (restartPending).

namespace zv {

struct AttractMode {
    // A demonstration run plays (or the scene that played one is being left).
    static inline bool active = false;
    // The scene reloads for the next demonstration run: it starts at once, without the idle wait.
    static inline bool restartPending = false;
};

}  // namespace zv
