// What the printed sheets show of each compound, taken from the program itself: its tables, its
// explanation records, and the ring as the exercise shows it once the answer is shown.
#pragma once

#include <string>
#include <vector>

namespace aromatics::sheet {

// A line of the program's picture, in the program's pixels (the screen is 640 × 400; a line
// runs through the centres of its end pixels).
struct Segment {
  int x1, y1, x2, y2;
};

// A formula printed beside the ring: its text and the text cells it fills (8 × 16 pixels
// each). The formulas left of the ring end at their bond, the others start at it.
struct Field {
  std::string text;
  int first_column, last_column, row;
  bool right_aligned;
};

// The exercise ring as the program draws it: the six edges and the three inner lines, and, once
// the answer is shown, a bond stub and a formula at every position that holds a substituent.
struct RingPicture {
  std::vector<Segment> ring;
  std::vector<Segment> stubs;
  std::vector<Field> fields;
};

struct SheetCompound {
  int number = 0;                         // the compound's number in the course's table, 1..
  std::string name;                       // as the question header and the hint show it
  std::string formula;                    // the molecular formula the hint shows
  RingPicture answer;                     // the ring with the stored arrangement shown
  std::vector<std::string> text_lines;    // the explanation's lines, in order
  std::vector<std::string> answer_lines;  // its answer lines, in order
};

// The part of the screen that holds the exercise ring with its stubs and formula fields.
struct PictureArea {
  int left, top, width, height;
};
constexpr PictureArea kRingArea = {0, 104, 352, 240};

// Every compound of the built-in course in table order. Runs the real program headless
// through a whole course, giving up every problem, to see each answer as the program shows it.
// Throws std::runtime_error when the program does not behave as the sheet expects.
std::vector<SheetCompound> CourseCompounds();

// The bare exercise ring (no stubs, no formulas), as the exercise screen draws it first.
RingPicture BareRing();

}  // namespace aromatics::sheet
