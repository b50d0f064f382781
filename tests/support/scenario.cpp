// Running the real program in the headless host from a script, and the golden-file helpers.
#include "support/scenario.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "host/common/screen_text.h"
#include "host/headless/key_script.h"
#include "host/headless/meaning_dump.h"
#include "host/headless/png_io.h"
#include "shell/program.h"

namespace aromatics {

// Queues input, waits and callbacks on a headless host, runs a program against that queue, and
// compares text or pictures with golden files. The step methods only append to the host's script
// and return the scenario for chaining; the steps take effect during Run, which ends when the
// program returns or when the host throws ScriptExhausted. Host, machine and operation log belong
// to the scenario, so the screen can still be read after either ending. The golden half separates
// checks that return a GoldenCheck from thin wrappers that turn it into a test result.
Scenario::Scenario() {
  host.KeepShots(true);
  machine.SetOperationLog(&ops);
}

Scenario& Scenario::Press(Pc98Key key) {
  host.Append(ScriptAction::Press(key));
  return *this;
}

Scenario& Scenario::Release(Pc98Key key) {
  host.Append(ScriptAction::Release(key));
  return *this;
}

Scenario& Scenario::Tap(Pc98Key key) {
  for (ScriptAction& a : ScriptAction::Tap(key)) host.Append(std::move(a));
  return *this;
}

Scenario& Scenario::Type(const std::string& text) {
  for (char c : text) {
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold for bytes of UTF-8 text. A refused character fails the test without stopping it, and
    // the remaining characters are still typed.
    if (c != ' ' && !std::isalnum(static_cast<unsigned char>(c))) {
      ADD_FAILURE() << "Type takes digits, letters and blanks, not '" << c << "'";
      continue;
    }
    Tap(c == ' ' ? Pc98Key::Space : *KeyByName(std::string(1, c)));
  }
  return *this;
}

Scenario& Scenario::Lock(Pc98Key lock, bool engaged) {
  host.Append(ScriptAction::Lock(lock, engaged));
  return *this;
}

Scenario& Scenario::Wait(int key_waits) {
  // A count of zero appends nothing.
  for (int i = 0; i < key_waits; ++i) host.Append(ScriptAction::WaitKeyWait());
  return *this;
}

Scenario& Scenario::AdvanceMs(int64_t ms) {
  return AdvanceMicros(ms * 1000);
}

Scenario& Scenario::AdvanceMicros(int64_t micros) {
  host.Append(ScriptAction::Advance(micros));
  return *this;
}

Scenario& Scenario::Clock(int hours, int minutes, int seconds) {
  host.Append(ScriptAction::SetWallClock({hours, minutes, seconds}));
  return *this;
}

Scenario& Scenario::Call(std::function<void(Machine&)> fn) {
  // The callback runs during Run, not here, so whatever it captured by reference must live until
  // then. Capturing this is sound because a Scenario cannot be copied and so stays where it was
  // built.
  host.Append(ScriptAction::Call([this, fn = std::move(fn)] { fn(machine); }));
  return *this;
}

Scenario& Scenario::Close() {
  host.Append(ScriptAction::Close());
  return *this;
}

Scenario& Scenario::Shot(const std::string& name) {
  host.Append(ScriptAction::Shot(name));
  return *this;
}

Scenario& Scenario::Script(const std::string& key_script) {
  std::string error;
  // Parsing finishes before anything is appended, so a malformed script adds no steps at all.
  std::optional<KeyScript> script = ParseKeyScript(key_script, error);
  if (!script) {
    ADD_FAILURE() << "key script: " << error;
    return *this;
  }
  // A script without an expected exit leaves the value from an earlier Script call in place.
  if (script->expected_exit) expected_exit_ = script->expected_exit;
  for (ScriptAction& a : script->actions) host.Append(std::move(a));
  return *this;
}

int Scenario::Run() {
  return Run([](Machine& m) { return RunProgram(m); });
}

int Scenario::Run(const std::function<int(Machine&)>& program) {
  // Cleared first so that stop() describes this run and not an earlier one.
  stop_.reset();
  try {
    return program(machine);
  } catch (const ScriptExhausted& e) {
    stop_ = e;
    return e.cause == ScriptExhausted::Cause::kScriptDone ? kExhausted : kStalled;
  }
}

std::string Scenario::RowText(int row) const {
  std::string text = aromatics::CellsText(machine, 0, row, kTextColumns);
  // For "AB" followed by blanks the last other character is at 1, so erasing starts at 2. On a
  // blank row the search gives npos, and npos + 1 wraps to 0, which empties the string.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string Scenario::CellsText(int column, int row, int count) const {
  return aromatics::CellsText(machine, column, row, count);
}

Frame Scenario::ComposedFrame() {
  Frame frame;
  machine.ComposeFrame(frame, host.NowMicros());
  return frame;
}

const aromatics::Shot& Scenario::ShotNamed(const std::string& name) const {
  // Static because the function returns a reference, which must outlive the call even when no shot
  // was found.
  static const aromatics::Shot kNone{};
  const aromatics::Shot* shot = host.FindShot(name);
  if (shot == nullptr) {
    ADD_FAILURE() << "no shot named " << name;
    return kNone;
  }
  return *shot;
}

// ---------------------------------------------------------------- golden files

namespace {

// Returns nullopt for a file that can't be opened, which keeps a missing golden distinct from an
// empty one. Binary mode keeps line endings as they are, since the comparison is byte for byte.
std::optional<std::string> ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WriteWholeFile(const std::string& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing flushes the buffer, so a late write error is already in the stream's state when it is
  // tested below. A failed directory creation shows up the same way, as a file that didn't open.
  out.close();
  return static_cast<bool>(out);
}

// Used only to locate a difference for the message. "a\nb\n" and "a\nb" both give two lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

std::string GoldenPath(const std::string& name) {
  return std::string(AROMATICS_GOLDEN_DIR) + "/" + name;
}

void Report(const GoldenCheck& check) {
  if (!check.ok) {
    ADD_FAILURE() << check.message;
  } else if (!check.message.empty()) {
    // A passing check has a message only after an update, so rewritten goldens are listed in the
    // test output.
    std::printf("%s\n", check.message.c_str());
  }
}

}  // namespace

std::string ActualPathFor(const std::string& golden_path) {
  const std::filesystem::path p(golden_path);
  // Only the last extension is split off: "quit.meaning.txt" becomes "quit.meaning-ACTUAL.txt".
  return (p.parent_path() / (p.stem().string() + "-ACTUAL" + p.extension().string())).string();
}

bool UpdatingGoldens() {
  const char* v = std::getenv("AROMATICS_UPDATE_GOLDEN");
  // The null test must come first, since a std::string can't be built from a null pointer. Values
  // other than exactly "1" leave updating off.
  return v != nullptr && std::string(v) == "1";
}

GoldenCheck CheckTextGolden(const std::string& actual, const std::string& golden_path,
                            bool update) {
  GoldenCheck check;
  const std::string actual_path = ActualPathFor(golden_path);
  std::error_code ec;
  if (update) {
    check.ok = WriteWholeFile(golden_path, actual);
    check.message = (check.ok ? "wrote golden " : "cannot write golden ") + golden_path;
    // Removing a file that doesn't exist is no error, and passing ec keeps other failures from
    // throwing.
    std::filesystem::remove(actual_path, ec);
    return check;
  }
  const std::optional<std::string> golden = ReadWholeFile(golden_path);
  if (golden && *golden == actual) {
    check.ok = true;
    std::filesystem::remove(actual_path, ec);  // a leftover from an earlier failure
    return check;
  }
  // Reached both for a missing golden and for a differing one, so the actual text can be inspected
  // in either case.
  WriteWholeFile(actual_path, actual);
  if (!golden) {
    check.message = "no golden file " + golden_path +
                    " (run with AROMATICS_UPDATE_GOLDEN=1 to create it); actual text in " +
                    actual_path;
    return check;
  }
  const std::vector<std::string> want = Lines(*golden), got = Lines(actual);
  size_t line = 0;
  while (line < want.size() && line < got.size() && want[line] == got[line]) ++line;
  std::ostringstream m;
  m << golden_path << " differs at line " << line + 1
    << "\n  golden: " << (line < want.size() ? want[line] : "(end of file)")
    << "\n  actual: " << (line < got.size() ? got[line] : "(end of file)") << "\nactual text in "
    << actual_path;
  check.message = m.str();
  return check;
}

GoldenCheck CheckFrameGolden(const Frame& actual, const std::string& golden_path, bool update) {
  GoldenCheck check;
  const std::string actual_path = ActualPathFor(golden_path);
  std::error_code ec;
  std::string error;
  if (update) {
    std::filesystem::create_directories(std::filesystem::path(golden_path).parent_path(), ec);
    check.ok = WritePng(actual, golden_path, error);
    check.message = check.ok ? "wrote golden " + golden_path : error;
    std::filesystem::remove(actual_path, ec);
    return check;
  }
  auto golden = std::make_unique<Frame>();
  if (!ReadPng(golden_path, *golden, error)) {
    std::string unwritten;  // the message names the golden file's fault, not this one
    WritePng(actual, actual_path, unwritten);
    check.message = error + " (run with AROMATICS_UPDATE_GOLDEN=1 to create it); actual image in " +
                    actual_path;
    return check;
  }
  int differing = 0, first_x = -1, first_y = -1;
  // The bounds start inside out, so the first differing pixel sets all four: a single one at (5,
  // 7) gives x 5..5, y 7..7.
  int min_x = kScreenWidth, min_y = kScreenHeight, max_x = -1, max_y = -1;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (golden->At(x, y) == actual.At(x, y)) continue;
      // First means first in row order, not the corner of the bounds. Differences at (10, 2) and
      // (4, 3) report first (10, 2) within x 4..10, y 2..3.
      if (differing++ == 0) first_x = x, first_y = y;
      min_x = std::min(min_x, x), max_x = std::max(max_x, x);
      min_y = std::min(min_y, y), max_y = std::max(max_y, y);
    }
  }
  if (differing == 0) {
    check.ok = true;
    std::filesystem::remove(actual_path, ec);
    return check;
  }
  WritePng(actual, actual_path, error);
  std::ostringstream m;
  m << golden_path << ": " << differing << " pixels differ, within x " << min_x << ".." << max_x
    << ", y " << min_y << ".." << max_y << "; first at (" << first_x << ", " << first_y
    << "): golden colour " << int{golden->At(first_x, first_y)} << ", actual colour "
    << int{actual.At(first_x, first_y)} << "\nactual image in " << actual_path;
  check.message = m.str();
  return check;
}

void ExpectMatchesGolden(const std::string& actual, const std::string& name) {
  Report(CheckTextGolden(actual, GoldenPath(name), UpdatingGoldens()));
}

void ExpectFrameMatchesGolden(const Frame& actual, const std::string& name) {
  Report(CheckFrameGolden(actual, GoldenPath(name), UpdatingGoldens()));
}

void ExpectMeaningMatchesGolden(const ScreenView& screen, const std::string& name) {
  ExpectMatchesGolden(MeaningDump(screen.Meaning(), {}), name + ".meaning.txt");
}

}  // namespace aromatics
