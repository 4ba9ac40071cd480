// Translation of what ncurses reports for a key into our key words: a pure function, so it is
// tested without a terminal. The ncurses key numbers are repeated here (the terminal backend
// checks them against <curses.h> at compile time).
#pragma once

#include <cstdint>
#include <string_view>

#include "tui/terminal/event.h"

namespace tui {

namespace curses_key {
inline constexpr int Down = 0402, Up = 0403, Left = 0404, Right = 0405, Home = 0406,
                     Backspace = 0407, F0 = 0410, DeleteChar = 0512, InsertChar = 0513,
                     ScrollForward = 0520, ScrollBackward = 0521, NextPage = 0522,
                     PreviousPage = 0523, Enter = 0527, BackTab = 0541, End = 0550,
                     ShiftDelete = 0577, ShiftEnd = 0602, ShiftHome = 0607, ShiftInsert = 0610,
                     ShiftLeft = 0611, ShiftNextPage = 0614, ShiftPreviousPage = 0616,
                     ShiftRight = 0622, Mouse = 0631, Resize = 0632, Max = 0777;
}  // namespace curses_key

// A function key code from ncurses (functionKey) or a character (wide character value). `alt`
// says it came after an Esc prefix. `name` is ncurses' name for codes it defines at run time
// (kLFT5 and the like), empty otherwise. A code with no meaning gives code 0 and ch 0.
KeyEvent TranslateCursesKey(int code, bool functionKey, bool alt, std::string_view name);

}  // namespace tui
