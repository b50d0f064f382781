// The sheets drawn page by page: header, then each compound's name, ring, formula and
// explanation, with the page number at the foot.
#include "tools/sheet/sheet_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "tools/sheet/sheet_layout.h"
#include "tools/sheet/sheet_text.h"

namespace aromatics::sheet {
namespace {

// Draws the sheets as PDF pages with cairo, their text set by Pango. WriteSheet owns the surface
// and the page loop; on each page a SheetWriter draws the header and then the compounds at the
// places PlaceOf gives. Text to be drawn is built by Typesetter::Make, measured with ExtentOf
// where its width matters, and placed by its baseline with ShowAt. Lengths are points, and PageX
// and PageY turn picture pixels into them. A std::runtime_error thrown while drawing is held by
// WriteSheet until the cairo objects are released and the partial file is removed.
struct Colour {
  double r, g, b;
};
constexpr Colour kInk = {0, 0, 0};
constexpr Colour kGrey = {0.38, 0.38, 0.38};
constexpr Colour kRule = {0.55, 0.55, 0.55};
constexpr Colour kAccent = {0.11, 0.30, 0.45};  // the number badges and the header's bar
constexpr Colour kGroup = {0.0, 0.40, 0.20};    // the substituents' formulas beside the ring
constexpr Colour kAnswer = {0.75, 0.08, 0.08};  // the filled blanks, in a teacher's red
// Make selects fonts by these family names, which are matched against the names inside the loaded
// files, not against their paths.
constexpr const char* kGothic = "IPAexGothic";
constexpr const char* kMincho = "IPAexMincho";
constexpr double kRingLineWidth = 1.0;  // points
// The formulas beside the ring, in pixels of the program's picture (its cells are 8 × 16).
constexpr double kFieldFontPixels = 16.0;
// The explanation's type: size, distance of two lines' baselines, room for an empty row.
constexpr double kBodySize = 10.0;
constexpr double kBodyLine = 15.0;
constexpr double kEmptyRow = 4.5;

// Pango objects are reference counted, so a Layout gives up its reference instead of deleting the
// object.
struct Unref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
using Layout = std::unique_ptr<PangoLayout, Unref>;

// The fonts of the sheet and nothing else, whatever the machine's font configuration holds.
class Typesetter {
 public:
  // A constructor that throws gets no destructor call, so each failing path destroys the
  // configuration itself. FcConfigCreate starts empty, which is why only the two added files can
  // be found.
  explicit Typesetter(const FontFiles& files) {
    FcConfig* config = FcConfigCreate();
    for (const std::string& file : {files.gothic, files.mincho}) {
      if (!FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(file.c_str()))) {
        FcConfigDestroy(config);
        throw std::runtime_error("cannot read the font " + file);
      }
    }
    // Asking for the FreeType kind of map makes the cast to PangoFcFontMap below valid; the result
    // is null when cairo was built without that backend.
    font_map_ = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (!font_map_) {
      FcConfigDestroy(config);
      throw std::runtime_error("pango has no FreeType fonts");
    }
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(font_map_), config);
    FcConfigDestroy(config);  // the font map holds its own reference
    context_ = pango_font_map_create_context(font_map_);
    cairo_font_options_t* options = cairo_font_options_create();
    // With hinted metrics, glyph advances would be rounded to whole units, here whole points, and
    // the measured widths would be off at these small sizes.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(context_, options);
    cairo_font_options_destroy(options);
  }
  ~Typesetter() {
    g_object_unref(context_);
    g_object_unref(font_map_);
  }
  Typesetter(const Typesetter&) = delete;
  Typesetter& operator=(const Typesetter&) = delete;

  // A layout of markup in a face and size, wrapped at `width` points when it is positive.
  Layout Make(const std::string& markup, const char* family, double size, double width = 0) {
    Layout layout(pango_layout_new(context_));
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, family);
    // An absolute size is in the surface's units, so 10.0 is 10 points on the page.
    // pango_font_description_set_size would scale by the font map's resolution as well.
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font);
    pango_font_description_free(font);
    // The string is parsed as markup, so course text has to pass through TextMarkup first, or a
    // stray & or < would make the parse fail.
    pango_layout_set_markup(layout.get(), markup.c_str(), -1);
    if (width > 0) {
      pango_layout_set_width(layout.get(), static_cast<int>(width * PANGO_SCALE));
      pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    return layout;
  }

 private:
  PangoFontMap* font_map_ = nullptr;
  PangoContext* context_ = nullptr;
};

struct Extent {
  double width, height, baseline;
};
// Uses the logical rectangle, not the ink, so that leading and trailing spaces count and the width
// suits placing the next text. Pango's integer units are divided by PANGO_SCALE to give points.
Extent ExtentOf(PangoLayout* layout) {
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  return {static_cast<double>(logical.width) / PANGO_SCALE,
          static_cast<double>(logical.height) / PANGO_SCALE,
          static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE};
}

void SetColour(cairo_t* cr, const Colour& c) {
  cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// Draws the layout with its first baseline at (x, baseline).
void ShowAt(cairo_t* cr, PangoLayout* layout, double x, double baseline, const Colour& c) {
  SetColour(cr, c);
  // Pango draws from the layout's top left corner. A layout whose baseline lies 9 points below its
  // top and is wanted at 100 therefore starts at 91.
  cairo_move_to(cr, x, baseline - ExtentOf(layout).baseline);
  pango_cairo_show_layout(cr, layout);
}

// Takes markup that is already escaped. The buffer holds exactly the hash sign, six hex digits and
// the terminator, so components must stay within 0 to 1; kAnswer becomes #BF1414. The span's
// colour overrides, for its own text, the one ShowAt sets.
std::string Span(const std::string& markup, const Colour& c) {
  char colour[8];
  std::snprintf(colour, sizeof colour, "#%02X%02X%02X", static_cast<int>(c.r * 255 + 0.5),
                static_cast<int>(c.g * 255 + 0.5), static_cast<int>(c.b * 255 + 0.5));
  return std::string("<span foreground=\"") + colour + "\">" + markup + "</span>";
}

void Line(cairo_t* cr, double x1, double y1, double x2, double y2, double width, const Colour& c) {
  SetColour(cr, c);
  cairo_set_line_width(cr, width);
  cairo_move_to(cr, x1, y1);
  cairo_line_to(cr, x2, y2);
  cairo_stroke(cr);
}

class SheetWriter {
 public:
  SheetWriter(cairo_t* cr, Typesetter& type, SheetKind kind, int pages)
      : cr_(cr), type_(type), kind_(kind), pages_(pages) {}

  void Header(int page) {
    const double baseline = kHeader.y + 24.0;
    cairo_set_source_rgb(cr_, kAccent.r, kAccent.g, kAccent.b);
    cairo_rectangle(cr_, kHeader.x, kHeader.y + 6.0, 5.0, 22.0);
    cairo_fill(cr_);
    Layout title = type_.Make("芳香族化合物", kGothic, 18.0);
    ShowAt(cr_, title.get(), kHeader.x + 12.0, baseline, kInk);
    const char* subtitle =
        kind_ == SheetKind::kAnswers ? "構造式と性質　解答" : "構造式と性質　練習用紙";
    Layout sub = type_.Make(subtitle, kGothic, 12.0);
    ShowAt(cr_, sub.get(), kHeader.x + 12.0 + ExtentOf(title.get()).width + 12.0, baseline, kGrey);
    if (kind_ == SheetKind::kWorksheet) {
      // Room for the learner's class, number and name, on a line to the right edge.
      Layout who = type_.Make("年　　組　　番　氏名", kMincho, 11.0);
      const double subtitle_end =
          kHeader.x + 12.0 + ExtentOf(title.get()).width + 12.0 + ExtentOf(sub.get()).width;
      // The text normally leaves 110 points for the name before the right edge, but gives way to a
      // long subtitle. The line starts 28 points before the text, to leave room for the first
      // number, so the 36 keeps at least 8 points between subtitle and line.
      const double x =
          std::max(subtitle_end + 36.0, kHeader.Right() - 110.0 - ExtentOf(who.get()).width);
      ShowAt(cr_, who.get(), x, baseline, kInk);
      Line(cr_, x - 28.0, baseline + 4.0, kHeader.Right(), baseline + 4.0, 0.6, kInk);
    }
    Line(cr_, kHeader.x, kHeader.Bottom(), kHeader.Right(), kHeader.Bottom(), 0.8, kRule);
    Layout number =
        type_.Make(std::to_string(page + 1) + " / " + std::to_string(pages_), kGothic, 9.0);
    ShowAt(cr_, number.get(), (kPageWidth - ExtentOf(number.get()).width) / 2, kFooterBaseline,
           kGrey);
  }

  void Compound(const SheetCompound& c, const CompoundPlace& p, bool last_on_page) {
    Title(c, p);
    // The conditional yields a temporary picture in both cases, a copy of the answer or the bare
    // ring, which lives until Ring returns.
    Ring(kind_ == SheetKind::kAnswers ? c.answer : BareRing(), p);
    Formula(c, p);
    Explanation(c, p);
    if (!last_on_page) {
      Line(cr_, p.block.x, p.block.Bottom(), p.block.Right(), p.block.Bottom(), 0.4, kRule);
    }
  }

 private:
  void Title(const SheetCompound& c, const CompoundPlace& p) {
    const double badge = 20.0;
    const double top = p.title.y + (p.title.height - badge) / 2;
    SetColour(cr_, kAccent);
    cairo_rectangle(cr_, p.title.x, top, badge + 4.0, badge);
    cairo_fill(cr_);
    Layout number = type_.Make(std::to_string(c.number), kGothic, 11.0);
    const Extent n = ExtentOf(number.get());
    ShowAt(cr_, number.get(), p.title.x + (badge + 4.0 - n.width) / 2, top + badge / 2 + 4.0,
           {1, 1, 1});
    Layout name = type_.Make(TextMarkup(c.name), kGothic, 15.0);
    ShowAt(cr_, name.get(), p.title.x + badge + 14.0, top + badge / 2 + 5.5, kInk);
  }

  void Ring(const RingPicture& picture, const CompoundPlace& p) {
    // Each segment is stroked on its own, so cairo makes no joins; round caps close the corners
    // where edges meet. The cap is state of the context and stays set after Ring returns.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    // A line of the picture runs through the centres of its end pixels.
    auto segment = [&](const Segment& s) {
      // The half pixel moves from a pixel's edge to its centre: x1 = 100 gives 100.5 × 0.6 = 60.3
      // points right of the ring area's left edge.
      Line(cr_, PageX(p, s.x1 + 0.5), PageY(p, s.y1 + 0.5), PageX(p, s.x2 + 0.5),
           PageY(p, s.y2 + 0.5), kRingLineWidth, kInk);
    };
    for (const Segment& s : picture.ring) segment(s);
    for (const Segment& s : picture.stubs) segment(s);
    for (const Field& f : picture.fields) {
      Layout text = type_.Make(TextMarkup(f.text), kGothic, kFieldFontPixels * kRingScale);
      const Extent e = ExtentOf(text.get());
      // last_column is inclusive, so the cell's right edge is one column further: column 9 ends at
      // pixel 80. The set text can be narrower than its cells, so it is aligned at the end that
      // touches the bond.
      const double left = f.right_aligned ? PageX(p, (f.last_column + 1) * 8.0) - e.width
                                          : PageX(p, f.first_column * 8.0);
      // The baseline where the program's glyphs stand in their 16-pixel cell.
      ShowAt(cr_, text.get(), left, PageY(p, f.row * 16.0 + 13.0), kGroup);
    }
  }

  void Formula(const SheetCompound& c, const CompoundPlace& p) {
    Layout label = type_.Make("分子式", kGothic, 9.0);
    const double baseline = p.formula.y + 16.0;
    const double x = p.formula.x + 18.0;
    ShowAt(cr_, label.get(), x, baseline, kGrey);
    Layout formula = type_.Make(TextMarkup(c.formula), kGothic, 12.0);
    ShowAt(cr_, formula.get(), x + ExtentOf(label.get()).width + 10.0, baseline, kInk);
  }

  void Explanation(const SheetCompound& c, const CompoundPlace& p) {
    const Box& box = p.explanation;
    const std::vector<Blank> blanks = BlanksOf(c.answer_lines);
    // The measured width of a circled digit is the hanging indent, which lines up wrapped lines
    // and continuation lines with the statement's text.
    Layout indent_probe = type_.Make("①", kMincho, kBodySize);
    const double indent = ExtentOf(indent_probe.get()).width;
    double y = box.y;  // the top of the next line
    bool first = true;
    for (const std::string& line : c.text_lines) {
      const LineKind kind = KindOf(line);
      // The empty row that opens every explanation parts it from the heading on the screen;
      // here the explanation starts at the top of its place.
      if (kind == LineKind::kEmpty) {
        // Empty rows count only once some text has been set, so several opening rows are skipped
        // as well.
        if (!first) y += kEmptyRow;
        continue;
      }
      first = false;
      std::string markup;
      if (kind_ == SheetKind::kAnswers) {
        // Blanks are matched in the raw line and each piece is marked up afterwards, so tags
        // cannot hide a marker. The marker includes its brackets and is replaced whole, hence the
        // brackets put back around the answer.
        for (const Piece& piece : FillBlanks(Unindented(line), blanks)) {
          markup += piece.answer ? "（" + Span(TextMarkup(piece.text), kAnswer) + "）"
                                 : TextMarkup(piece.text);
        }
      } else {
        markup = TextMarkup(Unindented(line));
      }
      const bool statement = kind == LineKind::kStatement;
      // A statement's wrapped lines and its continued lines stand under its text, after the
      // circled digit.
      Layout text = type_.Make(markup, kMincho, kBodySize, box.width - indent);
      if (statement) {
        // A statement starts at the box's left edge and so gets the full width. The negative
        // indent shifts every line but the first, which leaves wrapped lines the same column as a
        // continuation line.
        pango_layout_set_width(text.get(), static_cast<int>(box.width * PANGO_SCALE));
        pango_layout_set_indent(text.get(), static_cast<int>(-indent * PANGO_SCALE));
      }
      // Pango adds the spacing to the font's own line height, so baselines stand kBodyLine apart
      // only while that height equals kBodySize. The advance of y below counts on this.
      pango_layout_set_spacing(text.get(), static_cast<int>((kBodyLine - kBodySize) * PANGO_SCALE));
      const double x = statement ? box.x : box.x + indent;
      ShowAt(cr_, text.get(), x, y + kBodySize, kInk);
      y += kBodyLine * pango_layout_get_line_count(text.get());
    }
    if (kind_ == SheetKind::kWorksheet) y = AnswerRoom(blanks, box, y + 4.0);
    // The check comes after drawing, since the height is known only once the lines are wrapped;
    // throwing makes WriteSheet discard the whole file. The small allowance absorbs floating-point
    // rounding.
    if (y > box.Bottom() + 0.01) {
      throw std::runtime_error("the explanation of " + c.name + " does not fit its place");
    }
  }

  // Where the learner writes the answers: each blank's mark and a line, two to a row.
  double AnswerRoom(const std::vector<Blank>& blanks, const Box& box, double y) {
    const double column = box.width / 2;
    const double row = 20.0;
    for (size_t i = 0; i < blanks.size(); ++i) {
      const double x = box.x + column * static_cast<double>(i % 2);
      const double baseline = y + row * static_cast<double>(i / 2) + 16.0;
      Layout mark = type_.Make(TextMarkup(blanks[i].marker), kMincho, kBodySize);
      ShowAt(cr_, mark.get(), x, baseline, kInk);
      Line(cr_, x + ExtentOf(mark.get()).width + 2.0, baseline + 2.5, x + column - 10.0,
           baseline + 2.5, 0.5, kGrey);
    }
    // Rounds up to whole rows: five blanks take three rows, 60 points, and no blanks leave y as it
    // was.
    return y + row * static_cast<double>((blanks.size() + 1) / 2);
  }

  // The context and the typesetter are borrowed from WriteSheet and must outlive the writer.
  cairo_t* cr_;
  Typesetter& type_;
  SheetKind kind_;
  int pages_;
};

}  // namespace

void WriteSheet(const std::vector<SheetCompound>& compounds, SheetKind kind, const FontFiles& fonts,
                const std::string& path) {
  // Loading the fonts comes first, so a missing font throws before any file is created.
  Typesetter type(fonts);
  // Drawing goes to a neighbouring file that is renamed at the end, so a failed run does not leave
  // a half-written sheet at `path`.
  const std::string partial = path + ".part";
  // On failure cairo returns a surface in an error state, not null. The calls below then do
  // nothing, and the status read at the end reports it.
  cairo_surface_t* surface = cairo_pdf_surface_create(partial.c_str(), kPageWidth, kPageHeight);
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE,
                                 kind == SheetKind::kAnswers
                                     ? "芳香族化合物　構造式と性質　解答"
                                     : "芳香族化合物　構造式と性質　練習用紙");
  cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "aromatics-sheet");
  cairo_t* cr = cairo_create(surface);
  const int pages = PageCount(static_cast<int>(compounds.size()));
  SheetWriter writer(cr, type, kind, pages);
  std::string failure;
  try {
    for (int page = 0; page < pages; ++page) {
      writer.Header(page);
      for (int i = page * kCompoundsPerPage;
           i < static_cast<int>(compounds.size()) && i < (page + 1) * kCompoundsPerPage; ++i) {
        const bool last = i == static_cast<int>(compounds.size()) - 1 ||
                          i % kCompoundsPerPage == kCompoundsPerPage - 1;
        writer.Compound(compounds[static_cast<size_t>(i)], PlaceOf(i), last);
      }
      // Emits the page and clears it for the next one. Without compounds the page count is 0 and
      // the loop draws nothing.
      cairo_show_page(cr);
    }
  } catch (const std::runtime_error& e) {
    failure = e.what();
  }
  cairo_destroy(cr);
  // Finishing writes out the rest of the PDF, so write errors can still appear here; the status is
  // read after it and before the surface is destroyed.
  cairo_surface_finish(surface);
  const cairo_status_t status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  // An error from drawing is kept in preference to the surface's status, as it names the compound
  // concerned.
  if (failure.empty() && status != CAIRO_STATUS_SUCCESS) {
    failure = path + ": " + cairo_status_to_string(status);
  }
  if (failure.empty() && std::rename(partial.c_str(), path.c_str()) != 0) {
    failure = path + ": cannot be written";
  }
  if (!failure.empty()) {
    std::remove(partial.c_str());
    throw std::runtime_error(failure);
  }
}

}  // namespace aromatics::sheet
