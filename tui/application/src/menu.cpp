// Menu bar and pull-down boxes: drawing, the menu loop (keys, mouse), hot keys.
#include "tui/application/menu.h"

#include <array>

#include "text/utf8.h"
#include "tui/terminal/text.h"

namespace tui {
namespace {
// Normal, disabled, shortcut, selected, selected disabled, selected shortcut.
constexpr std::array<std::uint8_t, 6> kMenuPalette = {2, 3, 4, 5, 6, 7};

// The width is the widest item plus four columns, a frame and a blank on each side; a key hint
// adds its own length and a gap of three. Text of 6 columns with a 2-character hint gives 6 + 3 +
// 2 = 11, so the box is 15 wide.
Rect BoxBounds(const MenuBar& bar, int menu) {
    const Menu& m = bar.Menus()[static_cast<std::size_t>(menu)];
    int inner = 0;
    for (const MenuItem& it : m.items) {
        int w = MarkedWidth(it.text);
        if (!it.keyHint.empty()) w += 3 + static_cast<int>(text::CharCount(it.keyHint));
        inner = std::max(inner, w);
    }
    const int w = inner + 4;
    const int h = static_cast<int>(m.items.size()) + 2;
    int x = bar.Origin().x + bar.TitleX(menu);
    const int limit = bar.Owner() ? bar.Owner()->Size().x : x + w;
    // The box shifts left to stay within the owner: a title at column 70 with a 20-column box in
    // an 80-column owner gives 60. Column 0 wins if the box is wider than the owner.
    x = std::max(0, std::min(x, limit - w));
    const int y = bar.Origin().y + 1;
    return {x, y, x + w, y + h};
}
}  // namespace

MenuBar::MenuBar(const Rect& bounds, std::vector<Menu> menus)
    : View(bounds), menus_(std::move(menus)) {
    // Both phases are needed: HandleEvent answers title hot keys in whichever comes first, but
    // item keys only in the post-process one.
    options_ |= ofPreProcess | ofPostProcess;
}

MenuBar::~MenuBar() = default;

Palette MenuBar::GetPalette() const { return kMenuPalette; }

// Column 0 is a margin, and each earlier title adds its full width. With titles 4 and 6 columns
// long, menu 1 starts at 1 + 6 = 7 and menu 2 at 7 + 8 = 15. Draw, TitleAt and BoxBounds share
// this, so drawing and clicks stay aligned.
int MenuBar::TitleX(int menu) const {
    int x = 1;
    for (int i = 0; i < menu; ++i) x += TitleWidth(i);
    return x;
}

int MenuBar::TitleWidth(int menu) const {
    return MarkedWidth(menus_[static_cast<std::size_t>(menu)].title) + 2;
}

int MenuBar::TitleAt(Point global) const {
    const Point p = MakeLocal(global);
    if (p.y != 0) return -1;
    for (int i = 0; i < static_cast<int>(menus_.size()); ++i)
        if (p.x >= TitleX(i) && p.x < TitleX(i) + TitleWidth(i)) return i;
    return -1;
}

int MenuBar::FindHotTitle(const KeyEvent& key) const {
    // Without Alt, a code with a nonzero low byte never selects a title; in Run such a key goes on
    // to the item shortcuts instead.
    if (!(key.mods & kmAlt) && (key.code & 0xFF) != 0) return -1;
    for (int i = 0; i < static_cast<int>(menus_.size()); ++i)
        if (IsShortcut(key, menus_[static_cast<std::size_t>(i)].title, false)) return i;
    return -1;
}

// Falls back to the menu's own context when no item is current, as in a menu without items.
std::uint16_t MenuBar::OpenHelpCtx() const {
    if (!open_ || menuIndex_ < 0) return hcNoContext;
    const Menu& m = menus_[static_cast<std::size_t>(menuIndex_)];
    if (itemIndex_ >= 0 && itemIndex_ < static_cast<int>(m.items.size()))
        return m.items[static_cast<std::size_t>(itemIndex_)].helpCtx;
    return m.helpCtx;
}

void MenuBar::Draw(Canvas& c) {
    const std::uint8_t normal = GetColor(1);
    c.Fill(GetExtent(), U' ', normal);
    for (int i = 0; i < static_cast<int>(menus_.size()); ++i) {
        const bool sel = open_ && i == menuIndex_;
        const std::uint8_t attr = GetColor(sel ? 4 : 1);
        const int x = TitleX(i);
        c.Put(x, 0, U' ', attr);
        c.MarkedText(x + 1, 0, menus_[static_cast<std::size_t>(i)].title, attr,
                     GetColor(sel ? 6 : 3));
        c.Put(x + TitleWidth(i) - 1, 0, U' ', attr);
    }
}

// Needs menuIndex_ set first, since both the bounds and the box's drawing depend on it. The old
// box goes before the new one is inserted, so one at most is shown; a menu without items stays
// open with no box.
void MenuBar::ShowBox() {
    HideBox();
    if (!owner_ || menuIndex_ < 0 || menus_[static_cast<std::size_t>(menuIndex_)].items.empty())
        return;
    box_ = owner_->Insert(std::make_unique<MenuBox>(BoxBounds(*this, menuIndex_), *this));
}

// The owner holds the box and box_ only points to it, so the pointer is cleared after removal and
// a second call does nothing.
void MenuBar::HideBox() {
    if (box_ && owner_) owner_->Remove(box_);
    box_ = nullptr;
}

void MenuBar::Open(int menu) {
    // With no menus the clamp below would still yield index 0, and Run would index an empty
    // vector.
    if (menus_.empty()) return;
    menuIndex_ = std::max(0, std::min(menu, static_cast<int>(menus_.size()) - 1));
    Run(nullptr);
}

// A modal loop: it returns only when the menus close. The caller must have set a valid menuIndex_.
// startClick is only tested for null, to tell whether a mouse button is already down.
void MenuBar::Run(Event* startClick) {
    open_ = true;
    itemIndex_ = 0;
    ShowBox();
    const MenuItem* chosen = nullptr;
    auto items = [this]() -> const std::vector<MenuItem>& {
        return menus_[static_cast<std::size_t>(menuIndex_)].items;
    };
    auto switchTo = [&](int menu) {
        const int n = static_cast<int>(menus_.size());
        // Adding n before the remainder wraps a step left from the first menu: with three menus,
        // -1 becomes 2, and 3 becomes 0.
        menuIndex_ = (menu + n) % n;
        itemIndex_ = 0;
        ShowBox();
    };
    // A click on a title opens its menu; releasing the button there keeps it open.
    bool tracking = startClick != nullptr;
    for (bool done = false; !done;) {
        Event e;
        GetEvent(e);
        // Counted anew for each event, because the previous one may have switched menus.
        const int count = static_cast<int>(items().size());
        switch (e.what) {
            case evNothing:
                // Without this check the loop could not end once the event source has closed.
                if (EventSourceClosed()) done = true;
                break;
            case evKeyDown: {
                switch (e.key.code) {
                    case kbEsc:
                        done = true;
                        break;
                    case kbLeft:
                        switchTo(menuIndex_ - 1);
                        break;
                    case kbRight:
                        switchTo(menuIndex_ + 1);
                        break;
                    case kbUp:
                        // Wraps from the first item to the last: with 4 items, (0 + 3) % 4 = 3.
                        // The test on count avoids a remainder by zero.
                        if (count) itemIndex_ = (itemIndex_ + count - 1) % count;
                        break;
                    case kbDown:
                        if (count) itemIndex_ = (itemIndex_ + 1) % count;
                        break;
                    case kbHome:
                        itemIndex_ = 0;
                        break;
                    case kbEnd:
                        // In an empty menu this gives -1, which the range check under Enter
                        // rejects.
                        itemIndex_ = count - 1;
                        break;
                    case kbEnter:
                        if (itemIndex_ >= 0 && itemIndex_ < count) {
                            const MenuItem& it = items()[static_cast<std::size_t>(itemIndex_)];
                            if (it.enabled) {
                                // Points into menus_, not into the box, so it is still valid after
                                // HideBox below.
                                chosen = &it;
                                done = true;
                            }
                        }
                        break;
                    default: {
                        // Titles are tried before items, so a key that fits both switches menus.
                        const int title = FindHotTitle(e.key);
                        if (title >= 0) {
                            switchTo(title);
                            break;
                        }
                        for (int i = 0; i < count; ++i) {
                            const MenuItem& it = items()[static_cast<std::size_t>(i)];
                            if (it.enabled && IsShortcut(e.key, it.text, true)) {
                                itemIndex_ = i;
                                chosen = &it;
                                done = true;
                                break;
                            }
                        }
                        break;
                    }
                }
                break;
            }
            case evMouseDown:
            case evMouseMove:
            case evMouseAuto:
            case evMouseUp: {
                const int title = TitleAt(e.mouse.where);
                const int item = box_ ? box_->ItemAt(e.mouse.where) : -1;
                if (e.what == evMouseDown) tracking = true;
                // Another title opens only while the button is held, whereas items below also
                // follow the bare pointer.
                if (title >= 0 && title != menuIndex_ && (tracking || e.what == evMouseDown)) {
                    switchTo(title);
                } else if (item >= 0 && (tracking || e.what == evMouseMove)) {
                    itemIndex_ = item;
                }
                // A press outside the titles and the box closes the menus and is not put back. One
                // on the box's frame hits no item but is still inside the box, so the menus stay
                // open.
                if (e.what == evMouseDown && title < 0 && item < 0 &&
                    !(box_ && box_->ContainsGlobal(e.mouse.where)))
                    done = true;
                if (e.what == evMouseUp) {
                    tracking = false;
                    // Releasing over a disabled item, or off the items, only ends the tracking;
                    // the menus stay open.
                    if (item >= 0) {
                        const MenuItem& it = items()[static_cast<std::size_t>(item)];
                        if (it.enabled) {
                            chosen = &it;
                            done = true;
                        }
                    }
                }
                break;
            }
            case evCommand:
                // A status-line key while the menus are open: close them and let it act.
                if (e.message.command != cmMenu) PutEvent(e);
                done = true;
                break;
            default:
                break;
        }
    }
    // The box is gone and open_ is cleared before the command is posted, so whoever handles it
    // finds the menus closed. A command of 0 posts nothing.
    HideBox();
    open_ = false;
    const std::uint16_t command = chosen ? chosen->command : 0;
    itemIndex_ = -1;
    if (command) PutEvent(Event::Command(command, this));
}

void MenuBar::HandleEvent(Event& e) {
    View::HandleEvent(e);
    switch (e.what) {
        case evMouseDown: {
            const int title = TitleAt(e.mouse.where);
            // A press between titles is consumed too, though it opens nothing.
            ClearEvent(e);
            if (title >= 0) {
                menuIndex_ = title;
                Event click = e;
                Run(&click);
            }
            break;
        }
        case evCommand:
            if (e.message.command == cmMenu) {
                ClearEvent(e);
                Open(0);
            }
            break;
        case evKeyDown: {
            const int title = FindHotTitle(e.key);
            if (title >= 0) {
                ClearEvent(e);
                Open(title);
                break;
            }
            // Item keys wait for the last phase, so the focused view can use a key first. The
            // first enabled item with a matching key wins, in menu order.
            if (OwnerPhase() != Phase::PostProcess) break;
            for (const Menu& m : menus_) {
                for (const MenuItem& it : m.items) {
                    if (it.enabled && it.key != kbNoKey && it.key == e.key.code) {
                        ClearEvent(e);
                        PutEvent(Event::Command(it.command, this));
                        return;
                    }
                }
            }
            break;
        }
        default:
            break;
    }
}

// The box keeps no selection of its own: it reads menuIndex_ and itemIndex_ from the bar, which
// must therefore outlive it.
MenuBox::MenuBox(const Rect& bounds, MenuBar& bar) : View(bounds), bar_(bar) { state_ |= sfShadow; }

Palette MenuBox::GetPalette() const { return kMenuPalette; }

int MenuBox::ItemAt(Point global) const {
    const Point p = MakeLocal(global);
    const int n =
        static_cast<int>(bar_.menus_[static_cast<std::size_t>(bar_.menuIndex_)].items.size());
    // The frame belongs to no item. In a box 15 wide with 3 items, columns 1 to 13 and rows 1 to 3
    // give items 0 to 2.
    if (p.x < 1 || p.x >= size_.x - 1 || p.y < 1 || p.y > n) return -1;
    return p.y - 1;
}

void MenuBox::Draw(Canvas& c) {
    const std::uint8_t normal = GetColor(1);
    const int w = size_.x;
    const int h = size_.y;
    c.Fill(GetExtent(), U' ', normal);
    for (int x = 1; x < w - 1; ++x) {
        c.Put(x, 0, U'─', normal);
        c.Put(x, h - 1, U'─', normal);
    }
    for (int y = 1; y < h - 1; ++y) {
        c.Put(0, y, U'│', normal);
        c.Put(w - 1, y, U'│', normal);
    }
    c.Put(0, 0, U'┌', normal);
    c.Put(w - 1, 0, U'┐', normal);
    c.Put(0, h - 1, U'└', normal);
    c.Put(w - 1, h - 1, U'┘', normal);
    const auto& items = bar_.menus_[static_cast<std::size_t>(bar_.menuIndex_)].items;
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        const MenuItem& it = items[static_cast<std::size_t>(i)];
        const bool sel = i == bar_.itemIndex_;
        // Disabled items keep a highlight of their own, as the selection can rest on them, but
        // their shortcut letter is not set apart.
        const int base = it.enabled ? (sel ? 4 : 1) : (sel ? 5 : 2);
        const std::uint8_t attr = GetColor(static_cast<std::uint8_t>(base));
        const std::uint8_t hot = it.enabled ? GetColor(sel ? 6 : 3) : attr;
        const int y = i + 1;
        c.Fill({1, y, w - 1, y + 1}, U' ', attr);
        c.MarkedText(2, y, it.text, attr, hot, w - 4);
        if (!it.keyHint.empty()) {
            const int hw = static_cast<int>(text::CharCount(it.keyHint));
            // Right-aligned, leaving a blank before the frame: in a box 15 wide, a 2-character
            // hint starts at column 11.
            c.Text(w - 2 - hw, y, std::string_view(it.keyHint), attr);
        }
    }
}

}  // namespace tui
