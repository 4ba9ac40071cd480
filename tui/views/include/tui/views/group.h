// Group: a view owning child views. Insertion order is tab order and data order; drawing order
// (z-order) starts as insertion order, later views above earlier ones.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "tui/views/view.h"

namespace tui {

class Group : public ViewOwner {
public:
    explicit Group(const Rect& bounds);
    ~Group() override;

    View* InsertView(std::unique_ptr<View> view) override;
    std::unique_ptr<View> Remove(View* view) override;

    std::size_t ChildCount() const { return children_.size(); }
    View* ChildAt(std::size_t i) const { return children_[i].get(); }  // insertion order
    View* TopChild() const { return zorder_.empty() ? nullptr : zorder_.back(); }
    // First child, in insertion order, for which the predicate holds.
    View* FirstThat(const std::function<bool(View&)>& pred) const;

    View* Current() const override { return current_; }
    void SetCurrent(View* view) override;
    bool SelectNext(bool forward) override;
    void BringToFront(View* view) override;
    Phase CurrentPhase() const override { return phase_; }

    // After the group changed its size from `before`: a child that asked to be centred
    // (ofCenterX, ofCenterY) and still stands where centring put it is centred again, and every
    // child is kept inside the group.
    void KeepChildrenInside(Point before);

    std::uint16_t ExecView(View* view) override;
    std::uint16_t Execute() override;

    bool Broadcast(std::uint16_t command, View* source = nullptr, std::int32_t value = 0) override;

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
