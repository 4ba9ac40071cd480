// Opening the pictures' plug-in on the first picture, once for the process.
#include "tools/pictures.h"

#include <dlfcn.h>

#include <string>
#include <system_error>

#include "base/i18n.h"
#include "run/file_writer.h"
#include "run/texts.h"
#include "tools/pictures/plugin.h"

#if !defined(TRAFO_PICTURES_DIR) || !defined(TRAFO_PICTURES_INSTALL_DIR)
#error "the build gives the plug-in's folders"
#endif

namespace trafo::sweep {

namespace fs = std::filesystem;

fs::path pictures_plugin_path(bool* installation_folder) {
    std::error_code ec;
    const fs::path program = fs::read_symlink("/proc/self/exe", ec);
    const bool known = !ec && program.is_absolute();
    if (installation_folder) *installation_folder = !known;
    // A relative name would be looked for from the current folder, where anyone may have put a
    // library of that name.
    const fs::path dir =
        known ? program.parent_path() / TRAFO_PICTURES_DIR : fs::path(TRAFO_PICTURES_INSTALL_DIR);
    return (dir / "trafo-pictures.so").lexically_normal();
}

namespace {

// The program's own writer, whose temporary files its signal guard knows.
Status write_with_program(const std::string& path, const FileContents& contents) {
    return replace_file(path, contents);
}

struct Plugin {
    const pictures::PluginFunctions* functions = nullptr;
    std::string error;
};

const Plugin& plugin() {
    static const Plugin loaded = [] {
        Plugin p;
        bool installation_folder = false;
        const fs::path path = pictures_plugin_path(&installation_folder);
        const std::string where = in_quotes(path.string());
        if (!path.is_absolute()) {  // a build configured with a relative installation folder
            p.error = base::format(
                base::tr("No pictures can be drawn: the pictures' module {1} is not named by an "
                         "absolute path."),
                {where});
            return p;
        }
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            p.error = base::format(
                installation_folder
                    ? base::tr("No pictures can be drawn: the program's own folder is unknown "
                               "(/proc/self/exe cannot be read), and the pictures' module of its "
                               "installation, {1}, does not open: {2}.")
                    : base::tr("No pictures can be drawn: the pictures' module {1} does not open: "
                               "{2}."),
                {where, why ? why : ""});
            return p;
        }
        using Entry =
            const pictures::PluginFunctions* (*)(int, pictures::PictureWriter, base::Translator);
        const auto entry = reinterpret_cast<Entry>(::dlsym(handle, kPicturesPluginEntry));
        // The plug-in speaks the program's language: it is handed the translator in force.
        p.functions = entry ? entry(pictures::kPluginInterface, write_with_program,
                                    base::current_translator())
                            : nullptr;
        if (!p.functions)
            p.error = base::format(
                base::tr("No pictures can be drawn: the pictures' module {1} is of another build "
                         "of the program."),
                {where});
        return p;  // the module stays open until the program ends
    }();
    return loaded;
}

}  // namespace

Status draw_sweep_plot(const fs::path& file, const pictures::SweepPlot& plot) {
    const Plugin& p = plugin();
    if (!p.functions) return Status::Error(p.error);
    return p.functions->write_sweep_plot(file, plot, nullptr);
}

Status draw_optimum(const fs::path& file, const CalcReport& report) {
    const Plugin& p = plugin();
    if (!p.functions) return Status::Error(p.error);
    return p.functions->write_drawing(file, report);
}

}  // namespace trafo::sweep

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig, through which the plug-in's Cairo and Pango find their fonts, keeps its
// configuration and caches until the process ends; the leak checker of a sanitizer build (which
// reads this from the program, not from the plug-in) is told not to report them, nor to print
// that it did not.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
