// The interactive program's command line, read by hand: three forms and a file name, with the
// program's own Russian texts.
#include "ui/command_line.h"

#include "tui/files/file_names.h"

#ifndef TRAFO_VERSION
// Used when the build defines no TRAFO_VERSION; a build's own value must also be a string, since
// ProgramVersion returns it as const char*.
#define TRAFO_VERSION "unknown"
#endif

namespace trafo::ui {

namespace {

// Starts from a fresh CommandLine, so a file or action gathered before the bad argument is
// dropped.
CommandLine Refuse(std::string why) {
    CommandLine c;
    c.action = CommandLine::Action::usage_error;
    c.error = std::move(why);
    return c;
}

// An argument quoted in a message: whatever it holds reaches the terminal only as printable text.
std::string Quoted(const std::string& arg) { return "«" + tui::DisplayName(arg) + "»"; }

}  // namespace

// Expects args without the program name, since the first plain element becomes the file. The scan
// goes on after --help or --version, so "--help --foo" is still a usage error.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine c;
    // Cleared by the first "--"; after that "-x.inp" is a file name, and so is a second "--".
    bool options = true;
    bool given = false;
    for (const std::string& a : args) {
        if (options && a == "--") {
            options = false;
            continue;
        }
        if (options && (a == "--help" || a == "-h")) {
            c.action = CommandLine::Action::help;
            continue;
        }
        if (options && a == "--version") {
            // Replaces only run, so help wins in either order of the two options.
            if (c.action == CommandLine::Action::run) c.action = CommandLine::Action::version;
            continue;
        }
        // The size test lets a lone "-" through to its own message below.
        if (options && a.size() > 1 && a[0] == '-')
            return Refuse("неизвестный параметр " + Quoted(a));
        if (a.empty()) return Refuse("пустое имя файла");
        // Applies after "--" too; "./-" gets past it.
        if (a == "-")
            return Refuse("данные со стандартного ввода здесь не читаются: задайте имя файла");
        if (given) return Refuse("лишний аргумент " + Quoted(a) + ": файл данных задается один");
        c.file = a;
        given = true;
    }
    return c;
}

// The forms are spelled out here and in UsageLine separately, so a change in ParseCommandLine
// touches both.
std::string HelpText() {
    return "Использование: trafo [ФАЙЛ.inp]\n"
           "               trafo --help | --version\n"
           "\n"
           "Программа оптимизации параметров трансформатора с броневым или тороидальным\n"
           "сердечником: полноэкранная работа в терминале не меньше 80 x 25 знаков.\n"
           "С файлом входных данных программа начинает с его загрузки, как по F3:\n"
           "сразу открывается диалог входных параметров с данными файла.\n"
           "\n"
           "  -h, --help   показать эту справку и выйти\n"
           "  --version    показать версию и выйти\n"
           "  --           дальше только имя файла (для имени, начинающегося с \"-\")\n"
           "\n"
           "Коды завершения: 0 - работа окончена, 1 - нет терминала или сбой,\n"
           "2 - неверный вызов.\n";
}

const char* ProgramVersion() { return TRAFO_VERSION; }

// The std::string is needed because two C strings cannot be joined with +.
std::string VersionText() { return std::string("trafo ") + ProgramVersion() + "\n"; }

std::string UsageLine() { return "Использование: trafo [ФАЙЛ.inp] | --help | --version\n"; }

}  // namespace trafo::ui
