// The desktop: background, window cycling, keeping windows inside.
#include "tui/views/desktop.h"

namespace tui {
Desktop::Desktop(const Rect& bounds) : Group(bounds) { options_ |= ofSelectable; }

// No palette of its own: windows map straight onto the application palette.
Palette Desktop::GetPalette() const { return {}; }

void Desktop::Draw(Canvas& c) {
    c.Fill(GetExtent(), U'░', GetColor(kBackgroundColor));
    DrawChildren(c);
}

void Desktop::HandleEvent(Event& e) {
    Group::HandleEvent(e);
    if (e.what == evCommand && (e.message.command == cmNext || e.message.command == cmPrev)) {
        if (SelectNext(e.message.command == cmNext)) ClearEvent(e);
    }
}

void Desktop::KeepWindowsInside() {
    for (std::size_t i = 0; i < ChildCount(); ++i) {
        View* v = ChildAt(i);
        Point p = v->Origin();
        p.x = std::max(0, std::min(p.x, size_.x - v->Size().x));
        p.y = std::max(0, std::min(p.y, size_.y - v->Size().y));
        v->MoveTo(p);
    }
}

}  // namespace tui
