// Cairo surfaces for the three picture formats, written through a temporary file in the target's
// folder and renamed over the target at the end.
#include "picture_file.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

namespace trafo::pictures {

namespace fs = std::filesystem;

std::optional<PictureFormat> format_of(const fs::path& file) {
    std::string ext = file.extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (ext == ".svg") return PictureFormat::svg;
    if (ext == ".png") return PictureFormat::png;
    if (ext == ".pdf") return PictureFormat::pdf;
    return std::nullopt;
}

namespace {

std::string quoted(const fs::path& p) { return "«" + p.string() + "»"; }

std::string reason(int e) {
    switch (e) {
        case EACCES:
        case EPERM:
            return "нет права на запись";
        case EROFS:
            return "файловая система доступна только для чтения";
        case ENOSPC:
        case EDQUOT:
            return "нет места на диске";
        case ENOENT:
            return "папка не существует";
        case ENOTDIR:
            return "в пути стоит файл, а не папка";
        case EISDIR:
            return "на этом месте папка";
        case ENAMETOOLONG:
            return "слишком длинное имя";
        default:
            return std::strerror(e);
    }
}

Status cannot_write(const fs::path& file, const std::string& why) {
    return Status::Error("Не удалось записать рисунок " + quoted(file) + ": " + why + ".");
}

// The temporary file: hidden, beside the target, created anew (never an existing file) with the
// permissions a plain new file gets.
struct TempFile {
    fs::path path;
    int fd = -1;

    ~TempFile() {
        if (fd >= 0) ::close(fd);
        if (!path.empty()) ::unlink(path.c_str());
    }
    // Closes the file after flushing it to the disk; errno on failure, else 0.
    int close() {
        int e = ::fsync(fd) == 0 ? 0 : errno;
        if (e == EINVAL) e = 0;  // a file system that cannot sync: nothing to flush
        if (::close(fd) != 0 && e == 0) e = errno;
        fd = -1;
        return e;
    }
    void keep() { path.clear(); }
};

int create_temp(const fs::path& folder, const fs::path& name, TempFile& temp) {
    static std::atomic<unsigned> counter{0};
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Appended piece by piece: GCC 12 warns wrongly of overlapping copies in a chain of +.
        std::string leaf = ".";
        leaf += name.string();
        leaf += '.';
        leaf += std::to_string(::getpid());
        leaf += '-';
        leaf += std::to_string(counter++);
        leaf += '-';
        leaf += std::to_string(rd() % 1000000);
        leaf += ".tmp";
        const fs::path p = folder / leaf;
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temp.path = p;
            temp.fd = fd;
            return 0;
        }
        if (errno != EEXIST) return errno;
    }
    return EEXIST;
}

// Cairo's output stream into the temporary file; keeps the first write error.
struct Sink {
    int fd;
    int error = 0;
};

cairo_status_t write_to_sink(void* closure, const unsigned char* data, unsigned int length) {
    Sink& sink = *static_cast<Sink*>(closure);
    while (length > 0) {
        const ssize_t n = ::write(sink.fd, data, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            sink.error = errno;
            return CAIRO_STATUS_WRITE_ERROR;
        }
        data += n;
        length -= static_cast<unsigned int>(n);
    }
    return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* create_surface(PictureFormat format, Sink& sink, double width, double height) {
    switch (format) {
        case PictureFormat::svg:
            return cairo_svg_surface_create_for_stream(write_to_sink, &sink, width, height);
        case PictureFormat::pdf:
            return cairo_pdf_surface_create_for_stream(write_to_sink, &sink, width, height);
        case PictureFormat::png:
            return cairo_image_surface_create(
                CAIRO_FORMAT_RGB24, static_cast<int>(std::lround(width * kPngPixelsPerPoint)),
                static_cast<int>(std::lround(height * kPngPixelsPerPoint)));
    }
    return nullptr;
}

struct SurfaceOwner {
    cairo_surface_t* surface;
    cairo_t* cr = nullptr;
    ~SurfaceOwner() {
        if (cr) cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

Status drawing_failed(const fs::path& file, cairo_status_t st, const Sink& sink) {
    if (st == CAIRO_STATUS_WRITE_ERROR && sink.error != 0)
        return cannot_write(file, reason(sink.error));
    return cannot_write(file, std::string("ошибка Cairo: ") + cairo_status_to_string(st));
}

}  // namespace

Status write_picture(const fs::path& file, double width, double height, const DrawPage& draw) {
    const std::optional<PictureFormat> format = format_of(file);
    if (!format)
        return Status::Error("Рисунок " + quoted(file) +
                             ": тип файла определяется расширением, допустимы .svg, .png и .pdf" +
                             (file.extension().empty()
                                  ? std::string(", а у имени его нет.")
                                  : ", а не «" + file.extension().string() + "»."));
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    std::error_code ec;
    const fs::file_status folder_status = fs::status(folder, ec);
    if (!fs::exists(folder_status))
        return cannot_write(file, "папка " + quoted(folder) + " не существует");
    if (!fs::is_directory(folder_status)) return cannot_write(file, quoted(folder) + " не папка");

    TempFile temp;
    if (const int e = create_temp(folder, file.filename(), temp); e != 0)
        return cannot_write(file, reason(e));

    Sink sink{temp.fd};
    {
        SurfaceOwner s{create_surface(*format, sink, width, height)};
        if (const cairo_status_t st = cairo_surface_status(s.surface); st != CAIRO_STATUS_SUCCESS)
            return drawing_failed(file, st, sink);
        s.cr = cairo_create(s.surface);
        if (*format == PictureFormat::png)
            cairo_scale(s.cr, kPngPixelsPerPoint, kPngPixelsPerPoint);
        cairo_set_source_rgb(s.cr, 1, 1, 1);
        cairo_paint(s.cr);
        cairo_set_source_rgb(s.cr, 0, 0, 0);
        if (Status st = draw(s.cr); !st) return st;
        if (const cairo_status_t st = cairo_status(s.cr); st != CAIRO_STATUS_SUCCESS)
            return drawing_failed(file, st, sink);
        cairo_surface_flush(s.surface);
        if (*format == PictureFormat::png) {
            if (const cairo_status_t st =
                    cairo_surface_write_to_png_stream(s.surface, write_to_sink, &sink);
                st != CAIRO_STATUS_SUCCESS)
                return drawing_failed(file, st, sink);
        } else {
            cairo_surface_finish(s.surface);
        }
        if (const cairo_status_t st = cairo_surface_status(s.surface); st != CAIRO_STATUS_SUCCESS)
            return drawing_failed(file, st, sink);
    }
    if (sink.error != 0) return cannot_write(file, reason(sink.error));
    if (const int e = temp.close(); e != 0) return cannot_write(file, reason(e));
    if (::rename(temp.path.c_str(), file.c_str()) != 0) return cannot_write(file, reason(errno));
    temp.keep();
    return Status::Ok();
}

}  // namespace trafo::pictures

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig, through which Cairo and Pango find their fonts, keeps its configuration and caches
// until the process ends; the leak checker of a sanitizer build is told not to report them, nor
// to print that it did not (a program's standard error stays its own).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
