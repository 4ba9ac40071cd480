// Cairo surfaces for the three picture formats, drawn straight into the safe writer of files.
#include "picture_file.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cmath>
#include <string>

#include "run/file_writer.h"
#include "tools/pictures/plugin.h"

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

// Cairo's output stream into the file being written; a failed write is kept by the sink and
// reported by the writer.
cairo_status_t write_to_sink(void* closure, const unsigned char* data, unsigned int length) {
    FileSink& sink = *static_cast<FileSink*>(closure);
    return sink.write({reinterpret_cast<const char*>(data), length}) ? CAIRO_STATUS_SUCCESS
                                                                     : CAIRO_STATUS_WRITE_ERROR;
}

cairo_surface_t* create_surface(PictureFormat format, FileSink& sink, double width, double height) {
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

Status drawing_failed(const fs::path& file, cairo_status_t st) {
    return Status::Error("Не удалось записать рисунок " + quoted(file) +
                         ": ошибка Cairo: " + cairo_status_to_string(st) + ".");
}

// Draws the page into the sink.
Status draw_page(const fs::path& file, PictureFormat format, double width, double height,
                 const DrawPage& draw, FileSink& sink) {
    SurfaceOwner s{create_surface(format, sink, width, height)};
    if (const cairo_status_t st = cairo_surface_status(s.surface); st != CAIRO_STATUS_SUCCESS)
        return drawing_failed(file, st);
    s.cr = cairo_create(s.surface);
    if (format == PictureFormat::png) cairo_scale(s.cr, kPngPixelsPerPoint, kPngPixelsPerPoint);
    cairo_set_source_rgb(s.cr, 1, 1, 1);
    cairo_paint(s.cr);
    cairo_set_source_rgb(s.cr, 0, 0, 0);
    if (Status st = draw(s.cr); !st) return st;
    if (const cairo_status_t st = cairo_status(s.cr); st != CAIRO_STATUS_SUCCESS)
        return drawing_failed(file, st);
    cairo_surface_flush(s.surface);
    if (format == PictureFormat::png) {
        if (const cairo_status_t st =
                cairo_surface_write_to_png_stream(s.surface, write_to_sink, &sink);
            st != CAIRO_STATUS_SUCCESS)
            return drawing_failed(file, st);
    } else {
        cairo_surface_finish(s.surface);
    }
    if (const cairo_status_t st = cairo_surface_status(s.surface); st != CAIRO_STATUS_SUCCESS)
        return drawing_failed(file, st);
    return Status::Ok();
}

Status unknown_format(const fs::path& file) {
    return Status::Error("Рисунок " + quoted(file) +
                         ": тип файла определяется расширением, допустимы .svg, .png и .pdf" +
                         (file.extension().empty()
                              ? std::string(", а у имени его нет.")
                              : ", а не «" + file.extension().string() + "»."));
}

Status own_writer(const std::string& path, const FileContents& contents) {
    return replace_file(path, contents);
}
PictureWriter writer = own_writer;

}  // namespace

void set_picture_writer(PictureWriter w) { writer = w ? w : own_writer; }

Status write_picture(const fs::path& file, double width, double height, const DrawPage& draw) {
    const std::optional<PictureFormat> format = format_of(file);
    if (!format) return unknown_format(file);
    return writer(file.string(), [&](FileSink& sink) {
        return draw_page(file, *format, width, height, draw, sink);
    });
}

Status write_made_picture(const fs::path& file, const MakePicture& make) {
    if (!format_of(file)) return unknown_format(file);
    return writer(file.string(), [&](FileSink& sink) {
        std::string bytes;
        if (Status st = make(bytes); !st) return st;
        sink.write(bytes);
        return Status::Ok();
    });
}

}  // namespace trafo::pictures

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig, through which Cairo and Pango find their fonts, keeps its configuration and caches
// until the process ends; the leak checker of a sanitizer build is told not to report them, nor
// to print that it did not (a program's standard error stays its own).
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
extern "C" const char* __lsan_default_options() { return "print_suppressions=0"; }
#endif
