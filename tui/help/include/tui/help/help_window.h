// The help window: a framed, movable window with a scrollable viewer of one help topic whose
// cross-references are chosen with Tab and Shift+Tab and followed with Enter or a click.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tui/help/help_file.h"
#include "tui/views/scroll_bar.h"
#include "tui/views/window.h"

namespace tui {

class Application;

// Shows the topic of a context, wrapped to its width. Colours 1..3: text, cross-reference,
// chosen cross-reference (the help window's 6..8). Backspace (or Alt+F1) returns to the topic
// shown before the last followed cross-reference.
class HelpViewer : public View {
public:
    HelpViewer(const Rect& bounds, ScrollBar* vScroll, const HelpFile* file, std::uint16_t context);

    // Shows the topic of `context`, or the framework's notice when there is none.
    void ShowContext(std::uint16_t context);
    // Follows the chosen cross-reference; false when none is chosen.
    bool FollowSelected();
    // Goes back to the previous topic; false when there is none.
    bool Back();

    std::uint16_t Context() const { return context_; }
    // The topic shown, or nullptr when the notice is shown instead.
    const HelpTopic* Topic() const { return topic_; }
    const WrappedTopic& Wrapped() const { return wrapped_; }
    // Index of the chosen cross-reference, -1 when none is chosen.
    int Selected() const { return selected_; }
    int TopLine() const { return top_; }

    Palette GetPalette() const override;
    void Draw(Canvas& canvas) override;
    void HandleEvent(Event& event) override;
    void SetBounds(const Rect& bounds) override;

private:
    struct Place {
        std::uint16_t context;
        int top;
        int selected;
    };
    void Layout();
    void ScrollTo(int top);
    void Choose(int ref);
    // The first wrapped line showing a cross-reference, -1 when none does.
    int LineOf(int ref) const;
    int RefAt(Point local) const;
    int TextWidth() const { return std::max(1, size_.x - 2); }

    ScrollBar* vScroll_;
    const HelpFile* file_;
    std::uint16_t context_ = 0;
    const HelpTopic* topic_ = nullptr;
    HelpTopic notice_;
    WrappedTopic wrapped_;
    int top_ = 0;
    int selected_ = -1;
    std::vector<Place> back_;
};

// The window owns the help file it shows. Its eight colours are application entries 128..135:
// frame passive, frame active, frame icons, scroll bar page, scroll bar controls, help text,
// cross-reference, chosen cross-reference. Esc and the close icon close it.
class HelpWindow : public Window {
public:
    // Centred in its owner.
    HelpWindow(std::unique_ptr<HelpFile> file, std::uint16_t context);
    HelpWindow(const Rect& bounds, std::unique_ptr<HelpFile> file, std::uint16_t context);

    HelpViewer* Viewer() const { return viewer_; }
    const HelpFile* File() const { return file_.get(); }

    Palette GetPalette() const override;
    void HandleEvent(Event& event) override;

private:
    std::unique_ptr<HelpFile> file_;
    HelpViewer* viewer_ = nullptr;
};

// Runs a help window modally over the whole application (centred on the screen) and destroys it
// afterwards; returns the ending command (cmCancel when closed).
std::uint16_t ExecuteHelpWindow(Application& app, std::unique_ptr<HelpWindow> window);

// Context help for an application's GetEvent, called on every event it fetches: a cmHelp command
// opens the help file at `path` and runs a help window on it at the application's help context
// (so help works inside any dialog, since every modal loop fetches through GetEvent). `inUse`
// guards the request being served: while help is shown, a further cmHelp passes unserved. A file
// that cannot be opened is said in an error box and the command passes on; a file that is not a
// well-formed help file is said in an error box. Otherwise the event is cleared.
void ServeHelpRequest(Application& app, Event& event, const std::string& path, bool& inUse);
// The same over places to look, in order: the first file that can serve is shown. When none can,
// one error box says why for each of them (so a damaged file in one place does not hide a good
// one in the next, and every place tried is named); the command passes on only when none of
// them could be opened.
void ServeHelpRequest(Application& app, Event& event, const std::vector<std::string>& paths,
                      bool& inUse);

}  // namespace tui
