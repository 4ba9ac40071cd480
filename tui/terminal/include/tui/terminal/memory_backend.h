// In-memory terminal for tests and benchmarks: a grid of cells, a cursor and a queue of injected
// events. When the queue is empty the source counts as closed, so every modal loop ends.
#pragma once

#include <deque>
#include <functional>
#include <string_view>
#include <variant>
#include <vector>

#include "tui/terminal/backend.h"

namespace tui {

class MemoryBackend : public Backend {
public:
    explicit MemoryBackend(int width = 80, int height = 25);

    // What the terminal shows after the last flush.
    const Screen& Shown() const { return shown_; }
    int FlushCount() const { return flushes_; }
    // Cells that changed in the last flush (what a real terminal would be sent).
    int LastChangedCells() const { return lastChanged_; }

    void Key(std::uint16_t code, std::uint8_t mods = 0);
    void Keys(std::initializer_list<std::uint16_t> codes);
    // Each character of a UTF-8 text as a typed key.
    void Type(std::string_view utf8);
    void Mouse(std::uint16_t what, int x, int y, std::uint8_t buttons = mbLeft,
               bool doubleClick = false);
    void Click(int x, int y);
    void DoubleClick(int x, int y);
    void Resize(int width, int height);
    void Post(const Event& event);
    // Runs when the queue reaches it, with the screen flushed as it would be seen.
    void Then(std::function<void()> step);
    bool Pending() const { return !queue_.empty(); }
    // Keep the source open when the queue is empty (ReadEvent then just times out).
    void SetKeepOpen(bool keepOpen) { keepOpen_ = keepOpen; }

    Point Size() const override { return {width_, height_}; }
    void Flush(const Screen& screen) override;
    bool ReadEvent(Event& event, int timeoutMs) override;
    bool Closed() const override { return queue_.empty() && !keepOpen_; }
    // What was on the screen at each pause (the moments of a press animation).
    void Pause(int) override { pauses_.push_back(shown_); }
    const std::vector<Screen>& PausedFrames() const { return pauses_; }

private:
    using Item = std::variant<Event, std::function<void()>>;
    std::deque<Item> queue_;
    std::vector<Screen> pauses_;
    Screen shown_;
    int width_;
    int height_;
    int flushes_ = 0;
    int lastChanged_ = 0;
    bool keepOpen_ = false;
};

}  // namespace tui
