// The exercise screen: header and underline, score field, menu bar, legend, ring and cursor.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "display/machine.h"
#include "display/text.h"
#include "exercise/exercise.h"
#include "exercise_fixture.h"
#include "golden.h"
#include "support/text_columns.h"

namespace aromatics::testing {
namespace {

// Draws the exercise screen through the fixture and compares text cells, attribute bytes and
// graphics pixels with expected positions and colours. Each test covers one part of the screen,
// and the last compares a whole screen with stored files. Text columns and rows count from 0, and
// a cell is 8 pixels wide and 16 high, which links the two kinds of coordinates. The four
// constants are text attributes; graphics colours are separate small numbers, such as 6 for yellow
// and 7 for white.
constexpr int kYellow = 0xC1, kWhite = 0xE1, kGreen = 0x81, kCyan = 0xA1;

// Both end columns are included.
void ExpectAttributes(const ExerciseFixture& f, int row, int from, int to, int attribute) {
  for (int c = from; c <= to; ++c) EXPECT_EQ(f.Attribute(c, row), attribute) << c << "," << row;
}

struct HeaderCase {
  int mno, imon;
  const char* header;
  int last_column;  // of the header
  // The last pixel of the last text column: column 19 ends at 19 * 8 + 7 = 159.
  int underline_end;
};

TEST(DrawExerciseScreen, QuestionHeaderAndUnderline) {
  const HeaderCase cases[] = {
      {1, 1, "【第１問】 トルエン", 19, 159},
      {1, 10, "【第１０問】 トルエン", 21, 175},
      {12, 20, "【第２０問】 アセチルサリチル酸", 31, 255},
      {3, 9, "【第９問】 ｏ－キシレン", 23, 191},
  };
  for (const HeaderCase& c : cases) {
    SCOPED_TRACE(c.header);
    ExerciseFixture f;
    f.StartProblem(c.mno, c.imon);
    const int width = c.last_column;  // columns 1..last
    EXPECT_EQ(f.Cells(1, 4, width), c.header);
    EXPECT_EQ(f.Cells(c.last_column + 1, 4, 1), " ");
    // Number and brackets yellow up to the blank after 】, the name white.
    const int name_start = c.imon >= 10 ? 14 : 12;
    ExpectAttributes(f, 4, 1, name_start - 1, kYellow);
    ExpectAttributes(f, 4, name_start, c.last_column, kWhite);
    EXPECT_EQ(f.s.exercise.LL, c.last_column);
    for (int x = 7; x <= c.underline_end; ++x) ASSERT_EQ(f.Pixel(x, 82), 7) << x;
    EXPECT_EQ(f.Pixel(6, 82), 0);
    EXPECT_EQ(f.Pixel(c.underline_end + 1, 82), 0);
    EXPECT_EQ(f.Pixel(100, 81), 0);
    EXPECT_EQ(f.Pixel(100, 83), 0);
  }
}

// The digits are full-width and end at column 75, just before 点, so each further digit moves
// first_column left by two: 74, 72, 70.
struct ScoreFieldCase {
  float score;
  int first_column;
  const char* digits;
};

TEST(DrawExerciseScreen, ScoreField) {
  const ScoreFieldCase cases[] = {
      {0, 74, "０"}, {5, 74, "５"}, {35, 72, "３５"}, {100, 70, "１００"}};
  for (const ScoreFieldCase& c : cases) {
    SCOPED_TRACE(c.digits);
    ExerciseFixture f;
    f.StartProblem(1, 1, c.score);
    EXPECT_EQ(f.Cells(70, 1, 8), "得　  点");
    ExpectAttributes(f, 1, 70, 77, kGreen);
    EXPECT_EQ(f.Cells(c.first_column, 2, 76 - c.first_column), c.digits);
    EXPECT_EQ(f.Cells(76, 2, 2), "点");
    // Blank columns before the digits; a score of 100 fills the field and leaves none.
    const int lead = c.first_column - 70;
    EXPECT_EQ(f.Cells(70, 2, lead), std::string(static_cast<size_t>(lead), ' '));
    ExpectAttributes(f, 2, 70, 77, 0xE5);
    // Bit 0x04 is reverse video, which must stop at the field's last column, 77.
    EXPECT_EQ(f.Attribute(78, 2) & 0x04, 0);
    // The yellow box around the field.
    EXPECT_EQ(f.Pixel(559, 16), 6);
    EXPECT_EQ(f.Pixel(623, 48), 6);
    EXPECT_EQ(f.Pixel(591, 16), 6);
  }
}

// The highlight is 8 columns wide and the box runs from the pixel before it to its last pixel.
// With highlight 10, x1 is 10 * 8 - 1 = 79 and x2 is 17 * 8 + 7 = 143.
struct MenuCase {
  int x1, x2, colour;
  int label_column;
  const char* label;
  int key_column;
  const char* key_name;
  int highlight, attribute;
};

TEST(DrawExerciseScreen, MenuBar) {
  const MenuCase cases[] = {
      {7, 71, 7, 2, "移  動", 1, "→↓←↑", 1, 0xA5},
      {79, 143, 7, 11, "入　力", 10, " 基番号 ", 10, 0xA5},
      {151, 215, 7, 20, "削　除", 20, "ＤＥＬ", 19, 0xA5},
      {223, 287, 7, 29, "ヒント", 28, "スペ－ス", 28, 0xA5},
      {295, 359, 7, 38, "  答  ", 37, "ＨＥＬＰ", 37, 0xA5},
      {367, 431, 7, 47, "採　点", 47, "ＥＳＣ", 46, 0xA5},
      {479, 543, 6, 60, "練習終了", 61, "ｆ・１", 60, 0x65},
  };
  ExerciseFixture f;
  f.StartProblem(1);
  for (const MenuCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The sides are checked over their full height here, the top and bottom edges in the next
    // loop.
    for (int x : {c.x1, c.x2}) {
      for (int y = 16; y <= 48; ++y) ASSERT_EQ(f.Pixel(x, y), c.colour) << x << "," << y;
    }
    for (int x = c.x1; x <= c.x2; ++x) {
      ASSERT_EQ(f.Pixel(x, 16), c.colour) << x;
      ASSERT_EQ(f.Pixel(x, 48), c.colour) << x;
    }
    EXPECT_EQ(f.Pixel(c.x1 - 1, 30), 0);
    const std::string label = c.label, key = c.key_name;
    // Cells counts columns, not characters, so the length comes from TextColumns; each kanji takes
    // two.
    EXPECT_EQ(f.Cells(c.label_column, 1, TextColumns(label)), label);
    EXPECT_EQ(f.Cells(c.key_column, 2, TextColumns(key)), key);
    ExpectAttributes(f, 1, c.label_column, c.label_column + TextColumns(label) - 1,
                     c.colour == 6 ? kYellow : kWhite);
    // The reversed strip covers all 8 columns even where the key name is shorter, as with the 6
    // columns of ＤＥＬ. The cells on both sides must stay normal.
    ExpectAttributes(f, 2, c.highlight, c.highlight + 7, c.attribute);
    EXPECT_EQ(f.Attribute(c.highlight - 1, 2) & 0x04, 0);
    EXPECT_EQ(f.Attribute(c.highlight + 8, 2) & 0x04, 0);
  }
  // Between the grade and quit boxes there is nothing.
  EXPECT_EQ(f.Cells(54, 2, 6), std::string(6, ' '));
  EXPECT_EQ(f.Pixel(455, 30), 0);
}

TEST(DrawExerciseScreen, LegendPanel) {
  ExerciseFixture f;
  f.StartProblem(1);
  EXPECT_EQ(f.Cells(45, 6, 6), "基番号");
  EXPECT_EQ(f.Cells(52, 6, 10), "官　能　基");
  EXPECT_EQ(f.Cells(66, 6, 10), "名　　　称");
  ExpectAttributes(f, 6, 45, 50, kWhite);
  const char* formulas[] = {"ＣＨ3",       "ＯＨ",        "ＣＯＯＨ", "ＮＨ2", "ＮＯ2",
                            "ＯＣＯＣＨ3", "ＣＯＯＣＨ3", "ＳＯ3Ｈ",  "ＣＨＯ"};
  const char* names[] = {"メチル基",   "水酸基",       "カルボキシル基", "アミノ基",    "ニトロ基",
                         "アセチル基", "エステル結合", "スルホ基",       "アルデヒド基"};
  const char* digits[] = {"１", "２", "３", "４", "５", "６", "７", "８", "９"};
  for (int i = 1; i <= 9; ++i) {
    // Row 6 holds the headings, so group 1 is on row 7 and group 9 on row 15.
    const int row = i + 6;
    SCOPED_TRACE(row);
    EXPECT_EQ(f.Cells(45, row, 4), std::string("　") + digits[i - 1]);
    ExpectAttributes(f, row, 45, 48, kYellow);
    const std::string formula = formulas[i - 1], name = names[i - 1];
    EXPECT_EQ(f.Cells(52, row, TextColumns(formula)), formula);
    ExpectAttributes(f, row, 52, 52 + TextColumns(formula) - 1, kYellow);
    EXPECT_EQ(f.Cells(64, row, TextColumns(name)), name);
    ExpectAttributes(f, row, 64, 64 + TextColumns(name) - 1, kCyan);
  }
  // Hydrogen is not listed; row 16 stays empty.
  EXPECT_EQ(f.Cells(45, 16, 33), std::string(33, ' '));
  // Grid: eleven horizontal lines 16 pixels apart, two inner verticals, the outer sides.
  for (int i = 0; i <= 10; ++i) {
    // Each line lies on the last pixel row of a text row: 95 closes row 5, above the headings, and
    // 255 closes row 15.
    const int y = 95 + 16 * i;
    // Steps of 33 sample nine points and land exactly on both ends, since 359 + 8 * 33 = 623.
    for (int x = 359; x <= 623; x += 33) ASSERT_EQ(f.Pixel(x, y), 7) << x << "," << y;
  }
  for (int y = 95; y <= 255; ++y) {
    for (int x : {359, 407, 511, 623}) ASSERT_EQ(f.Pixel(x, y), 7) << x << "," << y;
  }
  EXPECT_EQ(f.Pixel(450, 256), 0);
  EXPECT_EQ(f.Pixel(450, 94), 0);
}

TEST(DrawExerciseScreen, RingFrameCursorAndFinalState) {
  ExerciseFixture f;
  std::vector<OperationRecord> log;
  // Logging starts before the problem does, so entry 0 is the fixture's own SetScreen and the
  // drawing begins at entry 1.
  f.m.SetOperationLog(&log);
  f.StartProblem(1);
  // The machine holds a pointer to the local log, so it is detached once the drawing is done.
  f.m.SetOperationLog(nullptr);
  // Cleared first; the ring drawn with display value 0, then page 0 active and shown.
  using K = OperationRecord::Kind;
  std::vector<std::array<int, 4>> screens;
  for (const OperationRecord& r : log) {
    if (r.kind == K::kSetScreen) screens.push_back(r.args);
  }
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[1].kind, K::kClearScreen);
  EXPECT_EQ(log[1].args[0], 3);
  // Stops the test here if a screen change is missing, because the next lines index the list.
  ASSERT_EQ(screens.size(), 3u);  // the first is the fixture's
  EXPECT_EQ(screens[1], (std::array<int, 4>{3, 2, 0, 0}));
  EXPECT_EQ(screens[2], (std::array<int, 4>{3, 1, 0, 1}));
  EXPECT_EQ(f.m.ShownPage(), 0);
  EXPECT_EQ(f.m.ActivePage(), 0);

  // White frame round the whole screen.
  for (int x = 0; x < 640; x += 71) {
    EXPECT_EQ(f.Pixel(x, 0), 7);
    EXPECT_EQ(f.Pixel(x, 399), 7);
  }
  for (int y = 0; y < 400; y += 57) {
    EXPECT_EQ(f.Pixel(0, y), 7);
    EXPECT_EQ(f.Pixel(639, y), 7);
  }
  // Yellow ring, the cursor on position 1: yellow stub, red box (164,104)–(258,136).
  EXPECT_EQ(f.Pixel(243, 224), 6);
  for (int y = 137; y <= 144; ++y) EXPECT_EQ(f.Pixel(174, y), 6) << y;
  EXPECT_EQ(f.Pixel(174, 136), 2);  // the stub's outer pixel lies on the box
  for (int x = 164; x <= 258; ++x) {
    ASSERT_EQ(f.Pixel(x, 104), 2);
    ASSERT_EQ(f.Pixel(x, 136), 2);
  }
  for (int y = 104; y <= 136; ++y) {
    ASSERT_EQ(f.Pixel(164, y), 2);
    ASSERT_EQ(f.Pixel(258, y), 2);
  }
  // No other slot is drawn.
  EXPECT_EQ(f.Pixel(247, 184), 0);
  EXPECT_EQ(f.Pixel(3, 260), 0);
  EXPECT_EQ(f.s.exercise.KNUM, 1);
  EXPECT_EQ(f.m.TextColor(), 5);
  // The message line and the lower panel are empty.
  EXPECT_EQ(f.Cells(0, 23, 80), std::string(80, ' '));
  EXPECT_EQ(f.Cells(45, 18, 34), std::string(34, ' '));
}

TEST(DrawExerciseScreen, Golden) {
  ExerciseFixture f;
  f.StartProblem(3, 1, 0);
  // The dump covers the text and the PNG the composed picture, so a change in either layer fails
  // the test.
  ExpectGolden(f.m, "exercise-screen");
}

}  // namespace
}  // namespace aromatics::testing
