// List viewers: columns, focus and scrolling, keys and clicks; the list box of strings.
#include "tui/views/list_viewer.h"

#include <array>

#include "text/utf8.h"
#include "tui/terminal/text.h"

namespace tui {
namespace {
// GetColor indices count from 1: active list, inactive list, focused item, selected item, column
// divider.
constexpr std::array<std::uint8_t, 5> kListPalette = {
    dc::ListNormal, dc::ListNormal, dc::ListFocused, dc::ListSelected, dc::ListDivider};
}  // namespace

// The column count is at least 1 because the column width is found by dividing by it.
ListViewer::ListViewer(const Rect& bounds, int columns, ScrollBar* hScroll, ScrollBar* vScroll)
    : View(bounds), hScroll_(hScroll), vScroll_(vScroll), columns_(std::max(1, columns)) {
    options_ |= ofSelectable;
}

Palette ListViewer::GetPalette() const { return kListPalette; }

// range_ is stored first because the clamping here and in FocusItem depends on it. The focus keeps
// its index where it can: with item 9 focused, shrinking to 5 items moves it to 4. An empty list
// ends with both positions at 0.
void ListViewer::SetRange(int range) {
    range_ = std::max(0, range);
    focused_ = std::max(0, std::min(focused_, range_ - 1));
    topItem_ = std::max(0, std::min(topItem_, focused_));
    FocusItem(focused_);
}

// The bars follow the focused item, not the top one, so their range is the item indices. For a
// single column of one row the page step h - 1 is 0, which ScrollBar::SetParams raises to 1.
void ListViewer::SyncScrollBars() {
    const int h = std::max(1, size_.y);
    for (ScrollBar* sb : {vScroll_, hScroll_})
        if (sb) sb->SetParams(focused_, 0, std::max(0, range_ - 1), columns_ > 1 ? h : h - 1, 1);
}

// Accepts any index and clamps it, then scrolls just enough to show it. A single column of 5 rows
// at top 0 shows item 7 by starting at 3. Several columns scroll by whole columns: with 5 rows and
// ItemsPerPage() giving 10, item 12 starts the page at 12 - 2 - 5 = 5. focused_ must be set before
// SyncScrollBars, since the bar's broadcast can come back to HandleEvent, which compares against
// it.
void ListViewer::FocusItem(int item) {
    if (range_ == 0) {
        focused_ = topItem_ = 0;
        SyncScrollBars();
        return;
    }
    item = std::max(0, std::min(item, range_ - 1));
    focused_ = item;
    const int h = std::max(1, size_.y);
    if (item < topItem_) topItem_ = columns_ == 1 ? item : item - item % h;
    if (item >= topItem_ + ItemsPerPage())
        topItem_ = columns_ == 1 ? item - h + 1 : item - item % h - (ItemsPerPage() - h);
    topItem_ = std::max(0, topItem_);
    SyncScrollBars();
}

// Only tells the owner which item was chosen; the focus and the item itself are not changed here.
void ListViewer::SelectItem(int item) {
    if (owner_) owner_->Broadcast(cmListItemSelected, this, item);
}

// Returns -1 outside the view and on cells after the last item. Cells left over by the division
// belong to the last column: a width of 20 in 3 columns gives colW 6, and x = 19 yields column 3,
// which is cut to 2.
int ListViewer::ItemAt(Point local) const {
    const int h = std::max(1, size_.y);
    const int colW = std::max(1, size_.x / columns_);
    if (local.y < 0 || local.y >= h || local.x < 0 || local.x >= size_.x) return -1;
    const int col = std::min(columns_ - 1, local.x / colW);
    const int item = topItem_ + col * h + local.y;
    return item < range_ ? item : -1;
}

void ListViewer::Draw(Canvas& c) {
    const bool active = (state_ & (sfActive | sfSelected)) != 0;
    const bool focused = (state_ & sfFocused) != 0;
    const std::uint8_t normal = GetColor(active ? 1 : 2);
    const std::uint8_t focusAttr = GetColor(3);
    const std::uint8_t selAttr = GetColor(4);
    const std::uint8_t divider = GetColor(5);
    const int h = std::max(1, size_.y);
    const int colW = std::max(1, size_.x / columns_);
    c.Fill(GetExtent(), U' ', normal);
    for (int col = 0; col < columns_; ++col) {
        const int x0 = col * colW;
        const int w = col == columns_ - 1 ? size_.x - x0 : colW;
        // Every column but the last gives up its final cell to the divider.
        const int textW = col == columns_ - 1 ? w : w - 1;
        for (int row = 0; row < h; ++row) {
            const int item = topItem_ + col * h + row;
            std::uint8_t attr = normal;
            if (item < range_) {
                // The focus colour shows only while the view itself is focused; without it, the
                // item is drawn as selected or normal.
                if (item == focused_ && focused)
                    attr = focusAttr;
                else if (IsSelected(item))
                    attr = selAttr;
                c.Fill({x0, row, x0 + textW, row + 1}, U' ', attr);
                c.Text(x0 + 1, row, GetText(item, textW - 1), attr, textW - 1);
            }
            // Drawn outside the range check, so the divider also runs down past the last item.
            if (col < columns_ - 1) c.Put(x0 + w - 1, row, U'│', divider);
        }
    }
}

void ListViewer::HandleEvent(Event& e) {
    View::HandleEvent(e);
    const int h = std::max(1, size_.y);
    switch (e.what) {
        case evMouseDown: {
            if (e.mouse.doubleClick) {
                const int item = ItemAt(MakeLocal(e.mouse.where));
                if (item >= 0) {
                    FocusItem(item);
                    SelectItem(item);
                }
                ClearEvent(e);
                break;
            }
            int item = ItemAt(MakeLocal(e.mouse.where));
            if (item >= 0) FocusItem(item);
            // Above or below the list, each event moves the focus by one item, which scrolls the
            // list. Moving off sideways gives -1 from ItemAt and leaves the focus alone.
            while (MouseEvent(e, evMouseMove | evMouseAuto)) {
                const Point p = MakeLocal(e.mouse.where);
                if (p.y < 0)
                    FocusItem(focused_ - 1);
                else if (p.y >= h)
                    FocusItem(focused_ + 1);
                else if ((item = ItemAt(p)) >= 0)
                    FocusItem(item);
            }
            ClearEvent(e);
            break;
        }
        case evKeyDown: {
            if (!(state_ & sfFocused)) break;
            int next = focused_;
            switch (e.key.code) {
                case kbUp:
                    next = focused_ - 1;
                    break;
                case kbDown:
                    next = focused_ + 1;
                    break;
                case kbLeft:
                    // A single column has no use for Left and Right, so the key is left uncleared
                    // for other views.
                    if (columns_ == 1) return;
                    next = focused_ - h;
                    break;
                case kbRight:
                    if (columns_ == 1) return;
                    next = focused_ + h;
                    break;
                case kbPgUp:
                    // A single column of 10 rows steps by 9, while several columns step by a full
                    // page.
                    next = focused_ - (columns_ == 1 ? h - 1 : ItemsPerPage());
                    break;
                case kbPgDn:
                    next = focused_ + (columns_ == 1 ? h - 1 : ItemsPerPage());
                    break;
                case kbHome:
                case kbCtrlPgUp:
                    next = 0;
                    break;
                case kbEnd:
                case kbCtrlPgDn:
                    // This is -1 for an empty list, which is fine because FocusItem tests for
                    // range_ == 0 before it uses the index.
                    next = range_ - 1;
                    break;
                default:
                    if (e.key.code == kbSpace || e.key.ch == U' ') {
                        if (range_ > 0) SelectItem(focused_);
                        ClearEvent(e);
                    }
                    // Keys other than Space leave here uncleared, so other views can still act on
                    // them.
                    return;
            }
            // next may lie outside the list; FocusItem clamps it. Up on the first item therefore
            // changes nothing but still uses up the key.
            FocusItem(next);
            ClearEvent(e);
            break;
        }
        case evBroadcast:
            // The source is compared with the list's own bars before the cast to ScrollBar*, as
            // any view may send a broadcast.
            if (e.message.command == cmScrollBarChanged && e.message.source &&
                (e.message.source == vScroll_ || e.message.source == hScroll_)) {
                const int v = static_cast<ScrollBar*>(e.message.source)->Value();
                // When the change came from FocusItem itself the values already agree, and this
                // test stops the two from calling each other again.
                if (v != focused_) FocusItem(v);
            }
            break;
        default:
            break;
    }
}

ListBox::ListBox(const Rect& bounds, int columns, ScrollBar* vScroll)
    : ListViewer(bounds, columns, nullptr, vScroll) {}

// The strings are replaced before SetRange, so the range never refers to the old contents. The
// focused index is kept if it still fits.
void ListBox::SetItems(std::vector<std::string> items) {
    items_ = std::move(items);
    SetRange(static_cast<int>(items_.size()));
}

std::string ListBox::GetText(int item, int maxWidth) const {
    // An index outside items_ gives an empty string instead of a bad access.
    if (item < 0 || item >= static_cast<int>(items_.size())) return {};
    // Draw passes textW - 1, which can be negative in a very narrow column, so it is raised to 0
    // before the unsigned conversion.
    return text::TruncateChars(items_[static_cast<std::size_t>(item)],
                               static_cast<std::size_t>(std::max(0, maxWidth)));
}

// Only the focused index is transferred, not the strings. FocusItem clamps it, so 12 in a list of
// 10 items focuses item 9.
void ListBox::SetData(DataCursor& data) { FocusItem(data.ReadWord()); }

void ListBox::GetData(DataCursor& data) { data.WriteWord(static_cast<std::uint16_t>(Focused())); }

}  // namespace tui
