// Button: a titled face with a shadow (▄ at the right end of the first row, ▀ along the last);
// Space, Enter, its shortcut or a click released over it presses it and sends its command.
#pragma once

#include <string>

#include "tui/views/view.h"

namespace tui {

enum : std::uint8_t {
    bfNormal = 0x00,
    bfDefault = 0x01,    // pressed by Enter anywhere in its dialog
    bfBroadcast = 0x04,  // sends a broadcast to its owner instead of a command
};

class Button : public View {
public:
    Button(const Rect& bounds, std::string title, std::uint16_t command, std::uint8_t flags);

    const std::string& Title() const { return title_; }
    std::uint16_t Command() const { return command_; }
    std::uint8_t Flags() const { return flags_; }
    // Shows the press for a moment, then sends the command.
    void Press();
    // Default colours and role: its own bfDefault unless another button has the focus, or the
    // focus.
    bool ActsAsDefault() const;

    Palette GetPalette() const override;
    void Draw(Canvas& canvas) override;
    void HandleEvent(Event& event) override;

private:
    void DrawFace(Canvas& canvas, bool down);
    void Send();
    std::string title_;
    std::uint16_t command_;
    std::uint8_t flags_;
    bool down_ = false;
};

}  // namespace tui
