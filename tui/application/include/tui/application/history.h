// History lists: numbered lists of texts shared by all input lines with the same number, kept by
// the application for the whole run, most recent first, no duplicates; the ▐↓▌ button next to a
// line (or Down in the line) opens its list under the line.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tui/views/input_line.h"
#include "tui/views/list_viewer.h"
#include "tui/views/window.h"

namespace tui {

class HistoryStore {
public:
    explicit HistoryStore(std::size_t capacity = 32) : capacity_(capacity) {}
    // Puts the text first; an equal older entry goes; empty texts are not kept.
    void Add(std::uint8_t id, std::string_view text);
    const std::vector<std::string>& Items(std::uint8_t id) const;
    void Clear() { lists_.clear(); }

private:
    std::size_t capacity_;
    std::map<std::uint8_t, std::vector<std::string>> lists_;
};

class HistoryButton : public View {
public:
    HistoryButton(const Rect& bounds, InputLine* link, std::uint8_t historyId);
    std::uint8_t HistoryId() const { return historyId_; }
    InputLine* Link() const { return link_; }
    // Opens the list under the line; a chosen text goes into the line.
    void OpenList();
    // Which texts of the line are worth keeping; by default every one but the empty text.
    void SetKeeps(std::function<bool(std::string_view)> keeps) { keeps_ = std::move(keeps); }

    Palette GetPalette() const override;
    void Draw(Canvas& canvas) override;
    void HandleEvent(Event& event) override;

private:
    void Record();
    InputLine* link_;
    std::uint8_t historyId_;
    std::function<bool(std::string_view)> keeps_;
};

// The list shown by a history button: ends with cmOK (Enter, double click) or cmCancel.
class HistoryViewer : public ListViewer {
public:
    HistoryViewer(const Rect& bounds, ScrollBar* vScroll, std::vector<std::string> items);
    std::string GetText(int item, int maxWidth) const override;
    void SelectItem(int item) override;
    Palette GetPalette() const override;

private:
    std::vector<std::string> items_;
};

class HistoryWindow : public Window {
public:
    HistoryWindow(const Rect& bounds, std::vector<std::string> items);
    std::string Chosen() const;
    Palette GetPalette() const override;
    void HandleEvent(Event& event) override;

private:
    HistoryViewer* viewer_;
    std::vector<std::string> items_;
};

}  // namespace tui
