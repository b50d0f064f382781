// The headless host: a virtual clock that moves only while the program waits, scripted key
// events, and shots of the screen kept in memory or written as PNG and text. For tests and tools.
#pragma once

#include <csignal>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "display/frame.h"
#include "display/host.h"
#include "host/common/result_card.h"
#include "host/common/screen_description.h"
#include "host/headless/script_action.h"

namespace aromatics {

// Thrown when a shot cannot be written into the shot directory.
struct ShotWriteError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Thrown out of the program (through RunProgram) when the script cannot take it any further.
struct ScriptExhausted {
  enum class Cause {
    kScriptDone,  // the program waits for a key and the script has nothing left to give it
    kNoProgress,  // the program kept running without the script moving on (see kStallMicros)
  };
  Cause cause = Cause::kScriptDone;
  int64_t at_micros = 0;  // virtual time when it was thrown
  // One line for people: what happened and when.
  std::string Describe() const;
};

// Thrown out of the program (through RunProgram) when the replay is asked to stop (a signal,
// see HeadlessHost::StopWhenSet), at the first call into the host after the request, so that a
// shot being written is finished first.
struct ReplayStopped {
  int signal = 0;
};

// A screen dump taken by a kShot step, kept in memory when asked for (KeepShots).
struct Shot {
  std::string name;
  int64_t at_micros = 0;
  Frame frame;
  std::string text;  // TextDump
  std::string
      meaning;  // MeaningDump: the screen's description, what was announced since the last shot
};

class HeadlessHost : public Host {
 public:
  // An empty key poll moves the virtual clock by at most this much.
  static constexpr int64_t kKeyPollQuantumMicros = 10'000;
  // The program may run this much virtual time without the script moving on (no key wait taken,
  // no advance completing) before ScriptExhausted{kNoProgress} stops it, so nothing can hang.
  static constexpr int64_t kStallMicros = 2LL * 3600 * 1'000'000;
  // Or this many waits in a row whose deadline had already passed.
  static constexpr int64_t kMaxStaleWaits = 100'000;
  // The wall clock reads this until the script sets it.
  static constexpr WallClock kDefaultWallClock = {10, 0, 0};

  HeadlessHost() = default;

  void SetScript(std::vector<ScriptAction> script);
  // The same, taking the steps over without a copy.
  void TakeScript(std::deque<ScriptAction>&& script) { script_ = std::move(script); }
  void Append(ScriptAction action) { script_.push_back(std::move(action)); }
  // Shots are written as DIR/NAME.png, DIR/NAME.txt and DIR/NAME.meaning.txt, and the result
  // card as DIR/result.json when the course ends (and by FinishResult); with an empty directory
  // (the default) nothing is written.
  void SetShotDirectory(std::string dir) { shot_dir_ = std::move(dir); }
  // Shots are also kept in memory (for tests); by default they are not, so that a long script
  // runs in constant memory.
  void KeepShots(bool keep) { keep_shots_ = keep; }
  // The host stops the program by throwing ReplayStopped{value} once `*flag` is not 0 (a signal
  // handler sets it to the signal's number); nullptr, the default, never stops it.
  void StopWhenSet(const volatile std::sig_atomic_t* flag) { stop_signal_ = flag; }
  // Sets the wall clock now, like a kSetWallClock step.
  void SetWallClockStart(WallClock start);

  // Host.
  bool PumpInput(Keyboard& keyboard) override;
  int64_t NowMicros() override;
  WallClock WallClockNow() override;
  int64_t NextWallClockSecondMicros() override;
  void WaitUntil(int64_t deadline_micros, WaitReason reason) override;
  void Present(const Frame& frame, std::span<const Rect> changed) override;
  // The screen that shots are taken of.
  void ConnectScreen(const ScreenView& screen) override { screen_ = &screen; }
  // Each new record is turned into announcements, kept for the next shot's description.
  void DescribeScreen(const ScreenMeaning& meaning) override;

  int64_t presents() const { return presents_; }
  int64_t key_waits() const { return key_waits_; }
  // Presses, releases and lock changes handed to the keyboard so far.
  int64_t key_events() const { return key_events_; }
  // Steps not yet run (a running advance included), not counting the tail of a tap.
  size_t StepsLeft() const;
  // True when no step is left in that sense.
  bool ScriptDone() const { return StepsLeft() == 0; }
  // The shots taken so far, in order, when they are kept.
  const std::vector<Shot>& shots() const { return shots_; }
  const Shot* FindShot(const std::string& name) const;
  // The result card of the course under way or just ended, kept from the screen's meaning.
  const ResultCard& result_card() const { return card_; }
  // Writes the result card once more when it changed since it was last written (a run that
  // stopped before the course's end), if any problem was started and a directory is set.
  void FinishResult();

 private:
  void RunImmediateActions();
  void StopIfAsked() const;
  void TakeShot(const std::string& name);
  // Announces what changed since the record last seen, and keeps the result card.
  void SeeMeaning(const ScreenMeaning& meaning);
  void WriteResult();
  // The wall clock at the current virtual time.
  WallClock WallClockAtNow() const;
  void MoveClockTo(int64_t t);
  void NoteProgress();
  const ScreenView& RequireScreen() const;

  const ScreenView* screen_ = nullptr;
  const volatile std::sig_atomic_t* stop_signal_ = nullptr;
  std::deque<ScriptAction> script_;
  struct PendingKey {
    ScriptAction::Kind kind;
    Pc98Key key;
    bool on;
  };
  std::deque<PendingKey> pending_;
  bool in_actions_ = false;
  bool closed_ = false;
  bool woke_for_input_ = false;
  int64_t now_ = 0;
  int64_t advance_target_ = -1;
  int64_t last_progress_ = 0;
  int64_t stale_waits_ = 0;
  int64_t wall_start_seconds_ =
      kDefaultWallClock.hours * 3600 + kDefaultWallClock.minutes * 60 + kDefaultWallClock.seconds;
  int64_t wall_set_at_ = 0;
  int64_t presents_ = 0;
  int64_t key_waits_ = 0;
  int64_t key_events_ = 0;
  std::string shot_dir_;
  bool keep_shots_ = false;
  std::vector<Shot> shots_;
  Shot scratch_;                // the shot being taken when shots are not kept
  ScreenMeaning seen_meaning_;  // the record last announced from
  ScreenAnnouncer announcer_;
  std::vector<Announcement> announced_;  // since the last shot
  ResultCard card_;
  bool card_unwritten_ = false;  // the card changed since it was last written
};

}  // namespace aromatics
