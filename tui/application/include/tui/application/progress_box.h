// Work that runs on the application's own thread for a while: a small box that says how far it
// has got and that Esc stops it. The box appears only when the work lasts, so short work shows
// nothing.
#pragma once

#include <chrono>
#include <string>

#include "tui/application/application.h"
#include "tui/views/static_text.h"

namespace tui {

class ProgressBox {
public:
    // The box, titled `title`, appears once `delay` has passed since construction.
    ProgressBox(Application& app, std::string title,
                std::chrono::milliseconds delay = std::chrono::milliseconds(500));
    ~ProgressBox();
    ProgressBox(const ProgressBox&) = delete;
    ProgressBox& operator=(const ProgressBox&) = delete;

    // Called by the work now and then: shows `text`, two lines at most (once the delay has passed;
    // redrawn at most ten times a second) and takes the events that came meanwhile. False once the
    // user has pressed Esc: the work should stop.
    bool Update(const std::string& text);
    bool Shown() const { return window_ != nullptr; }
    // Time since construction, for the work to say how long it has taken.
    std::chrono::steady_clock::duration Elapsed() const { return Clock::now() - start_; }

private:
    using Clock = std::chrono::steady_clock;
    Application& app_;
    std::string title_;
    Clock::time_point start_, drawn_;
    std::chrono::milliseconds delay_;
    Window* window_ = nullptr;
    StaticText* text_ = nullptr;
    bool cancelled_ = false;
};

}  // namespace tui
