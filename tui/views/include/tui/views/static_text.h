// Static text and labels. Text wraps to the width; a line starting with character 3 is centred,
// character 13 breaks a line.
#pragma once

#include <string>
#include <vector>

#include "tui/views/view.h"

namespace tui {

inline constexpr char kCenterLine = '\x03';
inline constexpr char kLineBreak = '\x0D';

// Lays a text out in lines of at most `width` characters, each with its starting column.
struct TextLine {
    int column = 0;
    std::u32string text;
};
std::vector<TextLine> LayoutText(std::string_view text, int width);

class StaticText : public View {
public:
    StaticText(const Rect& bounds, std::string text);
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    Palette GetPalette() const override;
    void Draw(Canvas& canvas) override;

private:
    std::string text_;
};

// A caption in front of a control: "~x~" shortcut, lit while its control has the focus, a click
// or the shortcut focuses the control. With no control it is a plain heading.
class Label : public View {
public:
    Label(const Rect& bounds, std::string text, View* link = nullptr);
    View* Link() const { return link_; }
    const std::string& Text() const { return text_; }

    Palette GetPalette() const override;
    void Draw(Canvas& canvas) override;
    void HandleEvent(Event& event) override;

private:
    void FocusLink();
    std::string text_;
    View* link_;
};

}  // namespace tui
