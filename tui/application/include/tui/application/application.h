// Application: the root view. Owns the backend, the screen, desktop, menu bar and status line,
// the history lists and the event loop. Programs derive from it and override the Init* hooks,
// GetEvent, HandleEvent and GetPalette.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "tui/application/history.h"
#include "tui/application/menu.h"
#include "tui/application/status_line.h"
#include "tui/terminal/backend.h"
#include "tui/terminal/screen.h"
#include "tui/views/desktop.h"
#include "tui/views/group.h"
#include "tui/views/window.h"

namespace tui {

class Application : public Group {
public:
    // Runs on `backend`: the terminal (OpenTerminal), or an in-memory one. Not null.
    explicit Application(std::unique_ptr<Backend> backend);
    ~Application() override;

    // Builds status line, menu bar and desktop through the Init* hooks. A derived constructor
    // calls it last (virtual hooks are not yet derived in the base constructor); Run and
    // ExecuteDialog call it if nobody did.
    void Init();
    virtual void InitStatusLine();
    virtual void InitMenuBar();
    virtual void InitDesktop();

    // The hooks install their views with these (replacing any earlier one).
    MenuBar* SetMenuBar(std::unique_ptr<MenuBar> bar);
    StatusLine* SetStatusLine(std::unique_ptr<StatusLine> line);
    Desktop* SetDesktop(std::unique_ptr<Desktop> desktop);
    MenuBar* GetMenuBar() const { return menuBar_; }
    StatusLine* GetStatusLine() const { return statusLine_; }
    Desktop* GetDesktop() const { return desktop_; }

    // Next event: one posted with PutEvent, else one from the backend after a redraw; the status
    // line converts its keys first. evNothing when none came in time.
    void GetEvent(Event& event) override;
    void PutEvent(const Event& event) override;
    // Group routing; then cmQuit ends Run.
    void HandleEvent(Event& event) override;
    Palette GetPalette() const override;
    // Called when no event came within the idle interval.
    virtual void Idle() {}

    // The main event loop, until cmQuit (or the event source closes).
    void Run();
    // Restores the terminal; the application cannot show anything afterwards.
    void Done();

    // Runs a dialog (or any window) modally on the desktop with an optional data record: the
    // record goes into the controls first, comes back unless the result is cmCancel; the
    // window is destroyed. A null window gives cmCancel.
    std::uint16_t ExecuteDialog(std::unique_ptr<Window> dialog, DataRecord* data = nullptr);

    // The deepest focused view with a context; while the menus are open, the highlighted item's.
    std::uint16_t GetHelpCtx() const override;

    // Draws everything into the screen and shows it.
    void Redraw();

    // For work on this thread that takes a while (see ProgressBox): takes the events that came
    // meanwhile, without waiting, handling a resize; true when the user pressed Esc among them
    // (what came after the Esc is left for later). Other keys and clicks before it are dropped,
    // as nothing on the screen can take them then.
    bool CancelRequested();
    const Screen& GetScreen() const { return screen_; }
    bool ScreenTooSmall() const;
    static constexpr int kMinWidth = 80;
    static constexpr int kMinHeight = 25;

    // The running application (observing), for free functions such as MessageBox.
    static Application* Running();

    void SetBounds(const Rect& bounds) override;
    void Draw(Canvas& canvas) override;
    void DrawNow() override { Redraw(); }
    void Pause(int milliseconds) override;
    HistoryStore* Histories() override { return &histories_; }
    bool EventSourceClosed() const override;
    void DisposeLater(std::unique_ptr<View> view) override;

    // Idle interval: how long GetEvent waits before reporting evNothing (ms).
    void SetIdleInterval(int milliseconds) { idleMs_ = milliseconds; }

protected:
    // Lays out menu bar, desktop and status line over the whole extent.
    virtual void Layout();

private:
    void HandleResize();
    std::unique_ptr<Backend> backend_;
    Screen screen_;
    MenuBar* menuBar_ = nullptr;
    StatusLine* statusLine_ = nullptr;
    Desktop* desktop_ = nullptr;
    HistoryStore histories_;
    std::deque<Event> pending_;
    std::vector<std::unique_ptr<View>> disposed_;
    bool initialised_ = false;
    Point laidOut_;  // the size the views were last laid out for
    bool mouseHeld_ = false;
    Point lastMouse_;
    int idleMs_ = 100;
};

}  // namespace tui
