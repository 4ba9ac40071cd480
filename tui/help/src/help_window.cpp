// The help window and its topic viewer.
#include "tui/help/help_window.h"

#include <algorithm>
#include <array>

#include "text/utf8.h"
#include "tui/application/application.h"
#include "tui/application/message_box.h"
#include "tui/files/file_names.h"
#include "tui/terminal/texts.h"

namespace tui {

// --- HelpViewer -----------------------------------------------------------------------------

HelpViewer::HelpViewer(const Rect& bounds, ScrollBar* vScroll, const HelpFile* file,
                       std::uint16_t context)
    : View(bounds), vScroll_(vScroll), file_(file) {
    // Without this flag the owner could not make the viewer current, which HelpWindow relies on
    // for keyboard input.
    SetOptions(ofSelectable);
    ShowContext(context);
}

// Colours 1 to 3 map to entries 6 to 8 of the owner's palette; inside HelpWindow these become 133
// to 135.
Palette HelpViewer::GetPalette() const {
    // Palette is a span that owns nothing, so the array must be static to outlive the call.
    static constexpr std::array<std::uint8_t, 3> kPalette = {6, 7, 8};
    return kPalette;
}

// Leaves the viewer with something to show in every case: a null topic_ makes Layout wrap notice_
// instead. The back list is untouched, so FollowSelected and Back manage it themselves.
void HelpViewer::ShowContext(std::uint16_t context) {
    context_ = context;
    topic_ = file_ ? file_->Topic(context) : nullptr;
    if (!topic_) {
        notice_ = HelpTopic{};
        notice_.title = texts::kNoHelpTopicTitle;
        HelpBlock text;
        // A file that failed to load explains itself; otherwise the text names the context number
        // that has no topic.
        text.text = (file_ && !file_->ok())
                        ? file_->message()
                        : FillIn(texts::kNoHelpTopic, {std::to_string(context)});
        notice_.blocks.push_back(std::move(text));
    }
    // Reset before Layout, which clamps top_ and passes it on to the scroll bar.
    top_ = 0;
    Layout();
    // The first cross-reference is chosen when it is on the first page; a topic always opens at
    // its top.
    const int first = LineOf(0);
    selected_ = first >= 0 && first < size_.y ? 0 : -1;
}

// Gives the first wrapped line holding a piece of the reference, since one broken across lines has
// a span on each; -1 when there is none.
int HelpViewer::LineOf(int ref) const {
    for (int i = 0; i < static_cast<int>(wrapped_.lines.size()); ++i) {
        const auto& spans = wrapped_.lines[static_cast<std::size_t>(i)].spans;
        if (std::any_of(spans.begin(), spans.end(), [ref](const auto& s) { return s.ref == ref; }))
            return i;
    }
    return -1;
}

// Must run again whenever the topic or the view's size changes, because line numbers and the
// scroll range depend on both. With 30 lines in 16 rows, max_top is 14 and a page step is 15.
void HelpViewer::Layout() {
    wrapped_ = WrapTopic(topic_ ? *topic_ : notice_, TextWidth());
    const int lines = static_cast<int>(wrapped_.lines.size());
    const int max_top = std::max(0, lines - size_.y);
    top_ = std::clamp(top_, 0, max_top);
    if (vScroll_) vScroll_->SetParams(top_, 0, max_top, std::max(1, size_.y - 1), 1);
}

void HelpViewer::SetBounds(const Rect& bounds) {
    // The base class goes first, as Layout wraps and clamps to the new size.
    View::SetBounds(bounds);
    Layout();
}

// Clamps, so callers may pass positions beyond either end. The bar is told after top_ is set, so a
// change broadcast carrying this value finds nothing to do.
void HelpViewer::ScrollTo(int top) {
    const int max_top = std::max(0, static_cast<int>(wrapped_.lines.size()) - size_.y);
    top_ = std::clamp(top, 0, max_top);
    if (vScroll_) vScroll_->SetValue(top_);
}

// Accepts -1 to clear the selection without scrolling.
void HelpViewer::Choose(int ref) {
    selected_ = ref;
    if (ref < 0) return;
    // The first line of the chosen cross-reference comes into view.
    const int i = LineOf(ref);
    if (i < 0) return;
    if (i < top_)
        ScrollTo(i);
    else if (i >= top_ + size_.y)
        ScrollTo(i - size_.y + 1);
}

// False means nothing was selected, and the caller then leaves the key to others.
bool HelpViewer::FollowSelected() {
    if (selected_ < 0 || selected_ >= static_cast<int>(wrapped_.targets.size())) return false;
    // Saved before ShowContext, which overwrites all three values.
    back_.push_back({context_, top_, selected_});
    ShowContext(wrapped_.targets[static_cast<std::size_t>(selected_)]);
    return true;
}

// Returns to the place FollowSelected saved, without recording the one being left.
bool HelpViewer::Back() {
    if (back_.empty()) return false;
    const Place p = back_.back();
    back_.pop_back();
    ShowContext(p.context);
    // Position and selection are restored after ShowContext because it resets both. The selection
    // is assigned directly, since Choose could scroll away from the saved position.
    ScrollTo(p.top);
    selected_ = p.selected;
    return true;
}

// Maps a point in the view to an index into the topic's targets, or -1.
int HelpViewer::RefAt(Point local) const {
    const int line = top_ + local.y;
    if (line < 0 || line >= static_cast<int>(wrapped_.lines.size())) return -1;
    // Draw starts text in column 1, so a span from 4 to 9 is hit in view columns 5 to 9.
    const int col = local.x - 1;
    for (const auto& s : wrapped_.lines[static_cast<std::size_t>(line)].spans)
        if (col >= s.begin && col < s.end) return s.ref;
    return -1;
}

void HelpViewer::Draw(Canvas& canvas) {
    const std::uint8_t text = GetColor(1);
    const std::uint8_t keyword = GetColor(2);
    const std::uint8_t chosen = GetColor(3);
    // Clears first, so rows below a short topic keep nothing from the previous page.
    canvas.Fill(GetExtent(), U' ', text);
    for (int y = 0; y < size_.y; ++y) {
        const int i = top_ + y;
        if (i >= static_cast<int>(wrapped_.lines.size())) break;
        const HelpLine& line = wrapped_.lines[static_cast<std::size_t>(i)];
        // Span offsets index decoded characters, not UTF-8 bytes, so the line is decoded before it
        // is cut.
        const std::u32string chars = text::DecodeUtf8(line.text);
        int x = 1;
        // The topic's title stands centred on its first lines.
        const bool title = i < wrapped_.title_lines;
        // A 20-character title in a text width of 60 starts at column 21.
        if (title) x = 1 + (TextWidth() - static_cast<int>(chars.size())) / 2;
        canvas.Text(x, y, std::u32string_view(chars), text, TextWidth());
        // References are drawn over the plain line. Each span must begin within the line, or
        // substr throws.
        for (const auto& s : line.spans) {
            const std::uint8_t attr = s.ref == selected_ ? chosen : keyword;
            canvas.Text(
                x + s.begin, y,
                std::u32string_view(chars).substr(static_cast<std::size_t>(s.begin),
                                                  static_cast<std::size_t>(s.end - s.begin)),
                attr);
        }
    }
}

// Keys that do nothing here return early with the event intact, so an owner can still use them;
// handled keys reach ClearEvent.
void HelpViewer::HandleEvent(Event& event) {
    View::HandleEvent(event);
    // One line less than the height, so a line of the old page stays visible.
    const int page = std::max(1, size_.y - 1);
    const int refs = static_cast<int>(wrapped_.targets.size());
    switch (event.what) {
        case evKeyDown:
            switch (event.key.code) {
                case kbTab:
                    // With nothing selected, -1 + 1 picks reference 0; after the last one the
                    // remainder wraps to 0.
                    if (refs > 0) Choose((selected_ + 1) % refs);
                    break;
                case kbShiftTab:
                    if (refs > 0) Choose(selected_ <= 0 ? refs - 1 : selected_ - 1);
                    break;
                case kbEnter:
                    if (!FollowSelected()) return;
                    break;
                case kbBack:
                case kbAltF1:
                    if (!Back()) return;
                    break;
                case kbUp:
                    ScrollTo(top_ - 1);
                    break;
                case kbDown:
                    ScrollTo(top_ + 1);
                    break;
                case kbPgUp:
                    ScrollTo(top_ - page);
                    break;
                case kbPgDn:
                    ScrollTo(top_ + page);
                    break;
                case kbHome:
                case kbCtrlPgUp:
                    ScrollTo(0);
                    break;
                case kbEnd:
                case kbCtrlPgDn:
                    // One past the last line, which ScrollTo brings down to the last full page.
                    ScrollTo(static_cast<int>(wrapped_.lines.size()));
                    break;
                default:
                    return;
            }
            ClearEvent(event);
            break;
        case evMouseDown: {
            const int ref = RefAt(MakeLocal(event.mouse.where));
            // A click is consumed even when it hits no reference.
            ClearEvent(event);
            if (ref < 0) break;
            // Selecting first gives FollowSelected its target and lets Back return with this
            // reference highlighted.
            Choose(ref);
            FollowSelected();
            break;
        }
        case evBroadcast:
            // Broadcasts from other bars are ignored; the null test keeps a broadcast without a
            // source from matching a viewer without a bar.
            if (event.message.command == cmScrollBarChanged && event.message.source == vScroll_ &&
                vScroll_ && vScroll_->Value() != top_)
                top_ = vScroll_->Value();
            break;
        default:
            break;
    }
}

// --- HelpWindow -----------------------------------------------------------------------------

HelpWindow::HelpWindow(std::unique_ptr<HelpFile> file, std::uint16_t context)
    : HelpWindow(Rect(0, 0, 64, 18), std::move(file), context) {
    SetOptions(ofCentered);
}

// The window owns the file and the viewer only borrows a pointer to it, so file_ is filled before
// the viewer is created.
HelpWindow::HelpWindow(const Rect& bounds, std::unique_ptr<HelpFile> file, std::uint16_t context)
    : Window(bounds, texts::kHelpTitle), file_(std::move(file)) {
    SetFlags(wfMove | wfClose);
    const Rect inside = GetExtent().Grown(-1, -1);
    // The bar lies on the frame's right column: a 64 x 18 window has its interior from (1, 1) to
    // (63, 17) and the bar at x = 63. It is inserted before the viewer, whose constructor already
    // sets its range.
    auto* bar = Insert(
        std::make_unique<ScrollBar>(Rect(inside.b.x, inside.a.y, inside.b.x + 1, inside.b.y)));
    viewer_ = Insert(std::make_unique<HelpViewer>(inside, bar, file_.get(), context));
    viewer_->Select();
}

Palette HelpWindow::GetPalette() const {
    static constexpr std::array<std::uint8_t, 8> kPalette = {128, 129, 130, 131,
                                                             132, 133, 134, 135};
    return kPalette;
}

void HelpWindow::HandleEvent(Event& event) {
    // Esc is taken before the base class can offer it to the viewer.
    if (event.what == evKeyDown && event.key.code == kbEsc) {
        ClearEvent(event);
        Close();
        return;
    }
    Window::HandleEvent(event);
}

// Runs the window modally and returns the command that ended it; a null window counts as
// cancelled.
std::uint16_t ExecuteHelpWindow(Application& app, std::unique_ptr<HelpWindow> window) {
    if (!window) return cmCancel;
    // Over the whole application, so that it also covers an open menu it was asked from.
    HelpWindow* w = app.Insert(std::move(window));
    const std::uint16_t result = app.ExecView(w);
    app.Remove(w);
    return result;
}

void ServeHelpRequest(Application& app, Event& event, const std::string& path, bool& inUse) {
    ServeHelpRequest(app, event, std::vector<std::string>{path}, inUse);
}

// Tries the paths in order and shows the first file that loads. The reasons for failure are
// reported only when none does.
void ServeHelpRequest(Application& app, Event& event, const std::vector<std::string>& paths,
                      bool& inUse) {
    // The caller's flag stops a second help request, made while the window or message box is open,
    // from nesting another one. Every later exit must reset it.
    if (event.what != evCommand || event.message.command != cmHelp || inUse) return;
    inUse = true;
    // Read before the help window opens, so it belongs to the view that asked.
    const std::uint16_t context = app.GetHelpCtx();
    std::string why;
    bool anyOpened = false;
    for (const std::string& path : paths) {
        auto file = std::make_unique<HelpFile>(path);
        if (file->ok()) {
            ExecuteHelpWindow(app, std::make_unique<HelpWindow>(std::move(file), context));
            app.ClearEvent(event);
            inUse = false;
            return;
        }
        // Stays true once any file could be opened, even if a later path is missing.
        anyOpened = anyOpened || file->opened();
        if (!why.empty()) why += '\r';
        why += file->opened() ? file->message()
                              : FormatMessage(texts::kHelpCannotOpen, DisplayName(path));
    }
    // The reasons are passed as an argument, so a percent sign in a path is not read as a format.
    MessageBox(app, "%s", why, mfError | mfOKButton);
    // As with one file: a file that is not there leaves the command to others; one that was read
    // and refused has answered it.
    if (anyOpened) app.ClearEvent(event);
    inUse = false;
}

}  // namespace tui
