// One page drawn with Cairo into FILE.svg, FILE.png or FILE.pdf, chosen by the extension, and
// written as every file of the program (replace_file, run/file_writer.h): the same refusals, and
// a failure leaves no half-written picture behind.
#pragma once

#include <cairo.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "run/status.h"

namespace trafo::pictures {

enum class PictureFormat { svg, png, pdf };

// The format named by the file's extension (.svg, .png, .pdf, in either case), or none.
std::optional<PictureFormat> format_of(const std::filesystem::path& file);

// Pixels of a PNG per point of the page: 2 gives 144 dots per inch.
constexpr double kPngPixelsPerPoint = 2;

// Draws one page of width × height points with `draw` (which sees the page in points, whatever
// the format) and writes it to `file`. Refuses an unknown extension, and whatever the writer
// refuses, before anything is drawn; `draw`'s own failure is passed on.
using DrawPage = std::function<Status(cairo_t*)>;
Status write_picture(const std::filesystem::path& file, double width, double height,
                     const DrawPage& draw);

// Writes a picture made otherwise (an SVG written as text) as write_picture writes its pages, with
// the same refusals before `make` runs: `make` gives the whole file's bytes.
using MakePicture = std::function<Status(std::string& bytes)>;
Status write_made_picture(const std::filesystem::path& file, const MakePicture& make);

// Draws one page as write_picture draws an SVG, into `bytes` rather than a file (to be finished
// and written with write_made_picture); `file` is only named in a message.
Status draw_svg(const std::filesystem::path& file, double width, double height,
                const DrawPage& draw, std::string& bytes);

// A unit or a size's meaning as a picture shows it: messages write powers and products in ASCII
// (m^3, A/mm^2, V*A, Z*am), a picture with superscripts and middle dots (m³, A/mm², V·A, Z·am).
std::string typeset(std::string_view text);

// A text as XML character data or an attribute's value: <, >, & and " as references.
std::string xml_text(std::string_view text);

// An SVG with a <title> first, as a PDF has its title.
std::string svg_with_title(std::string svg, const std::string& title);

// An SVG with `elements` last, drawn over everything else.
std::string svg_with_last(std::string svg, const std::string& elements);

// The title (and the program as the creator) of the page's document, when it is a PDF.
void set_pdf_title(cairo_t* cr, const std::string& title);

}  // namespace trafo::pictures
