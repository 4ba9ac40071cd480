// Key words: the classic 16-bit codes, scan code in the high byte and character in the low byte.
#pragma once

#include <cstdint>

namespace tui {

enum : std::uint16_t {
    kbNoKey = 0x0000,
    kbEsc = 0x011B,
    kbBack = 0x0E08,
    kbTab = 0x0F09,
    kbShiftTab = 0x0F00,
    kbEnter = 0x1C0D,
    kbCtrlEnter = 0x1C0A,
    kbSpace = 0x3920,

    kbF1 = 0x3B00, kbF2 = 0x3C00, kbF3 = 0x3D00, kbF4 = 0x3E00, kbF5 = 0x3F00,
    kbF6 = 0x4000, kbF7 = 0x4100, kbF8 = 0x4200, kbF9 = 0x4300, kbF10 = 0x4400,
    kbF11 = 0x8500, kbF12 = 0x8600,
    kbShiftF1 = 0x5400, kbShiftF2 = 0x5500, kbShiftF3 = 0x5600, kbShiftF4 = 0x5700,
    kbShiftF5 = 0x5800, kbShiftF6 = 0x5900, kbShiftF7 = 0x5A00, kbShiftF8 = 0x5B00,
    kbShiftF9 = 0x5C00, kbShiftF10 = 0x5D00,
    kbCtrlF1 = 0x5E00, kbCtrlF2 = 0x5F00, kbCtrlF3 = 0x6000, kbCtrlF4 = 0x6100,
    kbCtrlF5 = 0x6200, kbCtrlF6 = 0x6300, kbCtrlF7 = 0x6400, kbCtrlF8 = 0x6500,
    kbCtrlF9 = 0x6600, kbCtrlF10 = 0x6700,
    kbAltF1 = 0x6800, kbAltF2 = 0x6900, kbAltF3 = 0x6A00, kbAltF4 = 0x6B00,
    kbAltF5 = 0x6C00, kbAltF6 = 0x6D00, kbAltF7 = 0x6E00, kbAltF8 = 0x6F00,
    kbAltF9 = 0x7000, kbAltF10 = 0x7100,

    kbHome = 0x4700, kbUp = 0x4800, kbPgUp = 0x4900, kbLeft = 0x4B00, kbRight = 0x4D00,
    kbEnd = 0x4F00, kbDown = 0x5000, kbPgDn = 0x5100, kbIns = 0x5200, kbDel = 0x5300,
    kbShiftIns = 0x0500, kbShiftDel = 0x0700, kbCtrlIns = 0x0400, kbCtrlDel = 0x0600,
    kbCtrlLeft = 0x7300, kbCtrlRight = 0x7400, kbCtrlEnd = 0x7500, kbCtrlPgDn = 0x7600,
    kbCtrlHome = 0x7700, kbCtrlPgUp = 0x8400,

    kbAltQ = 0x1000, kbAltW = 0x1100, kbAltE = 0x1200, kbAltR = 0x1300, kbAltT = 0x1400,
    kbAltY = 0x1500, kbAltU = 0x1600, kbAltI = 0x1700, kbAltO = 0x1800, kbAltP = 0x1900,
    kbAltA = 0x1E00, kbAltS = 0x1F00, kbAltD = 0x2000, kbAltF = 0x2100, kbAltG = 0x2200,
    kbAltH = 0x2300, kbAltJ = 0x2400, kbAltK = 0x2500, kbAltL = 0x2600,
    kbAltZ = 0x2C00, kbAltX = 0x2D00, kbAltC = 0x2E00, kbAltV = 0x2F00, kbAltB = 0x3000,
    kbAltN = 0x3100, kbAltM = 0x3200,
    kbAlt1 = 0x7800, kbAlt0 = 0x8100,
};

// Modifier bits carried next to the key word.
enum : std::uint8_t {
    kmShift = 0x01,
    kmCtrl = 0x02,
    kmAlt = 0x04,
};

// Scan code of a Latin letter key ('A'..'Z'), 0 for anything else.
std::uint8_t ScanCodeOfLetter(char32_t upperLatin);
// The Alt+letter key word of a letter of either layout (Alt+з is Alt+P), 0 when there is none.
std::uint16_t AltCodeOf(char32_t letter);

}  // namespace tui
