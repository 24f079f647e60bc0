#pragma once
// The interface's input: which widget the pointer, the wheel and the keyboard or gamepad go to.
//
// Sections: game side · canvas side.
//
// Every UiCanvas records, while it draws, the rects that take the pointer (raycast targets, buttons,
// scroll views) in draw order. Once a frame, before any canvas updates or anyone asks, the frame's
// input is matched against what was drawn in the previous frame (what the player saw): only the
// topmost target under the pointer gets a press, so a pop-up on a higher canvas, or a full-screen
// image that is a raycast target, stops everything under it. A click is the pointer going down and
// coming up on the same button; clicks run from UiCanvas::update, never from inside a query.
//
// Keyboard and gamepad: Down, Right or Tab moves the focus to the next button, Up or Left to the
// previous one, in reading order, among the interactable, navigable buttons of the topmost canvas that
// has any (and above any full-screen raycast target); on a canvas with spatialFocus the arrows go to the
// nearest button in their direction instead (Tab still reads on). Enter or Space (gamepad A) clicks the
// focused button. The focus outline shows from the first navigation key until the pointer is used again.

#include "platform/render/Gui.h"
#include "platform/scene/Handle.h"
#include "platform/core/Math.h"

#include <functional>
#include <string>
#include <vector>

namespace zv {

class UiButton;
class UiCanvas;
class UiScrollView;
class UiText;

// One rect that takes the pointer, as drawn.
struct UiHit {
    Gui::Rect rect;     // on the canvas, cut to the viewport it is seen through
    Gui::Rect full;     // uncut (focus order, scrolling into view)
    ObjectHandle object;
    Ref<UiButton> button;        // the button a press here goes to (itself or the nearest one above)
    Ref<UiScrollView> scroll;    // the scroll view a drag or the wheel here goes to
    bool interactable = true;    // no group above forbids interaction
    bool isButton = false;       // the button's own rect: a focus candidate
};

// A named element (UiRect::uiName) as drawn: how tests and the headless report know the interface.
// Listed when some of it is on the canvas, inside the viewports above it, and not wholly transparent.
struct UiElement {
    std::string name;
    std::string screen;   // its canvas's (UiCanvas::screen)
    std::string text;     // what its UiText shows, or the first UiText below it, without colour tags
    Gui::Rect rect;       // on the canvas: the part seen through the viewports above it
    bool enabled = true;  // a button a press would click (interactable, no group forbidding it, taking
                          // the pointer); an element that is no button is enabled
    ObjectHandle object;
    // Where its text's glyphs were painted, on the canvas (hasTextBox false when no text was painted),
    // and whether they lay inside the rect that text was given.
    bool hasTextBox = false;
    Gui::Rect textBox;
    bool textInBox = true;
};

namespace UiSystem {

// --- game side ---
// True from the frame a pointer press lands on the interface to the frame it is released: the game
// must not take that press as a tap on the playfield.
bool pointerCaptured();
// True in a frame where Up, Down, Tab, Enter or Space went to the interface (there were buttons to
// focus): the game must not act on those keys too.
bool keysCaptured();
// The focused button (keyboard and gamepad), or nullptr.
UiButton* focused();
// Whether the focus outline is showing.
bool focusVisible();
// Moves the focus (nullptr: none); visible shows the outline.
void setFocus(UiButton* button, bool visible = true);
// Runs after every click, for every button (the click sound). Kept across scenes.
void setClickHook(std::function<void(UiButton&)> hook);
// The named elements of the last frame drawn, bottom to top (canvases by sorting order and draw order,
// then as drawn), those of objects removed or deactivated since left out; empty when nothing was drawn in it. Call between
// frames, as the engine does before a frame's input and for the report.
std::vector<UiElement> drawnElements();
// A pointer that moves further than this (canvas units) while pressed in a scroll view drags it.
constexpr float DRAG_THRESHOLD = 16.0f;

// --- canvas side ---
// Matches this frame's input against the last drawn interface; runs once a frame (Time::frameCount).
void update();
// Runs the clicks that update found. Called by canvases in their update.
void deliverClicks();
// A canvas starts drawing; a canvas drawing twice in a frame (a screenshot) starts the record afresh.
void beginCanvas(const UiCanvas& canvas, int sortingOrder, const Gui::Rect& area);
void addHit(const UiHit& hit);
void endCanvas();
// A named element of the canvas being drawn; its text is read from text when asked for.
void addElement(UiElement element, Ref<UiText> text);
bool isPressed(const UiButton& button);
bool isHovered(const UiButton& button);
bool showsFocus(const UiButton& button);
// Forgets every widget (the last canvas went away).
void reset();

}  // namespace UiSystem
}  // namespace zv
