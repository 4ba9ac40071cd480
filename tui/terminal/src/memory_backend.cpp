// The in-memory terminal.
#include "tui/terminal/memory_backend.h"

#include "text/utf8.h"
#include "tui/terminal/keys.h"

namespace tui {

MemoryBackend::MemoryBackend(int width, int height)
    : shown_(width, height), width_(width), height_(height) {}

void MemoryBackend::Key(std::uint16_t code, std::uint8_t mods) {
    // The character is taken from the low byte when that is printable ASCII: 0x1E61 yields 'a',
    // while 0x2D00 yields none.
    char32_t ch = 0;
    if (code == kbSpace)
        ch = U' ';
    else if ((code & 0xFF) >= 0x20 && (code & 0xFF) < 0x7F)
        ch = code & 0xFF;
    queue_.emplace_back(Event::Key(code, ch, mods));
}

void MemoryBackend::Keys(std::initializer_list<std::uint16_t> codes) {
    for (std::uint16_t c : codes) Key(c);
}

void MemoryBackend::Type(std::string_view utf8) {
    // Queues one event per decoded character, not per byte.
    for (char32_t c : text::DecodeUtf8(utf8)) queue_.emplace_back(Event::Char(c));
}

void MemoryBackend::Mouse(std::uint16_t what, int x, int y, std::uint8_t buttons,
                          bool doubleClick) {
    queue_.emplace_back(Event::Mouse(what, {x, y}, buttons, doubleClick));
}

void MemoryBackend::Click(int x, int y) {
    Mouse(evMouseDown, x, y);
    Mouse(evMouseUp, x, y);
}

void MemoryBackend::DoubleClick(int x, int y) {
    // Queues four events; only the second press carries the double-click flag, as with the curses
    // backend.
    Click(x, y);
    Mouse(evMouseDown, x, y, mbLeft, true);
    Mouse(evMouseUp, x, y);
}

void MemoryBackend::Resize(int width, int height) {
    // The new size is queued as a step, so events queued earlier are still read at the old size.
    // The step runs just before evResize is delivered. It captures this, so the backend must stay
    // in place while the step is queued.
    queue_.emplace_back(std::function<void()>([this, width, height] {
        width_ = width;
        height_ = height;
        shown_.Resize(width, height);
    }));
    Event e;
    e.what = evResize;
    queue_.emplace_back(e);
}

void MemoryBackend::Post(const Event& event) { queue_.emplace_back(event); }

void MemoryBackend::Then(std::function<void()> step) { queue_.emplace_back(std::move(step)); }

void MemoryBackend::Flush(const Screen& screen) {
    // After a size change cells cannot be compared one by one, so the whole screen is copied and
    // every cell counts as changed.
    if (shown_.Width() != screen.Width() || shown_.Height() != screen.Height()) {
        shown_ = screen;
        lastChanged_ = screen.Width() * screen.Height();
    } else {
        lastChanged_ = 0;
        for (int y = 0; y < screen.Height(); ++y)
            for (int x = 0; x < screen.Width(); ++x)
                if (!(shown_.At(x, y) == screen.At(x, y))) {
                    shown_.At(x, y) = screen.At(x, y);
                    ++lastChanged_;
                }
        // The cursor is copied too, but moving it does not add to lastChanged_.
        shown_.cursor = screen.cursor;
        shown_.cursorVisible = screen.cursorVisible;
        shown_.cursorBlock = screen.cursorBlock;
    }
    ++flushes_;
}

// The timeout is ignored: an empty queue returns false at once.
bool MemoryBackend::ReadEvent(Event& event, int) {
    while (!queue_.empty()) {
        // The item is taken off the queue before its step runs, because a step may itself queue
        // more items; the loop then goes on until it finds an event.
        Item item = std::move(queue_.front());
        queue_.pop_front();
        if (auto* e = std::get_if<Event>(&item)) {
            event = *e;
            return true;
        }
        std::get<std::function<void()>>(item)();
    }
    return false;
}

}  // namespace tui
