// ncurses key codes to key words.
#include "tui/terminal/keymap.h"

#include "text/chars.h"
#include "tui/terminal/keys.h"

namespace tui {
namespace {

// The tests run Alt, then Ctrl, then Shift, and the first held modifier picks the word, so
// Ctrl+Shift+F1 gets the Ctrl word. The full set of modifiers survives only in the mods that the
// caller puts into the KeyEvent.
std::uint16_t FunctionKeyWord(int n, std::uint8_t mods) {
    // n is 1..12.
    if (n == 11 || n == 12) {
        // F11 and F12 have blocks of their own, two words each and 0x100 apart: Ctrl+F12 is 0x8900
        // + 0x100 = 0x8A00.
        const int i = n - 11;
        if (mods & kmAlt) return static_cast<std::uint16_t>(0x8B00 + i * 0x100);
        if (mods & kmCtrl) return static_cast<std::uint16_t>(0x8900 + i * 0x100);
        if (mods & kmShift) return static_cast<std::uint16_t>(0x8700 + i * 0x100);
        return static_cast<std::uint16_t>(kbF11 + i * 0x100);
    }
    const int i = n - 1;
    if (mods & kmAlt) return static_cast<std::uint16_t>(kbAltF1 + i * 0x100);
    if (mods & kmCtrl) return static_cast<std::uint16_t>(kbCtrlF1 + i * 0x100);
    if (mods & kmShift) return static_cast<std::uint16_t>(kbShiftF1 + i * 0x100);
    return static_cast<std::uint16_t>(kbF1 + i * 0x100);
}

// Cursor block keys with modifiers: Ctrl variants have words of their own, Shift keeps the word.
std::uint16_t CursorKeyWord(std::uint16_t plain, std::uint8_t mods) {
    // Ctrl wins over Shift: Ctrl+Shift+Ins gives kbCtrlIns. Keys without a Ctrl word, such as Up
    // and Down, leave the switch and keep their plain word, with Ctrl visible only in mods.
    if (mods & kmCtrl) {
        switch (plain) {
            case kbLeft:
                return kbCtrlLeft;
            case kbRight:
                return kbCtrlRight;
            case kbHome:
                return kbCtrlHome;
            case kbEnd:
                return kbCtrlEnd;
            case kbPgUp:
                return kbCtrlPgUp;
            case kbPgDn:
                return kbCtrlPgDn;
            case kbIns:
                return kbCtrlIns;
            case kbDel:
                return kbCtrlDel;
            default:
                break;
        }
    }
    // Ins and Del are the exceptions that do change their word with Shift.
    if (mods & kmShift) {
        if (plain == kbIns) return kbShiftIns;
        if (plain == kbDel) return kbShiftDel;
    }
    return plain;
}

KeyEvent Make(std::uint16_t code, std::uint8_t mods, char32_t ch = 0) { return {code, ch, mods}; }

// ncurses names extended keys like kLFT5: the base name and xterm's modifier digit
// (2 Shift, 3 Alt, 4 Shift+Alt, 5 Ctrl, 6 Ctrl+Shift, 7 Ctrl+Alt, 8 all three).
KeyEvent FromName(std::string_view name) {
    struct Base {
        std::string_view name;
        std::uint16_t word;
    };
    static constexpr Base kBases[] = {
        {"kLFT", kbLeft}, {"kRIT", kbRight}, {"kUP", kbUp},    {"kDN", kbDown}, {"kHOM", kbHome},
        {"kEND", kbEnd},  {"kNXT", kbPgDn},  {"kPRV", kbPgUp}, {"kDC", kbDel},  {"kIC", kbIns}};
    for (const Base& b : kBases) {
        // Exactly one character must follow the base name. This also guarantees that name.back()
        // below is the modifier digit and not the last letter of a bare "kUP".
        if (name.size() != b.name.size() + 1 || name.substr(0, b.name.size()) != b.name) continue;
        const char d = name.back();
        if (d < '2' || d > '8') return {};
        // The digit less one is a bit mask: '6' gives 5 = 1 + 4, Shift and Ctrl, so "kLFT6"
        // becomes kbCtrlLeft with both modifiers set.
        const int m = d - '1';
        std::uint8_t mods = 0;
        if (m & 1) mods |= kmShift;
        if (m & 2) mods |= kmAlt;
        if (m & 4) mods |= kmCtrl;
        return Make(CursorKeyWord(b.word, mods), mods);
    }
    return {};
}

}  // namespace

// functionKey must tell the two number ranges apart, because curses key numbers overlap ordinary
// code points. An empty result means no key; the curses backend's MakeKey then reports no event.
KeyEvent TranslateCursesKey(int code, bool functionKey, bool alt, std::string_view name) {
    const std::uint8_t altMod = alt ? kmAlt : 0;
    if (functionKey) {
        namespace ck = curses_key;
        // F0 itself is left out since the arithmetic below needs n of at least 1, and the limit of
        // 60 keeps group within the five entries of kGroupMods.
        if (code > ck::F0 && code <= ck::F0 + 60) {
            // F1-F12 plain, F13-F24 Shift, F25-F36 Ctrl, F37-F48 Ctrl+Shift, F49-F60 Alt.
            const int n = code - ck::F0;
            // For n = 30, group is 29 / 12 = 2 (Ctrl) and the key is 29 % 12 + 1 = 6, so the
            // result is Ctrl+F6.
            const int group = (n - 1) / 12;
            static constexpr std::uint8_t kGroupMods[] = {0, kmShift, kmCtrl, kmCtrl | kmShift,
                                                          kmAlt};
            const std::uint8_t mods = kGroupMods[group] | altMod;
            return Make(FunctionKeyWord((n - 1) % 12 + 1, mods), mods);
        }
        switch (code) {
            case ck::Up:
                return Make(kbUp, altMod);
            case ck::Down:
                return Make(kbDown, altMod);
            case ck::Left:
                return Make(kbLeft, altMod);
            case ck::Right:
                return Make(kbRight, altMod);
            case ck::Home:
                return Make(kbHome, altMod);
            case ck::End:
                return Make(kbEnd, altMod);
            case ck::PreviousPage:
                return Make(kbPgUp, altMod);
            case ck::NextPage:
                return Make(kbPgDn, altMod);
            case ck::InsertChar:
                return Make(kbIns, altMod);
            case ck::DeleteChar:
                return Make(kbDel, altMod);
            case ck::Backspace:
                return Make(kbBack, altMod);
            case ck::Enter:
                return Make(kbEnter, altMod);
            case ck::BackTab:
                return Make(kbShiftTab, kmShift);
            // In these cases the curses code itself stands for the shifted key, so Shift comes
            // from the code and not from a separate flag.
            case ck::ShiftLeft:
                return Make(kbLeft, kmShift);
            case ck::ShiftRight:
                return Make(kbRight, kmShift);
            // ncurses reports Shift+Up and Shift+Down as the scroll keys.
            case ck::ScrollBackward:
                return Make(kbUp, kmShift);
            case ck::ScrollForward:
                return Make(kbDown, kmShift);
            case ck::ShiftHome:
                return Make(kbHome, kmShift);
            case ck::ShiftEnd:
                return Make(kbEnd, kmShift);
            case ck::ShiftPreviousPage:
                return Make(kbPgUp, kmShift);
            case ck::ShiftNextPage:
                return Make(kbPgDn, kmShift);
            case ck::ShiftInsert:
                return Make(kbShiftIns, kmShift);
            case ck::ShiftDelete:
                return Make(kbShiftDel, kmShift);
            default:
                break;
        }
        // Numbers above KEY_MAX are handed out by ncurses at run time, so such keys can be
        // recognised only by name.
        if (code > ck::Max && !name.empty()) return FromName(name);
        return {};
    }

    const auto c = static_cast<char32_t>(code);
    // Enter, Tab and Backspace must be picked out before the Ctrl+letter range below, which also
    // covers 8, 9, 10 and 13 and would turn them into Ctrl+H, I, J and M.
    switch (c) {
        case 27:
            return Make(kbEsc, altMod);
        case 13:
        // The backend calls nonl(), so Enter arrives as 13 and stays distinct from 10.
        case 10:
            return Make(c == 13 ? kbEnter : kbCtrlEnter, altMod);
        case 9:
            return Make(kbTab, altMod);
        // Terminals differ in which of these two bytes Backspace sends.
        case 8:
        case 127:
            return Make(kbBack, altMod);
        case 32:
            // Alt+Space carries neither word nor character, so MakeKey drops it.
            return alt ? Make(0, kmAlt) : Make(kbSpace, 0, U' ');
        default:
            break;
    }
    if (c >= 1 && c <= 26) {
        const char32_t letter = U'A' + c - 1;
        // The scan code goes into the high byte and the control character into the low one: Ctrl+C
        // is 3, its scan code 0x2E, its word 0x2E03.
        return Make(static_cast<std::uint16_t>(ScanCodeOfLetter(letter) << 8 | c), kmCtrl | altMod);
    }
    if (text::IsControl(c) || c > 0x10FFFF) return {};
    if (alt) {
        const std::uint16_t word = AltCodeOf(c);
        // With a word the character is left at 0: Alt+X is 0x2D00 alone. Without one, as for
        // Alt+/, the character is kept so that the event is not empty.
        return Make(word, kmAlt, word ? 0 : c);
    }
    return Event::Char(c).key;
}

}  // namespace tui
