// Event constructors.
#include "platform/event.h"

namespace tui {

Event Event::Key(std::uint16_t code, char32_t ch, std::uint8_t mods) {
    Event e;
    e.what = evKeyDown;
    e.key = {code, ch, mods};
    return e;
}

Event Event::Char(char32_t ch) {
    // A character from 0x80 up gets code 0 and is carried by ch alone; 'A' gives 0x41 in both.
    const std::uint16_t code = ch < 0x80 ? static_cast<std::uint16_t>(ch) : 0;
    // The space is the one character whose code is replaced, 0x3920 instead of 0x20; ch stays U'
    // '.
    return Key(ch == U' ' ? 0x3920 : code, ch);
}

Event Event::Command(std::uint16_t command, View* source, std::int32_t value) {
    Event e;
    e.what = evCommand;
    e.message = {command, source, value};
    return e;
}

Event Event::Broadcast(std::uint16_t command, View* source, std::int32_t value) {
    Event e = Command(command, source, value);
    // Must follow Command, which sets evCommand; the message it filled stays.
    e.what = evBroadcast;
    return e;
}

Event Event::Mouse(std::uint16_t what, Point where, std::uint8_t buttons, bool doubleClick) {
    Event e;
    e.what = what;
    e.mouse = {where, buttons, doubleClick};
    return e;
}

}  // namespace tui
