// What the interactive hosts do with the PC's key events before the machine sees them: taps that
// are never lost, f·1's auto-repeat, two PC keys for one machine key, the locks, focus loss.
#pragma once

#include <vector>

#include "display/keyboard.h"
#include "host/input/pc_keys.h"

namespace aromatics {

class KeyInput {
 public:
  KeyInput();

  // Call at the start of every input pump, before its events: releases the taps that are due.
  void BeginPump(Keyboard& keyboard);
  // Call when the program starts to wait. A key that went down and up before the program had
  // waited once since (a tap in one batch of events) stays held until this moment, so that a
  // held-key test right after the key's character still finds it down; it goes up at the next
  // pump.
  void WaitBegins();

  // A PC key went down; `repeat` for the system's auto-repeat of a key held down.
  void KeyDown(const PcKey& key, bool repeat, Keyboard& keyboard);
  void KeyUp(const PcKey& key, Keyboard& keyboard);
  // The PC's Caps Lock state, as the window system reports it with every key event.
  void CapsLock(bool engaged, Keyboard& keyboard);
  // Key releases made while another window had the focus never arrive: every key goes up now.
  void FocusLost(Keyboard& keyboard);

  // Whether the PC key is down as far as the machine is concerned.
  bool Held(const PcKey& key) const;

 private:
  struct State {
    bool held = false;
    bool since_wait = false;    // went down after the program last began to wait
    bool release_owed = false;  // went up while `since_wait`: released after the next wait
    bool release_due = false;   // the wait came: released at the next pump
  };
  size_t IndexOf(const PcKey& key) const;
  void ReleaseNow(size_t index, Keyboard& keyboard);

  std::vector<State> states_;
};

}  // namespace aromatics
