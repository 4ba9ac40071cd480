// Group: a view owning child views. Insertion order is tab order and data order; drawing order
// (z-order) starts as insertion order, later views above earlier ones.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "tui/views/view.h"

namespace tui {

class Group : public View {
  public:
    explicit Group(const Rect& bounds);
    ~Group() override;

    // Inserts on top; centres the view when it has ofCentered bits; the first view that can take
    // the focus becomes current. Returns the inserted view (observing).
    template <class T>
    T* Insert(std::unique_ptr<T> view) {
        T* raw = view.get();
        InsertView(std::move(view));
        return raw;
    }
    View* InsertView(std::unique_ptr<View> view);
    std::unique_ptr<View> Remove(View* view);

    std::size_t ChildCount() const { return children_.size(); }
    View* ChildAt(std::size_t i) const { return children_[i].get(); }  // insertion order
    View* TopChild() const { return zorder_.empty() ? nullptr : zorder_.back(); }
    // First child, in insertion order, for which the predicate holds.
    View* FirstThat(const std::function<bool(View&)>& pred) const;

    View* Current() const { return current_; }
    void SetCurrent(View* view);
    // Moves the focus to the next (or previous) view that can take it, wrapping.
    bool SelectNext(bool forward);
    void BringToFront(View* view);
    Phase CurrentPhase() const { return phase_; }

    // Runs a child modally: returns the command that ended it.
    std::uint16_t ExecView(View* view);
    std::uint16_t Execute() override;

    // Sends a broadcast to every child; true when one of them answered (cleared it).
    bool Broadcast(std::uint16_t command, View* source = nullptr, std::int32_t value = 0);

    void Draw(Canvas& canvas) override;
    void HandleEvent(Event& event) override;
    void SetState(std::uint16_t flags, bool enable) override;

    std::size_t DataSize() const override;
    void SetData(DataCursor& data) override;
    void GetData(DataCursor& data) override;
    // Transfers a whole record; throws DataMismatch when it does not fit the controls.
    void SetRecord(DataRecord& record);
    void GetRecord(DataRecord& record);

  protected:
    void DrawChildren(Canvas& canvas);
    // The child under a screen position, topmost first.
    View* ViewAt(Point global) const;

  private:
    void Deliver(View* child, Event& event);
    std::vector<std::unique_ptr<View>> children_;
    std::vector<View*> zorder_;
    View* current_ = nullptr;
    Phase phase_ = Phase::Focused;
};

}  // namespace tui
