// Input line: one line of editable text, at most a given number of characters, each one that a
// data file can store (text::CanStore). Kept as UTF-8 outside, as characters inside.
#pragma once

#include <string>

#include "tui/views/view.h"

namespace tui {

class InputLine : public View {
public:
    InputLine(const Rect& bounds, std::size_t maxChars);

    std::string Text() const;
    // Stores at most MaxChars() characters of the text, cursor at its end, nothing selected.
    void SetText(std::string_view utf8);
    std::size_t MaxChars() const { return maxChars_; }

    std::size_t CursorPos() const { return curPos_; }
    std::size_t FirstPos() const { return firstPos_; }
    // Selected characters [SelStart, SelEnd).
    std::size_t SelStart() const { return selStart_; }
    std::size_t SelEnd() const { return selEnd_; }
    void SelectAll();
    bool Overwrite() const { return overwrite_; }

    // Refuses (returns false) past the maximum length and what text::CanStore refuses.
    bool InsertChar(char32_t c);

    Palette GetPalette() const override;
    void Draw(Canvas& canvas) override;
    void HandleEvent(Event& event) override;
    void SetState(std::uint16_t flags, bool enable) override;

    std::size_t DataSize() const override { return 1; }
    void SetData(DataCursor& data) override;
    void GetData(DataCursor& data) override;

private:
    int TextWidth() const { return size_.x - 2; }
    void DeleteSelection();
    void MoveCursor(std::size_t pos, bool extend);
    void ScrollToCursor();
    std::size_t PosAt(Point global) const;

    std::u32string text_;
    std::size_t maxChars_;
    std::size_t curPos_ = 0;
    std::size_t firstPos_ = 0;
    std::size_t selStart_ = 0;
    std::size_t selEnd_ = 0;
    std::size_t anchor_ = 0;
    bool overwrite_ = false;
    // Chosen anew (the dialog opening, Tab, a click), the line selects its whole text when the
    // focus arrives; focus that only comes back with its window keeps the editing state.
    bool selectOnFocus_ = true;
};

}  // namespace tui
