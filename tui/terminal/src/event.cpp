// Event constructors.
#include "tui/terminal/event.h"

#include "text/cp866.h"
#include "tui/terminal/keys.h"

namespace tui {

Event Event::Key(std::uint16_t code, char32_t ch, std::uint8_t mods) {
    Event e;
    e.what = evKeyDown;
    e.key = {code, ch, mods};
    return e;
}

Event Event::Char(char32_t ch) {
    // A typed character's word is its code page 866 byte, 0 for one that no text may hold.
    if (ch == U' ') return Key(kbSpace, ch);
    return Key(text::CanStore(ch) ? static_cast<std::uint16_t>(text::CodePage866Byte(ch)) : 0, ch);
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
