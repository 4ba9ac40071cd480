// Views and groups: palette lookup, tab order, routing passes, mouse targets, shadows, data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"

namespace tui {
namespace {

using testing::AppTest;

TEST_F(AppTest, ColoursComeThroughTheOwnerChainFromTheApplicationPalette) {
    auto d = std::make_unique<Dialog>(Rect{0, 0, 30, 8}, "Т");
    auto* label = d->Insert(std::make_unique<Label>(Rect{1, 1, 10, 2}, "Метка"));
    auto* button = d->Insert(std::make_unique<Button>(Rect{1, 3, 10, 5}, "OK", cmOK, bfNormal));
    // The desktop takes ownership, so the raw pointers stay usable. Colours are asked for only
    // after this, because the lookup climbs through the owners and needs the application at the
    // top.
    app->GetDesktop()->Insert(std::move(d));
    EXPECT_EQ(label->GetColor(1), 0x70);         // dialog colour 7: application entry 38
    EXPECT_EQ(label->GetColor(2), 0x7F);         // dialog colour 8: entry 39
    EXPECT_EQ(button->GetColor(2), 0x2B);        // dialog colour 11: entry 42
    EXPECT_EQ(button->GetColor(7), kErrorAttr);  // past the button's palette
    EXPECT_EQ(app->GetDesktop()->GetColor(1), 0x71);
}

class RecolouredApp : public Application {
public:
    using Application::Application;
    Palette GetPalette() const override { return palette_; }
    // Starts from the standard table and changes one entry. Entries count from 1 and the array
    // from 0, so entry 38 is index 37.
    std::array<std::uint8_t, 135> palette_ = [] {
        auto p = kAppPalette;
        p[37] = 0x4E;  // entry 38: dialog colour 7, a label's normal text
        return p;
    }();
};

TEST(Palette, TheApplicationSuppliesItByOverridingGetPalette) {
    RecolouredApp a(std::make_unique<MemoryBackend>());
    a.Init();
    auto d = std::make_unique<Dialog>(Rect{0, 0, 30, 8}, "Т");
    auto* label = d->Insert(std::make_unique<Label>(Rect{1, 1, 10, 2}, "Метка"));
    a.GetDesktop()->Insert(std::move(d));
    // The standard table gives 0x70 for this colour, so 0x4E proves that the lookup ended in the
    // override.
    EXPECT_EQ(label->GetColor(1), 0x4E);
}

// A root group that has the focus, as the application would.
std::unique_ptr<Group> FocusedRoot() {
    auto g = std::make_unique<Group>(Rect{0, 0, 80, 25});
    // This group has no owner to hand it the focus, so the states are set directly. Without them
    // the current child could not be expected to carry sfFocused.
    g->SetState(sfSelected | sfFocused, true);
    return g;
}

TEST(Focus, TabOrderIsInsertionOrderSkippingWhatCannotTakeFocus) {
    auto root = FocusedRoot();
    auto* d = root->Insert(std::make_unique<Dialog>(Rect{0, 0, 40, 12}, "Т"));
    auto* a = d->Insert(std::make_unique<InputLine>(Rect{1, 1, 10, 2}, 5));
    auto disabled = std::make_unique<InputLine>(Rect{1, 2, 10, 3}, 5);
    disabled->SetState(sfDisabled, true);
    auto* b = d->Insert(std::move(disabled));
    d->Insert(std::make_unique<StaticText>(Rect{1, 3, 10, 4}, "текст"));
    auto* c = d->Insert(std::make_unique<InputLine>(Rect{1, 4, 10, 5}, 5));
    auto* ok = d->Insert(std::make_unique<Button>(Rect{1, 6, 10, 8}, "OK", cmOK, bfDefault));
    EXPECT_EQ(d->Current(), a);
    EXPECT_TRUE(a->GetState(sfFocused));

    // The steps build on each other, starting from a. Tab passes over the disabled line and the
    // static text to reach c, then ok, then wraps to a; Shift+Tab wraps back to ok and returns to
    // c.
    const std::vector<std::pair<std::uint16_t, View*>> steps = {
        {kbTab, c}, {kbTab, ok}, {kbTab, a}, {kbShiftTab, ok}, {kbShiftTab, c}};
    for (const auto& [key, expected] : steps) {
        Event e = Event::Key(key);
        d->HandleEvent(e);
        EXPECT_EQ(d->Current(), expected);
        EXPECT_TRUE(expected->GetState(sfFocused));
    }
    EXPECT_FALSE(b->GetState(sfFocused));
    // Disabling the focused control hands the focus on.
    c->SetState(sfDisabled, true);
    // The last step left c current. Its successor in tab order takes over, not the first control.
    EXPECT_EQ(d->Current(), ok);
    EXPECT_FALSE(c->GetState(sfFocused | sfSelected));
}

// Records which view saw an event, and optionally takes it.
class Probe : public View {
public:
    // The log is kept by reference and shared by the probes of a test, so it has to outlive them;
    // the tests declare it before the root that owns the probes.
    Probe(const Rect& r, std::string name, std::vector<std::string>& log, bool takes = false)
        : View(r), name_(std::move(name)), log_(log), takes_(takes) {}
    void HandleEvent(Event& e) override {
        View::HandleEvent(e);
        // Commands and broadcasts stay out of the log, so the expected lists hold nothing but key
        // and mouse traffic.
        if (!(e.what & (evKeyboard | evMouse))) return;
        log_.push_back(name_);
        // The name is logged before the event is cleared, so a view that takes an event still
        // appears as the last one in the list.
        if (takes_) ClearEvent(e);
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
    bool takes_;
};

TEST(Routing, KeysGoThroughPreProcessThenCurrentThenPostProcess) {
    struct Case {
        const char* name;
        bool preTakes, currentTakes;
        std::vector<std::string> seen;
    } cases[] = {
        {"nobody takes it", false, false, {"pre", "current", "post"}},
        {"the current view takes it", false, true, {"pre", "current"}},
        {"pre-process takes it", true, false, {"pre"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> log;
        auto root = FocusedRoot();
        // The probes go in as post, current, pre, the reverse of the expected order, so a plain
        // walk in insertion order would fail the test.
        auto post = std::make_unique<Probe>(Rect{0, 0, 1, 1}, "post", log);
        post->SetOptions(ofPostProcess);
        root->Insert(std::move(post));
        auto cur = std::make_unique<Probe>(Rect{1, 0, 2, 1}, "current", log, c.currentTakes);
        // Of the three probes this alone is given ofSelectable, which makes it the current view
        // although it is inserted second.
        cur->SetOptions(ofSelectable);
        root->Insert(std::move(cur));
        auto pre = std::make_unique<Probe>(Rect{2, 0, 3, 1}, "pre", log, c.preTakes);
        pre->SetOptions(ofPreProcess);
        root->Insert(std::move(pre));
        Event e = Event::Key(kbF2);
        root->HandleEvent(e);
        EXPECT_EQ(log, c.seen) << c.name;
    }
}

TEST(Routing, AClickGoesToTheTopmostVisibleEnabledViewAndFocusesIt) {
    std::vector<std::string> log;
    auto root = FocusedRoot();
    auto add = [&](const Rect& r, const char* name) {
        auto p = std::make_unique<Probe>(r, name, log);
        p->SetOptions(ofSelectable);
        // Insert hands back the typed pointer while the root keeps the ownership.
        return root->Insert(std::move(p));
    };
    // A rectangle excludes its right edge: low covers columns 0 to 9 and high 5 to 14, so they
    // overlap in columns 5 to 9. Later insertions lie on top.
    Probe* low = add(Rect{0, 0, 10, 3}, "low");
    Probe* high = add(Rect{5, 0, 15, 3}, "high");
    Probe* off = add(Rect{20, 0, 30, 3}, "off");
    off->SetState(sfDisabled, true);
    // The first selectable view stays current; inserting others above it does not move the focus.
    EXPECT_EQ(root->Current(), low);

    // Column 6 lies in both views, and only the upper one may see the click.
    Event e = Event::Mouse(evMouseDown, {6, 1});
    root->HandleEvent(e);
    EXPECT_EQ(log, std::vector<std::string>{"high"});
    EXPECT_EQ(root->Current(), high);

    // Column 21 belongs to the disabled view alone. The click reaches nobody, so the log keeps its
    // single entry and the focus stays where it was.
    e = Event::Mouse(evMouseDown, {21, 1});
    root->HandleEvent(e);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(root->Current(), high);

    // The same cell is clicked again after the stacking order changes, so the different receiver
    // can come only from that order.
    root->BringToFront(low);
    e = Event::Mouse(evMouseDown, {6, 1});
    root->HandleEvent(e);
    EXPECT_EQ(log.back(), "low");
}

// A root with the application palette, so that views draw real attributes without a terminal.
class PaletteRoot : public Group {
public:
    using Group::Group;
    // The root has no owner, so a colour lookup from any view below it ends with this table.
    Palette GetPalette() const override { return kAppPalette; }
};

TEST(Drawing, ShadowsKeepTheCharactersBelowAndChildrenAreClippedToTheirOwner) {
    Screen s(20, 8);
    // Character and attribute are both distinctive, so a shadowed cell can be told from an
    // untouched one: it still reads x but its attribute turns from 0x4F to 0x08.
    s.Clear({U'x', 0x4F});
    PaletteRoot root(Rect{0, 0, 20, 8});
    // The window covers columns 2 to 7 and rows 1 to 3. Its shadow lies two columns to the right
    // and one row down: columns 8 and 9 of rows 2 and 3, then columns 4 to 9 of row 4.
    auto* w = root.Insert(std::make_unique<Window>(Rect{2, 1, 8, 4}, ""));
    w->SetFlags(0);  // no close icon
    // The text asks for 29 columns but starts at column 1 of a window 6 wide, so five digits
    // remain. The limit is the window's bounds, not the inside of its frame: the 4 replaces the
    // right border.
    w->Insert(std::make_unique<StaticText>(Rect{1, 1, 30, 2}, "0123456789"));
    Canvas c(s);
    root.Draw(c);
    EXPECT_EQ(s.ToString({0, 0, 12, 6}),
              "xxxxxxxxxxxx\n"
              "xx╔════╗xxxx\n"
              "xx║01234xxxx\n"
              "xx╚════╝xxxx\n"
              "xxxxxxxxxxxx\n"
              "xxxxxxxxxxxx\n");
    EXPECT_EQ(s.AttrPicture({0, 0, 12, 6}, {{0x4F, '.'}, {0x08, 's'}, {0x1F, 'w'}, {0x1E, 't'}}),
              "............\n"
              "..wwwwww....\n"
              "..wtttttss..\n"
              "..wwwwwwss..\n"
              "....ssssss..\n"
              "............\n");
}

// A window's title stands centred between blanks in the room its icons leave (the width less 10):
// one that fits keeps every character, the last one too; a longer one is cut to fit.
TEST(Drawing, AWindowTitleKeepsAllItsCharactersWhileItFits) {
    const struct {
        const char* title;
        const char* top;
    } cases[] = {
        {"Заголов", "╔════ Заголов ═════╗"},    // 3 shorter than the room of 10
        {"Заголово", "╔════ Заголово ════╗"},   // 2 shorter: it and its blanks fill the room
        {"Заголовок", "╔════ Заголово ════╗"},  // 1 shorter: cut
        {"Заголовок окна", "╔════ Заголово ════╗"},
    };
    // An odd spare cell goes to the right: Заголов with its blanks takes 9 of the 18 cells between
    // the corners, leaving 4 bars before it and 5 after.
    for (const auto& c : cases) {
        Screen s(20, 4);
        PaletteRoot root(Rect{0, 0, 20, 4});
        auto* w = root.Insert(std::make_unique<Window>(Rect{0, 0, 20, 4}, c.title));
        w->SetFlags(0);  // no close icon
        Canvas canvas(s);
        root.Draw(canvas);
        // ToString ends every row with a line break, the last one too.
        EXPECT_EQ(s.ToString({0, 0, 20, 1}), std::string(c.top) + "\n") << c.title;
    }
}

TEST(DataTransfer, RecordFieldsMapToTheDataControlsInInsertionOrder) {
    Dialog d(Rect{0, 0, 40, 10}, "");
    auto* line1 = d.Insert(std::make_unique<InputLine>(Rect{1, 1, 12, 2}, 4));
    // Placed between two data controls on purpose: a label carries no data, so it must not use up
    // a field, and DataSize stays 3.
    d.Insert(std::make_unique<Label>(Rect{12, 1, 20, 2}, "нет данных", line1));
    auto* radio = d.Insert(
        std::make_unique<RadioButtons>(Rect{1, 3, 20, 5}, std::vector<std::string>{"a", "b"}));
    auto* line2 = d.Insert(std::make_unique<InputLine>(Rect{1, 6, 12, 7}, 8));
    EXPECT_EQ(d.DataSize(), 3u);

    std::string t1 = "длинный текст", t2 = "два";
    std::uint16_t w = 1;
    DataRecord rec;
    // The record refers to these variables: SetRecord reads them and GetRecord writes back into
    // them. The number after a text is the field's own limit in characters, independent of the
    // control's.
    rec.Text(t1, 20).Word(w).Text(t2, 2);
    d.SetRecord(rec);
    EXPECT_EQ(line1->Text(), "длин");  // each control keeps what it can hold
    EXPECT_EQ(radio->Value(), 1);
    EXPECT_EQ(line2->Text(), "два");
    // The cut happens in each direction: t1 comes back as the 4 characters its line kept, while t2
    // loses its third character to the field limit of 2 although the line holds all three.
    d.GetRecord(rec);
    EXPECT_EQ(t1, "длин");
    EXPECT_EQ(w, 1);
    EXPECT_EQ(t2, "дв");  // and each field keeps what it can hold

    std::string a, b;
    DataRecord wrongKind;
    // The count of three is right, but the second field is a text where the radio buttons need a
    // word, so the kinds must be compared as well.
    wrongKind.Text(a).Text(b).Text(a);
    EXPECT_THROW(d.SetRecord(wrongKind), DataMismatch);
    DataRecord tooShort;
    // Both kinds match their controls here; the missing third field alone causes the refusal.
    tooShort.Text(a).Word(w);
    EXPECT_THROW(d.SetRecord(tooShort), DataMismatch);
}

}  // namespace
}  // namespace tui
