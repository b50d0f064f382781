// The input policy shared by the desktop and the browser hosts.
#include "host/input/key_input.h"

namespace aromatics {

KeyInput::KeyInput() : states_(PcKeys().size()) {}

size_t KeyInput::IndexOf(const PcKey& key) const {
  return static_cast<size_t>(&key - PcKeys().data());
}

bool KeyInput::Held(const PcKey& key) const {
  return states_[IndexOf(key)].held;
}

void KeyInput::ReleaseNow(size_t index, Keyboard& keyboard) {
  states_[index] = State{};
  const PcKey& key = PcKeys()[index];
  if (key.role != PcKeyRole::kMachineKey) return;
  // The machine key stays down while another PC key for it (the other Shift, say) is down.
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].held && PcKeys()[i].role == PcKeyRole::kMachineKey &&
        PcKeys()[i].key == key.key) {
      return;
    }
  }
  keyboard.Release(key.key);
}

void KeyInput::BeginPump(Keyboard& keyboard) {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].release_due) ReleaseNow(i, keyboard);
  }
}

void KeyInput::WaitBegins() {
  for (State& s : states_) {
    s.since_wait = false;
    if (s.release_owed) s.release_due = true;
  }
}

void KeyInput::KeyDown(const PcKey& key, bool repeat, Keyboard& keyboard) {
  State& s = states_[IndexOf(key)];
  switch (key.role) {
    case PcKeyRole::kKanaToggle:
      if (!repeat) keyboard.SetLock(Pc98Key::Kana, !keyboard.LockEngaged(Pc98Key::Kana));
      return;
    case PcKeyRole::kCapsLock:
    case PcKeyRole::kToggleFullScreen:
    case PcKeyRole::kIgnored:
      return;
    case PcKeyRole::kMachineKey:
      break;
  }
  // Holding f·1 asks the question once: its auto-repeat is not a new press.
  if (repeat && key.key == Pc98Key::F1) return;
  s.held = true;
  s.since_wait = true;
  s.release_owed = false;
  s.release_due = false;
  keyboard.Press(key.key);  // another repeat presses again and types the character again
}

void KeyInput::KeyUp(const PcKey& key, Keyboard& keyboard) {
  const size_t index = IndexOf(key);
  State& s = states_[index];
  if (!s.held) return;  // never pressed on the machine (a window key, or before a focus change)
  if (s.since_wait) {
    s.release_owed = true;
    return;
  }
  ReleaseNow(index, keyboard);
}

void KeyInput::CapsLock(bool engaged, Keyboard& keyboard) {
  keyboard.SetLock(Pc98Key::Caps, engaged);
}

void KeyInput::FocusLost(Keyboard& keyboard) {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].held) ReleaseNow(i, keyboard);
  }
}

}  // namespace aromatics
