// The headless host: a virtual clock that moves only while the program waits, scripted key
// events, and dumps of the screen as PNG and as text with attributes. For tests and tools.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "display/frame.h"
#include "display/host.h"
#include "display/machine.h"

namespace aromatics {

// One step of a key script. Steps run in order. WaitKeyWait, Advance and AdvanceTo block the
// script until the program reaches its next key wait, or until virtual time has moved on; every
// other step runs at once, as soon as the blocking step before it has completed.
struct ScriptAction {
  enum class Kind : uint8_t {
    kPress,         // key goes down (delivered at the next input pump)
    kRelease,       // key goes up
    kLock,          // CAPS or カナ lock engaged (on) or released (off)
    kWaitKeyWait,   // block until the program polls for a key and finds none
    kAdvance,       // block until virtual time has moved on by `micros`
    kAdvanceTo,     // block until virtual time reads at least `micros`
    kSetWallClock,  // the wall clock reads h:m:s now and runs on with virtual time
    kShot,          // dump the screen as NAME.png and NAME.txt
    kCall,          // run a callback (tests inspect the machine here)
    kClose,         // the user closes the window: every later input pump reports it
    kTap,           // Tap(key) in one step, unfolded when it comes to run (long scripts stay small)
  };
  // A shot's name or a call's callback, kept aside so that the many key and wait steps of a long
  // script stay small.
  struct Payload {
    std::string name;
    std::function<void(Machine&)> call;
  };

  Kind kind = Kind::kWaitKeyWait;
  Pc98Key key = Pc98Key::Space;
  bool on = true;
  // The wait and release that end a tap: when the program ends on the tapped key, they are not
  // counted as steps left over.
  bool tap_tail = false;
  WallClock clock{};
  int64_t micros = 0;
  std::shared_ptr<const Payload> payload;

  // The shot's name; empty for any other step.
  const std::string& Name() const {
    static const std::string kNone;
    return payload ? payload->name : kNone;
  }

  static ScriptAction Of(Kind kind) {
    ScriptAction a;
    a.kind = kind;
    return a;
  }
  static ScriptAction Press(Pc98Key k) { return Of(Kind::kPress).WithKey(k); }
  static ScriptAction Release(Pc98Key k) { return Of(Kind::kRelease).WithKey(k); }
  static ScriptAction Lock(Pc98Key lock, bool engaged) {
    ScriptAction a = Of(Kind::kLock).WithKey(lock);
    a.on = engaged;
    return a;
  }
  static ScriptAction WaitKeyWait() { return Of(Kind::kWaitKeyWait); }
  static ScriptAction Advance(int64_t us) { return Of(Kind::kAdvance).WithMicros(us); }
  static ScriptAction AdvanceTo(int64_t us) { return Of(Kind::kAdvanceTo).WithMicros(us); }
  static ScriptAction SetWallClock(WallClock c) {
    ScriptAction a = Of(Kind::kSetWallClock);
    a.clock = c;
    return a;
  }
  static ScriptAction Shot(std::string shot_name) {
    ScriptAction a = Of(Kind::kShot);
    a.payload = std::make_shared<const Payload>(Payload{std::move(shot_name), {}});
    return a;
  }
  static ScriptAction Call(std::function<void(Machine&)> fn) {
    ScriptAction a = Of(Kind::kCall);
    a.payload = std::make_shared<const Payload>(Payload{{}, std::move(fn)});
    return a;
  }
  static ScriptAction Close() { return Of(Kind::kClose); }
  // A tap: the key goes down, stays held until the program has taken it and waits for a key
  // again, then goes up. The wait and the release are the tap's tail.
  static std::vector<ScriptAction> Tap(Pc98Key k) {
    std::vector<ScriptAction> tap = {Press(k), WaitKeyWait(), Release(k)};
    tap[1].tap_tail = tap[2].tap_tail = true;
    return tap;
  }
  static ScriptAction TapStep(Pc98Key k) { return Of(Kind::kTap).WithKey(k); }

 private:
  ScriptAction WithKey(Pc98Key k) && {
    key = k;
    return std::move(*this);
  }
  ScriptAction WithMicros(int64_t us) && {
    micros = us;
    return std::move(*this);
  }
};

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

// A screen dump taken by a kShot step, kept in memory when asked for (KeepShots).
struct Shot {
  std::string name;
  int64_t at_micros = 0;
  Frame frame;
  std::string text;  // TextDump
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

  // The machine that shots and calls work on.
  void AttachMachine(Machine* machine) { machine_ = machine; }
  void SetScript(std::vector<ScriptAction> script);
  // The same, taking the steps over without a copy.
  void TakeScript(std::deque<ScriptAction>&& script) { script_ = std::move(script); }
  void Append(ScriptAction action) { script_.push_back(std::move(action)); }
  // Shots are written as DIR/NAME.png and DIR/NAME.txt; with an empty directory (the default)
  // nothing is written.
  void SetShotDirectory(std::string dir) { shot_dir_ = std::move(dir); }
  // Shots are also kept in memory (for tests); by default they are not, so that a long script
  // runs in constant memory.
  void KeepShots(bool keep) { keep_shots_ = keep; }
  // Sets the wall clock now, like a kSetWallClock step.
  void SetWallClockStart(WallClock start);

  // Host.
  bool PumpInput(Keyboard& keyboard) override;
  int64_t NowMicros() override;
  WallClock WallClockNow() override;
  void WaitUntil(int64_t deadline_micros, WaitReason reason) override;
  void Present(const Frame& frame, std::span<const Rect> changed) override;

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
  int64_t shots_taken() const { return shots_taken_; }

 private:
  void RunImmediateActions();
  void TakeShot(const std::string& name);
  void MoveClockTo(int64_t t);
  void NoteProgress();
  Machine& RequireMachine();

  Machine* machine_ = nullptr;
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
  int64_t shots_taken_ = 0;
  std::vector<Shot> shots_;
  Shot scratch_;  // the shot being taken when shots are not kept
};

// The text plane as text: 25 lines of characters, the line "attributes", 25 lines of attribute
// bytes in hexadecimal, and a last line with the cursor, colour and page state (see
// docs/key-script.md for the exact layout).
std::string TextDump(const Machine& m);
// The characters of `count` cells of a row from a column, as UTF-8: a full-width character once
// for its two cells. The text lines of TextDump are CellsText(0, row, 80).
std::string CellsText(const Machine& m, int column, int row, int count);

// Writes the frame as a 4-bit palette PNG of the eight colours; false (with `error` set) on
// failure.
bool WritePng(const Frame& frame, const std::string& path, std::string* error = nullptr);
// Writes 8-bit RGB pixels (three bytes each, rows from the top) as a PNG; false (with `error`
// set) on failure.
bool WriteRgbPng(int width, int height, const std::vector<uint8_t>& rgb, const std::string& path,
                 std::string* error = nullptr);
// Writes the text to a file; false (with `error` set to "cannot write PATH: reason") on failure.
bool WriteTextFile(const std::string& path, const std::string& text, std::string* error);
// Reads a 640 × 400 PNG whose every pixel is one of the eight palette colours into a frame;
// false (with `error` set) otherwise.
bool ReadPng(const std::string& path, Frame& frame, std::string* error = nullptr);

}  // namespace aromatics
