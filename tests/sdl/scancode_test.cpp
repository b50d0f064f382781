// The shared PC key table read by SDL scancodes: SDL numbers keys by their USB HID usage.
#include <SDL_keyboard.h>
#include <SDL_scancode.h>
#include <gtest/gtest.h>

#include "host/input/pc_keys.h"

namespace aromatics {
namespace {

// Named constants rather than bare enumerators, because the second test's table stores pointers to
// them and an enumerator has no address.
constexpr PcKeyRole kToggleFullScreen = PcKeyRole::kToggleFullScreen,
                    kCapsLock = PcKeyRole::kCapsLock, kKana = PcKeyRole::kKanaToggle;

// One PC key and the machine key it must act as. Several scancodes may share a machine key, as
// Delete and Backspace both give Del.
struct Mapped {
  SDL_Scancode scancode;
  Pc98Key key;
};

TEST(ScancodeTest, PcKeysBecomeTheirPc98Keys) {
  using K = Pc98Key;
  // Some rows look crossed but are meant so. Page Down pairs with RollUp because rolling the text
  // up moves forward through it. Punctuation goes by position, not by the US name: the key SDL
  // calls EQUALS is the caret on a JIS keyboard, and LEFTBRACKET is the at sign. BACKSLASH and
  // NONUSHASH both give RightBracket.
  const Mapped cases[] = {
      {SDL_SCANCODE_UP, K::Up},
      {SDL_SCANCODE_DOWN, K::Down},
      {SDL_SCANCODE_LEFT, K::Left},
      {SDL_SCANCODE_RIGHT, K::Right},
      {SDL_SCANCODE_DELETE, K::Del},
      {SDL_SCANCODE_BACKSPACE, K::Del},
      {SDL_SCANCODE_INSERT, K::Ins},
      {SDL_SCANCODE_END, K::Help},
      {SDL_SCANCODE_HOME, K::HomeClr},
      {SDL_SCANCODE_PAUSE, K::Stop},
      {SDL_SCANCODE_PRINTSCREEN, K::Copy},
      {SDL_SCANCODE_PAGEDOWN, K::RollUp},
      {SDL_SCANCODE_PAGEUP, K::RollDown},
      {SDL_SCANCODE_ESCAPE, K::Esc},
      {SDL_SCANCODE_RETURN, K::Return},
      {SDL_SCANCODE_KP_ENTER, K::Return},
      {SDL_SCANCODE_SPACE, K::Space},
      {SDL_SCANCODE_TAB, K::Tab},
      {SDL_SCANCODE_F1, K::F1},
      {SDL_SCANCODE_F5, K::F5},
      {SDL_SCANCODE_F6, K::F6},
      {SDL_SCANCODE_F10, K::F10},
      {SDL_SCANCODE_LSHIFT, K::Shift},
      {SDL_SCANCODE_RSHIFT, K::Shift},
      {SDL_SCANCODE_LCTRL, K::Ctrl},
      {SDL_SCANCODE_RCTRL, K::Ctrl},
      {SDL_SCANCODE_LALT, K::Grph},
      {SDL_SCANCODE_RALT, K::Grph},
      // Letters and digits: both ends of each run and a middle key.
      {SDL_SCANCODE_A, K::A},
      {SDL_SCANCODE_N, K::N},
      {SDL_SCANCODE_Y, K::Y},
      {SDL_SCANCODE_Z, K::Z},
      {SDL_SCANCODE_1, K::Digit1},
      {SDL_SCANCODE_5, K::Digit5},
      {SDL_SCANCODE_9, K::Digit9},
      {SDL_SCANCODE_0, K::Digit0},
      {SDL_SCANCODE_KP_1, K::Keypad1},
      {SDL_SCANCODE_KP_7, K::Keypad7},
      {SDL_SCANCODE_KP_8, K::Keypad8},
      {SDL_SCANCODE_KP_9, K::Keypad9},
      {SDL_SCANCODE_KP_0, K::Keypad0},
      {SDL_SCANCODE_KP_MULTIPLY, K::KeypadAsterisk},
      {SDL_SCANCODE_KP_PLUS, K::KeypadPlus},
      {SDL_SCANCODE_KP_MINUS, K::KeypadMinus},
      {SDL_SCANCODE_KP_DIVIDE, K::KeypadSlash},
      {SDL_SCANCODE_KP_PERIOD, K::KeypadPeriod},
      {SDL_SCANCODE_KP_EQUALS, K::KeypadEquals},
      {SDL_SCANCODE_KP_COMMA, K::KeypadComma},
      // Punctuation by its place on a JIS keyboard.
      {SDL_SCANCODE_MINUS, K::Minus},
      {SDL_SCANCODE_EQUALS, K::Caret},
      {SDL_SCANCODE_INTERNATIONAL3, K::Yen},
      {SDL_SCANCODE_LEFTBRACKET, K::At},
      {SDL_SCANCODE_RIGHTBRACKET, K::LeftBracket},
      {SDL_SCANCODE_SEMICOLON, K::Semicolon},
      {SDL_SCANCODE_APOSTROPHE, K::Colon},
      {SDL_SCANCODE_BACKSLASH, K::RightBracket},
      {SDL_SCANCODE_NONUSHASH, K::RightBracket},
      {SDL_SCANCODE_COMMA, K::Comma},
      {SDL_SCANCODE_PERIOD, K::Period},
      {SDL_SCANCODE_SLASH, K::Slash},
      {SDL_SCANCODE_INTERNATIONAL1, K::Underscore},
      {SDL_SCANCODE_INTERNATIONAL4, K::Xfer},
  };
  for (const Mapped& c : cases) {
    // Adds the key's name to a failure message, since every row runs through the same checks.
    SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
    // The scancode goes in as the usage number with no conversion.
    const PcKey* key = PcKeyByUsage(c.scancode);
    // Must be an ASSERT: the next lines read through the pointer, so a missing key has to stop the
    // test here.
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->role, PcKeyRole::kMachineKey);
    // Compared as integers, so that a mismatch prints two plain numbers.
    EXPECT_EQ(static_cast<int>(key->key), static_cast<int>(c.key));
  }
}

// Covers the lookups that do not end in a machine key: a key with a role of its own, or no entry
// at all. F11 and F12 are neighbours with different results, the first toggling full screen and
// the second finding nothing.
TEST(ScancodeTest, KeysTheWindowTakesOrTheMachineLacks) {
  // Five different scancodes share the kana role, so whichever of them a keyboard has will work.
  // SDL_SCANCODE_UNKNOWN is 0, which checks that a zero usage matches no entry.
  const struct {
    SDL_Scancode scancode;
    const PcKeyRole* role;  // null: not a key of the program
  } cases[] = {
      {SDL_SCANCODE_F11, &kToggleFullScreen}, {SDL_SCANCODE_CAPSLOCK, &kCapsLock},
      {SDL_SCANCODE_SCROLLLOCK, &kKana},      {SDL_SCANCODE_INTERNATIONAL2, &kKana},
      {SDL_SCANCODE_LANG3, &kKana},           {SDL_SCANCODE_LANG4, &kKana},
      {SDL_SCANCODE_LANG5, &kKana},           {SDL_SCANCODE_F12, nullptr},
      {SDL_SCANCODE_NUMLOCKCLEAR, nullptr},   {SDL_SCANCODE_LGUI, nullptr},
      {SDL_SCANCODE_APPLICATION, nullptr},    {SDL_SCANCODE_UNKNOWN, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
    const PcKey* key = PcKeyByUsage(c.scancode);
    // A null role demands a null result; an entry with some other role would also fail.
    if (!c.role) {
      EXPECT_EQ(key, nullptr);
    } else {
      ASSERT_NE(key, nullptr);
      // Only the role is compared here; the entry's machine key is left unchecked for these keys.
      EXPECT_EQ(key->role, *c.role);
    }
  }
}

}  // namespace
}  // namespace aromatics
