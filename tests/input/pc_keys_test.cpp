// The PC key table by the browser's key names; unknown and unnamed keys.
#include "host/input/pc_keys.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace aromatics {
namespace {

using K = Pc98Key;

// Checks the PC key table through its two lookups, by browser code and by usage number, both of
// which give a pointer to an entry or null. Known codes must lead to the right machine key,
// unlisted codes and usages to null, and a walk over the whole table shows that neither lookup is
// ambiguous.
TEST(PcKeysTest, BrowserKeyNamesBecomeTheirPc98Keys) {
  const struct {
    const char* code;
    K key;
  } cases[] = {
      {"ArrowUp", K::Up},
      {"ArrowDown", K::Down},
      {"ArrowLeft", K::Left},
      {"ArrowRight", K::Right},
      {"Delete", K::Del},
      {"Backspace", K::Del},
      {"End", K::Help},
      {"Home", K::HomeClr},
      {"Escape", K::Esc},
      {"Enter", K::Return},
      {"NumpadEnter", K::Return},
      {"Space", K::Space},
      {"Tab", K::Tab},
      {"F1", K::F1},
      {"F10", K::F10},
      {"PageDown", K::RollUp},
      {"PageUp", K::RollDown},
      {"Pause", K::Stop},
      {"PrintScreen", K::Copy},
      {"Insert", K::Ins},
      {"ShiftRight", K::Shift},
      {"ControlLeft", K::Ctrl},
      {"AltRight", K::Grph},
      {"KeyA", K::A},
      {"KeyY", K::Y},
      {"KeyN", K::N},
      {"KeyZ", K::Z},
      {"Digit1", K::Digit1},
      {"Digit0", K::Digit0},
      {"Numpad0", K::Keypad0},
      {"Numpad9", K::Keypad9},
      {"NumpadDivide", K::KeypadSlash},
      {"Equal", K::Caret},
      {"BracketLeft", K::At},
      {"Backslash", K::RightBracket},
      {"Quote", K::Colon},
      {"IntlRo", K::Underscore},
      {"IntlYen", K::Yen},
      {"Convert", K::Xfer},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    const PcKey* key = PcKeyByCode(c.code);
    // A null here ends the whole test, since the next lines dereference the pointer; later cases
    // are then not tried.
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->role, PcKeyRole::kMachineKey);
    EXPECT_EQ(static_cast<int>(key->key), static_cast<int>(c.key));
  }
}

TEST(PcKeysTest, KeysTheProgramHasNoUseForAreUnknown) {
  // Codes match with their exact case: "KeyA" is in the table, "keya" must not be found.
  for (const char* code :
       {"F12", "NumLock", "MetaLeft", "ContextMenu", "Backquote", "", "keya", "Unidentified"}) {
    EXPECT_EQ(PcKeyByCode(code), nullptr) << code;
  }
  for (int usage : {0x00, 0x35, 0x45, 0x53, 0xE3, 0xE7, 0x1000}) {
    EXPECT_EQ(PcKeyByUsage(usage), nullptr) << usage;
  }
}

TEST(PcKeysTest, PositionsAndNamesAreEachListedOnce) {
  std::set<int> usages;
  std::set<std::string> codes;
  for (const PcKey& key : PcKeys()) {
    EXPECT_TRUE(usages.insert(key.usage).second) << key.usage;
    // Entries may lack a browser code. Their empty names would collide in the set, so only their
    // usage is checked for uniqueness.
    if (!key.code.empty()) {
      EXPECT_TRUE(codes.insert(std::string(key.code)).second) << key.code;
    }
    // Compares addresses, so the lookup must return this very entry and not an equal one; the loop
    // variable has to stay a reference.
    EXPECT_EQ(PcKeyByUsage(key.usage), &key);
  }
}

}  // namespace
}  // namespace aromatics
