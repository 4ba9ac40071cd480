// Windows and dialogs: a framed group with a title, optional close icon, shadow, moved by
// dragging its top line or from the keyboard (Ctrl+F5, arrows, Enter).
#pragma once

#include <string>

#include "tui/views/group.h"

namespace tui {

enum : std::uint8_t {
    wfMove = 0x01,
    wfClose = 0x02,  // close icon [■] in the top line
    wfZoom = 0x04,   // F5 toggles between the desktop's size and its own
};

enum class WindowColors { Blue, Cyan, Gray };

class Window : public Group {
public:
    Window(const Rect& bounds, std::string title);

    const std::string& Title() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    std::uint8_t Flags() const { return flags_; }
    void SetFlags(std::uint8_t flags) { flags_ = flags; }
    void SetColors(WindowColors colors) { colors_ = colors; }

    // Modal: ends with cmCancel. Otherwise the window leaves its owner and is destroyed.
    virtual void Close();
    void Zoom();

    Palette GetPalette() const override;
    void Draw(Canvas& canvas) override;
    void HandleEvent(Event& event) override;
    void SetState(std::uint16_t flags, bool enable) override;

protected:
    void DrawFrame(Canvas& canvas);
    // Where the window may go: its owner's extent.
    Rect Limits() const;
    void DragWithMouse(Event& event);
    void MoveWithKeyboard();

private:
    std::string title_;
    std::uint8_t flags_ = wfMove | wfClose | wfZoom;
    WindowColors colors_ = WindowColors::Blue;
    Rect unzoomed_;
};

class Dialog : public Window {
public:
    Dialog(const Rect& bounds, std::string title);

    Palette GetPalette() const override;
    // Esc ends with cmCancel; Enter presses the default button (none: Enter is ignored);
    // cmOK, cmCancel, cmYes and cmNo end a modal dialog.
    void HandleEvent(Event& event) override;
};

}  // namespace tui
