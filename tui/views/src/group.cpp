// Groups: ownership, z-order, focus, event routing in three passes, modal loops, data transfer.
#include "tui/views/group.h"

#include <algorithm>

namespace tui {

// Owns child views and passes drawing, events, state and data on to them. children_ owns the views
// and fixes tab and data order, while zorder_ holds the same views as plain pointers for drawing
// and mouse hits, so inserting and removing must update both. Execute fetches events and feeds
// them to HandleEvent, which routes by event kind, until endState_ becomes nonzero. SetCurrent is
// where current_ changes hands and the selected and focused flags move with it.
Group::Group(const Rect& bounds) : ViewOwner(bounds) {}

Group::~Group() {
    current_ = nullptr;
    zorder_.clear();
    // Children go last-inserted first, so a view never outlives what it was inserted after.
    while (!children_.empty()) {
        // Cut the link first, so that a child's destructor cannot reach a half-destroyed group.
        children_.back()->owner_ = nullptr;
        children_.pop_back();
    }
}

View* Group::InsertView(std::unique_ptr<View> view) {
    if (!view) return nullptr;
    View* v = view.get();
    if (v->options_ & ofCenterX) v->origin_.x = (size_.x - v->size_.x) / 2;
    if (v->options_ & ofCenterY) v->origin_.y = (size_.y - v->size_.y) / 2;
    // The owner must be set before the state and focus calls below, which may look up the owner
    // chain.
    v->owner_ = this;
    children_.push_back(std::move(view));
    zorder_.push_back(v);
    if (state_ & sfActive) v->SetState(sfActive, true);
    if (!current_ && v->CanFocus()) SetCurrent(v);
    return v;
}

std::unique_ptr<View> Group::Remove(View* view) {
    const auto it = std::find_if(children_.begin(), children_.end(),
                                 [view](const auto& p) { return p.get() == view; });
    if (it == children_.end()) return nullptr;
    if (current_ == view) {
        // SelectNext also returns true when it comes round to the view itself, the only one able
        // to take the focus; the second test catches that and clears the focus.
        if (!SelectNext(false) || current_ == view) SetCurrent(nullptr);
    }
    std::unique_ptr<View> out = std::move(*it);
    children_.erase(it);
    zorder_.erase(std::find(zorder_.begin(), zorder_.end(), view));
    out->owner_ = nullptr;
    return out;
}

namespace {
// Where centring puts a view along one axis of its owner, as near as it fits.
int CentredAt(int owner, int size) { return std::max(0, (owner - size) / 2); }
// The lower bound is applied last, so an oversized view starts at 0. In an owner 80 wide, a view
// 20 wide at 70 moves to 60; one 90 wide goes to 0.
int Inside(int at, int owner, int size) { return std::max(0, std::min(at, owner - size)); }
}  // namespace

void Group::KeepChildrenInside(Point before) {
    for (const auto& c : children_) {
        Point p = c->origin_;
        const Point s = c->size_;
        // Equality with the old centre tells whether the view has been moved. When the owner grows
        // from 80 to 100, a view 40 wide at 20 goes to 30, but one at 25 stays.
        if ((c->options_ & ofCenterX) && p.x == CentredAt(before.x, s.x))
            p.x = CentredAt(size_.x, s.x);
        if ((c->options_ & ofCenterY) && p.y == CentredAt(before.y, s.y))
            p.y = CentredAt(size_.y, s.y);
        c->MoveTo({Inside(p.x, size_.x, s.x), Inside(p.y, size_.y, s.y)});
    }
}

View* Group::FirstThat(const std::function<bool(View&)>& pred) const {
    for (const auto& c : children_)
        if (pred(*c)) return c.get();
    return nullptr;
}

void Group::SetCurrent(View* view) {
    if (current_ == view) return;
    View* old = current_;
    // Changed before the SetState calls, so code they run already sees the new current view.
    current_ = view;
    if (old) {
        if (old->state_ & sfFocused) old->SetState(sfFocused, false);
        old->SetState(sfSelected, false);
    }
    if (view) {
        view->SetState(sfSelected, true);
        // A group without the focus only marks the view selected; SetState passes the focus down
        // when the group gains it.
        if (state_ & sfFocused) view->SetState(sfFocused, true);
    }
}

bool Group::SelectNext(bool forward) {
    const std::size_t n = children_.size();
    if (n == 0) return false;
    std::size_t start = n - 1;
    for (std::size_t i = 0; i < n; ++i)
        if (children_[i].get() == current_) start = i;
    // With no current view, forward starts at the first child and backward at the last: for n = 3,
    // (2 + 1) % 3 = 0 and (0 + 3 - 1) % 3 = 2.
    if (!current_ && !forward) start = 0;
    for (std::size_t k = 1; k <= n; ++k) {
        const std::size_t i = forward ? (start + k) % n : (start + n - k) % n;
        View* v = children_[i].get();
        if (v->CanFocus()) {
            if (v != current_) v->Select();
            return true;
        }
    }
    return false;
}

void Group::BringToFront(View* view) {
    const auto it = std::find(zorder_.begin(), zorder_.end(), view);
    if (it == zorder_.end()) return;
    zorder_.erase(it);
    zorder_.push_back(view);
}

std::uint16_t Group::ExecView(View* view) {
    if (!view || view->owner_ != this) return cmCancel;
    View* saved = current_;
    // Kept so that a view that was already modal stays so afterwards.
    const std::uint16_t savedState = view->state_ & sfModal;
    view->SetState(sfModal, true);
    if (view->CanFocus()) {
        BringToFront(view);
        SetCurrent(view);
    }
    const std::uint16_t result = view->Execute();
    view->SetState(sfModal, savedState != 0);
    if (result != cmCancel) {
        if (auto* g = dynamic_cast<Group*>(view)) g->Broadcast(cmRecordHistory, view);
    }
    // The loop may have removed the earlier current view, so its address is looked up among the
    // children before it is used.
    if (saved && saved != view &&
        std::any_of(children_.begin(), children_.end(),
                    [saved](const auto& p) { return p.get() == saved; }))
        SetCurrent(saved);
    return result;
}

std::uint16_t Group::Execute() {
    // A result left from an earlier run would end the loop after one event. Zero means still
    // running, so cmValid cannot end a modal view.
    endState_ = 0;
    do {
        Event e;
        GetEvent(e);
        if (e.what == evNothing) {
            if (EventSourceClosed()) EndModal(cmCancel);
            // In a do-while loop, continue goes to the condition, so the cmCancel set above ends
            // the loop.
            continue;
        }
        // While modal, clicks outside the view reach nothing.
        if ((e.what & evMouse) && owner_ && !ContainsGlobal(e.mouse.where)) continue;
        HandleEvent(e);
    } while (endState_ == 0);
    return endState_;
}

bool Group::Broadcast(std::uint16_t command, View* source, std::int32_t value) {
    Event e = Event::Broadcast(command, source, value);
    HandleEvent(e);
    return e.what == evNothing;
}

void Group::Deliver(View* child, Event& event) {
    if (!child || !(child->state_ & sfVisible) || (child->state_ & sfDisabled)) return;
    child->HandleEvent(event);
}

void Group::HandleEvent(Event& event) {
    View::HandleEvent(event);
    if (event.what & (evKeyboard | evCommand)) {
        // Children read phase_ through OwnerPhase to tell the passes apart. A current view that
        // also has ofPostProcess, such as a button, can see the same event twice. The loops test
        // the size anew each time because a handler may change the children.
        phase_ = Phase::PreProcess;
        for (std::size_t i = 0; i < children_.size() && event.what != evNothing; ++i)
            if (children_[i]->options_ & ofPreProcess) Deliver(children_[i].get(), event);
        phase_ = Phase::Focused;
        if (event.what != evNothing) Deliver(current_, event);
        phase_ = Phase::PostProcess;
        for (std::size_t i = 0; i < children_.size() && event.what != evNothing; ++i)
            if (children_[i]->options_ & ofPostProcess) Deliver(children_[i].get(), event);
        phase_ = Phase::Focused;
    } else if (event.what & evBroadcast) {
        // Copy first: a child answering a broadcast may change the list.
        std::vector<View*> all;
        all.reserve(children_.size());
        for (const auto& c : children_) all.push_back(c.get());
        for (View* v : all) {
            if (event.what == evNothing) break;
            // Called directly, not through Deliver, so hidden and disabled children hear
            // broadcasts too.
            v->HandleEvent(event);
        }
    } else if (event.what & evMouse) {
        View* target = ViewAt(event.mouse.where);
        // A disabled view on top still blocks the mouse; the view beneath gets nothing.
        if (target && !(target->state_ & sfDisabled)) target->HandleEvent(event);
    }
}

View* Group::ViewAt(Point global) const {
    for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it)
        if (((*it)->state_ & sfVisible) && (*it)->ContainsGlobal(global)) return *it;
    return nullptr;
}

void Group::SetState(std::uint16_t flags, bool enable) {
    View::SetState(flags, enable);
    // Active and dragging apply to the whole subtree, but the focus follows the single path of
    // current views.
    if (flags & (sfActive | sfDragging))
        for (const auto& c : children_) c->SetState(flags & (sfActive | sfDragging), enable);
    if ((flags & sfFocused) && current_) current_->SetState(sfFocused, enable);
}

void Group::Draw(Canvas& canvas) { DrawChildren(canvas); }

void Group::DrawChildren(Canvas& canvas) {
    for (View* v : zorder_) {
        if (!(v->state_ & sfVisible)) continue;
        const Rect b = v->GetBounds();
        Canvas sub = canvas.Sub(b);
        v->Draw(sub);
        // Drawn on the group's canvas because the shadow lies outside the view, and before the
        // next view, which may cover it. For bounds (10,5)-(30,12) it darkens columns 30-31 in
        // rows 6-12 and columns 12-29 in row 12.
        if (v->state_ & sfShadow) {
            // Two columns to the right, one row below; the characters stay.
            canvas.FillAttr({b.b.x, b.a.y + 1, b.b.x + 2, b.b.y + 1}, 0x08);
            canvas.FillAttr({b.a.x + 2, b.b.y, b.b.x, b.b.y + 1}, 0x08);
        }
    }
}

std::size_t Group::DataSize() const {
    std::size_t n = 0;
    for (const auto& c : children_) n += c->DataSize();
    return n;
}

void Group::SetData(DataCursor& data) {
    // The children share one cursor, so each must take exactly DataSize() fields or the later ones
    // read the wrong fields.
    for (const auto& c : children_) c->SetData(data);
}

void Group::GetData(DataCursor& data) {
    for (const auto& c : children_) c->GetData(data);
}

namespace {
// Compares counts only; field kinds are checked one by one in DataCursor::Next.
void CheckFits(const Group& g, const DataRecord& record) {
    if (record.Size() != g.DataSize())
        throw DataMismatch("data record has " + std::to_string(record.Size()) +
                           " fields, the controls carry " + std::to_string(g.DataSize()));
}
}  // namespace

void Group::SetRecord(DataRecord& record) {
    CheckFits(*this, record);
    DataCursor c(record);
    SetData(c);
}

void Group::GetRecord(DataRecord& record) {
    CheckFits(*this, record);
    DataCursor c(record);
    GetData(c);
}

}  // namespace tui
