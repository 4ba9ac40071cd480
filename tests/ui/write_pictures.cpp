// ui_pictures FOLDER: writes the screen pictures of the program's dialogs into FOLDER (the
// tests' tests/ui/data), replacing what is there. Run it (`make pictures`) after changing a screen
// on purpose, and read the diff before committing it; the test itself only compares.
#include <cstdio>
#include <fstream>
#include <string>

#include "pictures.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ui_pictures FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (const auto& p : trafo::ui::pictures::TakeDialogPictures(TRAFO_HELP_FILE)) {
        const std::string path = folder + "/" + p.name;
        std::ofstream f(path, std::ios::binary);
        f << p.screen;
        if (!f.flush()) {
            std::fprintf(stderr, "ui_pictures: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
