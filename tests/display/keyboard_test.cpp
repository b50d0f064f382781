// The keyboard model: characters per key and lock, the queue limit, held rows, the f·1 trap.
#include "display/keyboard.h"

#include <gtest/gtest.h>

namespace aromatics {
namespace {

using K = Pc98Key;

// Every row runs on a new Keyboard, so no lock or queued character leaks into the next. The Y rows
// show that Shift and Caps cancel each other: either alone gives "Y", both give "y". Kana replaces
// Y and N with katakana but leaves the listed digit, keypad and period keys alone. A key without a
// character, such as Shift or F2, is expected as an empty string, which is also what an empty
// queue returns.
TEST(Keyboard, CharactersDeliveredByKeys) {
  const struct {
    K key;
    bool shift, caps, kana;
    const char* ch;
  } cases[] = {
      {K::Digit5, false, false, false, "5"},  {K::Keypad5, false, false, false, "5"},
      {K::Y, false, false, false, "y"},       {K::Y, true, false, false, "Y"},
      {K::Y, false, true, false, "Y"},        {K::Y, true, true, false, "y"},
      {K::Y, false, false, true, "ﾝ"},        {K::N, false, false, true, "ﾐ"},
      {K::Keypad5, false, false, true, "5"},  {K::Digit5, false, false, true, "5"},
      {K::Period, false, false, true, "."},   {K::Return, false, false, false, "\r"},
      {K::Space, false, false, false, " "},   {K::Esc, false, false, false, "\x1b"},
      {K::Del, false, false, false, "\x7f"},  {K::Right, false, false, false, "\x1c"},
      {K::Left, false, false, false, "\x1d"}, {K::Up, false, false, false, "\x1e"},
      {K::Down, false, false, false, "\x1f"}, {K::Shift, false, false, false, ""},
      {K::F2, false, false, false, ""},       {K::Stop, false, false, false, ""},
  };
  for (const auto& c : cases) {
    Keyboard kb;
    // Shift goes down before the key and stays down, because the character depends on what is held
    // at the press. The first TakeChar must return the key's own character, so the Shift press may
    // not queue anything itself.
    if (c.shift) kb.Press(K::Shift);
    kb.SetLock(K::Caps, c.caps);
    kb.SetLock(K::Kana, c.kana);
    kb.Press(c.key);
    EXPECT_EQ(kb.TakeChar(), c.ch) << static_cast<int>(c.key);
    // The second read shows that one press queued no more than one character.
    EXPECT_EQ(kb.TakeChar(), "");
  }
}

// Ctrl with a letter gives the letter's place in the alphabet: Y is the 25th, hence 0x19, and N
// the 14th, hence 0x0e even under the Kana lock. Ctrl with a digit or Minus, and Grph with a
// typing key, queue nothing.
TEST(Keyboard, CtrlAndGrphWithATypingKey) {
  const struct {
    K modifier, key;
    bool kana;
    const char* ch;
  } cases[] = {
      {K::Ctrl, K::A, false, "\x01"},
      {K::Ctrl, K::Y, false, "\x19"},
      {K::Ctrl, K::Z, false, "\x1a"},
      {K::Ctrl, K::N, true, "\x0e"},
      {K::Ctrl, K::Digit3, false, ""},
      {K::Ctrl, K::Keypad3, false, ""},
      {K::Ctrl, K::Minus, false, ""},
      {K::Grph, K::Y, false, ""},
      {K::Grph, K::N, true, ""},
      {K::Grph, K::Digit1, false, ""},
      {K::Grph, K::Keypad9, false, ""},
      {K::Grph, K::KeypadSlash, false, ""},
      // Keys with a control code keep it, so the held-key tests see them as before.
      {K::Ctrl, K::Right, false, "\x1c"},
      {K::Grph, K::Esc, false, "\x1b"},
      {K::Ctrl, K::Return, false, "\r"},
      {K::Grph, K::Space, false, " "},
  };
  for (const auto& c : cases) {
    Keyboard kb;
    kb.SetLock(K::Kana, c.kana);
    kb.Press(c.modifier);
    kb.Press(c.key);
    EXPECT_EQ(kb.TakeChar(), c.ch)
        << static_cast<int>(c.modifier) << " " << static_cast<int>(c.key);
    EXPECT_EQ(kb.TakeChar(), "");
  }
}

TEST(Keyboard, HelpDeliversAControlCodeThatAnswersNothing) {
  Keyboard kb;
  kb.Press(K::Help);
  const std::string ch = kb.TakeChar();
  // This must stop the test on an empty string: its ch[0] would read as a null character and pass
  // the digit check below.
  ASSERT_EQ(ch.size(), 1u);
  EXPECT_TRUE(ch[0] < '1' || ch[0] > '9');
  EXPECT_EQ(std::string("YyNn").find(ch), std::string::npos);
}

TEST(Keyboard, SeventeenthBufferedKeyIsDropped) {
  Keyboard kb;
  for (int i = 0; i < 17; ++i) {
    // The last key differs from the other sixteen, so the reads below tell which one was lost.
    // Sixteen "1"s and then nothing mean that the newest key was refused; dropping the oldest
    // would have left the 9 at the end.
    kb.Press(i == 16 ? K::Digit9 : K::Digit1);
    kb.Release(i == 16 ? K::Digit9 : K::Digit1);
  }
  EXPECT_EQ(kb.QueuedChars(), 16u);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(kb.TakeChar(), "1");
  EXPECT_EQ(kb.TakeChar(), "");
}

TEST(Keyboard, RepeatWhileHeldDeliversAgain) {
  Keyboard kb;
  kb.Press(K::Right);
  // A second Press without a Release stands for the key repeating while held, and it queues a
  // character again.
  kb.Press(K::Right);
  EXPECT_EQ(kb.QueuedChars(), 2u);
}

TEST(Keyboard, HeldRowsAndLocks) {
  Keyboard kb;
  // A row reads active low: a set bit is a key that is up. Right is bit 2 of row 8, so 0xFF
  // becomes 0xFB, and the Kana lock clears bit 5 as well, giving 0xDB. Releasing Right sets its
  // bit again and leaves the lock's bit clear.
  EXPECT_EQ(kb.RowState(8), 0xFF);
  kb.Press(K::Right);
  EXPECT_EQ(kb.RowState(8), 0xFB);
  kb.SetLock(K::Kana, true);
  EXPECT_EQ(kb.RowState(8), 0xDB);
  kb.Release(K::Right);
  EXPECT_EQ(kb.RowState(8), 0xDF);
  kb.Press(K::Caps);  // a lock key toggles
  EXPECT_EQ(kb.RowState(10), 0x7F);
  kb.Release(K::Caps);
  // Releasing a lock key changes nothing; its bit stays clear until the next press toggles it
  // back.
  EXPECT_EQ(kb.RowState(10), 0x7F);
  kb.Press(K::Caps);
  EXPECT_EQ(kb.RowState(10), 0xFF);
  kb.Press(K::Return);
  EXPECT_EQ(kb.RowState(1), 0x7F);
  // Row numbers outside the matrix, here -1 and 13, read as if no key were held.
  EXPECT_EQ(kb.RowState(-1), 0xFF);
  EXPECT_EQ(kb.RowState(13), 0xFF);
}

TEST(Keyboard, ArmedF1EmptiesTheQueueAndNeverEntersIt) {
  for (bool shift : {false, true}) {
    Keyboard kb;
    kb.ArmTrap(true);
    kb.Press(K::Right);
    kb.Press(K::Digit3);
    if (shift) kb.Press(K::Shift);
    kb.Press(K::F1);
    EXPECT_EQ(kb.QueuedChars(), 0u);
    // Taking the request also clears it, so the second call answers false.
    EXPECT_TRUE(kb.TakeTrapRequest());
    EXPECT_FALSE(kb.TakeTrapRequest());
    // The trap is still armed after its request was taken, with no new ArmTrap call.
    kb.Press(K::F1);
    kb.Press(K::F1);
    EXPECT_TRUE(kb.TakeTrapRequest());  // remembered once however often pressed
    EXPECT_FALSE(kb.TakeTrapRequest());
  }
}

TEST(Keyboard, UnarmedF1IsAnOrdinaryKey) {
  Keyboard kb;
  kb.Press(K::Digit3);
  kb.Press(K::F1);
  EXPECT_FALSE(kb.TrapRequested());
  // Without the trap F1 leaves the queued "3" in place, and it still shows in the held rows as bit
  // 1 of row 9.
  EXPECT_EQ(kb.TakeChar(), "3");
  EXPECT_EQ(kb.RowState(9), 0xFD);
}

}  // namespace
}  // namespace aromatics
