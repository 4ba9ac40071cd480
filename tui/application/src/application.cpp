// The application: set-up of desktop, menu bar and status line, the event source, drawing,
// modal dialogs with data records, help context, terminal size.
#include "tui/application/application.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "tui/terminal/keys.h"
#include "tui/terminal/text.h"
#include "tui/terminal/texts.h"
#include "tui/views/static_text.h"

namespace tui {
namespace {
// Runs a text-mode application: sets up its standard views, feeds them events and draws them into
// one screen buffer that the backend shows. GetEvent drives the cycle: it hands out posted events
// first, otherwise redraws, waits on the backend and lets the status line turn keys into commands
// before a view sees them. Resizes are absorbed there and end in Layout. Once Done has dropped the
// backend, drawing and reading return early and the event source counts as closed.
Application* g_current = nullptr;
}  // namespace

Application::Application(std::unique_ptr<Backend> backend)
    : Group(Rect{}), backend_(std::move(backend)) {
    // A programming error, not a failure to report: the program opens its terminal first.
    if (!backend_) throw std::invalid_argument("an application needs a backend");
    const Point s = backend_->Size();
    screen_.Resize(s.x, s.y);
    // The base version is called because there are no views to lay out yet. Recording laidOut_
    // next gives the first Layout a true size to compare with.
    View::SetBounds({0, 0, s.x, s.y});
    laidOut_ = size_;
    state_ |= sfSelected | sfFocused;
    g_current = this;
}

Application::~Application() {
    // An application constructed later may have taken the place, which must then stay.
    if (g_current == this) g_current = nullptr;
    Done();
}

Application* Application::Running() { return g_current; }

void Application::Done() {
    pending_.clear();
    backend_.reset();
}

void Application::Init() {
    if (initialised_) return;
    // Set before the hooks run, so a hook that gets back here, for example through ExecuteDialog,
    // does not build the views twice.
    initialised_ = true;
    InitDesktop();
    InitStatusLine();
    InitMenuBar();
    Layout();
}

void Application::InitDesktop() {
    Rect r = GetExtent();
    r.a.y += 1;
    r.b.y -= 1;
    SetDesktop(std::make_unique<Desktop>(r));
}

void Application::InitStatusLine() {
    Rect r = GetExtent();
    r.a.y = r.b.y - 1;
    StatusDef def{0, 0xFFFF, {{texts::kStatusExit, kbAltX, cmQuit}}};
    for (StatusItem& k : StdStatusKeys()) def.items.push_back(std::move(k));
    SetStatusLine(std::make_unique<StatusLine>(r, std::vector<StatusDef>{std::move(def)}));
}

void Application::InitMenuBar() {
    Rect r = GetExtent();
    r.b.y = r.a.y + 1;
    SetMenuBar(std::make_unique<MenuBar>(r, std::vector<Menu>{}));
}

MenuBar* Application::SetMenuBar(std::unique_ptr<MenuBar> bar) {
    // The group holds the inserted view and menuBar_ only points at it, so the pointer is replaced
    // as soon as the old bar is removed. Null leaves no bar, and the next Layout gives its row to
    // the desktop.
    if (menuBar_) Remove(menuBar_);
    menuBar_ = bar ? Insert(std::move(bar)) : nullptr;
    return menuBar_;
}

StatusLine* Application::SetStatusLine(std::unique_ptr<StatusLine> line) {
    if (statusLine_) Remove(statusLine_);
    statusLine_ = line ? Insert(std::move(line)) : nullptr;
    return statusLine_;
}

Desktop* Application::SetDesktop(std::unique_ptr<Desktop> desktop) {
    if (desktop_) Remove(desktop_);
    desktop_ = desktop ? Insert(std::move(desktop)) : nullptr;
    if (desktop_) desktop_->Select();
    return desktop_;
}

void Application::Layout() {
    const int w = size_.x;
    const int h = size_.y;
    if (menuBar_) menuBar_->SetBounds({0, 0, w, 1});
    if (statusLine_) statusLine_->SetBounds({0, h - 1, w, h});
    if (desktop_) {
        // SetBounds overwrites the size, so the old one is taken first for moving the windows.
        const Point before = desktop_->Size();
        // The bottom is exclusive: 80 by 25 with both bars gives rows 1 to 23, and without a
        // status line rows 1 to 24.
        desktop_->SetBounds({0, menuBar_ ? 1 : 0, w, statusLine_ ? h - 1 : h});
        desktop_->KeepWindowsInside(before);
    }
    // Windows over the whole application (the help window) stay on the screen as well, and
    // centred when they were.
    KeepChildrenInside(laidOut_);
    // Must follow KeepChildrenInside: size_ is already the new size here, and laidOut_ is the only
    // record of the old one.
    laidOut_ = size_;
}

void Application::SetBounds(const Rect& bounds) {
    View::SetBounds(bounds);
    Layout();
}

bool Application::ScreenTooSmall() const { return size_.x < kMinWidth || size_.y < kMinHeight; }

Palette Application::GetPalette() const { return kAppPalette; }

void Application::Draw(Canvas& c) {
    if (ScreenTooSmall()) {
        c.Fill(GetExtent(), U' ', 0x07);
        char size[64];
        std::snprintf(size, sizeof size, texts::kScreenSizeNow, size_.x, size_.y);
        const std::vector<TextLine> lines =
            LayoutText(std::string("\x03") + texts::kScreenTooSmall + "\r\x03" + size, size_.x);
        // Two lines on 20 rows start at row 9; with more lines than rows the notice starts at row
        // 0.
        const int top = std::max(0, (size_.y - static_cast<int>(lines.size())) / 2);
        for (std::size_t i = 0; i < lines.size(); ++i)
            c.Text(lines[i].column, top + static_cast<int>(i), std::u32string_view(lines[i].text),
                   0x0F);
        return;
    }
    Group::Draw(c);
}

void Application::Redraw() {
    if (!backend_) return;
    // The context chooses the items shown, so it has to be current before Draw.
    if (statusLine_) statusLine_->Update(GetHelpCtx());
    Canvas canvas(screen_);
    Draw(canvas);
    // The cursor of the deepest focused view, when it shows one inside itself.
    screen_.cursorVisible = false;
    const View* v = this;
    while (const auto* g = dynamic_cast<const Group*>(v)) {
        if (!g->Current()) break;
        v = g->Current();
    }
    const bool menuOpen = menuBar_ && menuBar_->IsOpen();
    // v is still the application when nothing is current. An open menu or the size notice also
    // hides the cursor, as the view it belongs to is not taking input.
    if (v != this && !menuOpen && !ScreenTooSmall() && v->GetState(sfCursorVis) &&
        v->GetState(sfFocused) && v->GetExtent().Contains(v->Cursor())) {
        screen_.cursor = v->MakeGlobal(v->Cursor());
        screen_.cursorVisible = true;
        screen_.cursorBlock = v->GetState(sfCursorIns);
    }
    backend_->Flush(screen_);
}

void Application::PutEvent(const Event& event) { pending_.push_back(event); }

void Application::GetEvent(Event& e) {
    // Views given to DisposeLater die here, not in the call that handed them over, so pointers to
    // them must not be used past the next GetEvent.
    disposed_.clear();
    // Posted events skip the redraw and the status line, so a run of them is handled before the
    // screen changes.
    if (!pending_.empty()) {
        e = pending_.front();
        pending_.pop_front();
        return;
    }
    e = Event{};
    if (!backend_) return;
    Init();
    Redraw();
    // Waits at most idleMs_. A held button therefore repeats once per interval, 100 ms by default,
    // at the last mouse position, and Idle is not called meanwhile.
    if (!backend_->ReadEvent(e, idleMs_)) {
        e = Event{};
        // A button held still repeats (scroll bar arrows).
        if (mouseHeld_ && !backend_->Closed() && !ScreenTooSmall())
            e = Event::Mouse(evMouseAuto, lastMouse_, mbLeft);
        else
            Idle();
        return;
    }
    if (e.what == evResize) {
        HandleResize();
        // The caller sees evNothing; the new layout is drawn by the next call that finds no posted
        // event.
        e = Event{};
        return;
    }
    if (ScreenTooSmall() && (e.what & (evKeyboard | evMouse))) {
        // The notice hides every view: a key or click would act on something the user cannot see.
        mouseHeld_ = false;
        e = Event{};
        return;
    }
    if (e.what & evMouse) {
        if (e.what == evMouseDown) mouseHeld_ = true;
        if (e.what == evMouseUp) mouseHeld_ = false;
        lastMouse_ = e.mouse.where;
    }
    if (statusLine_ && !ScreenTooSmall()) {
        statusLine_->Update(GetHelpCtx());
        // Convert rewrites the event in place, so the views receive the command instead of the
        // key. Clicks elsewhere on the screen go through untouched.
        if (e.what == evKeyDown ||
            (e.what == evMouseDown && statusLine_->ContainsGlobal(e.mouse.where)))
            statusLine_->Convert(e);
    }
}

void Application::HandleResize() {
    const Point s = backend_->Size();
    screen_.Resize(s.x, s.y);
    SetBounds({0, 0, s.x, s.y});
}

void Application::HandleEvent(Event& e) {
    // The views go first, so one that clears cmQuit keeps the application running.
    Group::HandleEvent(e);
    if (e.what == evCommand && e.message.command == cmQuit) {
        ClearEvent(e);
        EndModal(cmQuit);
    }
}

void Application::Run() {
    Init();
    SetState(sfModal, true);
    Execute();
    SetState(sfModal, false);
}

bool Application::CancelRequested() {
    Event e;
    // A timeout of 0 takes only what is already there. Events in pending_ are not touched and wait
    // for GetEvent.
    while (backend_ && backend_->ReadEvent(e, 0)) {
        if (e.what == evResize) {
            HandleResize();
            // No event loop is drawing while the work runs, so the new size is shown at once.
            Redraw();
        } else if (e.what == evKeyDown && e.key.code == kbEsc) {
            return true;  // what comes after it is for the screen the work returns to
        }
    }
    return false;
}

std::uint16_t Application::ExecuteDialog(std::unique_ptr<Window> dialog, DataRecord* data) {
    if (!dialog) return cmCancel;
    Init();
    // The window is destroyed unopened and the data record stays as it was.
    if (!desktop_ || !backend_) return cmCancel;
    if (data) dialog->SetRecord(*data);
    Window* d = desktop_->Insert(std::move(dialog));
    desktop_->KeepWindowsInside();
    const std::uint16_t result = desktop_->ExecView(d);
    // The controls must be read before Remove, after which d is no longer valid.
    if (data && result != cmCancel) d->GetRecord(*data);
    desktop_->Remove(d);
    return result;
}

std::uint16_t Application::GetHelpCtx() const {
    if (menuBar_ && menuBar_->IsOpen()) return menuBar_->OpenHelpCtx();
    std::uint16_t ctx = helpCtx_;
    const View* v = this;
    while (const auto* g = dynamic_cast<const Group*>(v)) {
        const View* cur = g->Current();
        if (!cur) break;
        v = cur;
        // A deeper context replaces an outer one, and a view without one leaves it: a window with
        // context 5 around a focused line with none gives 5.
        if (v->GetHelpCtx() != hcNoContext) ctx = v->GetHelpCtx();
    }
    return ctx;
}

void Application::Pause(int milliseconds) {
    if (backend_) backend_->Pause(milliseconds);
}

bool Application::EventSourceClosed() const {
    // Posted events still count after the backend closes, so a command already queued is handled
    // before the loop ends.
    return !backend_ || (pending_.empty() && backend_->Closed());
}

void Application::DisposeLater(std::unique_ptr<View> view) {
    if (view) disposed_.push_back(std::move(view));
}

}  // namespace tui
