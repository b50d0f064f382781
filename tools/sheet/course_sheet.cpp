// The compounds as the program holds and shows them: tables and records read by the program's
// own routines, the answer rings seen by running the program through a whole course.
#include "tools/sheet/course_sheet.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include "content/content.h"
#include "display/machine.h"
#include "display/text.h"
#include "exercise/exercise.h"
#include "host/common/screen_text.h"
#include "host/headless/headless_host.h"
#include "shell/program.h"
#include "state/state.h"

namespace aromatics::sheet {
namespace {

// The colour the program draws the exercise ring and its stubs in.
constexpr int kRingColour = 6;
// The question header's row, and what stands between the problem's number and the name.
constexpr int kHeaderRow = 4;
const std::string kHeaderNameMark = "】 ";
// The text columns left of the legend panel, and the rows of the ring's formula fields.
constexpr int kFieldColumns = 45;

struct Point {
  int x, y;
};

// The exercise ring's vertices and inner-line ends, as the ring routine computes them.
struct RingPoints {
  std::array<Point, 7> vertex, inner;  // [1..6]
};

RingPoints ExerciseRingPoints() {
  State s;
  s.ring.PI = kProgramPi;
  SetRingSize(s, kExerciseRing);
  RingGeometry(s, 1);
  RingPoints p{};
  for (size_t i = 1; i <= 6; ++i) {
    p.vertex[i] = {RoundToInt(s.ring.X[1][i]), RoundToInt(s.ring.Y[1][i])};
    p.inner[i] = {RoundToInt(s.ring.PX[1][i]), RoundToInt(s.ring.PY[1][i])};
  }
  return p;
}

// A Kekulé ring: the six edges, and inner lines beside the double bonds 2–3, 4–5 and 6–1.
std::vector<Segment> RingSegments(const RingPoints& p) {
  std::vector<Segment> lines;
  for (size_t i = 1; i <= 6; ++i) {
    const Point& a = p.vertex[i];
    const Point& b = p.vertex[i % 6 + 1];
    lines.push_back({a.x, a.y, b.x, b.y});
  }
  for (size_t i : {2, 4, 6}) {
    const Point& a = p.inner[i];
    const Point& b = p.inner[i % 6 + 1];
    lines.push_back({a.x, a.y, b.x, b.y});
  }
  return lines;
}

using PixelSet = std::vector<bool>;  // one per pixel of kRingArea

size_t AreaIndex(int x, int y) {
  return static_cast<size_t>(y - kRingArea.top) * kRingArea.width + (x - kRingArea.left);
}

PixelSet RingPixels(const Machine& m) {
  PixelSet set(static_cast<size_t>(kRingArea.width) * kRingArea.height, false);
  for (int y = kRingArea.top; y < kRingArea.top + kRingArea.height; ++y) {
    for (int x = kRingArea.left; x < kRingArea.left + kRingArea.width; ++x) {
      set[AreaIndex(x, y)] = m.PixelAt(0, x, y) == kRingColour;
    }
  }
  return set;
}

// The pixels the ring routine draws for the bare exercise ring.
PixelSet BareRingPixels() {
  HeadlessHost host;
  Machine m(host);
  State s;
  s.ring.PI = kProgramPi;
  SetRingSize(s, kExerciseRing);
  RingGeometry(s, 1);
  s.ring.DP = 1;
  s.ring.CCC = kRingColour;
  DrawRing(s, m);
  return RingPixels(m);
}

// The bond stubs: the ring's yellow pixels that the bare ring does not have, each group of
// touching pixels one stub from its vertex to its pixel farthest from the vertex.
std::vector<Segment> Stubs(const PixelSet& shown, const PixelSet& bare, const RingPoints& p) {
  PixelSet left(shown.size());
  for (size_t i = 0; i < shown.size(); ++i) left[i] = shown[i] && !bare[i];
  std::vector<Segment> stubs;
  for (int y = kRingArea.top; y < kRingArea.top + kRingArea.height; ++y) {
    for (int x = kRingArea.left; x < kRingArea.left + kRingArea.width; ++x) {
      if (!left[AreaIndex(x, y)]) continue;
      std::vector<Point> group, todo = {{x, y}};
      left[AreaIndex(x, y)] = false;
      while (!todo.empty()) {
        const Point q = todo.back();
        todo.pop_back();
        group.push_back(q);
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = q.x + dx, ny = q.y + dy;
            if (nx < kRingArea.left || ny < kRingArea.top ||
                nx >= kRingArea.left + kRingArea.width || ny >= kRingArea.top + kRingArea.height ||
                !left[AreaIndex(nx, ny)]) {
              continue;
            }
            left[AreaIndex(nx, ny)] = false;
            todo.push_back({nx, ny});
          }
        }
      }
      auto distance = [](const Point& a, const Point& b) {
        return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
      };
      const Point& start = group.front();
      const Point* vertex = &p.vertex[1];
      for (size_t i = 2; i <= 6; ++i) {
        if (distance(p.vertex[i], start) < distance(*vertex, start)) vertex = &p.vertex[i];
      }
      const Point far =
          *std::max_element(group.begin(), group.end(), [&](const Point& a, const Point& b) {
            return distance(a, *vertex) < distance(b, *vertex);
          });
      stubs.push_back({vertex->x, vertex->y, far.x, far.y});
    }
  }
  return stubs;
}

// The formulas beside the ring: each run of written cells of the text rows over the ring area.
std::vector<Field> Fields(const Machine& m, const RingPoints& p) {
  int ring_left = p.vertex[1].x;
  for (size_t i = 2; i <= 6; ++i) ring_left = std::min(ring_left, p.vertex[i].x);
  std::vector<Field> fields;
  const int first_row = kRingArea.top / kCellHeight;
  const int last_row = (kRingArea.top + kRingArea.height - 1) / kCellHeight;
  for (int row = first_row; row <= last_row; ++row) {
    int column = 0;
    while (column < kFieldColumns) {
      if (m.CellAt(column, row).ch == U' ') {
        ++column;
        continue;
      }
      const int first = column;
      while (column < kFieldColumns && m.CellAt(column, row).ch != U' ') ++column;
      const int last = column - 1;
      fields.push_back({CellsText(m, first, row, last - first + 1), first, last, row,
                        (last + 1) * kCellWidth <= ring_left});
    }
  }
  return fields;
}

struct Tables {
  std::vector<std::string> names, formulas;  // [compound 1..]
  std::vector<std::vector<std::string>> text_lines, answer_lines;
};

// The tables and records as the program reads them: the title screen's reads first, then the
// tables, then each record.
Tables ReadTables() {
  HeadlessHost host;
  Machine m(host);
  State s;
  CourseReader reader = ReaderOf(s);
  for (int i = 0; i < 6; ++i) reader.ReadNumber();
  for (int i = 0; i < 6; ++i) reader.ReadText();
  LoadCourseTables(s, m);
  Tables t;
  const int compounds = RoundToInt(s.content.MMAX);
  for (int n = 1; n <= compounds; ++n) {
    const size_t k = static_cast<size_t>(n);
    t.names.push_back(s.content.NAM[k]);
    t.formulas.push_back(s.content.SIKI[k]);
    ReadExplanationRecord(s, n);
    std::vector<std::string> text, answers;
    for (int i = 1; i <= RoundToInt(s.content.BLEN); ++i) text.push_back(s.content.BUN[i]);
    for (int i = 1; i <= RoundToInt(s.content.KAZ); ++i) answers.push_back(s.content.KOTOBA[i]);
    t.text_lines.push_back(std::move(text));
    t.answer_lines.push_back(std::move(answers));
  }
  return t;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

RingPicture BareRing() {
  RingPicture picture;
  picture.ring = RingSegments(ExerciseRingPoints());
  return picture;
}

std::vector<SheetCompound> CourseCompounds() {
  const Tables tables = ReadTables();
  const RingPoints points = ExerciseRingPoints();
  const PixelSet bare = BareRingPixels();
  const int compounds = static_cast<int>(tables.names.size());

  // The course gives up every problem with HELP and looks at the answer while the program asks
  // whether to explain the compound; N declines, RETURN goes on, N at the end leaves.
  HeadlessHost host;
  Machine m(host);
  std::map<std::string, RingPicture> seen;  // by the name in the question header
  auto look = [&] {
    const std::string header = Trimmed(CellsText(m, 0, kHeaderRow, kTextColumns));
    const size_t mark = header.find(kHeaderNameMark);
    if (mark == std::string::npos) throw std::runtime_error("no question header: " + header);
    RingPicture picture;
    picture.ring = RingSegments(points);
    picture.stubs = Stubs(RingPixels(m), bare, points);
    picture.fields = Fields(m, points);
    seen[header.substr(mark + kHeaderNameMark.size())] = std::move(picture);
  };
  std::vector<ScriptAction> script = {ScriptAction::SetWallClock({9, 0, 0}),
                                      ScriptAction::WaitKeyWait()};
  auto tap = [&](Pc98Key key) {
    for (ScriptAction& a : ScriptAction::Tap(key)) script.push_back(std::move(a));
  };
  tap(Pc98Key::Space);
  for (int i = 0; i < compounds; ++i) {
    script.push_back(ScriptAction::WaitKeyWait());
    tap(Pc98Key::Help);
    script.push_back(ScriptAction::WaitKeyWait());
    script.push_back(ScriptAction::Call(look));
    tap(Pc98Key::N);
    script.push_back(ScriptAction::WaitKeyWait());
    tap(Pc98Key::Return);
  }
  script.push_back(ScriptAction::WaitKeyWait());
  tap(Pc98Key::N);
  host.SetScript(std::move(script));
  int exit_code = -1;
  try {
    exit_code = RunProgram(m);
  } catch (const ScriptExhausted& e) {
    throw std::runtime_error("the course did not end as expected: " + e.Describe());
  }
  if (exit_code != 0)
    throw std::runtime_error("the course ended with " + std::to_string(exit_code));

  std::vector<SheetCompound> out;
  for (int n = 1; n <= compounds; ++n) {
    const size_t k = static_cast<size_t>(n - 1);
    SheetCompound c;
    c.number = n;
    c.name = tables.names[k];
    c.formula = tables.formulas[k];
    const auto it = seen.find(c.name);
    if (it == seen.end()) throw std::runtime_error("the course never asked " + c.name);
    c.answer = it->second;
    c.text_lines = tables.text_lines[k];
    c.answer_lines = tables.answer_lines[k];
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace aromatics::sheet
