// The steps of a key script as the headless host runs them: presses, releases, locks, waits,
// advances of the virtual clock, the wall clock, shots, callbacks and closing the window.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "display/host.h"
#include "display/keyboard.h"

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
    std::function<void()> call;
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
  static ScriptAction Call(std::function<void()> fn) {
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

}  // namespace aromatics
