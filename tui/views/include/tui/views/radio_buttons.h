// Radio buttons: one item per row as " ( ) text", • marking the chosen one, further columns when
// there are more items than rows. The value is the chosen index, a 16-bit word.
#pragma once

#include <string>
#include <vector>

#include "tui/views/view.h"

namespace tui {

class RadioButtons : public View {
public:
    RadioButtons(const Rect& bounds, std::vector<std::string> items);

    std::uint16_t Value() const { return value_; }
    void SetValue(std::uint16_t value);
    // The highlighted item (where the cursor is).
    int Selected() const { return sel_; }
    std::size_t ItemCount() const { return items_.size(); }

    // Base context plus the highlighted item's index (0 stays 0).
    std::uint16_t GetHelpCtx() const override;

    Palette GetPalette() const override;
    void Draw(Canvas& canvas) override;
    void HandleEvent(Event& event) override;

    std::size_t DataSize() const override { return 1; }
    void SetData(DataCursor& data) override;
    void GetData(DataCursor& data) override;

private:
    Point ItemPos(int item) const;
    int ItemAt(Point local) const;
    void Mark(int item);
    std::vector<std::string> items_;
    std::vector<int> columnX_;  // start column of each column of items
    std::uint16_t value_ = 0;
    int sel_ = 0;
};

}  // namespace tui
