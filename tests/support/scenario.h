// Running the real program (or a small fake one) in the headless host for scenario tests, and
// comparing screens with golden files under tests/golden/.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "display/machine.h"
#include "host/common/screen_text.h"
#include "host/headless/headless_host.h"
#include "host/headless/text_dump.h"

namespace aromatics {

// A fresh machine on a headless host, a script built step by step, and views of the screen.
//
//   Scenario s;
//   s.Wait().Tap(Pc98Key::Space).Wait().Shot("exercise");
//   EXPECT_EQ(s.Run(), Scenario::kExhausted);
//   EXPECT_EQ(s.RowText(0), "...");
//
// Steps behave as in a key script (docs/key-script.md): Wait and Advance block until the program
// reaches its next key wait or until virtual time has moved on; every other step happens at once.
class Scenario {
 public:
  // Run()'s result when the program waited for a key after the script's last step.
  static constexpr int kExhausted = -1;
  // Run()'s result when the program ran 2 virtual hours without reaching the script's next step.
  static constexpr int kStalled = -2;

  Scenario();
  Scenario(const Scenario&) = delete;
  Scenario& operator=(const Scenario&) = delete;

  HeadlessHost host;
  Machine machine{host};
  std::vector<OperationRecord> ops;  // what the machine did (screen switches, pauses, ...)

  // Script steps, appended in order.
  Scenario& Press(Pc98Key key);
  Scenario& Release(Pc98Key key);
  // Press, wait for the next key wait, release: the key is held while the program takes it.
  Scenario& Tap(Pc98Key key);
  // Taps the key of each digit, letter (either case) or blank.
  Scenario& Type(const std::string& text);
  Scenario& Lock(Pc98Key lock, bool engaged);
  Scenario& Wait(int key_waits = 1);
  Scenario& AdvanceMs(int64_t ms);
  Scenario& AdvanceMicros(int64_t micros);
  Scenario& Clock(int hours, int minutes, int seconds);
  Scenario& Call(std::function<void(Machine&)> fn);
  // The user closes the window: the machine's next input pump ends the program.
  Scenario& Close();
  // Keeps the screen in memory under the name (see ShotNamed); writes no file.
  Scenario& Shot(const std::string& name);
  // Appends steps written in the key-script format; a malformed script fails the test. An
  // expect-exit line is kept in expected_exit() for the test to check.
  Scenario& Script(const std::string& key_script);
  const std::optional<int>& expected_exit() const { return expected_exit_; }

  // Runs the program until it ends (its exit code) or the script runs out (kExhausted,
  // kStalled).
  int Run();
  int Run(const std::function<int(Machine&)>& program);
  // Why the last Run stopped early, if it did.
  const std::optional<ScriptExhausted>& stop() const { return stop_; }

  // The screen as it is now.
  // Characters of a row as UTF-8 (a full-width character once), trailing ASCII blanks removed.
  std::string RowText(int row) const;
  // Characters of `count` cells from a column, exactly.
  std::string CellsText(int column, int row, int count) const;
  uint8_t Attr(int column, int row) const { return machine.CellAt(column, row).attribute; }
  std::string Dump() const { return TextDump(machine); }
  // The composed screen at the current virtual time.
  Frame ComposedFrame();
  int64_t NowMicros() { return host.NowMicros(); }
  // A shot taken by a Shot step; fails the test (and returns an empty shot) when there is none.
  const aromatics::Shot& ShotNamed(const std::string& name) const;

 private:
  std::optional<ScriptExhausted> stop_;
  std::optional<int> expected_exit_;
};

// Compares a text with tests/golden/NAME (NAME may contain folders). On mismatch the test fails,
// naming the first differing line, and the actual text is written beside the golden file as
// NAME-ACTUAL.txt. With AROMATICS_UPDATE_GOLDEN=1 in the environment the golden file is written
// instead.
void ExpectMatchesGolden(const std::string& actual, const std::string& name);
// The same for a frame and a golden PNG, compared pixel for pixel (NAME-ACTUAL.png on mismatch).
void ExpectFrameMatchesGolden(const Frame& actual, const std::string& name);
// The same for the description of the screen's meaning as the layers have it now (the lines of a
// shot's NAME.meaning.txt, with no announcements), against tests/golden/NAME.meaning.txt.
void ExpectMeaningMatchesGolden(const ScreenView& screen, const std::string& name);

// The comparisons behind the two helpers, without the test framework.
struct GoldenCheck {
  bool ok = false;
  std::string message;  // why not, or what was written
};
GoldenCheck CheckTextGolden(const std::string& actual, const std::string& golden_path, bool update);
GoldenCheck CheckFrameGolden(const Frame& actual, const std::string& golden_path, bool update);
// "dir/title.txt" → "dir/title-ACTUAL.txt".
std::string ActualPathFor(const std::string& golden_path);
// True when AROMATICS_UPDATE_GOLDEN=1.
bool UpdatingGoldens();

}  // namespace aromatics
