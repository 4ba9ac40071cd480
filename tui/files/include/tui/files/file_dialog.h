// The file dialog: the list of a folder's files and subfolders, the information pane about the
// current item, and the dialog base class that checks the chosen name before it lets the dialog
// end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tui/files/dir_listing.h"
#include "tui/files/file_names.h"
#include "tui/views/input_line.h"
#include "tui/views/list_viewer.h"
#include "tui/views/window.h"

namespace tui {

// Options of a file dialog: which buttons the standard layout builds, and whether the folder is
// read during construction.
enum : std::uint16_t {
    fdOkButton = 0x0001,       // "Сохранить", cmFileOpen
    fdOpenButton = 0x0002,     // "Открыть", cmFileOpen, the default button
    fdReplaceButton = 0x0004,  // "Замена", cmFileReplace
    fdClearButton = 0x0008,    // "Удал.", cmFileClear
    fdNoLoadDir = 0x0100,
};

// Broadcasts from a file list to its dialog (source: the list).
enum : std::uint16_t {
    cmFileFocused = 72,        // another item became current
    cmFileDoubleClicked = 73,  // an item was chosen: a double click, or Enter on a folder
};

// The items of one folder, in two columns when its scroll bar is horizontal, one when vertical.
class FileList : public ListViewer {
public:
    // Ends a name too long for its column, in place of its last character that fits (before the
    // '/' of a folder's name).
    static constexpr const char* kCutMark = "…";

    FileList(const Rect& bounds, ScrollBar* scrollBar);

    // Lists `folder` with `wildcard`. When the folder cannot be read, the list is left as it was
    // and the status says why.
    Status ReadDirectory(std::string_view folder, std::string_view wildcard);
    const DirListing& Listing() const { return listing_; }
    const std::string& Wildcard() const { return wildcard_; }
    // The focused item, or nullptr when the list is empty.
    const DirEntry* CurrentEntry() const;

    std::string GetText(int item, int maxWidth) const override;
    void FocusItem(int item) override;
    void SelectItem(int item) override;
    void HandleEvent(Event& event) override;

private:
    DirListing listing_;
    std::string wildcard_;
};

// Two lines about the list of its dialog: the folder with the filter, and the current item's
// name, size (or <папка>), date and time. It follows the list through its broadcasts.
class FileInfoPane : public View {
public:
    explicit FileInfoPane(const Rect& bounds);

    Palette GetPalette() const override;
    void Draw(Canvas& canvas) override;
    void HandleEvent(Event& event) override;

private:
    const FileList* list_ = nullptr;
};

// The text of the pane's second line for an item, `width` characters at most; exposed for tests.
std::string FileInfoLine(const DirEntry& entry, int width);

// The file dialog. Its data is one text, the file name: given before execution it is shown in
// the name line, and one holding a wildcard becomes the list's filter at once (the name line then
// takes the focus); taken after an ending other than cmCancel it is the chosen file's full path.
//
// The dialog ends with cmFileOpen, cmFileReplace, cmFileClear or cmOK (a file chosen in the list)
// only once the name is acceptable; a wildcard re-filters and a folder name changes the folder,
// both keeping it open; anything else it refuses with a message box saying why.
//
// Saving (a dialog without "Открыть"): Enter in the name line acts as its first button; a name
// typed without an extension gets that of a "*.ext" filter; an existing file is replaced only
// after the user says yes (no: back in the name line with the name selected); a typed name stays
// in the line when the focus moves to the list, until the user moves within it. The standard
// layout's history keeps no name that is only a folder.
//
// A derived dialog with a layout of its own builds on the bare constructor: it inserts the name
// line (fileName), its label and history button, the scroll bar, the file list (fileList), its
// label, the buttons and an information pane where it likes, sets wildCard, and then calls
// ReadDirectory unless fdNoLoadDir is among its options.
class FileDialog : public Dialog {
public:
    // How many characters the name line of the standard layout holds.
    static constexpr std::size_t kNameLength = 79;

    // A dialog without controls.
    FileDialog(const Rect& bounds, std::string title, std::uint16_t options);
    // The standard layout, 49 x 19, centred: the name line (showing `wildcard`, cut to
    // kNameLength, which is also the filter) with the label `inputName` and history list
    // `historyId`, the file list, the buttons that `options` asks for, then "Отмена", and the
    // information pane. A program's own file dialog is this with its own arguments.
    FileDialog(std::string_view wildcard, std::string title, std::string inputName,
               std::uint16_t options, std::uint8_t historyId);

    std::uint16_t FileOptions() const { return fileOptions_; }
    // Open when the dialog has an "Открыть" button (the file must exist), else save.
    FileDialogMode Mode() const;
    InputLine* NameLine() const { return fileName; }
    FileList* List() const { return fileList; }
    const std::string& WildCard() const { return wildCard; }
    const std::string& Directory() const { return directory; }
    // The full path chosen, once an ending has been accepted.
    const std::string& ChosenPath() const { return chosen_; }

    // Lists `folder` (the current directory when empty) with wildCard and makes it the dialog's
    // directory. False, with the reason shown in a message box, when it cannot be read.
    bool ReadDirectory(std::string_view folder = {});

    // Whether the dialog may end with `command`; refuses with a message box saying why. A
    // wildcard or a folder in the name line re-lists and keeps the dialog open.
    virtual bool Valid(std::uint16_t command);

    void HandleEvent(Event& event) override;
    std::size_t DataSize() const override { return 1; }
    void SetData(DataCursor& data) override;
    void GetData(DataCursor& data) override;

protected:
    InputLine* fileName = nullptr;
    FileList* fileList = nullptr;
    std::string wildCard;
    std::string directory;

private:
    bool ChangeTo(const std::string& folder, const std::string& wildcard);
    bool AcceptListed(const DirEntry& entry, std::uint16_t command);
    bool AcceptSaved(std::string path, const std::string& typed);
    // True when `path` does not exist or the user agrees to replace it.
    bool ConfirmReplace(const std::string& path);
    void Refuse(const Status& why);
    std::uint16_t fileOptions_;
    std::string chosen_;
};

}  // namespace tui
