// The status line: definitions by help context, drawing, key and click conversion.
#include "tui/application/status_line.h"

#include <array>

#include "tui/terminal/text.h"

namespace tui {
namespace {
// Normal, disabled, shortcut, selected, selected disabled, selected shortcut.
constexpr std::array<std::uint8_t, 6> kStatusPalette = {2, 3, 4, 5, 6, 7};
}  // namespace

// The empty texts keep these items off the line, since Draw and ItemAt skip them, while Convert
// still matches their keys.
std::vector<StatusItem> StdStatusKeys() {
    return {{"", kbAltX, cmQuit},   {"", kbF10, cmMenu},      {"", kbAltF3, cmClose},
            {"", kbF5, cmZoom},     {"", kbCtrlF5, cmResize}, {"", kbF6, cmNext},
            {"", kbShiftF6, cmPrev}};
}

StatusLine::StatusLine(const Rect& bounds, std::vector<StatusDef> defs)
    : View(bounds), defs_(std::move(defs)) {
    options_ |= ofPreProcess;
}

Palette StatusLine::GetPalette() const { return kStatusPalette; }

// The first definition whose inclusive range holds helpCtx_ wins, so a narrow range must stand
// before a wide one that covers it. With no match the line is blank and converts nothing.
const StatusDef* StatusLine::CurrentDef() const {
    for (const StatusDef& d : defs_)
        if (helpCtx_ >= d.min && helpCtx_ <= d.max) return &d;
    return nullptr;
}

void StatusLine::Draw(Canvas& c) {
    c.Fill(GetExtent(), U' ', GetColor(1));
    const StatusDef* def = CurrentDef();
    if (!def) return;
    int x = 0;
    for (std::size_t i = 0; i < def->items.size(); ++i) {
        const StatusItem& item = def->items[i];
        if (item.text.empty()) continue;
        const int w = MarkedWidth(item.text);
        // The first item that does not fit ends the drawing. On 20 columns, texts of 8 and 10 need
        // 10 and 12, so the second is left out.
        if (x + w + 2 > size_.x) break;
        const bool sel = static_cast<int>(i) == pressed_;
        const std::uint8_t attr = GetColor(sel ? 4 : 1);
        const std::uint8_t hot = GetColor(sel ? 6 : 3);
        c.Put(x, 0, U' ', attr);
        c.MarkedText(x + 1, 0, item.text, attr, hot);
        c.Put(x + w + 1, 0, U' ', attr);
        x += w + 2;
    }
}

// The result indexes all of the definition's items, hidden ones included, so it can be compared
// with pressed_ in Draw and used directly in Convert.
int StatusLine::ItemAt(Point global) const {
    const Point p = MakeLocal(global);
    const StatusDef* def = CurrentDef();
    if (!def || p.y != 0) return -1;
    int x = 0;
    for (std::size_t i = 0; i < def->items.size(); ++i) {
        const StatusItem& item = def->items[i];
        if (item.text.empty()) continue;
        const int w = MarkedWidth(item.text) + 2;
        if (p.x >= x && p.x < x + w) return static_cast<int>(i);
        x += w;
    }
    return -1;
}

// Rewrites the event in place; true means it was converted or used up.
bool StatusLine::Convert(Event& e) {
    const StatusDef* def = CurrentDef();
    if (!def) return false;
    if (e.what == evKeyDown) {
        for (const StatusItem& item : def->items) {
            if (item.key != kbNoKey && item.key == e.key.code) {
                e = Event::Command(item.command);
                return true;
            }
        }
        return false;
    }
    if (e.what == evMouseDown && ContainsGlobal(e.mouse.where)) {
        pressed_ = ItemAt(e.mouse.where);
        while (MouseEvent(e, evMouseMove | evMouseAuto)) pressed_ = ItemAt(e.mouse.where);
        // The item under the release counts, not the one first pressed, so sliding off the items
        // before letting go cancels the click.
        const int released = ItemAt(e.mouse.where);
        pressed_ = -1;
        if (released >= 0)
            e = Event::Command(def->items[static_cast<std::size_t>(released)].command);
        else
            e.what = evNothing;
        return true;
    }
    return false;
}

void StatusLine::HandleEvent(Event& e) {
    View::HandleEvent(e);
    // The result can be ignored because a converted event already carries the command.
    if (e.what == evKeyDown || e.what == evMouseDown) Convert(e);
}

}  // namespace tui
