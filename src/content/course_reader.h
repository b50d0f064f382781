// Reading a course's data: items taken one at a time, front to back, from a read position.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace aromatics {

// The compounds of the built-in course, asked as problems 1..kCourseCompounds. The compound table
// also has a row 0 (benzene, never asked), and each compound has one explanation record. Adding
// a compound is its table row and its record in the course data, and this number one higher.
constexpr int kCourseCompounds = 20;
constexpr int kExplanationRecords = kCourseCompounds;

// A course's data as items: its stored lines split once, and where each explanation record
// starts. The lines hold six title codes, six introduction lines, ten substituent rows of four
// items, a compound table of compounds + 1 rows of eight items, then one record per compound.
class Course {
 public:
  Course(std::span<const std::string_view> lines, int compounds);
  // The built-in course data with its kCourseCompounds compounds.
  static const Course& BuiltIn();

  int Compounds() const { return compounds_; }
  int Records() const { return compounds_; }
  const std::vector<std::string>& Items() const { return items_; }
  // Index of the first item (the text-line count) of explanation record n, 1..Records();
  // the end of the items for any other n.
  size_t RecordStart(int n) const;

 private:
  int compounds_;
  std::vector<std::string> items_;
  std::vector<size_t> record_start_;  // [n - 1] for record n
};

// Reads from, and moves on, a read position kept elsewhere (the program's is in its state).
class CourseReader {
 public:
  // `position` is the index of the next item: 0 for the first title code.
  explicit CourseReader(size_t& position, const Course& course = Course::BuiltIn())
      : position_(position), course_(course) {}

  // The next item as a number, read as TextValue reads a text (hexadecimal after "&H").
  float ReadNumber();
  // The next item as a text.
  std::string ReadText();
  // Straight to the first item (the text-line count) of explanation record n, 1..Records();
  // any other n leaves the position alone.
  void SeekRecord(int n);
  // Index of the next item; ItemCount() when everything has been read.
  size_t Position() const { return position_; }
  size_t ItemCount() const { return course_.Items().size(); }
  // Index of the first item of explanation record n.
  size_t RecordStart(int n) const { return course_.RecordStart(n); }

 private:
  size_t& position_;
  const Course& course_;
};

}  // namespace aromatics
