// Standard command words. Programs number their own commands from 100 upwards, avoiding these.
#pragma once

#include <cstdint>

namespace tui {

enum : std::uint16_t {
    cmValid = 0,
    cmQuit = 1,
    cmError = 2,
    cmMenu = 3,
    cmClose = 4,
    cmZoom = 5,
    cmResize = 6,
    cmNext = 7,
    cmPrev = 8,
    cmHelp = 9,
    cmOK = 10,
    cmCancel = 11,
    cmYes = 12,
    cmNo = 13,
    cmDefault = 14,
    cmOpen = 31,
    cmSave = 32,

    // Broadcasts among the views of one window.
    cmReceivedFocus = 50,
    cmReleasedFocus = 51,
    cmScrollBarChanged = 53,
    cmScrollBarClicked = 54,
    cmListItemSelected = 56,
    cmRecordHistory = 60,

    cmFileOpen = 800,
    cmFileReplace = 801,
    cmFileClear = 802,
};

// No help context.
inline constexpr std::uint16_t hcNoContext = 0;

}  // namespace tui
