// The base view.
#include "tui/views/view.h"

#include "tui/terminal/text.h"

namespace tui {

// Gives views their shared behaviour: nested coordinates, state changes that move the focus,
// colour lookup and event plumbing. Requests such as GetEvent, PutEvent and Pause climb the owner_
// links until an owner overrides them; a view without an owner falls back to a neutral answer such
// as evNothing. IsShortcut stands apart from the class: it matches a key against a caption's
// marked letter by Alt code first, and by the letter itself only when plainLetter is set and
// neither Alt nor Ctrl is held.
bool IsShortcut(const KeyEvent& key, std::string_view marked, bool plainLetter) {
    const char32_t hot = ShortcutOf(marked);
    if (hot == 0 || (key.code == 0 && key.ch == 0)) return false;
    const std::uint16_t alt = AltCodeOf(hot);
    if (alt != 0 && key.code == alt) return true;
    if (!plainLetter || (key.mods & (kmAlt | kmCtrl)) || key.ch == 0) return false;
    if (ToUpper(key.ch) == ToUpper(hot)) return true;
    // The letter on the same key in the other keyboard layout, as with Alt.
    const char32_t latin = PhysicalLatinKey(hot);
    return latin != 0 && PhysicalLatinKey(key.ch) == latin;
}

View::View(const Rect& bounds) : origin_(bounds.a), size_{bounds.Width(), bounds.Height()} {}

View::~View() = default;

void View::SetBounds(const Rect& bounds) {
    origin_ = bounds.a;
    size_ = {bounds.Width(), bounds.Height()};
}

Point View::MakeGlobal(Point local) const {
    Point p = local + origin_;
    for (const View* v = owner_; v; v = v->owner_) p = p + v->origin_;
    return p;
}

Point View::MakeLocal(Point global) const { return global - MakeGlobal({0, 0}); }

bool View::ContainsGlobal(Point global) const { return GetExtent().Contains(MakeLocal(global)); }

// CanFocus is sampled before the flags change, so the focus is passed on only when this very call
// made the owner's current view unable to hold it. If SelectNext finds no other view, the owner is
// left with no current one.
void View::SetState(std::uint16_t flags, bool enable) {
    const std::uint16_t before = state_;
    const bool couldFocus = CanFocus();
    if (enable)
        state_ |= flags;
    else
        state_ &= static_cast<std::uint16_t>(~flags);
    // Hidden or disabled: the focus moves on to the next view that can take it.
    if (owner_ && owner_->Current() == this && couldFocus && !CanFocus() &&
        !owner_->SelectNext(true))
        owner_->SetCurrent(nullptr);
    if (owner_ && ((before ^ state_) & sfFocused))
        owner_->Broadcast((state_ & sfFocused) ? cmReceivedFocus : cmReleasedFocus, this);
}

void View::SetOptions(std::uint16_t mask, bool enable) {
    if (enable)
        options_ |= mask;
    else
        options_ &= static_cast<std::uint16_t>(~mask);
}

bool View::CanFocus() const {
    return (options_ & ofSelectable) && (state_ & sfVisible) && !(state_ & sfDisabled);
}

void View::Select() {
    if (!CanFocus() || !owner_) return;
    if (options_ & ofTopSelect) owner_->BringToFront(this);
    owner_->SetCurrent(this);
}

void View::Draw(Canvas& canvas) { canvas.Fill(GetExtent(), U' ', GetColor(1)); }

// Each palette on the way up translates the index for the next: colour 3 becomes p[2] here, and
// that value is then the index into the owner's palette. Views with an empty palette are skipped,
// and what remains after the topmost one is the screen attribute. Index 0 or one past a palette's
// end gives kErrorAttr.
std::uint8_t View::GetColor(std::uint8_t color) const {
    for (const View* v = this; v; v = v->owner_) {
        const Palette p = v->GetPalette();
        if (p.empty()) continue;
        if (color == 0 || color > p.size()) return kErrorAttr;
        color = p[color - 1];
    }
    return color;
}

void View::HandleEvent(Event& event) {
    if (event.what == evMouseDown && (options_ & ofSelectable) && !(state_ & sfSelected) &&
        !(state_ & sfDisabled))
        Select();
}

void View::GetEvent(Event& event) {
    if (owner_)
        owner_->GetEvent(event);
    else
        event.what = evNothing;
}

void View::PutEvent(const Event& event) {
    if (owner_) owner_->PutEvent(event);
}

void View::ClearEvent(Event& event) {
    event.what = evNothing;
    event.message.source = this;
}

// Events outside the mask are read and dropped until a wanted one or the button's release arrives.
// A closed source is reported as a release, so a caller's drag loop ends instead of spinning.
bool View::MouseEvent(Event& event, std::uint16_t mask) {
    for (;;) {
        GetEvent(event);
        if (event.what == evMouseUp) return false;
        if (event.what & mask) return true;
        if (event.what == evNothing && EventSourceClosed()) {
            event.what = evMouseUp;
            return false;
        }
    }
}

Phase View::OwnerPhase() const { return owner_ ? owner_->CurrentPhase() : Phase::Focused; }

std::uint16_t View::Execute() { return cmCancel; }

// The command goes to the nearest modal view, starting with this one; without one it is dropped.
void View::EndModal(std::uint16_t command) {
    for (View* v = this; v; v = v->owner_) {
        if (v->state_ & sfModal) {
            v->endState_ = command;
            return;
        }
    }
}

void View::DrawNow() {
    if (owner_) owner_->DrawNow();
}

void View::Pause(int milliseconds) {
    if (owner_) owner_->Pause(milliseconds);
}

HistoryStore* View::Histories() { return owner_ ? owner_->Histories() : nullptr; }

// No owner means no events can come, so the answer is true and waiting loops stop.
bool View::EventSourceClosed() const { return owner_ ? owner_->EventSourceClosed() : true; }

// Without an owner nothing takes the pointer over, and the view is destroyed as this call ends.
void View::DisposeLater(std::unique_ptr<View> view) {
    if (owner_) owner_->DisposeLater(std::move(view));
}

}  // namespace tui
