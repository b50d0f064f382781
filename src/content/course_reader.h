// Reading the built-in course data: items taken one at a time, front to back, from a read position.
#pragma once

#include <cstddef>
#include <string>

namespace aromatics {

constexpr int kExplanationRecords = 20;

// Reads from, and moves on, a read position kept elsewhere (the program's is in its state).
class CourseReader {
 public:
  // `position` is the index of the next item: 0 for the first title code.
  explicit CourseReader(size_t& position) : position_(position) {}

  // The next item as a number, read as TextValue reads a text (hexadecimal after "&H").
  float ReadNumber();
  // The next item as a text.
  std::string ReadText();
  // Straight to the first item (the text-line count) of explanation record n, 1..20.
  void SeekRecord(int n);
  // Index of the next item; ItemCount() when everything has been read.
  size_t Position() const { return position_; }
  static size_t ItemCount();
  // Index of the first item of explanation record n.
  static size_t RecordStart(int n);

 private:
  size_t& position_;
};

}  // namespace aromatics
