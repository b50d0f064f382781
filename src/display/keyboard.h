// The PC-98 keyboard model: key rows with held bits, the 16-entry character queue, locks, the f·1
// trap.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>

namespace aromatics {

// Every key is named by its key row and bit: value = row * 8 + bit. A held key reads 0 in its row.
// clang-format off
enum class Pc98Key : uint8_t {
  // row 0
  Keypad0 = 0x00, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7,
  // row 1
  Keypad8 = 0x08, Keypad9, KeypadAsterisk, KeypadPlus, KeypadEquals, KeypadComma, KeypadPeriod, Return,
  // rows 2..7: digits, letters and punctuation of the main block
  Digit1 = 0x10, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8,
  Digit9 = 0x18, Digit0, Minus, Caret, Yen, Q, W, E,
  R = 0x20, T, Y, U, I, O, P, At,
  LeftBracket = 0x28, A, S, D, F, G, H, J,
  K = 0x30, L, Semicolon, Colon, RightBracket, Z, X, C,
  V = 0x38, B, N, M, Comma, Period, Slash, Underscore,
  // row 8
  HomeClr = 0x40, Up, Right, Del, Grph, Kana, Shift, Ctrl,
  // row 9
  Stop = 0x48, F1, F2, F3, F4, F5, Space, Esc,
  // row 10
  Tab = 0x50, Down, Left, Help, Copy, KeypadMinus, KeypadSlash, Caps,
  // row 11
  RollUp = 0x58, RollDown,
  // row 12
  Bs = 0x60, Xfer, F6, F7, F8, F9, F10, Ins,
};
// clang-format on

constexpr int kKeyRows = 13;
constexpr size_t kKeyQueueCapacity = 16;

constexpr int KeyRow(Pc98Key k) {
  return static_cast<int>(k) >> 3;
}
constexpr int KeyBit(Pc98Key k) {
  return static_cast<int>(k) & 7;
}

// Control codes delivered by the keys that have no printable character.
namespace keycode {
constexpr char kRight = 0x1C, kLeft = 0x1D, kUp = 0x1E, kDown = 0x1F;
constexpr char kDel = 0x7F, kEsc = 0x1B, kReturn = 0x0D, kSpace = 0x20, kTab = 0x09;
constexpr char kBs = 0x08, kHomeClr = 0x0B, kHelp = 0x0A;
}  // namespace keycode

class Keyboard {
 public:
  Keyboard();

  // A key goes down (or repeats while held): its held bit is set and, unless it is a lock,
  // a modifier or a key without a character, its character joins the queue.
  void Press(Pc98Key key);
  void Release(Pc98Key key);
  // CAPS and カナ are locks: while engaged they read as held in their rows.
  void SetLock(Pc98Key lock, bool engaged);
  bool LockEngaged(Pc98Key lock) const;

  // The held-state byte of one row (bit 0 while held); rows outside 0..12 read 0xFF.
  uint8_t RowState(int row) const;
  // The oldest waiting character as a one-character UTF-8 text, or the empty text.
  std::string TakeChar();
  size_t QueuedChars() const { return queue_.size(); }

  // Once armed, f·1 (with or without SHIFT) never enters the queue: it empties it and
  // raises the trap request instead, which is taken once however often it was pressed.
  void ArmTrap(bool armed) { trap_armed_ = armed; }
  bool TrapArmed() const { return trap_armed_; }
  bool TrapRequested() const { return trap_requested_; }
  bool TakeTrapRequest();

  // Releases every key and lock and forgets queued characters (a fresh machine).
  void Reset();

  // The character a key delivers in the current shift, CAPS and カナ state ("" for none).
  std::string CharacterFor(Pc98Key key) const;

 private:
  bool Held(Pc98Key key) const;

  std::array<uint8_t, kKeyRows> rows_;
  bool caps_ = false;
  bool kana_ = false;
  std::deque<std::string> queue_;
  bool trap_armed_ = false;
  bool trap_requested_ = false;
};

}  // namespace aromatics
