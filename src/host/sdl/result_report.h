// The desktop's result card: written as text when a course ends, to standard output or a file.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "display/screen_meaning.h"
#include "host/common/result_card.h"

namespace aromatics {

class ResultReport {
 public:
  // Where the time on a card comes from: the local date and time, unless a test says otherwise.
  using Clock = std::function<CardTime()>;
  explicit ResultReport(Clock clock = LocalCardTime);
  ~ResultReport();
  ResultReport(const ResultReport&) = delete;
  ResultReport& operator=(const ResultReport&) = delete;

  // The card goes to the file at `path`, created (or emptied) now, instead of standard output.
  // False, with `error` set to one line ("cannot write the report to 'PATH': REASON"), when it
  // cannot be opened for writing.
  bool OpenFile(const std::string& path, std::string& error);
  // Takes each record the host is told: when the course ends (every compound asked) the card is
  // written. The cards of several courses (practising again) follow one another.
  void Take(const ScreenMeaning& meaning);
  // At the program's end: the card of a course left before its end (the quit question, the
  // window closed), if a problem was started. Closes the file.
  void Finish();
  // One line naming the first write that failed; empty while every card was written.
  const std::string& error() const { return error_; }

 private:
  void Write();

  Clock clock_;
  ResultCard card_;
  bool unwritten_ = false;     // the card changed since it was last written
  std::FILE* file_ = nullptr;  // nullptr: standard output
  std::string name_;           // the file's name for messages, quoted whole
  int cards_written_ = 0;
  std::string error_;
};

}  // namespace aromatics
