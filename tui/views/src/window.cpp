// Windows and dialogs: frame, title, close icon, moving, zoom, closing; the dialog's keys.
#include "tui/views/window.h"

#include "text/utf8.h"

namespace tui {

// Draws framed windows and turns input on them into moving, zooming and closing, with Dialog
// adding the keys and commands that end a form. An event goes through Group::HandleEvent first,
// then the window's own switch, then the dialog's; a step that clears the event turns it into
// evNothing, which the later switches ignore. Moves run their own event loops inside the handler
// and return when the button is released or a key ends them. Positions and limits are kept in the
// owner's coordinates.
Window::Window(const Rect& bounds, std::string title) : Group(bounds), title_(std::move(title)) {
    options_ |= ofSelectable | ofTopSelect;
    state_ |= sfShadow;
    unzoomed_ = bounds;
}

Palette Window::GetPalette() const {
    switch (colors_) {
        case WindowColors::Cyan:
            return kCyanWindowPalette;
        case WindowColors::Gray:
            return kGrayWindowPalette;
        case WindowColors::Blue:
            break;
    }
    return kBlueWindowPalette;
}

// sfActive follows sfSelected, and it decides the double frame, the close icon and whether that
// icon answers clicks. The second call names Group::SetState directly, so it does not re-enter
// this override.
void Window::SetState(std::uint16_t flags, bool enable) {
    Group::SetState(flags, enable);
    if (flags & sfSelected) Group::SetState(sfActive, enable);
}

void Window::Draw(Canvas& canvas) {
    DrawFrame(canvas);
    DrawChildren(canvas);
}

void Window::DrawFrame(Canvas& c) {
    const bool active = (state_ & sfActive) != 0;
    const std::uint8_t attr = GetColor(active ? 2 : 1);
    const int w = size_.x;
    const int h = size_.y;
    c.Fill(GetExtent(), U' ', GetColor(1));
    // Glyph order: top left, horizontal, top right, vertical, bottom left, bottom right.
    const char32_t* ch = active ? U"╔═╗║╚╝" : U"┌─┐│└┘";
    for (int x = 1; x < w - 1; ++x) {
        c.Put(x, 0, ch[1], attr);
        c.Put(x, h - 1, ch[1], attr);
    }
    for (int y = 1; y < h - 1; ++y) {
        c.Put(0, y, ch[3], attr);
        c.Put(w - 1, y, ch[3], attr);
    }
    c.Put(0, 0, ch[0], attr);
    c.Put(w - 1, 0, ch[2], attr);
    c.Put(0, h - 1, ch[4], attr);
    c.Put(w - 1, h - 1, ch[5], attr);

    if (!title_.empty()) {
        // Room is kept for the icons at both ends of the top line.
        const int room = std::max(0, w - 10);
        // Decoded first, because the width is counted in characters and a Cyrillic letter takes
        // two bytes in UTF-8.
        std::u32string t = text::DecodeUtf8(title_);
        // The 2 is for the blanks on either side. At w = 80, room is 70 and the title is cut to 68
        // characters; with its blanks it then starts at column 5, just right of the close icon in
        // columns 2 to 4. At w = 12 or less no title is drawn.
        if (static_cast<int>(t.size()) + 2 > room)
            t.resize(static_cast<std::size_t>(std::max(0, room - 2)));
        if (!t.empty()) {
            const int tw = static_cast<int>(t.size()) + 2;
            const int x = (w - tw) / 2;
            c.Put(x, 0, U' ', attr);
            c.Text(x + 1, 0, std::u32string_view(t), attr);
            c.Put(x + tw - 1, 0, U' ', attr);
        }
    }
    if ((flags_ & wfClose) && active) {
        c.Put(2, 0, U'[', attr);
        c.Put(3, 0, U'■', GetColor(3));
        c.Put(4, 0, U']', attr);
    }
}

// Without an owner the limits are the window's own bounds, which leaves Clamp only the present
// position.
Rect Window::Limits() const {
    if (!owner_) return GetBounds();
    return owner_->GetExtent();
}

// A modal window only records cmCancel as its result and stays in its owner here. Otherwise it is
// removed and passed to DisposeLater instead of being deleted on the spot, because Close is called
// from within the window's own event handler.
void Window::Close() {
    if (state_ & sfModal) {
        EndModal(cmCancel);
        return;
    }
    if (ViewOwner* o = owner_) o->DisposeLater(o->Remove(this));
}

// Whether the window is zoomed is judged by comparing its bounds with the limits; no flag is kept.
// unzoomed_ is refreshed just before each enlargement, so a window moved since then returns to its
// latest place.
void Window::Zoom() {
    const Rect lim = Limits();
    if (GetBounds() == lim) {
        SetBounds(unzoomed_);
    } else {
        unzoomed_ = GetBounds();
        SetBounds(lim);
    }
}

namespace {
// The max is applied last, so the top left corner wins when the window does not fit. With limits 0
// to 80, a window 60 wide asked to go to x = 30 lands at 20, and one 90 wide lands at 0, not at
// -10.
Point Clamp(Point p, Point size, const Rect& lim) {
    p.x = std::max(lim.a.x, std::min(p.x, lim.b.x - size.x));
    p.y = std::max(lim.a.y, std::min(p.y, lim.b.y - size.y));
    return p;
}
}  // namespace

void Window::DragWithMouse(Event& e) {
    // The offset of the grabbed cell inside the window; subtracting it from each new mouse
    // position keeps that cell under the pointer.
    const Point grab = MakeLocal(e.mouse.where);
    const Rect lim = Limits();
    SetState(sfDragging, true);
    while (MouseEvent(e, evMouseMove | evMouseAuto)) {
        if (!owner_) break;
        MoveTo(Clamp(owner_->MakeLocal(e.mouse.where) - grab, size_, lim));
    }
    SetState(sfDragging, false);
}

// Enter keeps the new place and Esc returns to the saved one. Events other than key presses are
// read and discarded meanwhile, and a closed event source ends the loop where the window stands.
void Window::MoveWithKeyboard() {
    const Point saved = origin_;
    const Rect lim = Limits();
    SetState(sfDragging, true);
    for (bool done = false; !done;) {
        Event e;
        GetEvent(e);
        if (e.what == evNothing) {
            if (EventSourceClosed()) break;
            continue;
        }
        if (e.what != evKeyDown) continue;
        Point p = origin_;
        switch (e.key.code) {
            case kbLeft:
                --p.x;
                break;
            case kbRight:
                ++p.x;
                break;
            case kbUp:
                --p.y;
                break;
            case kbDown:
                ++p.y;
                break;
            case kbHome:
                p.x = lim.a.x;
                break;
            case kbEnd:
                p.x = lim.b.x - size_.x;
                break;
            case kbPgUp:
                p.y = lim.a.y;
                break;
            case kbPgDn:
                p.y = lim.b.y - size_.y;
                break;
            case kbEnter:
                done = true;
                break;
            case kbEsc:
                p = saved;
                done = true;
                break;
            default:
                break;
        }
        // Runs for every key, so the arrows need no edge checks of their own; the position
        // restored by Esc is clamped too.
        MoveTo(Clamp(p, size_, lim));
    }
    SetState(sfDragging, false);
}

void Window::HandleEvent(Event& e) {
    Group::HandleEvent(e);
    switch (e.what) {
        case evMouseDown: {
            const Point p = MakeLocal(e.mouse.where);
            if (p.y != 0) break;
            if ((flags_ & wfClose) && (state_ & sfActive) && p.x >= 2 && p.x <= 4) {
                // Swallows movement until the button is released. The window closes only if the
                // release is also on the icon, so sliding off it cancels the click.
                while (MouseEvent(e, evMouseMove)) {
                }
                // Read before ClearEvent, which writes into the same event.
                const Point q = MakeLocal(e.mouse.where);
                ClearEvent(e);
                if (q.y == 0 && q.x >= 2 && q.x <= 4) Close();
            } else if (flags_ & wfMove) {
                DragWithMouse(e);
                ClearEvent(e);
            }
            break;
        }
        case evKeyDown:
            if (e.key.code == kbTab || e.key.code == kbShiftTab) {
                SelectNext(e.key.code == kbTab);
                ClearEvent(e);
            }
            break;
        case evCommand:
            // Commands meant for another window pass by (a button's own window takes them).
            if (e.message.source != nullptr && e.message.source != this &&
                e.message.source->Owner() != this)
                break;
            switch (e.message.command) {
                case cmClose:
                    if (flags_ & wfClose) {
                        ClearEvent(e);
                        Close();
                    }
                    break;
                case cmResize:
                    if (flags_ & wfMove) {
                        ClearEvent(e);
                        MoveWithKeyboard();
                    }
                    break;
                case cmZoom:
                    if (flags_ & wfZoom) {
                        ClearEvent(e);
                        Zoom();
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

Dialog::Dialog(const Rect& bounds, std::string title) : Window(bounds, std::move(title)) {
    SetFlags(wfMove | wfClose);
}

Palette Dialog::GetPalette() const { return kDialogPalette; }

// Esc does not end the dialog directly: it posts cmCancel, which comes back as a command and takes
// the same path as a Cancel button. Enter is offered to the controls as a cmDefault broadcast and
// is cleared only if one of them took it.
void Dialog::HandleEvent(Event& e) {
    Window::HandleEvent(e);
    switch (e.what) {
        case evKeyDown:
            if (e.key.code == kbEsc) {
                ClearEvent(e);
                PutEvent(Event::Command(cmCancel, this));
            } else if (e.key.code == kbEnter) {
                if (Broadcast(cmDefault, this)) ClearEvent(e);
            }
            break;
        case evCommand:
            switch (e.message.command) {
                case cmOK:
                case cmCancel:
                case cmYes:
                case cmNo:
                    // In a modal dialog any of the four commands becomes the result. A non-modal
                    // one reacts only to cmCancel, by closing, and leaves the other three
                    // uncleared.
                    if (state_ & sfModal) {
                        EndModal(e.message.command);
                        ClearEvent(e);
                    } else if (e.message.command == cmCancel) {
                        ClearEvent(e);
                        Close();
                    }
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}

}  // namespace tui
