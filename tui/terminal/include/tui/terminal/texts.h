// The framework's own texts, all in this one file. This program speaks Russian.
#pragma once

namespace tui::texts {

// Message boxes, the standard status line, the terminal.
inline constexpr const char* kErrorTitle = "Ошибка";
inline constexpr const char* kWarningTitle = "Предупреждение";
inline constexpr const char* kInformationTitle = "Информация";
inline constexpr const char* kConfirmationTitle = "Подтверждение";
inline constexpr const char* kOk = "O~K~";
inline constexpr const char* kYes = "~Д~а";
inline constexpr const char* kNo = "~Н~ет";
inline constexpr const char* kCancel = "Отмена";
inline constexpr const char* kStatusExit = "~Alt+X~ Выход";
inline constexpr const char* kScreenTooSmall =
    "Окно терминала слишком мало: нужно не меньше 80 x 25 знаков.";
inline constexpr const char* kScreenSizeNow = "Сейчас: %d x %d.";
inline constexpr const char* kProgressCancel = "Esc — прервать";
inline constexpr const char* kNoTerminal = "Нет терминала для полноэкранной работы.";
// "%s" is the terminal's type, as TERM names it.
inline constexpr const char* kNoCursorAddressing =
    "Терминал «%s» не умеет ставить курсор в любое место экрана: для полноэкранной работы "
    "нужен другой терминал.";

// Name checks of the file dialog. A "%s" is replaced with the name or folder concerned.
inline constexpr const char* kNoName = "Имя файла не задано.";
inline constexpr const char* kBadCharacter = "Недопустимый символ в имени файла.";
inline constexpr const char* kNameTooLong = "Слишком длинное имя: «%s».";
inline constexpr const char* kPathTooLong = "Слишком длинный путь: «%s».";
inline constexpr const char* kWildcardInFolder =
    "Шаблон допустим только в имени файла, а не в папке «%s».";
inline constexpr const char* kNoSuchFolder = "Папка «%s» не найдена.";
inline constexpr const char* kNotAFolder = "«%s» не является папкой.";
inline constexpr const char* kNoSuchFile = "Файл «%s» не найден.";
inline constexpr const char* kNotARegularFile = "«%s» не является обычным файлом.";
inline constexpr const char* kNoAccess = "Нет доступа к «%s».";
inline constexpr const char* kCannotReadFolder = "Невозможно прочитать папку «%s».";
// Saving: why the folder of the name cannot take a file (the first %s the folder, the second one
// of the reasons below), and the question before an existing file is replaced.
inline constexpr const char* kCannotSaveIn = "Невозможно сохранить файл в папку «%s»: %s.";
inline constexpr const char* kFolderMissing = "папка не найдена";
inline constexpr const char* kFolderIsAFile = "это не папка";
inline constexpr const char* kFolderReadOnly = "нет права на запись";
inline constexpr const char* kFolderNoAccess = "нет доступа";
inline constexpr const char* kReplaceQuestion = "Файл «%s» уже существует. Заменить?";
inline constexpr const char* kFileReadOnly = "Файл «%s» только для чтения: заменить его нельзя.";

// The file dialog's standard layout and its information pane (its cancel button is kCancel).
inline constexpr const char* kFilesLabel = "Файлы";
inline constexpr const char* kOpenButton = "Открыть";
inline constexpr const char* kSaveButton = "Сохранить";
inline constexpr const char* kReplaceButton = "Замена";
inline constexpr const char* kClearButton = "Удал.";
inline constexpr const char* kFolderMark = "<папка>";

// Help. The message that a file cannot be opened is the one the program has always said; a
// damaged file's message ends, after its first fault and the count of the others, with a stop.
inline constexpr const char* kHelpTitle = "Помощь";
inline constexpr const char* kNoHelpTopic = "Для этого места справка не написана (контекст %u).";
inline constexpr const char* kNoHelpTopicTitle = "Нет справки";
inline constexpr const char* kHelpCannotOpen = "Невозможно открыть файл помощи %s";
inline constexpr const char* kHelpReadError = "Ошибка чтения файла помощи «%s».";
inline constexpr const char* kHelpIsFolder = "Файл помощи «%s» является папкой.";
inline constexpr const char* kHelpNotRegular = "Файл помощи «%s» не является обычным файлом.";
inline constexpr const char* kHelpTooLarge = "Файл помощи «%s» слишком велик (больше %d МБ).";
inline constexpr const char* kHelpMalformed = "Файл помощи «%s» испорчен: %s";
inline constexpr const char* kHelpLine = "строка %d: %s";
inline constexpr const char* kHelpMoreErrors = " (и еще ошибок: %d)";

// Faults of a help file, each reported with its line number.
inline constexpr const char* kHelpBadUtf8 = "недопустимая последовательность UTF-8";
inline constexpr const char* kHelpControlChar = "управляющий символ в тексте";
inline constexpr const char* kHelpTextOutsideTopic = "текст до первой темы (.topic)";
inline constexpr const char* kHelpUnknownCommand = "неизвестная команда %s";
inline constexpr const char* kHelpNoContexts = "в заголовке темы нет номеров контекстов";
inline constexpr const char* kHelpBadContext =
    "недопустимый номер контекста «%s» (ожидается 0..65535)";
inline constexpr const char* kHelpBadRange = "диапазон контекстов задан в обратном порядке: %s";
inline constexpr const char* kHelpNoTitle = "у темы нет заголовка";
inline constexpr const char* kHelpDuplicateContext = "контекст %u уже задан в строке %d";
inline constexpr const char* kHelpUnclosedRef = "ссылка без закрывающей скобки }";
inline constexpr const char* kHelpStrayBrace = "одиночная скобка } (для символа пишите }})";
inline constexpr const char* kHelpNestedRef = "скобка { внутри ссылки";
inline constexpr const char* kHelpBadRef = "ссылка без номера контекста: {%s}";
inline constexpr const char* kHelpEmptyRef = "пустой текст ссылки";
inline constexpr const char* kHelpUnknownTarget = "ссылка на контекст %u, для которого нет темы";
inline constexpr const char* kHelpNoTopics = "в файле нет ни одной темы";

}  // namespace tui::texts
