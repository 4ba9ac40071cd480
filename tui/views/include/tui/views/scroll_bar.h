// Scroll bar: ▲▼ (or ◄►) arrows, ▒ page area and a ■ thumb; one cell wide is vertical.
// A change of value is broadcast to its owner as cmScrollBarChanged.
#pragma once

#include "tui/views/view.h"

namespace tui {

class ScrollBar : public View {
public:
    explicit ScrollBar(const Rect& bounds);

    bool Vertical() const { return size_.x == 1; }
    int Value() const { return value_; }
    int Min() const { return min_; }
    int Max() const { return max_; }
    void SetValue(int value);
    void SetRange(int min, int max);
    void SetSteps(int page, int arrow);
    void SetParams(int value, int min, int max, int page, int arrow);

    Palette GetPalette() const override;
    void Draw(Canvas& canvas) override;
    void HandleEvent(Event& event) override;

    // Position of the thumb along the bar (1 .. length-2), for tests and drawing.
    int ThumbPos() const;

private:
    int Length() const { return Vertical() ? size_.y : size_.x; }
    int value_ = 0;
    int min_ = 0;
    int max_ = 0;
    int page_ = 1;
    int arrow_ = 1;
};

}  // namespace tui
