// Menu bar with pull-down menus. Items carry a "~x~" text, a key hint, a hot key, a command and a
// help context; F10 (cmMenu) or a click opens the menus.
#pragma once

#include <string>
#include <vector>

#include "tui/views/view.h"

namespace tui {

struct MenuItem {
    std::string text;     // "~x~" marks the shortcut letter
    std::string keyHint;  // right-aligned in the box ("F3", "Alt+X"), may be empty
    std::uint16_t key = kbNoKey;
    std::uint16_t command = 0;
    std::uint16_t helpCtx = hcNoContext;
    bool enabled = true;
};

struct Menu {
    std::string title;
    std::uint16_t helpCtx = hcNoContext;
    std::vector<MenuItem> items;
};

class MenuBox;

class MenuBar : public View {
public:
    MenuBar(const Rect& bounds, std::vector<Menu> menus);
    ~MenuBar() override;

    const std::vector<Menu>& Menus() const { return menus_; }
    // While open: which menu and which item are highlighted (-1: none).
    bool IsOpen() const { return open_; }
    int OpenMenu() const { return menuIndex_; }
    int HighlightedItem() const { return itemIndex_; }
    // The highlighted item's context, else the open menu's.
    std::uint16_t OpenHelpCtx() const;
    // Runs the menus from the given menu until an item is chosen (its command is posted) or they
    // are closed.
    void Open(int menu);

    Palette GetPalette() const override;
    void Draw(Canvas& canvas) override;
    void HandleEvent(Event& event) override;

    // Title layout, for the box position and clicks: first column of each title on the bar.
    int TitleX(int menu) const;
    int TitleWidth(int menu) const;

private:
    friend class MenuBox;
    void Run(Event* startClick);
    void ShowBox();
    void HideBox();
    int TitleAt(Point global) const;
    int FindHotTitle(const KeyEvent& key) const;
    std::vector<Menu> menus_;
    bool open_ = false;
    int menuIndex_ = -1;
    int itemIndex_ = -1;
    MenuBox* box_ = nullptr;  // inserted in the bar's owner while open
};

// The pull-down box of the open menu: single-line frame and shadow.
class MenuBox : public View {
public:
    MenuBox(const Rect& bounds, MenuBar& bar);
    Palette GetPalette() const override;
    void Draw(Canvas& canvas) override;
    // The item under a screen position, -1 when none.
    int ItemAt(Point global) const;

private:
    MenuBar& bar_;
};

}  // namespace tui
