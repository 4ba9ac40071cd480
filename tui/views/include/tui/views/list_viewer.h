// List viewer: a scrollable list of items in one or more columns, with a focused item. The base
// knows only the count; subclasses supply the texts. ListBox holds a list of strings.
#pragma once

#include <string>
#include <vector>

#include "tui/views/scroll_bar.h"
#include "tui/views/view.h"

namespace tui {

class ListViewer : public View {
public:
    ListViewer(const Rect& bounds, int columns, ScrollBar* hScroll, ScrollBar* vScroll);

    int Range() const { return range_; }
    void SetRange(int range);
    int Focused() const { return focused_; }
    int TopItem() const { return topItem_; }
    // Moves the focus (and scrolls to it); subclasses react to a new focused item here.
    virtual void FocusItem(int item);
    // Enter, Space or a double click: by default broadcasts cmListItemSelected to the owner.
    virtual void SelectItem(int item);
    virtual std::string GetText(int item, int maxWidth) const = 0;
    virtual bool IsSelected(int item) const { return item == focused_; }

    Palette GetPalette() const override;
    void Draw(Canvas& canvas) override;
    void HandleEvent(Event& event) override;

protected:
    int Columns() const { return columns_; }
    int ItemsPerPage() const { return columns_ * size_.y; }
    ScrollBar* hScroll_;
    ScrollBar* vScroll_;

private:
    int ItemAt(Point local) const;
    void SyncScrollBars();
    int columns_;
    int range_ = 0;
    int focused_ = 0;
    int topItem_ = 0;
};

class ListBox : public ListViewer {
public:
    ListBox(const Rect& bounds, int columns, ScrollBar* vScroll);
    void SetItems(std::vector<std::string> items);
    const std::vector<std::string>& Items() const { return items_; }
    std::string GetText(int item, int maxWidth) const override;

    // Carries the focused index as a word.
    std::size_t DataSize() const override { return 1; }
    void SetData(DataCursor& data) override;
    void GetData(DataCursor& data) override;

private:
    std::vector<std::string> items_;
};

}  // namespace tui
