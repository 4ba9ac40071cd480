// Message boxes: a centred dialog sized to its text with its buttons under it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tui {

class Application;

enum : std::uint16_t {
    mfWarning = 0x0000,
    mfError = 0x0001,
    mfInformation = 0x0002,
    mfConfirmation = 0x0003,
    mfYesButton = 0x0100,
    mfNoButton = 0x0200,
    mfOKButton = 0x0400,
    mfCancelButton = 0x0800,
    mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton,
    mfOKCancel = mfOKButton | mfCancelButton,
};

// Replaces each %s of the format by the parameter (the only substitution message boxes use).
std::string FormatMessage(std::string_view format, std::string_view param);

// Runs the box modally on the application's desktop; returns the ending command (cmOK, cmYes,
// cmNo, cmCancel), or cmCancel when there is no application. Characters 3 and 13 centre and
// break lines as in static text.
std::uint16_t MessageBox(Application& app, std::string_view text, std::uint16_t options);
std::uint16_t MessageBox(Application& app, std::string_view format, std::string_view param,
                         std::uint16_t options);
// The same on the running application.
std::uint16_t MessageBox(std::string_view text, std::uint16_t options);
std::uint16_t MessageBox(std::string_view format, std::string_view param, std::uint16_t options);

}  // namespace tui
