// The file dialog, its file list and its information pane.
#include "tui/files/file_dialog.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>

#include "text/utf8.h"
#include "tui/application/history.h"
#include "tui/application/message_box.h"
#include "tui/terminal/text.h"
#include "tui/terminal/texts.h"
#include "tui/views/button.h"
#include "tui/views/scroll_bar.h"
#include "tui/views/static_text.h"

namespace tui {

// --- FileList -------------------------------------------------------------------------------

FileList::FileList(const Rect& bounds, ScrollBar* scrollBar)
    : ListViewer(bounds, scrollBar && !scrollBar->Vertical() ? 2 : 1,
                 scrollBar && !scrollBar->Vertical() ? scrollBar : nullptr,
                 scrollBar && scrollBar->Vertical() ? scrollBar : nullptr) {
    // No bar or a vertical one gives the list a single column; a bar that is not vertical gives it
    // two.
    SetOptions(ofSelectable);
}

// Reads into a local first, so a folder that cannot be read leaves the old entries, filter and
// focus as they were.
Status FileList::ReadDirectory(std::string_view folder, std::string_view wildcard) {
    DirListing next = ::tui::ReadDirectory(folder, wildcard);
    if (!next.status) return next.status;
    listing_ = std::move(next);
    wildcard_ = wildcard;
    SetRange(static_cast<int>(listing_.entries.size()));
    // Done for an empty folder too: FocusItem sends cmFileFocused, and only through that broadcast
    // does the information pane learn which list to show. The range is set before it, so that the
    // focus is judged against the new entries.
    FocusItem(0);
    return Status::Ok();
}

// Null for an empty list or a focus outside the entries. The pointer leads into listing_, so it
// holds only until the next successful ReadDirectory.
const DirEntry* FileList::CurrentEntry() const {
    const int i = Focused();
    if (i < 0 || i >= static_cast<int>(listing_.entries.size())) return nullptr;
    return &listing_.entries[static_cast<std::size_t>(i)];
}

std::string FileList::GetText(int item, int maxWidth) const {
    if (item < 0 || item >= static_cast<int>(listing_.entries.size()) || maxWidth <= 0) return {};
    const DirEntry& entry = listing_.entries[static_cast<std::size_t>(item)];
    const std::string& name = entry.display;
    const auto width = static_cast<std::size_t>(maxWidth);
    // The width counts characters, not bytes, so a Cyrillic name is not cut too early.
    if (text::CharCount(name) <= width) return name;
    // A name cut to its column ends with a mark, so that it is never taken for a shorter one; a
    // folder's keeps its '/' after the mark, so that it is not taken for a file.
    const bool slash = entry.is_folder && !name.empty() && name.back() == '/' && width >= 3;
    // Room is kept for the mark and, for a folder, for its '/': at width 8 "documents/" is cut to
    // "docume" before both are added. At width 2 no letter would be left beside them, hence the
    // lower limit of 3 for the slash.
    return text::TruncateChars(name, width - (slash ? 2 : 1)) + kCutMark + (slash ? "/" : "");
}

// The base class moves the focus first, so whoever hears the broadcast already gets the new entry
// from CurrentEntry.
void FileList::FocusItem(int item) {
    ListViewer::FocusItem(item);
    if (Owner()) Owner()->Broadcast(cmFileFocused, this);
}

// The focus moves before the double click is announced, because the dialog takes the entry from
// CurrentEntry and not from an item number. Without a current entry no double click is sent.
void FileList::SelectItem(int item) {
    if (item != Focused()) FocusItem(item);
    if (Owner() && CurrentEntry()) Owner()->Broadcast(cmFileDoubleClicked, this);
}

void FileList::HandleEvent(Event& event) {
    if (event.what == evKeyDown && GetState(sfFocused)) {
        // Space marks nothing in a file list.
        if (event.key.code == kbSpace || event.key.ch == U' ') {
            ClearEvent(event);
            return;
        }
        // Enter on a folder enters it; on a file it goes on to the dialog's default button.
        const DirEntry* e = CurrentEntry();
        // Takes the same way as a double click: SelectItem broadcasts, and the dialog answers by
        // reading the folder. That replaces the entries, so e must not be used after the call.
        if (event.key.code == kbEnter && e && e->is_folder) {
            ClearEvent(event);
            SelectItem(Focused());
            return;
        }
    }
    ListViewer::HandleEvent(event);
}

// --- FileInfoPane ---------------------------------------------------------------------------

FileInfoPane::FileInfoPane(const Rect& bounds) : View(bounds) {}

Palette FileInfoPane::GetPalette() const {
    static constexpr std::array<std::uint8_t, 1> kPalette = {dc::InfoPane};
    return kPalette;
}

namespace {

// The last `width` characters of a text, "..." in front when it had to be cut.
std::string Tail(std::string_view text, int width) {
    // Decoded first, so that the cut falls between characters and never inside a multi-byte one.
    const std::u32string chars = text::DecodeUtf8(text);
    if (static_cast<int>(chars.size()) <= width) return std::string(text);
    if (width <= 3)
        return text::EncodeUtf8(std::u32string_view(chars).substr(chars.size() - width));
    return "..." + text::EncodeUtf8(std::u32string_view(chars).substr(chars.size() - (width - 3)));
}

}  // namespace

// Lays out the name at the left and size, date and time at the right, filling exactly `width`
// characters when there is room for both.
std::string FileInfoLine(const DirEntry& entry, int width) {
    char when[32];
    std::snprintf(when, sizeof when, "%02d.%02d.%04d  %02d:%02d", entry.time.day, entry.time.month,
                  entry.time.year, entry.time.hour, entry.time.minute);
    std::string size;
    if (entry.is_folder) {
        size = texts::kFolderMark;
    } else {
        char digits[24];
        std::snprintf(digits, sizeof digits, "%ju", entry.size);
        size = digits;
    }
    const std::string right = size + "  " + when;
    const int right_width = static_cast<int>(text::CharCount(right));
    // The name gives way, not the size or date. At width 45 with the size "1234", the right part
    // takes 4 + 2 + 17 = 23 characters, which leaves 21 for the name and at least one blank
    // between them.
    const int name_width = std::max(0, width - right_width - 1);
    std::string name = text::TruncateChars(entry.display, static_cast<std::size_t>(name_width));
    const int pad = width - static_cast<int>(text::CharCount(name)) - right_width;
    // Reached when the right part alone fills the width: the name is then empty, and the line is
    // cut at its end, so the size outlasts the time.
    if (pad < 1) return text::TruncateChars(name + " " + right, static_cast<std::size_t>(width));
    return name + std::string(static_cast<std::size_t>(pad), ' ') + right;
}

void FileInfoPane::Draw(Canvas& canvas) {
    const std::uint8_t attr = GetColor(1);
    canvas.Fill(GetExtent(), U' ', attr);
    // Null until the first cmFileFocused arrives; the pane is then just a blank area.
    if (!list_) return;
    const int width = size_.x - 2;  // a blank column at each side
    const DirListing& listing = list_->Listing();
    // Substitutes go in before the cut, so a broken byte or control character counts as the one
    // character it is shown as.
    canvas.Text(1, 0, Tail(DisplayName(listing.folder + list_->Wildcard()), width), attr, width);
    if (size_.y < 2) return;
    // An empty list has no current entry, and the second row stays blank.
    if (const DirEntry* e = list_->CurrentEntry()) canvas.Text(1, 1, FileInfoLine(*e, width), attr);
}

void FileInfoPane::HandleEvent(Event& event) {
    View::HandleEvent(event);
    // The pane borrows the list from the broadcast and does not own it. A source of another type
    // makes the cast null, which Draw takes as nothing to show.
    if (event.what == evBroadcast && event.message.command == cmFileFocused)
        list_ = dynamic_cast<const FileList*>(event.message.source);
}

// --- FileDialog -----------------------------------------------------------------------------

FileDialog::FileDialog(const Rect& bounds, std::string title, std::uint16_t options)
    : Dialog(bounds, std::move(title)), fileOptions_(options) {}

// The delegated constructor inserts no controls, which is why the methods below test fileName and
// fileList for null. Here the order matters: the name line and the list must exist before the
// labels and the history button that are given their pointers.
FileDialog::FileDialog(std::string_view wildcard, std::string title, std::string inputName,
                       std::uint16_t options, std::uint8_t historyId)
    : FileDialog(Rect(15, 1, 64, 20), std::move(title), options) {
    SetOptions(ofCentered);
    // Cut to the capacity of the name line, so that the line can show the whole filter.
    wildCard = text::TruncateChars(wildcard, kNameLength);
    fileName = Insert(std::make_unique<InputLine>(Rect(3, 3, 31, 4), kNameLength));
    fileName->SetText(wildCard);
    // std::move only casts at this point; the string is taken inside make_unique, after
    // MarkedWidth has measured it, whichever argument is evaluated first.
    Insert(std::make_unique<Label>(Rect(2, 2, 3 + MarkedWidth(inputName), 3), std::move(inputName),
                                   fileName));
    auto* history =
        Insert(std::make_unique<HistoryButton>(Rect(31, 3, 34, 4), fileName, historyId));
    // A folder alone ("../", left by the list) is a step on the way, not a name to offer again.
    history->SetKeeps([](std::string_view text) { return !NamesOnlyAFolder(text); });
    auto* bar = Insert(std::make_unique<ScrollBar>(Rect(3, 14, 34, 15)));
    fileList = Insert(std::make_unique<FileList>(Rect(3, 6, 34, 14), bar));
    Insert(std::make_unique<Label>(Rect(2, 5, 8, 6), texts::kFilesLabel, fileList));

    // The place of the next button. Each one inserted moves it down three rows, so the buttons
    // asked for stand without gaps: with fdOpenButton alone, Open is at row 3 and Cancel at row 6.
    Rect slot(35, 3, 46, 5);
    const struct {
        std::uint16_t option;
        const char* title;
        std::uint16_t command;
        std::uint8_t flags;
    } buttons[] = {
        {fdOpenButton, texts::kOpenButton, cmFileOpen, bfDefault},
        {fdOkButton, texts::kSaveButton, cmFileOpen, bfNormal},
        {fdReplaceButton, texts::kReplaceButton, cmFileReplace, bfNormal},
        {fdClearButton, texts::kClearButton, cmFileClear, bfNormal},
    };
    for (const auto& b : buttons) {
        if (!(options & b.option)) continue;
        Insert(std::make_unique<Button>(slot, b.title, b.command, b.flags));
        slot = slot.Moved(0, 3);
    }
    Insert(std::make_unique<Button>(slot, texts::kCancel, cmCancel, bfNormal));
    // Inserted before the first reading below, whose cmFileFocused broadcast gives the pane its
    // list.
    Insert(std::make_unique<FileInfoPane>(Rect(1, 16, 48, 18)));
    // The name line becomes current before the folder is read; HandleEvent copies a focused entry
    // into the line only while the list is current, so the filter stays visible.
    fileName->Select();
    // With fdNoLoadDir the folder stays unset until ReadDirectory is called, or until Valid,
    // SetData or GetData finds it empty and takes the current directory.
    if (!(options & fdNoLoadDir)) ReadDirectory();
}

// Only fdOpenButton makes an open dialog; every other set of buttons is held to the rules of
// saving.
FileDialogMode FileDialog::Mode() const {
    return (fileOptions_ & fdOpenButton) ? FileDialogMode::open : FileDialogMode::save;
}

void FileDialog::Refuse(const Status& why) {
    MessageBox(why.message(), mfError | mfOKButton);
    // Back in the name line with its text selected, so that what is typed next replaces it.
    if (fileName) {
        fileName->Select();
        fileName->SelectAll();
    }
}

// Changes folder and filter together or not at all: both members are set only after the list has
// been read. A failure has already been shown to the user when false comes back, so callers need
// not report it.
bool FileDialog::ChangeTo(const std::string& folder, const std::string& wildcard) {
    if (!fileList) return false;
    if (const Status read = fileList->ReadDirectory(folder, wildcard); !read) {
        Refuse(read);
        return false;
    }
    directory = fileList->Listing().folder;
    wildCard = wildcard;
    return true;
}

// An empty folder means the process's current directory. Unlike ChangeTo, this keeps the requested
// folder even when it cannot be read.
bool FileDialog::ReadDirectory(std::string_view folder) {
    const std::string where = folder.empty() ? CurrentDirectory() : AsFolder(folder);
    if (!fileList) {
        directory = where;
        return true;
    }
    if (const Status read = fileList->ReadDirectory(where, wildCard); !read) {
        // Still the dialog's folder, so that a typed name resolves where the user expects.
        directory = where;
        Refuse(read);
        return false;
    }
    directory = fileList->Listing().folder;
    return true;
}

// True means chosen_ is set and the dialog may end. A folder gives false even when it was entered,
// since the dialog stays open to show it.
bool FileDialog::AcceptListed(const DirEntry& entry, std::uint16_t command) {
    if (entry.is_folder) {
        // The path is built from entry before ChangeTo runs. The entry lives in the listing that
        // ChangeTo replaces, so nothing may read it afterwards.
        if (ChangeTo(NormalizePath(entry.name, directory), wildCard) && fileName)
            fileName->SetText(wildCard);
        return false;
    }
    // Built from the name on disk, not from display, whose substitutes would name another file. It
    // relies on directory ending in '/'.
    const std::string path = directory + entry.name;
    // Replace writes, so even in an open dialog it is checked by the rules of saving.
    const FileDialogMode mode = command == cmFileReplace ? FileDialogMode::save : Mode();
    // Clear takes a listed file as it is, with neither check nor question.
    if (command != cmFileClear) {
        if (const Status problem = CheckFileName(path, mode); !problem) {
            Refuse(problem);
            return false;
        }
        if (mode == FileDialogMode::save && !ConfirmReplace(path)) return false;
    }
    chosen_ = path;
    return true;
}

bool FileDialog::ConfirmReplace(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return true;
    // Any answer but Yes, closing the box included, counts as a refusal.
    const std::uint16_t answer = MessageBox(FillIn(texts::kReplaceQuestion, {DisplayName(path)}),
                                            mfConfirmation | mfYesButton | mfNoButton);
    if (answer == cmYes) return true;
    // Back in the name line with the name selected, to be kept, changed or typed anew.
    if (fileName) {
        fileName->Select();
        fileName->SelectAll();
    }
    return false;
}

// Tells whether the dialog may end with this command. False covers both a refused name and a text
// that only changed the folder or the filter; true for anything but cancel, given a name line,
// means that chosen_ has been set.
bool FileDialog::Valid(std::uint16_t command) {
    if (command == cmCancel || !fileName) return true;
    if (directory.empty()) directory = CurrentDirectory();
    const std::string typed = fileName->Text();

    // The name line shows a listed name with substitutes; it stands for the name on disk.
    if (fileList) {
        // Compared with the display name cut as the line cuts it, otherwise a listed name longer
        // than the line would never be recognised.
        const auto shows = [&](const DirEntry& e) {
            return typed == text::TruncateChars(e.display, fileName->MaxChars());
        };
        // The focused entry is tried first because two names can look alike: bytes FE and FF in
        // the same place both show as one substitute. Failing that, the first match in list order
        // is taken.
        const DirEntry* e = fileList->CurrentEntry();
        if (!e || !shows(*e)) {
            e = nullptr;
            for (const DirEntry& other : fileList->Listing().entries)
                if (shows(other)) {
                    e = &other;
                    break;
                }
        }
        // "../" is left to ResolveName, which turns it into the parent folder like any typed path.
        if (e && e->name != "../") return AcceptListed(*e, command);
    }

    const FileDialogMode mode = command == cmFileReplace ? FileDialogMode::save : Mode();
    const NameResolution r = ResolveName(typed, directory, mode);
    if (!r.status) {
        // Clear accepts a name that the check refuses, for example a file that does not exist in
        // an open dialog.
        if (command == cmFileClear) {
            chosen_ = NormalizePath(typed, directory);
            return true;
        }
        Refuse(r.status);
        return false;
    }
    switch (r.kind) {
        case NameResolution::Kind::filter:
            ChangeTo(r.folder, r.wildcard);
            return false;
        case NameResolution::Kind::change_dir:
            // The name line goes back to the filter, so the folder just entered is not resolved
            // again by the next Enter.
            if (ChangeTo(r.folder, wildCard)) fileName->SetText(wildCard);
            return false;
        case NameResolution::Kind::file:
            // Saving may still add an extension and ask about replacing; for opening, ResolveName
            // has checked all there is to check.
            if (mode == FileDialogMode::save) return AcceptSaved(r.path, typed);
            chosen_ = r.path;
            return true;
    }
    return false;
}

bool FileDialog::AcceptSaved(std::string path, const std::string& typed) {
    // A name typed without an extension gets the filter's, so that the file shows under it.
    const std::string ext = DefaultExtension(wildCard);
    // With the filter "*.out", a typed "report" gives "/tmp/report.out" in the folder "/tmp/",
    // while "report.txt" stays as it is.
    if (!ext.empty() && LacksExtension(path)) {
        path += ext;
        // Blanks at the end must go before the extension is added, or "report " would be shown as
        // "report .out". ResolveName has already left them out of the path.
        std::string shown = typed;
        while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\t')) shown.pop_back();
        shown += ext;
        // Shown only when the line can hold it: a cut one ("name.ou") would name another file.
        if (fileName && text::CharCount(shown) <= fileName->MaxChars()) fileName->SetText(shown);
        // ResolveName checked the path without the extension. The longer one is a different file,
        // which may be write-protected, no regular file or too long, so it is checked anew.
        if (const Status problem = CheckFileName(path, FileDialogMode::save); !problem) {
            Refuse(problem);
            return false;
        }
    }
    if (!ConfirmReplace(path)) return false;
    chosen_ = path;
    return true;
}

void FileDialog::HandleEvent(Event& event) {
    // A save dialog has no default button; Enter in its name line does what its first button
    // does, so that a typed name is never silently passed over.
    if (event.what == evKeyDown && event.key.code == kbEnter && GetState(sfModal) && fileName &&
        Current() == fileName && Mode() == FileDialogMode::save) {
        // Cleared before Valid, which may open a message box, and so that no other view acts on
        // the same Enter.
        ClearEvent(event);
        if (Valid(cmFileOpen)) EndModal(cmFileOpen);
        return;
    }
    if (event.what == evCommand && GetState(sfModal)) {
        const std::uint16_t c = event.message.command;
        if (c == cmFileOpen || c == cmFileReplace || c == cmFileClear || c == cmOK) {
            ClearEvent(event);
            // When Valid says no, the event is still used up and the dialog stays open, perhaps
            // showing another folder.
            if (Valid(c)) EndModal(c);
            return;
        }
    }
    if (event.what == evBroadcast && fileList && event.message.source == fileList) {
        const DirEntry* e = fileList->CurrentEntry();
        // While the user moves through the list, the name line shows where they are. A save
        // dialog keeps a typed name when the focus only passes to the list.
        const bool moved =
            event.message.command == cmFileFocused ||
            (event.message.command == cmReceivedFocus && Mode() == FileDialogMode::open);
        // Requiring the list to be current protects the text being typed: a reading of the folder
        // also moves the focus in the list, and must not overwrite the name line.
        if (moved && e && fileName && Current() == fileList) fileName->SetText(e->display);
        if (event.message.command == cmFileDoubleClicked && e) {
            ClearEvent(event);
            // Set before the check, so that a refusal finds the offending name in the line and
            // selects it.
            if (fileName && !e->is_folder) fileName->SetText(e->display);
            // Entering a folder replaces the listing, so e is no longer valid after this call.
            if (AcceptListed(*e, cmOK)) EndModal(cmOK);
            DrawNow();
            return;
        }
    }
    Dialog::HandleEvent(event);
}

void FileDialog::SetData(DataCursor& data) {
    const std::string text = data.ReadText();
    if (fileName) fileName->SetText(text);
    if (!HasWildcard(text)) return;
    if (directory.empty()) directory = CurrentDirectory();
    const NameResolution r = ResolveName(text, directory, Mode());
    if (r.status && r.kind == NameResolution::Kind::filter) {
        wildCard = r.wildcard;
        if (fileList)
            ChangeTo(r.folder, r.wildcard);
        else
            directory = r.folder;
    }
    if (fileName) fileName->Select();
}

void FileDialog::GetData(DataCursor& data) {
    // No name has been accepted yet, so the text of the name line is taken as a path, without any
    // check.
    if (chosen_.empty() && fileName) {
        if (directory.empty()) directory = CurrentDirectory();
        chosen_ = NormalizePath(fileName->Text(), directory);
    }
    data.WriteText(chosen_);
}

}  // namespace tui
