// The PC key → PC-98 key table.
#include "host/sdl/key_map.h"

namespace aromatics {

// Maps a key position to a PC-98 key in two stages: runs of consecutive scancodes index small
// tables, and the remaining keys go through a switch. Several positions may give the same PC-98
// key, so the mapping cannot be reversed. A position in neither stage gives nullopt. The five
// positions that TogglesKanaLock accepts are among those, so a caller has to ask that function
// separately. Neither function keeps any state; whether a key is down or a lock is on is not known
// here.
std::optional<Pc98Key> Pc98KeyFor(SDL_Scancode scancode) {
  // Letters and digits are contiguous in both orders, but the PC-98 rows are not alphabetical.
  static constexpr Pc98Key kLetters[26] = {
      Pc98Key::A, Pc98Key::B, Pc98Key::C, Pc98Key::D, Pc98Key::E, Pc98Key::F, Pc98Key::G,
      Pc98Key::H, Pc98Key::I, Pc98Key::J, Pc98Key::K, Pc98Key::L, Pc98Key::M, Pc98Key::N,
      Pc98Key::O, Pc98Key::P, Pc98Key::Q, Pc98Key::R, Pc98Key::S, Pc98Key::T, Pc98Key::U,
      Pc98Key::V, Pc98Key::W, Pc98Key::X, Pc98Key::Y, Pc98Key::Z};
  // The order must match SDL's scancodes, not the digits' values, because the entry is picked by
  // its distance from SDL_SCANCODE_1.
  static constexpr Pc98Key kDigits[10] = {
      // SDL orders 1..9, 0
      Pc98Key::Digit1, Pc98Key::Digit2, Pc98Key::Digit3, Pc98Key::Digit4, Pc98Key::Digit5,
      Pc98Key::Digit6, Pc98Key::Digit7, Pc98Key::Digit8, Pc98Key::Digit9, Pc98Key::Digit0};
  static constexpr Pc98Key kKeypadDigits[10] = {
      // SDL orders 1..9, 0
      Pc98Key::Keypad1, Pc98Key::Keypad2, Pc98Key::Keypad3, Pc98Key::Keypad4, Pc98Key::Keypad5,
      Pc98Key::Keypad6, Pc98Key::Keypad7, Pc98Key::Keypad8, Pc98Key::Keypad9, Pc98Key::Keypad0};
  static constexpr Pc98Key kFunctionKeys[10] = {Pc98Key::F1, Pc98Key::F2, Pc98Key::F3, Pc98Key::F4,
                                                Pc98Key::F5, Pc98Key::F6, Pc98Key::F7, Pc98Key::F8,
                                                Pc98Key::F9, Pc98Key::F10};

  // The tables rely on SDL numbering these keys without gaps; each range test also keeps the index
  // inside its table.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return kLetters[scancode - SDL_SCANCODE_A];
  }
  // The bounds are the right way round: SDL numbers the 0 key after 9, so SDL_SCANCODE_0 -
  // SDL_SCANCODE_1 is 9, the entry Digit0.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
    return kDigits[scancode - SDL_SCANCODE_1];
  }
  if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) {
    return kKeypadDigits[scancode - SDL_SCANCODE_KP_1];
  }
  // The range stops at F10, where the table ends. F11 and F12 fall through to the switch and come
  // out as nullopt.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    return kFunctionKeys[scancode - SDL_SCANCODE_F1];
  }

  switch (scancode) {
    case SDL_SCANCODE_UP:
      return Pc98Key::Up;
    case SDL_SCANCODE_DOWN:
      return Pc98Key::Down;
    case SDL_SCANCODE_LEFT:
      return Pc98Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Pc98Key::Right;
    // Backspace erases like DEL: the machine's BS key has no use in the program.
    case SDL_SCANCODE_DELETE:
    case SDL_SCANCODE_BACKSPACE:
      return Pc98Key::Del;
    case SDL_SCANCODE_INSERT:
      return Pc98Key::Ins;
    // The PC-98 has a HELP key that a PC keyboard lacks, so End stands in for it.
    case SDL_SCANCODE_END:
      return Pc98Key::Help;
    case SDL_SCANCODE_HOME:
      return Pc98Key::HomeClr;
    case SDL_SCANCODE_PAUSE:
      return Pc98Key::Stop;
    case SDL_SCANCODE_PRINTSCREEN:
      return Pc98Key::Copy;
    // The names look crossed but are not: rolling up moves the text up and shows what lies below,
    // which is what Page Down does.
    case SDL_SCANCODE_PAGEDOWN:
      return Pc98Key::RollUp;
    case SDL_SCANCODE_PAGEUP:
      return Pc98Key::RollDown;
    case SDL_SCANCODE_ESCAPE:
      return Pc98Key::Esc;
    // The main and keypad Enter keys become one key, so code behind this mapping cannot tell them
    // apart.
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER:
      return Pc98Key::Return;
    case SDL_SCANCODE_SPACE:
      return Pc98Key::Space;
    case SDL_SCANCODE_TAB:
      return Pc98Key::Tab;
    // Left and right modifiers merge as well. With both Shift keys held, the result alone does not
    // say which of them was released.
    case SDL_SCANCODE_LSHIFT:
    case SDL_SCANCODE_RSHIFT:
      return Pc98Key::Shift;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
      return Pc98Key::Ctrl;
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
      return Pc98Key::Grph;
    case SDL_SCANCODE_INTERNATIONAL4:
      return Pc98Key::Xfer;  // 変換

    // The main block's punctuation, by position on a JIS keyboard. SDL names positions after
    // the US layout; the JIS "]" key, right of ":", reports as backslash on every system.
    case SDL_SCANCODE_MINUS:
      return Pc98Key::Minus;
    // A JIS keyboard has ^ to the right of the minus key, where a US one has the equals sign.
    case SDL_SCANCODE_EQUALS:
      return Pc98Key::Caret;
    case SDL_SCANCODE_INTERNATIONAL3:
      return Pc98Key::Yen;
    // On JIS the two keys right of P are @ and [, so both brackets sit one key further along than
    // their SDL names suggest.
    case SDL_SCANCODE_LEFTBRACKET:
      return Pc98Key::At;
    case SDL_SCANCODE_RIGHTBRACKET:
      return Pc98Key::LeftBracket;
    case SDL_SCANCODE_SEMICOLON:
      return Pc98Key::Semicolon;
    // The JIS key right of the semicolon is the colon, with no apostrophe there.
    case SDL_SCANCODE_APOSTROPHE:
      return Pc98Key::Colon;
    // SDL has two codes for the key at this position, depending on the keyboard; both must give
    // the same bracket.
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
      return Pc98Key::RightBracket;
    case SDL_SCANCODE_COMMA:
      return Pc98Key::Comma;
    case SDL_SCANCODE_PERIOD:
      return Pc98Key::Period;
    case SDL_SCANCODE_SLASH:
      return Pc98Key::Slash;
    case SDL_SCANCODE_INTERNATIONAL1:
      return Pc98Key::Underscore;  // ろ

    case SDL_SCANCODE_KP_MULTIPLY:
      return Pc98Key::KeypadAsterisk;
    case SDL_SCANCODE_KP_PLUS:
      return Pc98Key::KeypadPlus;
    case SDL_SCANCODE_KP_MINUS:
      return Pc98Key::KeypadMinus;
    case SDL_SCANCODE_KP_DIVIDE:
      return Pc98Key::KeypadSlash;
    case SDL_SCANCODE_KP_PERIOD:
      return Pc98Key::KeypadPeriod;
    // The PC-98 keypad has its own equals and comma keys, distinct from the main block's
    // punctuation.
    case SDL_SCANCODE_KP_EQUALS:
      return Pc98Key::KeypadEquals;
    case SDL_SCANCODE_KP_COMMA:
      return Pc98Key::KeypadComma;
    default:
      return std::nullopt;
  }
}

// Tells by position alone whether a key flips the lock, and leaves the flipping and any
// auto-repeat to the caller. None of these scancodes has a case in Pc98KeyFor; adding one there
// would give the key two meanings.
bool TogglesKanaLock(SDL_Scancode scancode) {
  switch (scancode) {
    case SDL_SCANCODE_INTERNATIONAL2:  // カタカナ／ひらがな
    case SDL_SCANCODE_LANG3:
    case SDL_SCANCODE_LANG4:
    case SDL_SCANCODE_LANG5:
    // Scroll Lock gives keyboards without Japanese keys a way to reach the kana lock.
    case SDL_SCANCODE_SCROLLLOCK:
      return true;
    default:
      return false;
  }
}

}  // namespace aromatics
