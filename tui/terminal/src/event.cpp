// Event constructors.
#include "tui/terminal/event.h"

#include "tui/terminal/keys.h"
#include "tui/terminal/text.h"

namespace tui {

Event Event::Key(std::uint16_t code, char32_t ch, std::uint8_t mods) {
    Event e;
    e.what = evKeyDown;
    e.key = {code, ch, mods};
    return e;
}

Event Event::Char(char32_t ch) {
    // A typed character's word is its code page 866 byte, as the terminal backend makes it.
    return Key(ch == U' ' ? std::uint16_t{kbSpace} : std::uint16_t{ToCodePage866(ch)}, ch);
}

Event Event::Command(std::uint16_t command, View* source, std::int32_t value) {
    Event e;
    e.what = evCommand;
    e.message = {command, source, value};
    return e;
}

Event Event::Broadcast(std::uint16_t command, View* source, std::int32_t value) {
    Event e = Command(command, source, value);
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
