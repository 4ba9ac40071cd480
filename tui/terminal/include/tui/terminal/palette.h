// Palettes: a view's palette maps its colour numbers (from 1) onto its owner's, up to the
// application palette, whose entries are attribute bytes.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace tui {

using Palette = std::span<const std::uint8_t>;

// Shown for a colour number that a palette does not have: a visible fault, not a crash.
inline constexpr std::uint8_t kErrorAttr = 0xCF;

// The standard application palette: desktop, menus and status line (1-7), blue, cyan and gray
// windows (8-15, 16-23, 24-31), gray dialogs (32-63), further window kinds, and the help
// window (128-135).
extern const std::array<std::uint8_t, 135> kAppPalette;

// Window palettes of eight colours: frame passive, frame active, frame icons, scroll bar page,
// scroll bar controls, then three for the window's own text.
extern const std::array<std::uint8_t, 8> kBlueWindowPalette;
extern const std::array<std::uint8_t, 8> kCyanWindowPalette;
extern const std::array<std::uint8_t, 8> kGrayWindowPalette;
// Dialog colour k is application entry 31 + k.
extern const std::array<std::uint8_t, 32> kDialogPalette;

// Dialog colour numbers, for controls naming what they use.
namespace dc {
enum : std::uint8_t {
    FramePassive = 1,
    FrameActive,
    FrameIcons,
    ScrollPage,
    ScrollControls,
    StaticText,
    LabelNormal,
    LabelFocused,
    LabelShortcut,
    ButtonNormal,
    ButtonDefault,
    ButtonFocused,
    ButtonDisabled,
    ButtonShortcut,
    ButtonShadow,
    RadioNormal,
    RadioHighlighted,
    RadioShortcut,
    InputText,
    InputSelected,
    InputArrows,
    HistoryArrow,
    HistorySides,
    HistoryScrollPage,
    HistoryScrollControls,
    ListNormal,
    ListFocused,
    ListSelected,
    ListDivider,
    InfoPane,
    RadioDisabled,
    Reserved,
};
}  // namespace dc

}  // namespace tui
