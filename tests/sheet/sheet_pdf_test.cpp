// The printed sheets as a reader gets them: the PDF's pages and size (pdfinfo), its text
// (pdftotext) against the program's tables and records, and its rings (pdftoppm) against the
// rings the program draws.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../exercise/exercise_fixture.h"
#include "display/text.h"
#include "tools/sheet/sheet_layout.h"

namespace aromatics::testing {
namespace {

using sheet::CompoundPlace;
using sheet::kRingArea;
using sheet::kRingScale;

// Runs a command line and collects what it prints; "" and a failure when it fails.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) {
    ADD_FAILURE() << "cannot run " << command;
    return out;
  }
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0) << command;
  return out;
}

// The text with every blank, line end and ideographic space taken out: pdftotext breaks lines
// where a subscript or a change of font lies, and the sheets set the explanation's lines with
// the blanks that place them as indents.
std::string Squeezed(const std::string& text) {
  std::string out;
  const std::string ideographic_space = "\u3000";
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, ideographic_space.size(), ideographic_space) == 0) {
      i += ideographic_space.size() - 1;
      continue;
    }
    if (text[i] == ' ' || text[i] == '\n' || text[i] == '\t' || text[i] == '\f') continue;
    out += text[i];
  }
  return out;
}

// The tool's two files, written once by each test program into a folder of its own (ctest runs
// the cases as programs side by side), removed when it ends.
struct Sheets {
  Sheets() {
    dir = std::filesystem::temp_directory_path() / ("aromatics-sheet-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    sheet = (dir / "aromatics-sheet.pdf").string();
    worksheet = (dir / "aromatics-worksheet.pdf").string();
    Output(std::string(AROMATICS_SHEET_TOOL) + " " + sheet + " " + worksheet);
  }
  ~Sheets() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::filesystem::path dir;
  std::string sheet, worksheet;
};

const Sheets& Written() {
  static const Sheets sheets;
  return sheets;
}

// The page's text in the order the sheet draws it (pdftotext), squeezed.
std::string PageText(const std::string& pdf, int page) {
  return Squeezed(Output("pdftotext -f " + std::to_string(page + 1) + " -l " +
                         std::to_string(page + 1) + " '" + pdf + "' -"));
}

// The text inside a box of a page, squeezed.
std::string TextIn(const std::string& pdf, int page, const sheet::Box& box) {
  std::ostringstream cmd;
  cmd << "pdftotext -r 72 -f " << page + 1 << " -l " << page + 1 << " -x " << std::lround(box.x)
      << " -y " << std::lround(box.y) << " -W " << std::lround(box.width) << " -H "
      << std::lround(box.height) << " '" << pdf << "' -";
  return Squeezed(Output(cmd.str()));
}

// The course as the program holds it.
struct Course : CourseFixture {
  int Compounds() const { return RoundToInt(s.content.MMAX); }
  std::vector<std::string> TextLines(int n) {
    ReadExplanationRecord(s, n);
    std::vector<std::string> lines;
    for (int k = 1; k <= RoundToInt(s.content.BLEN); ++k) lines.push_back(s.content.BUN[k]);
    return lines;
  }
  std::vector<std::string> AnswerLines(int n) {
    ReadExplanationRecord(s, n);
    std::vector<std::string> lines;
    for (int k = 1; k <= RoundToInt(s.content.KAZ); ++k) lines.push_back(s.content.KOTOBA[k]);
    return lines;
  }
};

// An explanation line with each blank "（ア）" written as its answer in brackets, the answer
// being the rest of the answer line that starts with that blank.
std::string Filled(std::string line, const std::vector<std::string>& answers) {
  const std::string close = "）";
  for (const std::string& a : answers) {
    const std::string squeezed = Squeezed(a);
    const size_t end = squeezed.find(close);
    if (squeezed.empty() || end == std::string::npos) continue;
    const std::string marker = squeezed.substr(0, end + close.size());
    const std::string answer = "（" + squeezed.substr(end + close.size()) + close;
    for (size_t at = line.find(marker); at != std::string::npos; at = line.find(marker, at)) {
      line.replace(at, marker.size(), answer);
      at += answer.size();
    }
  }
  return line;
}

TEST(SheetPdf, A4PagesOfThreeCompounds) {
  const Sheets& pdf = Written();
  const int pages = (Course().Compounds() + 2) / 3;
  for (const std::string& file : {pdf.sheet, pdf.worksheet}) {
    SCOPED_TRACE(file);
    const std::string info = Output("pdfinfo '" + file + "'");
    EXPECT_NE(info.find("Pages:          " + std::string(pages < 10 ? " " : "") +
                        std::to_string(pages) + "\n"),
              std::string::npos)
        << info;
    EXPECT_NE(info.find("Page size:       595.276 x 841.89 pts (A4)"), std::string::npos) << info;
  }
}

// The blanks' marks "（ア）" of a text, sorted.
std::vector<std::string> SortedMarks(const std::string& text) {
  const std::string close = "）";
  std::vector<std::string> marks;
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find(close, at);
    if (end == std::string::npos) {
      marks.push_back(text.substr(at));
      break;
    }
    marks.push_back(text.substr(at, end + close.size() - at));
    at = end + close.size();
  }
  std::sort(marks.begin(), marks.end());
  return marks;
}

// Each compound on its page: the name and the formula the hint shows; in its explanation's
// place every line of the explanation in order, its blanks filled on the sheet and left on the
// worksheet, which then gives each blank's mark with room to write the answer, and nothing else.
// The marks stand two to a row, a grid a reader may take by rows or by columns, so their order
// is left open.
TEST(SheetPdf, EveryCompoundsTextsOnItsPage) {
  const Sheets& pdf = Written();
  Course course;
  for (int n = 1; n <= course.Compounds(); ++n) {
    SCOPED_TRACE(course.s.content.NAM[n]);
    const CompoundPlace place = sheet::PlaceOf(n - 1);
    for (const std::string& file : {pdf.sheet, pdf.worksheet}) {
      const std::string text = PageText(file, place.page);
      EXPECT_NE(text.find(Squeezed(course.s.content.NAM[n])), std::string::npos) << file;
      EXPECT_NE(text.find(Squeezed(course.s.content.SIKI[n])), std::string::npos) << file;
    }
    const std::vector<std::string> answers = course.AnswerLines(n);
    std::string filled, blank, marks;
    for (const std::string& line : course.TextLines(n)) {
      filled += Squeezed(Filled(line, answers));
      blank += Squeezed(line);
    }
    for (const std::string& answer : answers) {
      const std::string squeezed = Squeezed(answer);
      if (!squeezed.empty())
        marks += squeezed.substr(0, squeezed.find("）") + std::string("）").size());
    }
    EXPECT_EQ(TextIn(pdf.sheet, place.page, place.explanation), filled);
    const std::string worksheet = TextIn(pdf.worksheet, place.page, place.explanation);
    EXPECT_EQ(worksheet.substr(0, blank.size()), blank);
    EXPECT_EQ(SortedMarks(worksheet.substr(std::min(blank.size(), worksheet.size()))),
              SortedMarks(marks));
  }
}

// The substituents' formulas stand where the program prints them beside the ring.
TEST(SheetPdf, FormulasBesideTheRingWhereTheProgramPutsThem) {
  const Sheets& pdf = Written();
  const int compounds = Course().Compounds();
  for (int n = 1; n <= compounds; ++n) {
    ExerciseFixture f;
    SCOPED_TRACE(f.s.content.NAM[n]);
    f.StartProblem(n);
    ShowAnswer(f.s, f.m);
    const CompoundPlace place = sheet::PlaceOf(n - 1);
    int fields = 0;
    for (int p = 1; p <= 6; ++p) {
      const size_t sub = static_cast<size_t>(f.s.content.KAI[n][p]);
      if (sub == 0) continue;
      ++fields;
      // The field's eleven cells, and a little room around them.
      const int first = p <= 4 ? RoundToInt(f.s.ring.MX[p]) : RoundToInt(f.s.ring.MX[p]) - 10;
      const int row = RoundToInt(f.s.ring.MY[p]);
      const std::string on_screen = Squeezed(f.Cells(first, row, 11));
      EXPECT_EQ(on_screen, f.s.content.KI[sub][p <= 4 ? 1 : 2]);
      const sheet::Box box = {sheet::PageX(place, first * 8.0) - 3, sheet::PageY(place, row * 16.0),
                              11 * 8 * kRingScale + 6, 16 * kRingScale};
      EXPECT_EQ(TextIn(pdf.sheet, place.page, box), on_screen) << "position " << p;
      EXPECT_EQ(TextIn(pdf.worksheet, place.page, box), "") << "position " << p;
    }
    EXPECT_GT(fields, 0);
  }
}

// What the tool refuses: a wrong command line (status 2) and a font or a folder it cannot use
// (status 1), each with a line on stderr and no file, not even a partial one, left behind.
TEST(SheetPdf, RefusesWhatItCannotUseAndLeavesNoFile) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("aromatics-sheet-bad-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string a = (dir / "a.pdf").string(), b = (dir / "b.pdf").string();
  struct Case {
    std::string args;
    int status;
  };
  const Case cases[] = {
      {a, 2},
      {"--colour " + a + " " + b, 2},
      {"--gothic " + (dir / "no-such-font.ttf").string() + " " + a + " " + b, 1},
      {a + " " + (dir / "no-such-folder" / "b.pdf").string(), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    std::string err;
    FILE* pipe = popen((std::string(AROMATICS_SHEET_TOOL) + " " + c.args + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe)) err += buffer;
    const int status = pclose(pipe);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), c.status);
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(std::filesystem::exists(b));
    EXPECT_FALSE(std::filesystem::exists(b + ".part"));
    if (c.status == 1 && c.args.find("no-such-font") != std::string::npos) {
      EXPECT_FALSE(std::filesystem::exists(a));
    }
  }
  std::filesystem::remove_all(dir);
}

// A picture's pixels over the ring area: the program's ring colour, or a sheet's ink.
struct AreaMask {
  std::vector<bool> on = std::vector<bool>(static_cast<size_t>(kRingArea.width) * kRingArea.height);
  bool At(int x, int y) const {
    if (x < kRingArea.left || y < kRingArea.top || x >= kRingArea.left + kRingArea.width ||
        y >= kRingArea.top + kRingArea.height) {
      return false;
    }
    return on[static_cast<size_t>(y - kRingArea.top) * kRingArea.width + (x - kRingArea.left)];
  }
  void Set(int x, int y) {
    if (x < kRingArea.left || y < kRingArea.top || x >= kRingArea.left + kRingArea.width ||
        y >= kRingArea.top + kRingArea.height) {
      return;
    }
    on[static_cast<size_t>(y - kRingArea.top) * kRingArea.width + (x - kRingArea.left)] = true;
  }
  bool Near(int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (At(x + dx, y + dy)) return true;
      }
    }
    return false;
  }
};

AreaMask ProgramRing(const Machine& m) {
  AreaMask mask;
  for (int y = kRingArea.top; y < kRingArea.top + kRingArea.height; ++y) {
    for (int x = kRingArea.left; x < kRingArea.left + kRingArea.width; ++x) {
      if (m.PixelAt(0, x, y) == 6) mask.Set(x, y);
    }
  }
  return mask;
}

// The sheet's ring rasterised at kRaster pixels a point, each dark grey pixel (the ring's ink,
// not the green formulas beside it) marking the program pixel it lies in.
constexpr double kRaster = 2.0 / kRingScale;  // two raster pixels a program pixel
AreaMask SheetRing(const std::string& pdf, const CompoundPlace& place) {
  const int x0 = static_cast<int>(std::floor(place.ring.x * kRaster));
  const int y0 = static_cast<int>(std::floor(place.ring.y * kRaster));
  const int w = static_cast<int>(std::ceil(place.ring.width * kRaster)) + 1;
  const int h = static_cast<int>(std::ceil(place.ring.height * kRaster)) + 1;
  std::ostringstream cmd;
  cmd << "pdftoppm -r " << kRaster * 72 << " -f " << place.page + 1 << " -l " << place.page + 1
      << " -x " << x0 << " -y " << y0 << " -W " << w << " -H " << h << " '" << pdf << "'";
  const std::string ppm = Output(cmd.str());
  AreaMask mask;
  int width = 0, height = 0, maxval = 0, consumed = 0;
  if (std::sscanf(ppm.c_str(), "P6 %d %d %d%n", &width, &height, &maxval, &consumed) != 3 ||
      maxval != 255 || ppm.size() < consumed + 1 + static_cast<size_t>(width) * height * 3) {
    ADD_FAILURE() << "pdftoppm gave no picture";
    return mask;
  }
  const unsigned char* px = reinterpret_cast<const unsigned char*>(ppm.data()) + consumed + 1;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* c = px + (static_cast<size_t>(y) * width + x) * 3;
      const int lo = std::min({c[0], c[1], c[2]}), hi = std::max({c[0], c[1], c[2]});
      if (lo >= 160 || hi - lo >= 30) continue;
      const double page_x = (x0 + x + 0.5) / kRaster, page_y = (y0 + y + 0.5) / kRaster;
      mask.Set(static_cast<int>(std::floor((page_x - place.ring.x) / kRingScale)) + kRingArea.left,
               static_cast<int>(std::floor((page_y - place.ring.y) / kRingScale)) + kRingArea.top);
    }
  }
  return mask;
}

// Every pixel of the program's ring has the sheet's ink on it or beside it, and the sheet has
// no ink further than that from one: the same lines, in the same places.
void ExpectSameRing(const AreaMask& program, const AreaMask& sheet) {
  int missing = 0, extra = 0, drawn = 0;
  for (int y = kRingArea.top; y < kRingArea.top + kRingArea.height; ++y) {
    for (int x = kRingArea.left; x < kRingArea.left + kRingArea.width; ++x) {
      if (program.At(x, y)) ++drawn, missing += !sheet.Near(x, y);
      if (sheet.At(x, y)) extra += !program.Near(x, y);
    }
  }
  EXPECT_GT(drawn, 400);  // six edges of 80 pixels and the inner lines
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(extra, 0);
}

TEST(SheetPdf, RingsAreTheProgramsRings) {
  const Sheets& pdf = Written();
  // The bare ring, as the exercise screen draws it before anything is entered.
  AreaMask bare;
  {
    Scenario sc;
    State s;
    s.ring.PI = kProgramPi;
    SetRingSize(s, kExerciseRing);
    RingGeometry(s, 1);
    s.ring.DP = 1;
    s.ring.CCC = 6;
    DrawRing(s, sc.machine);
    bare = ProgramRing(sc.machine);
  }
  const int compounds = Course().Compounds();
  for (int n = 1; n <= compounds; ++n) {
    ExerciseFixture f;
    SCOPED_TRACE(f.s.content.NAM[n]);
    f.StartProblem(n);
    ShowAnswer(f.s, f.m);
    const CompoundPlace place = sheet::PlaceOf(n - 1);
    {
      SCOPED_TRACE("sheet");
      ExpectSameRing(ProgramRing(f.m), SheetRing(pdf.sheet, place));
    }
    {
      SCOPED_TRACE("worksheet");
      ExpectSameRing(bare, SheetRing(pdf.worksheet, place));
    }
  }
}

}  // namespace
}  // namespace aromatics::testing
