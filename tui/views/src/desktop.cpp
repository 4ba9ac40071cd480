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

}  // namespace tui
