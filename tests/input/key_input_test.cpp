// The input policy both interactive hosts share, fed PC key events as a window system sends them.
#include "host/input/key_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace aromatics {
namespace {

using K = Pc98Key;

class KeyInputTest : public ::testing::Test {
 protected:
  static const PcKey& Pc(const char* code) {
    const PcKey* key = PcKeyByCode(code);
    EXPECT_NE(key, nullptr) << code;
    return *key;
  }
  void Down(const char* code, bool repeat = false) { input.KeyDown(Pc(code), repeat, kb); }
  void Up(const char* code) { input.KeyUp(Pc(code), kb); }
  // The program waits once and pumps its input again afterwards.
  void Wait() {
    input.WaitBegins();
    input.BeginPump(kb);
  }
  bool Held(K key) const { return (kb.RowState(KeyRow(key)) & (1 << KeyBit(key))) == 0; }
  std::string Typed() {
    std::string all;
    for (std::string ch = kb.TakeChar(); !ch.empty(); ch = kb.TakeChar()) all += ch;
    return all;
  }

  Keyboard kb;
  KeyInput input;
};

TEST_F(KeyInputTest, ATapInOneBatchStaysHeldUntilTheProgramWaits) {
  input.BeginPump(kb);
  Down("Space");
  Up("Space");
  // The program takes the character and tests the key row, as the title screen does.
  EXPECT_EQ(Typed(), " ");
  EXPECT_TRUE(Held(K::Space));
  input.BeginPump(kb);  // pumps without a wait in between do not end the tap
  EXPECT_TRUE(Held(K::Space));
  Wait();
  EXPECT_FALSE(Held(K::Space));
}

TEST_F(KeyInputTest, AKeyHeldAcrossAWaitGoesUpAtOnce) {
  Down("ArrowRight");
  Wait();
  Up("ArrowRight");
  EXPECT_FALSE(Held(K::Right));
}

TEST_F(KeyInputTest, PressedAgainBeforeTheWaitStaysHeld) {
  Down("KeyN");
  Up("KeyN");
  Down("KeyN");
  Wait();
  EXPECT_TRUE(Held(K::N));
  EXPECT_EQ(Typed(), "nn");
}

TEST_F(KeyInputTest, AutoRepeatOfF1IsNotANewPress) {
  kb.ArmTrap(true);
  Down("F1");
  EXPECT_TRUE(kb.TakeTrapRequest());
  for (int i = 0; i < 5; ++i) Down("F1", true);
  EXPECT_FALSE(kb.TrapRequested());
  EXPECT_TRUE(Held(K::F1));
  Wait();
  Up("F1");
  Down("F1");  // a real second press asks again
  EXPECT_TRUE(kb.TakeTrapRequest());
}

TEST_F(KeyInputTest, AutoRepeatOfOtherKeysTypesAgain) {
  Down("ArrowDown");
  Down("ArrowDown", true);
  Down("ArrowDown", true);
  EXPECT_EQ(Typed(), "\x1f\x1f\x1f");
}

TEST_F(KeyInputTest, CtrlWithALetterGivesItsControlCodeAndGrphGivesNothing) {
  const struct {
    const char* modifier;
    const char* key;
    const char* typed;
  } cases[] = {
      {"ControlLeft", "KeyY", "\x19"}, {"ControlRight", "KeyA", "\x01"},
      {"ControlLeft", "KeyZ", "\x1a"}, {"ControlLeft", "Digit3", ""},
      {"ControlLeft", "Numpad3", ""},  {"AltLeft", "KeyY", ""},
      {"AltRight", "Digit3", ""},      {"AltLeft", "ArrowLeft", "\x1d"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.modifier) + "+" + c.key);
    KeyInput fresh;
    Keyboard keyboard;
    fresh.KeyDown(Pc(c.modifier), false, keyboard);
    fresh.KeyDown(Pc(c.key), false, keyboard);
    std::string typed;
    for (std::string ch = keyboard.TakeChar(); !ch.empty(); ch = keyboard.TakeChar()) typed += ch;
    EXPECT_EQ(typed, c.typed);
  }
}

TEST_F(KeyInputTest, TwoPcKeysForOneMachineKey) {
  const struct {
    const char* first;
    const char* second;
    K key;
  } cases[] = {
      {"ShiftLeft", "ShiftRight", K::Shift},
      {"Delete", "Backspace", K::Del},
      {"Enter", "NumpadEnter", K::Return},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    Down(c.first);
    Down(c.second);
    Wait();
    Up(c.first);
    EXPECT_TRUE(Held(c.key));
    Up(c.second);
    EXPECT_FALSE(Held(c.key));
  }
}

TEST_F(KeyInputTest, LosingTheFocusReleasesEveryKey) {
  Down("AltLeft");
  Down("ShiftLeft");
  Wait();
  Down("Space");
  Up("Space");  // a tap not yet waited for
  input.FocusLost(kb);
  for (K key : {K::Grph, K::Shift, K::Space}) EXPECT_FALSE(Held(key)) << static_cast<int>(key);
  // The releases made in the other window arrive late, or never; neither matters.
  Up("AltLeft");
  Wait();
  for (int row = 0; row < kKeyRows; ++row) EXPECT_EQ(kb.RowState(row), 0xFF) << row;
}

TEST_F(KeyInputTest, KanaKeysToggleTheLockOncePerPress) {
  for (const char* code : {"KanaMode", "ScrollLock", "Lang3"}) {
    SCOPED_TRACE(code);
    const bool before = kb.LockEngaged(K::Kana);
    Down(code);
    Down(code, true);
    Up(code);
    EXPECT_NE(kb.LockEngaged(K::Kana), before);
  }
  Down("KeyY");
  EXPECT_EQ(Typed(), "ﾝ");
}

TEST_F(KeyInputTest, WindowKeysCapsLockAndTheMacsInputMethodKeysNeverReachTheMachine) {
  // A Mac's かな and 英数 keys neither type, nor hold a key, nor touch the カナ lock.
  for (const char* code : {"F11", "CapsLock", "Lang1", "Lang2"}) {
    Down(code);
    Down(code, true);
    EXPECT_FALSE(kb.LockEngaged(K::Kana)) << code;
    Up(code);
  }
  EXPECT_EQ(Typed(), "");
  for (int row = 0; row < kKeyRows; ++row) EXPECT_EQ(kb.RowState(row), 0xFF) << row;
  input.CapsLock(true, kb);  // the lock follows the PC's state instead
  EXPECT_TRUE(kb.LockEngaged(K::Caps));
  Down("KeyA");
  EXPECT_EQ(Typed(), "A");
}

}  // namespace
}  // namespace aromatics
