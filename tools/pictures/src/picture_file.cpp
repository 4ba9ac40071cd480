// Cairo surfaces for the three picture formats, drawn straight into the safe writer of files.
#include "picture_file.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <cmath>
#include <string>

#include "base/i18n.h"
#include "run/file_writer.h"
#include "run/texts.h"
#include "tools/pictures/plugin.h"

namespace trafo::pictures {

namespace fs = std::filesystem;

// Lowers ASCII letters by hand, so the locale has no say. Only the last extension counts: "a.PDF"
// is a pdf, while "a.svg.gz" has ".gz" and gives none.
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

std::string quoted(const fs::path& p) { return in_quotes(p.string()); }

// Where Cairo's output stream goes: the file being written (a failed write is kept by the sink
// and reported by the writer), or a string.
struct Output {
    // One of the two pointers is set: the sink by write_picture, the string by draw_svg. When
    // `bytes` is set, write_out never touches the sink.
    FileSink* sink = nullptr;
    std::string* bytes = nullptr;
};

// Cairo calls this once for each piece of the document, in order, so pieces are appended and never
// replace what came before.
cairo_status_t write_out(void* closure, const unsigned char* data, unsigned int length) {
    const Output& out = *static_cast<const Output*>(closure);
    const std::string_view piece(reinterpret_cast<const char*>(data), length);
    if (out.bytes) {
        out.bytes->append(piece);
        return CAIRO_STATUS_SUCCESS;
    }
    // For SVG and PDF Cairo keeps this error in the surface's status; for PNG the call that writes
    // the stream returns it. draw_page looks in both places.
    return out.sink->write(piece) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// The SVG and PDF surfaces keep the address of `out` and write through it later, so it must
// outlive them. The PNG surface is only pixels in memory and takes no output here.
cairo_surface_t* create_surface(PictureFormat format, Output& out, double width, double height) {
    switch (format) {
        case PictureFormat::svg:
            return cairo_svg_surface_create_for_stream(write_out, &out, width, height);
        case PictureFormat::pdf:
            return cairo_pdf_surface_create_for_stream(write_out, &out, width, height);
        case PictureFormat::png:
            // The size is rounded to whole pixels: a page of 842 × 595 points becomes 1684 × 1190.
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
        // `cr` is still null when the surface could not be made and draw_page returned early.
        if (cr) cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

Status drawing_failed(const fs::path& file, cairo_status_t st) {
    return Status::Error(
        base::format(base::tr("Could not write the picture {1}: Cairo's error: {2}."),
                     {quoted(file), cairo_status_to_string(st)}));
}

// Draws the page into the output.
Status draw_page(const fs::path& file, PictureFormat format, double width, double height,
                 const DrawPage& draw, Output out) {
    // `out` is a parameter and so outlives `s`: on an early return, destroying an unfinished SVG
    // or PDF surface can still call write_out.
    SurfaceOwner s{create_surface(format, out, width, height)};
    if (const cairo_status_t st = cairo_surface_status(s.surface); st != CAIRO_STATUS_SUCCESS)
        return drawing_failed(file, st);
    s.cr = cairo_create(s.surface);
    // Lets `draw` work in points here too: x = 100 lands on pixel 200.
    if (format == PictureFormat::png) cairo_scale(s.cr, kPngPixelsPerPoint, kPngPixelsPerPoint);
    // An RGB24 image starts out black, and an SVG or PDF page has no background of its own, so the
    // page is painted white before the ink is set.
    cairo_set_source_rgb(s.cr, 1, 1, 1);
    cairo_paint(s.cr);
    cairo_set_source_rgb(s.cr, 0, 0, 0);
    if (Status st = draw(s.cr); !st) return st;
    // A Cairo context keeps its first error and ignores later drawing, so one check covers
    // everything `draw` did.
    if (const cairo_status_t st = cairo_status(s.cr); st != CAIRO_STATUS_SUCCESS)
        return drawing_failed(file, st);
    cairo_surface_flush(s.surface);
    if (format == PictureFormat::png) {
        if (const cairo_status_t st = cairo_surface_write_to_png_stream(s.surface, write_out, &out);
            st != CAIRO_STATUS_SUCCESS)
            return drawing_failed(file, st);
    } else {
        // Finishing writes out the rest of the document, so it must come before the last status
        // check; left to the destructor, a failed write would go unreported.
        cairo_surface_finish(s.surface);
    }
    if (const cairo_status_t st = cairo_surface_status(s.surface); st != CAIRO_STATUS_SUCCESS)
        return drawing_failed(file, st);
    return Status::Ok();
}

// A file named just ".svg" gets the first message, since the standard library takes a leading dot
// as part of the name, not as an extension.
Status unknown_format(const fs::path& file) {
    if (file.extension().empty())
        return Status::Error(base::format(
            base::tr("The picture {1}: the file's kind is named by its extension, .svg, .png or "
                     ".pdf, and the name has none."),
            {quoted(file)}));
    return Status::Error(base::format(
        base::tr("The picture {1}: the file's kind is named by its extension, .svg, .png or .pdf, "
                 "not {2}."),
        {quoted(file), in_quotes(file.extension().string())}));
}

Status own_writer(const std::string& path, const FileContents& contents) {
    return replace_file(path, contents);
}
PictureWriter writer = own_writer;

}  // namespace

// Null puts own_writer back, so `writer` can be called without a check.
void set_picture_writer(PictureWriter w) { writer = w ? w : own_writer; }

Status write_picture(const fs::path& file, double width, double height, const DrawPage& draw) {
    const std::optional<PictureFormat> format = format_of(file);
    if (!format) return unknown_format(file);
    // The callback holds this call's locals by reference, so a writer must run it before returning
    // and not keep it.
    return writer(file.string(), [&](FileSink& sink) {
        return draw_page(file, *format, width, height, draw, {&sink, nullptr});
    });
}

Status draw_svg(const fs::path& file, double width, double height, const DrawPage& draw,
                std::string& bytes) {
    // write_out only appends, so old contents would end up in front of the new document. After a
    // failure `bytes` may hold part of one.
    bytes.clear();
    return draw_page(file, PictureFormat::svg, width, height, draw, {nullptr, &bytes});
}

// Only ^2 and ^3 change: "m^3" becomes "m³", but "10^4" and a final "^" stay as they are, and
// "m^23" gives "m²3".
std::string typeset(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '^' && i + 1 < text.size() && (text[i + 1] == '2' || text[i + 1] == '3')) {
            // The increment steps onto the digit, so that the loop does not copy it as well.
            out += text[++i] == '2' ? "²" : "³";
        } else if (c == '*') {
            out += "·";
        } else {
            out += c;
        }
    }
    return out;
}

// Works in one pass, so the & of a reference just written is not escaped again. Apostrophes stay
// as they are, so an attribute's value must stand in double quotes.
std::string xml_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else if (c == '"')
            out += "&quot;";
        else
            out += c;
    }
    return out;
}

std::string svg_with_title(std::string svg, const std::string& title) {
    const std::size_t open = svg.find("<svg");
    // Without an "<svg" tag `end` is npos too, so the next line covers both cases and returns the
    // text unchanged.
    const std::size_t end = open == std::string::npos ? open : svg.find('>', open);
    if (end == std::string::npos) return svg;
    svg.insert(end + 1, "\n  <title>" + xml_text(title) + "</title>");
    return svg;
}

// Searches from the end, so the closing tag of a nested svg is passed over. `elements` goes in as
// markup: any text within it must already have been through xml_text.
std::string svg_with_last(std::string svg, const std::string& elements) {
    const std::size_t close = svg.rfind("</svg>");
    if (close != std::string::npos) svg.insert(close, elements);
    return svg;
}

void set_pdf_title(cairo_t* cr, const std::string& title) {
    cairo_surface_t* surface = cairo_get_target(cr);
    // Setting PDF metadata on another kind of surface would put it into an error state, so callers
    // may call this whatever the format.
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_PDF) return;
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "trafo-calc");
}

Status write_made_picture(const fs::path& file, const MakePicture& make) {
    if (!format_of(file)) return unknown_format(file);
    return writer(file.string(), [&](FileSink& sink) {
        // `make` fills a buffer first, so nothing reaches the sink when it fails.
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
