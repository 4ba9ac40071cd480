// The screen pictures of the program's dialogs: each one as the in-memory terminal shows it, taken
// in one fixed sequence from a fresh start. The test compares them with the files kept in
// tests/ui/data; the program ui_pictures (`make pictures`) writes those files anew after a
// deliberate change of a screen, so that the change is seen in the diff.
#pragma once

#include <string>
#include <vector>

namespace trafo::ui::pictures {

struct Picture {
    std::string name;    // its file in tests/ui/data
    std::string screen;  // the screen's text, a line per row
};

// Runs the program on an 80 x 25 in-memory terminal with the given help file.
std::vector<Picture> TakeDialogPictures(const std::string& help_file);

}  // namespace trafo::ui::pictures
