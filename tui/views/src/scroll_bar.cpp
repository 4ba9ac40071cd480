// Scroll bars: drawing, arrows and page clicks with auto-repeat, thumb dragging.
#include "tui/views/scroll_bar.h"

#include <array>

namespace tui {
namespace {
constexpr std::array<std::uint8_t, 3> kScrollPalette = {dc::ScrollPage, dc::ScrollControls,
                                                        dc::ScrollControls};
}  // namespace

ScrollBar::ScrollBar(const Rect& bounds) : View(bounds) {}

Palette ScrollBar::GetPalette() const { return kScrollPalette; }

// Every change of the bar goes through here. max is raised to min first, so the clamp has a valid
// range. The broadcast comes last, when all fields are consistent, because a receiver may call
// back into the bar. It is sent only if the value moved: lowering max from 9 to 5 with the value
// at 9 reports 5, with the value at 3 nothing.
void ScrollBar::SetParams(int value, int min, int max, int page, int arrow) {
    max = std::max(max, min);
    value = std::max(min, std::min(value, max));
    const bool changed = value != value_;
    value_ = value;
    min_ = min;
    max_ = max;
    page_ = std::max(1, page);
    arrow_ = std::max(1, arrow);
    if (changed && owner_) owner_->Broadcast(cmScrollBarChanged, this, value_);
}

void ScrollBar::SetValue(int value) { SetParams(value, min_, max_, page_, arrow_); }
void ScrollBar::SetRange(int min, int max) { SetParams(value_, min, max, page_, arrow_); }
void ScrollBar::SetSteps(int page, int arrow) { SetParams(value_, min_, max_, page, arrow); }

// Maps the value to a cell from 1 to Length() - 2, rounding to the nearest. For length 13 and
// range 0 to 99, value 50 gives 1 + (500 + 49) / 99 = 6. The early return avoids dividing by zero
// when the range is a single value.
int ScrollBar::ThumbPos() const {
    const int span = Length() - 3;
    if (span <= 0 || max_ == min_) return 1;
    return 1 + ((value_ - min_) * span + (max_ - min_) / 2) / (max_ - min_);
}

void ScrollBar::Draw(Canvas& c) {
    const int len = Length();
    const std::uint8_t page = GetColor(1);
    const std::uint8_t ctl = GetColor(2);
    const std::uint8_t thumb = GetColor(3);
    auto put = [&](int i, char32_t ch, std::uint8_t attr) {
        if (Vertical())
            c.Put(0, i, ch, attr);
        else
            c.Put(i, 0, ch, attr);
    };
    for (int i = 1; i < len - 1; ++i) put(i, U'▒', page);
    put(0, Vertical() ? U'▲' : U'◄', ctl);
    put(len - 1, Vertical() ? U'▼' : U'►', ctl);
    if (len > 2) put(ThumbPos(), U'■', thumb);
}

void ScrollBar::HandleEvent(Event& e) {
    View::HandleEvent(e);
    if (e.what != evMouseDown) return;
    // Sent before the value changes, so the owner can react to the click first.
    if (owner_) owner_->Broadcast(cmScrollBarClicked, this);
    auto along = [&](Point global) {
        const Point p = MakeLocal(global);
        return Vertical() ? p.y : p.x;
    };
    const int len = Length();
    const int at = along(e.mouse.where);
    if (at > 0 && at < len - 1 && at == ThumbPos()) {
        while (MouseEvent(e, evMouseMove | evMouseAuto)) {
            const int span = len - 3;
            // Without room to drag there is nothing to compute, but the loop still takes the
            // events that follow, and the division below is avoided.
            if (span <= 0) continue;
            const int pos = std::max(1, std::min(along(e.mouse.where), len - 2)) - 1;
            // The reverse of ThumbPos: for length 13 and range 0 to 99, cell 6 gives pos 5 and
            // (495 + 5) / 10 = 50.
            SetValue(min_ + (pos * (max_ - min_) + span / 2) / span);
        }
        ClearEvent(e);
        return;
    }
    // Arrows and page area repeat while the button is held.
    auto step = [&](int where) {
        if (where <= 0)
            SetValue(value_ - arrow_);
        else if (where >= len - 1)
            SetValue(value_ + arrow_);
        else if (where < ThumbPos())
            SetValue(value_ - page_);
        else if (where > ThumbPos())
            SetValue(value_ + page_);
    };
    step(at);
    while (MouseEvent(e, evMouseAuto)) {
        // Leaving the bar pauses the repeat, and returning resumes it at the new place.
        if (ContainsGlobal(e.mouse.where)) step(along(e.mouse.where));
    }
    ClearEvent(e);
}

}  // namespace tui
