/*
 * Decides what the pointer, wheel and keys do to the widgets, using the hits recorded while the
 * previous frame was drawn. Canvases fill State::building through beginCanvas, addHit, addElement
 * and endCanvas. The first update of the next frame swaps that into current, sorts the canvases
 * topmost first, then runs pointer, wheel and keys. Clicks found there are only queued, and
 * deliverClicks runs them afterwards, outside any walk over the records. Everything is kept in one
 * static State, which reset replaces as a whole.
 */
#include "platform/ui/UiSystem.h"

#include "platform/scene/GameObject.h"
#include "platform/input/Input.h"
#include "platform/core/Time.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiScrollView.h"
#include "platform/ui/UiText.h"
#include "platform/ui/RichText.h"

#include <algorithm>
#include <vector>

namespace zv::UiSystem {

namespace {

struct CanvasRecord {
    const UiCanvas* canvas = nullptr;  // identity only, never dereferenced
    int order = 0;
    int sequence = 0;  // draw order among canvases of the same order
    // The half-open range of this canvas in Drawn::hits, empty until endCanvas sets end.
    size_t begin = 0, end = 0;
    Gui::Rect area;
    bool spatial = false;  // UiCanvas::spatialFocus
};

// What drawnElements reports later. The text is a Ref because its widget can be gone by then.
struct DrawnElement {
    UiElement element;
    Ref<UiText> text;
    size_t canvas = 0;  // in Drawn::canvases
};

struct Drawn {
    std::vector<UiHit> hits;
    std::vector<CanvasRecord> canvases;
    std::vector<DrawnElement> elements;
    // The frame it was drawn in, or -1 when it holds nothing; update relies on it to refuse an old
    // record.
    int64_t frame = -1;
    // Clearing a vector keeps its capacity, so later frames can reuse the memory.
    void clear() {
        hits.clear();
        canvases.clear();
        elements.clear();
        frame = -1;
    }
};

struct Candidate {
    Ref<UiButton> button;
    // The unclipped rect (UiHit::full), so a button scrolled out of sight still has its true place
    // in the order and can be revealed.
    Gui::Rect rect;
    Ref<UiScrollView> scroll;
};

struct State {
    Drawn building, current;
    std::vector<size_t> topDown;  // current.canvases, topmost first
    int64_t processedFrame = -1;
    int canvasSequence = 0;

    // the pointer gesture
    bool gesture = false, captured = false, dragging = false, pressedInside = false;
    // Set on the press, and reset when a scroll drag takes over or the gesture ends. It stays set
    // while the pointer slides off, so sliding back presses the button again.
    Ref<UiButton> pressButton;
    Ref<UiScrollView> pressScroll;
    Vec2 pressStart, lastPointer;
    Ref<UiButton> hover;

    // keyboard and gamepad focus
    Ref<UiButton> focus;
    // Separate from focus: a pointer press hides the outline but keeps the focus, and the next
    // arrow key moves on from there.
    bool focusVisible = false;
    bool keysCaptured = false;
    std::vector<Candidate> candidates;
    bool spatialCandidates = false;  // they come from a canvas with spatialFocus

    // Clicks wait in the first list and are moved to the second while they run, so the list being
    // walked is not the one that takes new clicks.
    std::vector<Ref<UiButton>> clicks, delivering;
};

State& state() {
    static State s;
    return s;
}

// Kept outside State so that reset leaves the hook installed.
std::function<void(UiButton&)>& clickHook() {
    static std::function<void(UiButton&)> hook;
    return hook;
}

// Hits date from the previous frame, and their objects may have been removed or hidden since.
bool alive(const UiHit& h) {
    GameObject* o = h.object.get();
    return o && o->activeInHierarchy();
}

// Searches canvases from the top and each one's hits from the last drawn. The result points into
// current.hits, so it is good only until the records are next swapped or cleared.
const UiHit* topmost(Vec2 p) {
    State& s = state();
    for (size_t ci : s.topDown) {
        const CanvasRecord& c = s.current.canvases[ci];
        for (size_t i = c.end; i-- > c.begin;) {
            const UiHit& h = s.current.hits[i];
            // A hit without area is a button out of sight, listed for the focus only.
            if (h.rect.w > 0 && h.rect.h > 0 && h.rect.contains(p) && alive(h)) return &h;
        }
    }
    return nullptr;
}

// The button a press on h clicks: the hit's button when it and every group above allow it.
UiButton* clickable(const UiHit* h) {
    if (!h || !h->interactable) return nullptr;
    UiButton* b = h->button.get();
    return b && b->interactable && b->isActiveAndEnabled() ? b : nullptr;
}

bool covers(const Gui::Rect& r, const Gui::Rect& area) {
    // Half a unit of slack, so rounding does not keep a full-screen panel from counting as one.
    const float e = 0.5f;
    return r.x <= area.x + e && r.y <= area.y + e && r.x + r.w >= area.x + area.w - e &&
           r.y + r.h >= area.y + area.h - e;
}

void pointer(Vec2 p) {
    State& s = state();
    // With no press under way every trace of the gesture goes. In the frame of the release
    // pointerUp still holds, so captured lasts through it.
    if (!Input::pointerDown() && !Input::pointerHeld() && !Input::pointerUp()) {
        s.gesture = s.captured = s.dragging = s.pressedInside = false;
        s.pressButton.reset();
        s.pressScroll.reset();
    }
    const UiHit* hit = topmost(p);
    if (Input::pointerDown()) {
        s.gesture = true;
        // Anything hit captures the press, even where there is nothing to click.
        s.captured = hit != nullptr;
        s.dragging = false;
        s.pressButton = clickable(hit);
        s.pressScroll = hit && hit->interactable ? hit->scroll : Ref<UiScrollView>();
        s.pressStart = s.lastPointer = p;
        s.focusVisible = false;
        if (UiButton* b = s.pressButton.get(); b && b->navigable) s.focus = b;
    }
    // Runs on the release too, so the last movement counts before the gesture ends.
    if (s.gesture && (Input::pointerHeld() || Input::pointerUp())) {
        if (UiScrollView* sv = s.pressScroll.get()) {
            // The frame that crosses the threshold only begins the drag. Movement is applied from
            // the next frame on, measured from lastPointer, so the content does not jump by the
            // distance already covered.
            if (!s.dragging && std::abs(sv->along(p) - sv->along(s.pressStart)) > DRAG_THRESHOLD) {
                // The drag belongs to the scroll view from here on: the button under it is not clicked.
                s.dragging = true;
                s.pressButton.reset();
                sv->beginDrag();
            } else if (s.dragging) {
                sv->dragBy(sv->along(p) - sv->along(s.lastPointer));
            }
        }
        s.lastPointer = p;
    }
    UiButton* under = clickable(hit);
    s.hover = under;
    // The first test keeps two nulls, no pressed button and none under the pointer, from counting
    // as a match.
    s.pressedInside = s.pressButton.get() && under == s.pressButton.get();
    if (Input::pointerUp() && s.gesture) {
        if (s.dragging)
            if (UiScrollView* sv = s.pressScroll.get()) sv->endDrag();
        // A click needs the release on the button that was pressed. It must be queued before
        // pressButton is reset below.
        if (s.pressedInside) s.clicks.push_back(s.pressButton);
        s.pressButton.reset();
        s.pressScroll.reset();
        s.dragging = s.pressedInside = false;
    }
}

void wheel(Vec2 p) {
    float w = Input::wheel();
    if (w == 0) return;
    const UiHit* hit = topmost(p);
    // A wheel value of 1 with the default step of 120 changes the offset by -120, towards the
    // start. Only the topmost hit is asked, so a panel over a scroll view that does not belong to
    // it stops the wheel.
    if (hit && hit->interactable)
        if (UiScrollView* sv = hit->scroll.get()) sv->scrollBy(-w * sv->wheelStep);
}

// The focus candidates: walking down from the top, the buttons of the first canvas that has any,
// stopping at a full-screen raycast target.
void gatherCandidates() {
    State& s = state();
    s.candidates.clear();
    s.spatialCandidates = false;
    for (size_t ci : s.topDown) {
        const CanvasRecord& c = s.current.canvases[ci];
        s.spatialCandidates = c.spatial;
        bool blocked = false;
        for (size_t i = c.end; i-- > c.begin;) {
            const UiHit& h = s.current.hits[i];
            if (!alive(h)) continue;
            // Only the button's own hit counts, not those of its graphics, so each button is
            // listed once.
            if (UiButton* b = h.isButton ? clickable(&h) : nullptr; b && b->navigable)
                s.candidates.push_back({h.button, h.full, h.scroll});
            // Tested after the candidate above, so a full-screen button is listed before it blocks
            // what lies below.
            if (h.rect.w > 0 && covers(h.rect, c.area)) {
                blocked = true;
                break;
            }
        }
        if (blocked || !s.candidates.empty()) break;
    }
    // Reading order: rows top to bottom (a row: buttons overlapping the first one's height), then left to right.
    auto& v = s.candidates;
    std::sort(v.begin(), v.end(), [](const Candidate& a, const Candidate& b) {
        return a.rect.y + a.rect.h * 0.5f < b.rect.y + b.rect.h * 0.5f;
    });
    // Starts a row at the highest centre left and takes in each following button whose centre is
    // not below that one's bottom edge. With heights of 100 at y 0, 20 and 140, the centres are
    // 50, 70 and 190: the first two form a row and the third starts the next.
    for (size_t row = 0; row < v.size();) {
        size_t end = row + 1;
        float bottom = v[row].rect.y + v[row].rect.h;
        while (end < v.size() && v[end].rect.y + v[end].rect.h * 0.5f <= bottom) end++;
        std::sort(v.begin() + row, v.begin() + end,
                  [](const Candidate& a, const Candidate& b) { return a.rect.x < b.rect.x; });
        row = end;
    }
}

Vec2 centre(const Gui::Rect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

// The candidate nearest to from in the direction dir (a unit axis), or from itself when none lies that
// way. Nearness counts the distance across the direction twice, so the neighbour in the same row (or
// column) wins over a closer one diagonally.
int nearestToward(const std::vector<Candidate>& v, int from, Vec2 dir) {
    const Vec2 c = centre(v[static_cast<size_t>(from)].rect);
    int best = from;
    float bestScore = 0;
    for (int i = 0; i < static_cast<int>(v.size()); i++) {
        if (i == from) continue;
        const Vec2 d = centre(v[static_cast<size_t>(i)].rect) - c;
        const float ahead = d.x * dir.x + d.y * dir.y;
        // Centres level with the start, within half a unit, do not count as lying ahead; this also
        // drops buttons at the same spot.
        if (ahead <= 0.5f) continue;
        // As dir is a unit axis, the second term is the distance across it. Going right, a button
        // at (100, 0) scores 100 and one at (60, 40) scores 60 + 80 = 140, so the first wins.
        const float score = ahead + 2 * std::abs(d.x * dir.y - d.y * dir.x);
        if (best == from || score < bestScore) best = i, bestScore = score;
    }
    return best;
}

void keys() {
    State& s = state();
    // Left and right (keys, A/D, the d-pad) move along a row of buttons as up and down do along a column.
    const bool down = Input::keyDown(Key::Down), up = Input::keyDown(Key::Up), tab = Input::keyDown(Key::Tab);
    const bool right = Input::moveRightPressed(), left = Input::moveLeftPressed();
    bool next = down || tab || right;
    bool previous = up || left;
    bool submit = Input::keyDown(Key::Enter) || Input::keyDown(Key::Space);
    s.keysCaptured = false;
    // A visible focus is checked even without a key, since its button may have gone away.
    if (!next && !previous && !submit && !s.focusVisible) return;
    gatherCandidates();
    int n = static_cast<int>(s.candidates.size());
    int current = -1;
    for (int i = 0; i < n; i++)
        if (s.candidates[i].button == s.focus) current = i;
    // With nothing to focus, the keys are left uncaptured, even if one was pressed.
    if (n == 0) {
        if (s.focusVisible) s.focus.reset();
        return;
    }
    s.keysCaptured = next || previous || submit;
    // Reading order wraps at both ends: with 5 candidates, next from 4 gives 5 % 5 = 0 and
    // previous from 0 gives 4 % 5 = 4. A spatial move needs a focused candidate to start from, and
    // stays there when nothing lies that way.
    int target = current;
    if (s.spatialCandidates && current >= 0 && !tab && (next || previous))
        target = nearestToward(s.candidates, current, down ? Vec2{0, 1} : up ? Vec2{0, -1} : right ? Vec2{1, 0} : Vec2{-1, 0});
    else if (next) target = current < 0 ? 0 : (current + 1) % n;
    else if (previous) target = current < 0 ? n - 1 : (current + n - 1) % n;
    else if (current < 0) target = 0;  // the focused button went away (a pop-up opened): its first one
    // Clicks only a button already outlined and not left in this frame; with the outline hidden,
    // the first press just brings it up.
    if (submit && s.focusVisible && current >= 0 && target == current) s.clicks.push_back(s.candidates[current].button);
    s.focusVisible = true;
    if (target != current) {
        s.focus = s.candidates[target].button;
        if (UiScrollView* sv = s.candidates[target].scroll.get()) sv->reveal(s.candidates[target].rect);
    }
}

}  // namespace

bool pointerCaptured() {
    // Brings the state up to this frame first, so the answer does not depend on whether a canvas
    // has updated yet.
    update();
    return state().captured;
}

bool keysCaptured() {
    update();
    return state().keysCaptured;
}

UiButton* focused() { return state().focus.get(); }
bool focusVisible() { return state().focusVisible && state().focus.isValid(); }

// A null button clears the focus and hides the outline, whatever visible says.
void setFocus(UiButton* button, bool visible) {
    state().focus = button;
    state().focusVisible = button && visible;
}

void setClickHook(std::function<void(UiButton&)> hook) { clickHook() = std::move(hook); }

void update() {
    State& s = state();
    int64_t frame = Time::frameCount();
    // The first caller in a frame does the work and later ones return here; otherwise one press
    // would be handled several times.
    if (frame == s.processedFrame) return;
    s.processedFrame = frame;
    // Only a record from the frame just before is used: in frame 101, one drawn in frame 100. If
    // nothing was drawn then, current is emptied and the pointer hits nothing.
    if (s.building.frame == frame - 1) std::swap(s.current, s.building);
    else s.current.clear();
    s.building.clear();
    s.canvasSequence = 0;
    s.topDown.clear();
    for (size_t i = 0; i < s.current.canvases.size(); i++) s.topDown.push_back(i);
    std::sort(s.topDown.begin(), s.topDown.end(), [&](size_t a, size_t b) {
        const CanvasRecord &ca = s.current.canvases[a], &cb = s.current.canvases[b];
        return ca.order != cb.order ? ca.order > cb.order : ca.sequence > cb.sequence;
    });
    Vec2 p = Gui::screenToCanvas(Input::pointerPosition());
    // The pointer goes before the keys: a press hides the outline, so a submit key in the same
    // frame shows it again instead of clicking.
    pointer(p);
    wheel(p);
    keys();
}

void deliverClicks() {
    State& s = state();
    if (s.clicks.empty()) return;
    std::swap(s.clicks, s.delivering);
    for (size_t i = 0; i < s.delivering.size(); i++) {
        UiButton* b = s.delivering[i].get();
        // Checked again because an earlier click in the same batch may have hidden or disabled
        // this button.
        if (!b || !b->isActiveAndEnabled() || !b->interactable) continue;
        b->click();
        if (auto& hook = clickHook()) hook(*b);
    }
    s.delivering.clear();
}

void beginCanvas(const UiCanvas& canvas, int sortingOrder, const Gui::Rect& area) {
    State& s = state();
    // A canvas already in the record means a second drawing in the same frame. The record starts
    // over, so hits are not listed twice.
    for (const CanvasRecord& c : s.building.canvases)
        if (c.canvas == &canvas) {
            s.building.clear();
            s.canvasSequence = 0;
            break;
        }
    s.building.frame = Time::frameCount();
    size_t at = s.building.hits.size();
    s.building.canvases.push_back({&canvas, sortingOrder, s.canvasSequence++, at, at, area, canvas.spatialFocus});
}

void addHit(const UiHit& hit) { state().building.hits.push_back(hit); }

void endCanvas() {
    State& s = state();
    // Hits are appended to one shared list, so a canvas must end before the next begins for its
    // range to hold only its own.
    if (!s.building.canvases.empty()) s.building.canvases.back().end = s.building.hits.size();
}

void addElement(UiElement element, Ref<UiText> text) {
    State& s = state();
    if (s.building.canvases.empty()) return;
    s.building.elements.push_back({std::move(element), text, s.building.canvases.size() - 1});
}

std::vector<UiElement> drawnElements() {
    State& s = state();
    std::vector<UiElement> out;
    // Between frames the record being built holds the frame that just ended, when anything drew in it.
    if (s.building.frame != Time::frameCount()) return out;
    const Drawn& d = s.building;
    std::vector<const DrawnElement*> order;
    for (const DrawnElement& e : d.elements)
        if (GameObject* o = e.element.object.get(); o && !o->isRemoved() && o->activeInHierarchy()) order.push_back(&e);
    // Bottom canvas first, the reverse of topDown. The stable sort keeps the hierarchy order
    // within each canvas.
    std::stable_sort(order.begin(), order.end(), [&](const DrawnElement* a, const DrawnElement* b) {
        const CanvasRecord &ca = d.canvases[a->canvas], &cb = d.canvases[b->canvas];
        return ca.order != cb.order ? ca.order < cb.order : ca.sequence < cb.sequence;
    });
    for (const DrawnElement* e : order) {
        out.push_back(e->element);
        if (UiText* t = e->text.get()) {
            Gui::Rect box, rect;
            if (t->lastPaint(box, rect)) {
                // Half a canvas unit of slack: glyph boxes are whole texture pixels.
                constexpr float slack = 0.5f;
                UiElement& el = out.back();
                el.hasTextBox = true;
                el.textBox = box;
                // With the slack, a box starting at 9.6 still fits a rect starting at 10.
                el.textInBox = box.x >= rect.x - slack && box.y >= rect.y - slack &&
                               box.x + box.w <= rect.x + rect.w + slack && box.y + box.h <= rect.y + rect.h + slack;
            }
            // Rich text is reported as its runs joined together, without the markup.
            if (!t->richText) out.back().text = t->text();
            else
                for (const RichText::Run& run : RichText::parse(t->text())) out.back().text += run.text;
        }
    }
    return out;
}

bool isPressed(const UiButton& button) {
    const State& s = state();
    if (s.pressedInside && s.pressButton.get() == &button) return true;
    // A submit key held on the outlined button looks pressed too, though its click was queued when
    // the key went down.
    return s.focusVisible && s.focus.get() == &button && (Input::keyHeld(Key::Enter) || Input::keyHeld(Key::Space));
}

bool isHovered(const UiButton& button) { return state().hover.get() == &button; }

bool showsFocus(const UiButton& button) { return state().focusVisible && state().focus.get() == &button; }

// Also sets processedFrame back to -1, so the next update runs even within the same frame.
void reset() { state() = State{}; }

}  // namespace zv::UiSystem
