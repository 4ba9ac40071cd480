// Helpers of the picture tests: a scratch folder, the bytes of a file, and whether a file is a
// whole SVG, PNG or PDF.
#pragma once

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run/calculation.h"
#include "run/defaults.h"
#include "run/records.h"
#include "tools/pictures/drawing.h"
#include "tools/pictures/plot.h"

namespace picture_checks {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
public:
    ScratchFolder() {
        static int counter = 0;
        path_ = fs::temp_directory_path() /
                ("trafo-pictures-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path_);
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }
    fs::path operator/(const std::string& name) const { return path_ / name; }

    // The names of everything in the folder, sorted.
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(path_))
            out.insert(e.path().filename().string());
        return out;
    }

private:
    fs::path path_;
};

inline std::string bytes(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// An SVG document: XML that parses, with an <svg> root.
inline ::testing::AssertionResult is_svg(const fs::path& p) {
    xmlDocPtr doc =
        xmlReadFile(p.c_str(), nullptr,
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE);
    if (!doc) return ::testing::AssertionFailure() << p << " is not well-formed XML";
    const xmlNode* root = xmlDocGetRootElement(doc);
    const bool svg = root && std::string(reinterpret_cast<const char*>(root->name)) == "svg";
    xmlFreeDoc(doc);
    if (!svg) return ::testing::AssertionFailure() << p << " has no <svg> root";
    return ::testing::AssertionSuccess();
}

inline bool has(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

inline bool is_element(const xmlNode* n, const std::string& name) {
    return n->type == XML_ELEMENT_NODE && reinterpret_cast<const char*>(n->name) == name;
}

// The text of an element and all its descendants, as one string.
inline std::string content_of(const xmlNode* n) {
    xmlChar* content = xmlNodeGetContent(n);
    std::string text = reinterpret_cast<const char*>(content);
    xmlFree(content);
    return text;
}

// The texts of every <text> element of an SVG, each as one string, and its <title>.
inline void collect_texts(const xmlNode* n, std::vector<std::string>& out) {
    for (; n; n = n->next) {
        if (is_element(n, "text")) {
            out.push_back(content_of(n));
            continue;
        }
        collect_texts(n->children, out);
    }
}

inline std::vector<std::string> svg_texts(const fs::path& p, std::string* title = nullptr) {
    std::vector<std::string> out;
    xmlDocPtr doc = xmlReadFile(p.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_HUGE);
    if (!doc) return out;
    const xmlNode* root = xmlDocGetRootElement(doc);
    collect_texts(root ? root->children : nullptr, out);
    if (title)
        for (const xmlNode* n = root ? root->children : nullptr; n; n = n->next)
            if (is_element(n, "title")) *title = content_of(n);
    xmlFreeDoc(doc);
    return out;
}

// A whole PNG: the signature, an IHDR chunk first, an IEND chunk last; gives its size.
inline ::testing::AssertionResult is_png(const fs::path& p, std::uint32_t* width = nullptr,
                                         std::uint32_t* height = nullptr) {
    const std::string b = bytes(p);
    if (b.size() < 45 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0)
        return ::testing::AssertionFailure() << p << " does not start as a PNG";
    if (b.compare(b.size() - 8, 4, "IEND") != 0)
        return ::testing::AssertionFailure() << p << " does not end with IEND";
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
        return v;
    };
    if (width) *width = be32(16);
    if (height) *height = be32(20);
    return ::testing::AssertionSuccess();
}

// A whole PDF: the header and, at the end, the end-of-file marker.
inline ::testing::AssertionResult is_pdf(const fs::path& p) {
    const std::string b = bytes(p);
    if (b.compare(0, 5, "%PDF-") != 0)
        return ::testing::AssertionFailure() << p << " does not start as a PDF";
    if (b.find("%%EOF", b.size() > 16 ? b.size() - 16 : 0) == std::string::npos)
        return ::testing::AssertionFailure() << p << " has no %%EOF at its end";
    return ::testing::AssertionSuccess();
}

// The report of the calculation on the dialogs' defaults with the given options.
inline trafo::CalcReport calculate_defaults(trafo::CalcOptions options,
                                            const trafo::CalcControl& control = {}) {
    trafo::set_options(options);
    trafo::TPar par;
    trafo::TMyBound bound;
    trafo::TRes res;
    trafo::fill_default_params(par);
    trafo::fill_default_bounds(bound);
    trafo::CalcReport report;
    const trafo::Status st = trafo::Calculate(par, bound, res, &report, control);
    EXPECT_TRUE(st.ok()) << st.message();
    return report;
}

// A sweep of `curves` curves over a logarithmic axis, rows refused where `refused` says so.
inline trafo::pictures::SweepPlot sample_plot(int curves, const std::vector<bool>& refused = {}) {
    trafo::pictures::SweepPlot p;
    p.title = "Результаты оптимизации броневого трансформатора";
    p.criterion = 0;
    p.axis = {"Рабочая частота F", "Гц", true};
    p.legend_title = "Отношение плотностей тока обмоток R";
    const int rows = refused.empty() ? 6 : static_cast<int>(refused.size());
    for (int c = 0; c < curves; ++c) {
        trafo::pictures::SweepCurve curve;
        curve.name = "R = " + std::to_string(c + 1);
        for (int i = 0; i < rows; ++i) {
            trafo::pictures::SweepPoint pt;
            pt.value = 1000 * std::pow(10.0, i * 0.5);
            pt.allowed_t = 54.4;
            if (refused.empty() || !refused[i])
                pt.result = trafo::pictures::SweepResult{
                    0.1 + 0.01 * i, 0.2 + 0.02 * c, 1e-4 * (1 + i), 40.0 + i + c,
                    99 - 0.1 * i,   1 + 0.2 * i,    2 + 0.3 * c};
            curve.points.push_back(pt);
        }
        p.curves.push_back(curve);
    }
    return p;
}

}  // namespace picture_checks
