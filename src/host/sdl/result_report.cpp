// The desktop's result card, written when a course ends or the program ends before it.
#include "host/sdl/result_report.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "host/quoting/quoted_text.h"

namespace aromatics {

ResultReport::ResultReport(Clock clock) : clock_(std::move(clock)) {}

ResultReport::~ResultReport() {
  if (file_ != nullptr) std::fclose(file_);
}

bool ResultReport::OpenFile(const std::string& path, std::string& error) {
  // Built a character at a time: GCC 12 warns wrongly (-Wrestrict) about a short literal here.
  name_.clear();
  name_.push_back('\'');
  name_ += EscapeForMessage(path);
  name_.push_back('\'');
  file_ = std::fopen(path.c_str(), "w");
  if (file_ == nullptr) {
    error = "cannot write the report to " + name_ + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void ResultReport::Take(const ScreenMeaning& meaning) {
  const ResultCard before = card_;
  const bool ended = card_.Take(meaning);
  if (!(card_ == before)) unwritten_ = !card_.empty();
  if (ended) Write();
}

void ResultReport::Finish() {
  if (unwritten_) Write();
  if (file_ != nullptr) {
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!closed && error_.empty()) {
      error_ = "cannot write the report to " + name_ + ": " + std::strerror(errno);
    }
  }
}

void ResultReport::Write() {
  unwritten_ = false;
  std::FILE* out = file_ != nullptr ? file_ : stdout;
  // Cards after the first are set off by a blank line.
  std::string text;
  if (cards_written_ > 0) text = "\n";
  text += ResultCardText(card_, clock_());
  ++cards_written_;
  errno = 0;
  const bool written = std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0;
  if (written || !error_.empty()) return;
  const std::string reason = std::strerror(errno != 0 ? errno : EIO);
  error_ = file_ != nullptr ? "cannot write the report to " + name_ + ": " + reason
                            : "cannot write the report to the standard output: " + reason;
}

}  // namespace aromatics
