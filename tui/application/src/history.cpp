// History lists, the ▐↓▌ button and the list window it opens.
#include "tui/application/history.h"

#include <algorithm>
#include <array>

#include "text/utf8.h"
#include "tui/terminal/text.h"

namespace tui {
namespace {
// Keeps the remembered texts for each list number and lets the user pick one from a window that
// drops down by an input line. The button is the link between the two: on a click, or Down in its
// line, it records the line's current text in the store, copies the list into a new window and
// runs that window modally. The window and its viewer only report a focused index and an ending
// command; the button alone writes to the line, and only after cmOK. A cmRecordHistory broadcast
// stores the text without opening anything.
constexpr std::array<std::uint8_t, 2> kHistoryButtonPalette = {dc::HistoryArrow, dc::HistorySides};
// Frame passive, frame active, icons, scroll bar page and controls, list text, focused item.
constexpr std::array<std::uint8_t, 8> kHistoryWindowPalette = {dc::InputText,
                                                               dc::InputText,
                                                               dc::InputArrows,
                                                               dc::HistoryScrollPage,
                                                               dc::HistoryScrollControls,
                                                               dc::InputText,
                                                               dc::InputSelected,
                                                               dc::InputText};
// Each number is a position, counted from 1, in the window palette above: 6 is the list text, 7
// the focused item.
constexpr std::array<std::uint8_t, 5> kHistoryViewerPalette = {6, 6, 7, 6, 6};
const std::vector<std::string> kNoItems;
}  // namespace

// Removing the equal entry before inserting keeps texts unique and moves a repeated one to the
// front: adding "b" to a, b, c gives b, a, c. Past the capacity, the oldest texts at the end are
// dropped.
void HistoryStore::Add(std::uint8_t id, std::string_view text) {
    if (text.empty()) return;
    std::vector<std::string>& list = lists_[id];
    list.erase(std::remove(list.begin(), list.end(), text), list.end());
    list.insert(list.begin(), std::string(text));
    if (list.size() > capacity_) list.resize(capacity_);
}

// Looks up without creating a list. An unknown number yields the shared empty vector, so the
// returned reference has something to refer to.
const std::vector<std::string>& HistoryStore::Items(std::uint8_t id) const {
    const auto it = lists_.find(id);
    return it == lists_.end() ? kNoItems : it->second;
}

HistoryButton::HistoryButton(const Rect& bounds, InputLine* link, std::uint8_t historyId)
    : View(bounds), link_(link), historyId_(historyId) {
    options_ |= ofPostProcess;
}

Palette HistoryButton::GetPalette() const { return kHistoryButtonPalette; }

void HistoryButton::Draw(Canvas& c) {
    c.Put(0, 0, U'▐', GetColor(2));
    c.Put(1, 0, U'↓', GetColor(1));
    c.Put(2, 0, U'▌', GetColor(2));
}

void HistoryButton::OpenList() {
    HistoryStore* store = Histories();
    if (!store || !owner_ || !link_ || !link_->CanFocus()) return;
    link_->Select();
    // Must come before the list is read below, so that the text now in the line is already its
    // first entry.
    Record();
    const Rect line = link_->GetBounds();
    const Rect lim = owner_->GetExtent();
    // Under the line when there is room for a few entries, else above it.
    Rect r{line.a.x - 1, line.b.y, line.b.x + 1, line.b.y + 7};
    // With the line on row 5 of an owner 8 rows high, only 2 rows remain below, so the box takes
    // rows 0 to 4 above it.
    if (lim.b.y - line.b.y < 4)
        r = {line.a.x - 1, std::max(lim.a.y, line.a.y - 7), line.b.x + 1, line.a.y};
    r = r.Intersect(lim);
    // The frame uses two rows and two columns, so anything smaller could not show an entry
    // usefully.
    if (r.Width() < 4 || r.Height() < 3) return;
    auto* win = owner_->Insert(std::make_unique<HistoryWindow>(r, store->Items(historyId_)));
    const std::uint16_t result = owner_->ExecView(win);
    // Copied out while the window still exists; `win` must not be used after Remove.
    const std::string chosen = win->Chosen();
    owner_->Remove(win);
    if (result == cmOK && link_) {
        link_->SetText(chosen);
        link_->SelectAll();
    }
    link_->Select();
}

// The filter can refuse a text; an empty one that passes it is still dropped by the store.
void HistoryButton::Record() {
    HistoryStore* store = Histories();
    if (!store || !link_) return;
    if (keeps_ && !keeps_(link_->Text())) return;
    store->Add(historyId_, link_->Text());
}

void HistoryButton::HandleEvent(Event& e) {
    View::HandleEvent(e);
    switch (e.what) {
        case evMouseDown:
            while (MouseEvent(e, evMouseMove)) {
            }
            ClearEvent(e);
            OpenList();
            break;
        case evKeyDown:
            // The focus is tested on the line, not on the button, so Down typed elsewhere is left
            // alone.
            if (e.key.code == kbDown && link_ && link_->GetState(sfFocused)) {
                ClearEvent(e);
                OpenList();
            }
            break;
        case evBroadcast:
            if (e.message.command == cmRecordHistory) Record();
            break;
        default:
            break;
    }
}

HistoryViewer::HistoryViewer(const Rect& bounds, ScrollBar* vScroll, std::vector<std::string> items)
    : ListViewer(bounds, 1, nullptr, vScroll), items_(std::move(items)) {
    SetRange(static_cast<int>(items_.size()));
}

std::string HistoryViewer::GetText(int item, int maxWidth) const {
    if (item < 0 || item >= static_cast<int>(items_.size())) return {};
    return text::TruncateChars(items_[static_cast<std::size_t>(item)],
                               static_cast<std::size_t>(std::max(0, maxWidth)));
}

void HistoryViewer::SelectItem(int item) {
    ListViewer::SelectItem(item);
    EndModal(cmOK);
}

Palette HistoryViewer::GetPalette() const { return kHistoryViewerPalette; }

HistoryWindow::HistoryWindow(const Rect& bounds, std::vector<std::string> items)
    : Window(bounds, ""), items_(std::move(items)) {
    SetFlags(0);
    state_ &= static_cast<std::uint16_t>(~sfShadow);
    const int w = size_.x;
    const int h = size_.y;
    ScrollBar* sb = Insert(std::make_unique<ScrollBar>(Rect{w - 1, 1, w, h - 1}));
    // The viewer gets its own copy in the same order, which is what lets Chosen use the viewer's
    // index on this window's items.
    viewer_ = Insert(std::make_unique<HistoryViewer>(Rect{1, 1, w - 1, h - 1}, sb, items_));
    viewer_->Select();
}

Palette HistoryWindow::GetPalette() const { return kHistoryWindowPalette; }

std::string HistoryWindow::Chosen() const {
    const int i = viewer_->Focused();
    if (i < 0 || i >= static_cast<int>(items_.size())) return {};
    return items_[static_cast<std::size_t>(i)];
}

void HistoryWindow::HandleEvent(Event& e) {
    Window::HandleEvent(e);
    if (e.what == evKeyDown) {
        if (e.key.code == kbEsc) {
            ClearEvent(e);
            EndModal(cmCancel);
        } else if (e.key.code == kbEnter) {
            ClearEvent(e);
            // With no items Chosen would return an empty text, and cmOK would make the button
            // overwrite the line with it.
            EndModal(items_.empty() ? cmCancel : cmOK);
        }
    }
}

}  // namespace tui
