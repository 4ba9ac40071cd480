// Desktop: the area between menu bar and status line, ░ background, holds the windows.
#pragma once

#include "tui/views/group.h"

namespace tui {

class Desktop : public Group {
public:
    explicit Desktop(const Rect& bounds);
    Palette GetPalette() const override;
    void Draw(Canvas& canvas) override;
    void HandleEvent(Event& event) override;
    // Keeps every window inside the desktop; after a resize from `before` a centred window is
    // centred again.
    void KeepWindowsInside() { KeepChildrenInside(size_); }
    void KeepWindowsInside(Point before) { KeepChildrenInside(before); }

    // Application palette entry of the ░ background.
    static constexpr std::uint8_t kBackgroundColor = 1;
};

}  // namespace tui
