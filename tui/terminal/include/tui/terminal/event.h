// Events: key, mouse, command and broadcast, as they travel through the views.
#pragma once

#include <cstdint>

#include "tui/terminal/geometry.h"

namespace tui {

class View;

enum : std::uint16_t {
    evNothing = 0x0000,
    evMouseDown = 0x0001,
    evMouseUp = 0x0002,
    evMouseMove = 0x0004,
    evMouseAuto = 0x0008,  // repeated while a button is held still
    evKeyDown = 0x0010,
    evCommand = 0x0100,
    evBroadcast = 0x0200,
    evResize = 0x0080,  // terminal size changed; the application consumes it

    evMouse = 0x000F,
    evKeyboard = 0x0010,
    evMessage = 0xFF00,
};

enum : std::uint8_t {
    mbLeft = 0x01,
    mbRight = 0x02,
    mbMiddle = 0x04,
};

struct KeyEvent {
    std::uint16_t code = 0;  // classic key word (tui/terminal/keys.h)
    char32_t ch = 0;         // the typed character, 0 for keys that type none
    std::uint8_t mods = 0;   // kmShift / kmCtrl / kmAlt
};

struct MouseEvent {
    Point where;               // screen coordinates
    std::uint8_t buttons = 0;  // buttons held (for a release: the one released)
    bool doubleClick = false;
};

struct MessageEvent {
    std::uint16_t command = 0;
    View* source = nullptr;  // observing only: the sender, when it matters
    std::int32_t value = 0;
};

struct Event {
    std::uint16_t what = evNothing;
    KeyEvent key;
    MouseEvent mouse;
    MessageEvent message;

    static Event Key(std::uint16_t code, char32_t ch = 0, std::uint8_t mods = 0);
    static Event Char(char32_t ch);
    static Event Command(std::uint16_t command, View* source = nullptr, std::int32_t value = 0);
    static Event Broadcast(std::uint16_t command, View* source = nullptr, std::int32_t value = 0);
    static Event Mouse(std::uint16_t what, Point where, std::uint8_t buttons = mbLeft,
                       bool doubleClick = false);
};

}  // namespace tui
