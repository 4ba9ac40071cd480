// Status line: the bottom line, its items depending on the current help context. It turns the
// keys of its items (shown or hidden) into commands before anything else sees them.
#pragma once

#include <string>
#include <vector>

#include "tui/views/view.h"

namespace tui {

struct StatusItem {
    std::string text;  // "~F3~ text"; empty: a hidden key
    std::uint16_t key = kbNoKey;
    std::uint16_t command = 0;
};

struct StatusDef {
    std::uint16_t min = 0;
    std::uint16_t max = 0xFFFF;
    std::vector<StatusItem> items;
};

// The standard hidden keys: Alt+X cmQuit, F10 cmMenu, Alt+F3 cmClose, F5 cmZoom, Ctrl+F5 cmResize,
// F6 cmNext, Shift+F6 cmPrev.
std::vector<StatusItem> StdStatusKeys();

class StatusLine : public View {
public:
    StatusLine(const Rect& bounds, std::vector<StatusDef> defs);

    // The context that chooses the definition; the application keeps it current.
    void Update(std::uint16_t helpCtx) { helpCtx_ = helpCtx; }
    const StatusDef* CurrentDef() const;
    // Turns an item's key, or a click released on an item, into its command. True if it did.
    bool Convert(Event& event);

    Palette GetPalette() const override;
    void Draw(Canvas& canvas) override;
    void HandleEvent(Event& event) override;

private:
    int ItemAt(Point global) const;
    std::vector<StatusDef> defs_;
    std::uint16_t helpCtx_ = 0;
    int pressed_ = -1;
};

}  // namespace tui
