// Message boxes: layout sized to the text, kind titles, buttons.
#include "tui/application/message_box.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "text/utf8.h"
#include "tui/application/application.h"
#include "tui/terminal/text.h"
#include "tui/terminal/texts.h"
#include "tui/views/button.h"
#include "tui/views/static_text.h"

namespace tui {

std::string FormatMessage(std::string_view format, std::string_view param) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            out += param;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

namespace {

// A message box's dialog: Left and Right move between its buttons («Да» and «Нет»), as Shift+Tab
// and Tab do.
class MessageDialog : public Dialog {
public:
    using Dialog::Dialog;
    void HandleEvent(Event& event) override {
        if (event.what == evKeyDown && event.key.mods == 0 &&
            (event.key.code == kbLeft || event.key.code == kbRight)) {
            SelectNext(event.key.code == kbRight);
            ClearEvent(event);
            return;
        }
        Dialog::HandleEvent(event);
    }
};

}  // namespace

std::uint16_t MessageBox(Application& app, std::string_view text, std::uint16_t options) {
    static constexpr const char* kTitles[] = {texts::kWarningTitle, texts::kErrorTitle,
                                              texts::kInformationTitle, texts::kConfirmationTitle};
    const char* title = kTitles[options & 0x3];

    std::vector<std::pair<const char*, std::uint16_t>> buttons;
    if (options & mfYesButton) buttons.emplace_back(texts::kYes, cmYes);
    if (options & mfNoButton) buttons.emplace_back(texts::kNo, cmNo);
    if (options & mfOKButton) buttons.emplace_back(texts::kOk, cmOK);
    if (options & mfCancelButton) buttons.emplace_back(texts::kCancel, cmCancel);
    if (buttons.empty()) buttons.emplace_back(texts::kOk, cmOK);

    const Point desk = app.GetDesktop() ? app.GetDesktop()->Size() : app.Size();
    const int maxText = std::max(10, std::min(60, desk.x - 9));
    // The box fits the longest line, blanks written at its end included (they count in a
    // centred line's place too), within the limit; a longer one is wrapped to it. Two blank
    // columns stand between the frame and the text, one after it.
    const auto widest = [](const std::vector<TextLine>& laid) {
        int w = 1;
        for (const TextLine& l : laid) w = std::max(w, static_cast<int>(l.text.size()));
        return w;
    };
    // Wrapped to the limit, the box narrows to the longest line it got (the same lines again).
    const int textW = widest(LayoutText(text, std::min(widest(LayoutText(text, 1000)), maxText)));
    const std::vector<TextLine> lines = LayoutText(text, textW);

    constexpr int kButtonW = 10;
    constexpr int kGap = 2;
    int buttonsW = 0;
    for (const auto& b : buttons) buttonsW += std::max(kButtonW, MarkedWidth(b.first) + 4) + kGap;
    buttonsW -= kGap;

    const int n = static_cast<int>(lines.size());
    const int w =
        std::max({textW + 5, buttonsW + 6, static_cast<int>(text::CharCount(title)) + 12});
    const int h = std::min(n + 6, desk.y);
    auto dialog = std::make_unique<MessageDialog>(Rect{0, 0, w, h}, title);
    dialog->SetOptions(ofCentered);
    dialog->Insert(
        std::make_unique<StaticText>(Rect{3, 2, w - 2, std::max(3, h - 4)}, std::string(text)));
    int x = (w - buttonsW) / 2;
    bool first = true;
    for (const auto& b : buttons) {
        const int bw = std::max(kButtonW, MarkedWidth(b.first) + 4);
        dialog->Insert(std::make_unique<Button>(Rect{x, h - 3, x + bw, h - 1}, b.first, b.second,
                                                first ? bfDefault : bfNormal));
        first = false;
        x += bw + kGap;
    }
    return app.ExecuteDialog(std::move(dialog));
}

std::uint16_t MessageBox(Application& app, std::string_view format, std::string_view param,
                         std::uint16_t options) {
    return MessageBox(app, FormatMessage(format, param), options);
}

std::uint16_t MessageBox(std::string_view text, std::uint16_t options) {
    Application* app = Application::Running();
    return app ? MessageBox(*app, text, options) : std::uint16_t{cmCancel};
}

std::uint16_t MessageBox(std::string_view format, std::string_view param, std::uint16_t options) {
    return MessageBox(FormatMessage(format, param), options);
}

}  // namespace tui
