// View: the base of everything on the screen. Bounds relative to the owner, state and option
// flags, help context, palette lookup through the owner chain, event handling, data transfer.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "tui/terminal/canvas.h"
#include "tui/terminal/event.h"
#include "tui/terminal/geometry.h"
#include "tui/terminal/keys.h"
#include "tui/terminal/palette.h"
#include "tui/views/commands.h"
#include "tui/views/data.h"

namespace tui {

class Group;
class HistoryStore;
class ViewOwner;

// State flags.
enum : std::uint16_t {
    sfVisible = 0x0001,
    sfCursorVis = 0x0002,
    sfCursorIns = 0x0004,  // block cursor (overwrite mode)
    sfShadow = 0x0008,
    sfActive = 0x0010,    // belongs to the active window
    sfSelected = 0x0020,  // current view of its owner
    sfFocused = 0x0040,   // selected, and every owner up to the application is too
    sfDragging = 0x0080,
    sfDisabled = 0x0100,  // shown, never focused, takes no input
    sfModal = 0x0200,
};

// Option flags.
enum : std::uint16_t {
    ofSelectable = 0x0001,
    ofTopSelect = 0x0002,    // selecting it also brings it to the front
    ofPreProcess = 0x0010,   // sees focused events before the current view
    ofPostProcess = 0x0020,  // sees focused events the current view left
    ofCenterX = 0x0100,
    ofCenterY = 0x0200,
    ofCentered = ofCenterX | ofCenterY,
};

// Which pass of a group's key/command routing is running.
enum class Phase { Focused, PreProcess, PostProcess };

// True when the key is the Alt shortcut of a "~x~"-marked text, or, with plainLetter, the letter
// itself typed in either case; both in either keyboard layout (the letter on the same key).
bool IsShortcut(const KeyEvent& key, std::string_view marked, bool plainLetter);

class View {
public:
    explicit View(const Rect& bounds);
    virtual ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    ViewOwner* Owner() const { return owner_; }

    // Geometry, in the owner's coordinates.
    Rect GetBounds() const { return {origin_, origin_ + size_}; }
    Rect GetExtent() const { return {{0, 0}, size_}; }
    Point Origin() const { return origin_; }
    Point Size() const { return size_; }
    virtual void SetBounds(const Rect& bounds);
    void MoveTo(Point origin) { SetBounds({origin, origin + size_}); }
    Point MakeGlobal(Point local) const;
    Point MakeLocal(Point global) const;
    bool ContainsGlobal(Point global) const;

    // State and options.
    std::uint16_t State() const { return state_; }
    bool GetState(std::uint16_t mask) const { return (state_ & mask) != 0; }
    virtual void SetState(std::uint16_t flags, bool enable);
    std::uint16_t Options() const { return options_; }
    void SetOptions(std::uint16_t mask, bool enable = true);
    // Visible, selectable and not disabled.
    bool CanFocus() const;
    // Makes this the current view of its owner (and the owner's of its owner...).
    void Select();

    // Help context: the view's own; views with parts (radio groups) add the part's index.
    void SetHelpCtx(std::uint16_t ctx) { helpCtx_ = ctx; }
    std::uint16_t HelpCtx() const { return helpCtx_; }
    virtual std::uint16_t GetHelpCtx() const { return helpCtx_; }

    // Drawing. Colours are numbers in the view's palette, mapped up to an attribute byte.
    virtual void Draw(Canvas& canvas);
    virtual Palette GetPalette() const { return {}; }
    std::uint8_t GetColor(std::uint8_t color) const;
    void SetCursor(int x, int y) { cursor_ = {x, y}; }
    Point Cursor() const { return cursor_; }

    // Events. A handler clears what it used (ClearEvent); the rest travels on.
    virtual void HandleEvent(Event& event);
    virtual void GetEvent(Event& event);
    virtual void PutEvent(const Event& event);
    void ClearEvent(Event& event);
    // Next mouse event while the button is held: true for a move/auto event in `mask`,
    // false once the button is released (the event is then the release).
    bool MouseEvent(Event& event, std::uint16_t mask);
    // The pass its owner is routing in (Focused when there is no owner).
    Phase OwnerPhase() const;

    // Modal execution. Execute runs until EndModal; EndModal ends the nearest modal view.
    virtual std::uint16_t Execute();
    virtual void EndModal(std::uint16_t command);
    std::uint16_t EndState() const { return endState_; }

    // Data transfer: how many record fields this view carries, and the transfer itself.
    virtual std::size_t DataSize() const { return 0; }
    virtual void SetData(DataCursor&) {}
    virtual void GetData(DataCursor&) {}

    // Services of the application at the root; harmless defaults outside one.
    virtual void DrawNow();
    virtual void Pause(int milliseconds);
    virtual HistoryStore* Histories();
    virtual bool EventSourceClosed() const;
    // Destroys a view after the current event has been handled (a window closing itself).
    virtual void DisposeLater(std::unique_ptr<View> view);

protected:
    // The group keeps its children's owner and place.
    friend class Group;
    ViewOwner* owner_ = nullptr;
    Point origin_;
    Point size_;
    Point cursor_;
    std::uint16_t state_ = sfVisible;
    std::uint16_t options_ = 0;
    std::uint16_t helpCtx_ = hcNoContext;
    std::uint16_t endState_ = 0;
};

// What a view asks of the view that holds it: the focus among its siblings, a broadcast to them,
// the routing pass in progress, and room for a sibling (a box it opens, a list it runs modally,
// itself leaving). A view sees its owner only through this; Group implements it.
class ViewOwner : public View {
public:
    using View::View;

    virtual View* Current() const = 0;
    virtual void SetCurrent(View* view) = 0;
    // Moves the focus to the next (or previous) view that can take it, wrapping.
    virtual bool SelectNext(bool forward) = 0;
    virtual void BringToFront(View* view) = 0;
    virtual Phase CurrentPhase() const = 0;
    // Sends a broadcast to every child; true when one of them answered (cleared it).
    virtual bool Broadcast(std::uint16_t command, View* source = nullptr,
                           std::int32_t value = 0) = 0;

    // Inserts on top; centres the view when it has ofCentered bits; the first view that can take
    // the focus becomes current. Returns the inserted view (observing).
    template <class T>
    T* Insert(std::unique_ptr<T> view) {
        T* raw = view.get();
        InsertView(std::move(view));
        return raw;
    }
    virtual View* InsertView(std::unique_ptr<View> view) = 0;
    virtual std::unique_ptr<View> Remove(View* view) = 0;
    // Runs a child modally: returns the command that ended it.
    virtual std::uint16_t ExecView(View* view) = 0;
};

}  // namespace tui
