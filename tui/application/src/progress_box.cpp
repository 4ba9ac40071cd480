// The progress box: a window on the desktop, outside any modal loop; the events that arrive
// while it shows are read here, without waiting.
#include "tui/application/progress_box.h"

#include <memory>

#include "tui/terminal/keys.h"
#include "tui/terminal/texts.h"

namespace tui {

ProgressBox::ProgressBox(Application& app, std::string title, std::chrono::milliseconds delay)
    : app_(app), title_(std::move(title)), start_(Clock::now()), delay_(delay) {}

ProgressBox::~ProgressBox() {
    if (!window_) return;
    app_.GetDesktop()->Remove(window_);
    app_.Redraw();
}

bool ProgressBox::Update(const std::string& text) {
    if (cancelled_) return false;  // what came after the Esc stays for later
    const Clock::time_point now = Clock::now();
    if (!window_) {
        if (now - start_ < delay_ || !app_.GetDesktop()) return true;
        auto box = std::make_unique<Dialog>(Rect(0, 0, 44, 8), title_);
        box->SetOptions(ofCentered);
        box->SetFlags(0);  // neither moved nor closed: Esc is the way out
        text_ = box->Insert(std::make_unique<StaticText>(Rect(2, 2, 42, 4), text));
        box->Insert(std::make_unique<StaticText>(Rect(2, 5, 42, 6), texts::kProgressCancel));
        window_ = app_.GetDesktop()->Insert(std::move(box));
        app_.GetDesktop()->KeepWindowsInside();
        drawn_ = now - std::chrono::seconds(1);
    }
    if (now - drawn_ >= std::chrono::milliseconds(100)) {
        text_->SetText(text);
        app_.Redraw();
        drawn_ = now;
    }
    cancelled_ = app_.CancelRequested();
    return !cancelled_;
}

}  // namespace tui
