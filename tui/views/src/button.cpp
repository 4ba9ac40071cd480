// Buttons: face, shadow, press animation, default role.
#include "tui/views/button.h"

#include <array>

#include "tui/terminal/text.h"

namespace tui {
namespace {
// Paints a push button and turns clicks, keys and the cmDefault broadcast into its command. Keys
// and cmDefault go through Press, which shows the pressed face for kPressMs and then calls Send; a
// click tracks the pointer itself and calls Send on release. Both routes set down_, which Draw
// reads to choose the raised or pressed face.
constexpr std::array<std::uint8_t, 6> kButtonPalette = {dc::ButtonNormal,   dc::ButtonDefault,
                                                        dc::ButtonFocused,  dc::ButtonDisabled,
                                                        dc::ButtonShortcut, dc::ButtonShadow};
constexpr int kPressMs = 100;
}  // namespace

Button::Button(const Rect& bounds, std::string title, std::uint16_t command, std::uint8_t flags)
    : View(bounds), title_(std::move(title)), command_(command), flags_(flags) {
    options_ |= ofSelectable | ofPostProcess;
}

Palette Button::GetPalette() const { return kButtonPalette; }

// A focused button acts as default whatever its flags. A bfDefault button steps back while a
// sibling button has the focus, so that cmDefault presses the focused one.
bool Button::ActsAsDefault() const {
    if (state_ & sfDisabled) return false;
    if (state_ & sfFocused) return true;
    if (!(flags_ & bfDefault)) return false;
    if (owner_) {
        const View* cur = owner_->Current();
        if (cur && cur != this && cur->GetState(sfFocused) && dynamic_cast<const Button*>(cur))
            return false;
    }
    return true;
}

void Button::Draw(Canvas& c) { DrawFace(c, down_); }

void Button::DrawFace(Canvas& c, bool down) {
    const int w = size_.x;
    const int h = size_.y;
    // Colour numbers count from 1 in kButtonPalette, so 6 is ButtonShadow; the array order must
    // match the numbers used here.
    const std::uint8_t shadow = GetColor(6);
    std::uint8_t face = GetColor(1);
    if (state_ & sfDisabled)
        face = GetColor(4);
    else if (state_ & sfFocused)
        face = GetColor(3);
    else if (ActsAsDefault())
        face = GetColor(2);
    const std::uint8_t hot = (state_ & sfDisabled) ? face : GetColor(5);

    c.Fill(GetExtent(), U' ', shadow);
    // The pressed face slides one column right, over the side shadow. With w = 12 and a 4-cell
    // title, faceW is 11 and the title starts at column 3, or 4 when pressed.
    const int faceX = down ? 1 : 0;
    const int faceW = w - 1;
    const int faceH = std::max(1, h - 1);
    c.Fill({faceX, 0, faceX + faceW, faceH}, U' ', face);
    const int tw = MarkedWidth(title_);
    const int tx = faceX + std::max(0, (faceW - tw) / 2);
    c.MarkedText(tx, 0, title_, face, hot, faceW);
    if (!down) {
        c.Put(w - 1, 0, U'▄', shadow);
        for (int y = 1; y < faceH; ++y) c.Put(w - 1, y, U'█', shadow);
        if (h > 1)
            for (int x = 1; x < w; ++x) c.Put(x, h - 1, U'▀', shadow);
    }
}

void Button::Send() {
    if (flags_ & bfBroadcast) {
        if (owner_) owner_->Broadcast(command_, this);
    } else {
        PutEvent(Event::Command(command_, this));
    }
}

void Button::Press() {
    if (state_ & sfDisabled) return;
    down_ = true;
    DrawNow();
    Pause(kPressMs);
    down_ = false;
    Send();
}

void Button::HandleEvent(Event& e) {
    View::HandleEvent(e);
    if (state_ & sfDisabled) return;
    switch (e.what) {
        case evMouseDown:
            down_ = true;
            while (MouseEvent(e, evMouseMove | evMouseAuto)) down_ = ContainsGlobal(e.mouse.where);
            down_ = false;
            // The loop leaves the release event in e, so letting go outside the button sends
            // nothing.
            if (ContainsGlobal(e.mouse.where)) Send();
            ClearEvent(e);
            break;
        case evKeyDown:
            // Enter and Space need the focus. The plain shortcut letter counts just in
            // PostProcess, once the current view has left the key unused.
            if (OwnerPhase() == Phase::Focused && (state_ & sfFocused) &&
                (e.key.code == kbEnter || e.key.code == kbSpace || e.key.ch == U' ')) {
                ClearEvent(e);
                Press();
            } else if (IsShortcut(e.key, title_, OwnerPhase() == Phase::PostProcess)) {
                ClearEvent(e);
                Press();
            }
            break;
        case evBroadcast:
            // Clearing the event ends the group's broadcast loop, so at most one button answers.
            if (e.message.command == cmDefault && ActsAsDefault()) {
                ClearEvent(e);
                Press();
            }
            break;
        default:
            break;
    }
}

}  // namespace tui
