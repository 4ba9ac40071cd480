// The framework's own texts, in one place. This program speaks Russian.
#pragma once

namespace tui::texts {

inline constexpr const char* kErrorTitle = "Ошибка";
inline constexpr const char* kWarningTitle = "Предупреждение";
inline constexpr const char* kInformationTitle = "Информация";
inline constexpr const char* kConfirmationTitle = "Подтверждение";
// Tildes stand in pairs around part of a label; rewording has to keep both.
inline constexpr const char* kOk = "O~K~";
inline constexpr const char* kYes = "~Д~а";
inline constexpr const char* kNo = "~Н~ет";
inline constexpr const char* kCancel = "Отмена";
inline constexpr const char* kStatusExit = "~Alt+X~ Выход";
// The minimum is spelled out here, not formatted in, so it follows no constant.
inline constexpr const char* kScreenTooSmall =
    "Окно терминала слишком мало: нужно не меньше 80 x 25 знаков.";
// A printf format taking two int values: 70 and 20 give "Сейчас: 70 x 20."
inline constexpr const char* kScreenSizeNow = "Сейчас: %d x %d.";
inline constexpr const char* kNoTerminal = "Нет терминала для полноэкранной работы";

}  // namespace tui::texts
