// The headless host: a virtual clock that moves only while the program waits, scripted key
// events, and dumps of the screen as PNG and as text with attributes. For tests and tools.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "display/host.h"
#include "display/machine.h"

namespace aromatics {

// One step of a key script. Steps run in order; WaitKeyWait and Advance block the script
// until the program reaches its next key wait, or until virtual time has moved on.
struct ScriptAction {
  enum class Kind {
    kPress,         // key goes down (delivered at the next input pump)
    kRelease,       // key goes up
    kLock,          // CAPS or カナ lock engaged (on) or released (off)
    kWaitKeyWait,   // block until the program polls for a key and finds none
    kAdvance,       // block until virtual time has moved by `micros`
    kSetWallClock,  // the wall clock reads h:m:s now and runs on with virtual time
    kShot,          // dump the screen as NAME.png and NAME.txt
    kCall,          // run a callback (tests inspect the machine here)
  };
  Kind kind;
  Pc98Key key = Pc98Key::Space;
  bool on = true;
  int64_t micros = 0;
  WallClock clock{};
  std::string name;
  std::function<void(Machine&)> call;
};

// Thrown when the program waits for a key and the script has nothing left to give it.
struct ScriptExhausted {};

class HeadlessHost : public Host {
 public:
  // An empty key poll moves the virtual clock by this much.
  static constexpr int64_t kKeyPollQuantumMicros = 10'000;

  HeadlessHost();

  void AttachMachine(Machine* machine) { machine_ = machine; }
  void SetScript(std::vector<ScriptAction> script);
  void Append(ScriptAction action) { script_.push_back(std::move(action)); }
  void SetShotDirectory(std::string dir) { shot_dir_ = std::move(dir); }
  void SetWallClockStart(WallClock start);

  // Host.
  bool PumpInput(Keyboard& keyboard) override;
  int64_t NowMicros() override { return now_; }
  WallClock WallClockNow() override;
  void WaitUntil(int64_t deadline_micros, WaitReason reason) override;
  void Present(const Frame& frame) override;

  int64_t presents() const { return presents_; }
  int64_t key_waits() const { return key_waits_; }
  bool ScriptDone() const { return script_.empty(); }
  // Paths of the shots written so far.
  const std::vector<std::string>& shots() const { return shots_; }

 private:
  void RunImmediateActions(bool at_key_wait);

  Machine* machine_ = nullptr;
  std::deque<ScriptAction> script_;
  struct PendingKey {
    ScriptAction::Kind kind;
    Pc98Key key;
    bool on;
  };
  std::deque<PendingKey> pending_;
  int64_t now_ = 0;
  int64_t advance_target_ = -1;
  int64_t wall_start_seconds_ = 10 * 3600;
  int64_t wall_set_at_ = 0;
  int64_t presents_ = 0;
  int64_t key_waits_ = 0;
  std::string shot_dir_ = ".";
  std::vector<std::string> shots_;
};

// The text plane as 25 lines of characters, then the attribute bytes as a hex grid.
std::string TextDump(const Machine& m);
// Writes the composed frame as an 8-bit RGB PNG; false on failure.
bool WritePng(const Frame& frame, const std::string& path);

}  // namespace aromatics
