// The terminal behind the application: shows a screen, delivers events. Two kinds: the ncurses
// terminal and an in-memory one for tests.
#pragma once

#include <memory>

#include "tui/terminal/event.h"
#include "tui/terminal/geometry.h"
#include "tui/terminal/screen.h"
#include "tui/terminal/status.h"

namespace tui {

class Backend {
public:
    virtual ~Backend() = default;

    virtual Point Size() const = 0;
    // Shows the screen; only what changed since the last call needs to go out.
    virtual void Flush(const Screen& screen) = 0;
    // Waits at most timeoutMs (negative: no limit) for an event; false when none came.
    virtual bool ReadEvent(Event& event, int timeoutMs) = 0;
    // No event will ever come again (the terminal went away, or a test ran out of input).
    virtual bool Closed() const = 0;
    // A short visible pause (button press animation).
    virtual void Pause(int milliseconds) = 0;
};

// Opens the ncurses terminal on standard input and output into `terminal`; fails, saying so,
// when there is no terminal to run on. Once open, the terminal is restored on every way out of
// the process.
Status OpenTerminal(std::unique_ptr<Backend>& terminal);

}  // namespace tui
