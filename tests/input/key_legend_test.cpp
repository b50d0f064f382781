// The key legends and the pad as the PC key table makes them: names joined, repeated names
// once, ranges, Chromebook and Mac names, the pad's keys typed by the PC keys they stand for.
#include "host/input/key_legend.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace aromatics {
namespace {

using K = Pc98Key;

std::map<std::string, KeyLegendRow> ByPc98(const std::vector<KeyLegendRow>& rows) {
  std::map<std::string, KeyLegendRow> map;
  for (const KeyLegendRow& row : rows) EXPECT_TRUE(map.emplace(row.pc98, row).second) << row.pc98;
  return map;
}

TEST(KeyLegendTest, DocumentRowsNameEveryPcKeyOfTheirMachineKeys) {
  const struct {
    const char* pc98;
    const char* pc;
    const char* chromeos;
    const char* mac;
  } cases[] = {
      {"→ ← ↑ ↓", "arrow keys", "arrow keys", "arrow keys"},
      // Two PC keys for one machine key, in the legend's order rather than the table's.
      {"DEL", "Delete / Backspace", "Search + Backspace / Backspace", "fn + Delete / Delete"},
      {"HELP", "End", "Search + →", "fn + →"},
      // The second Return key has no name of its own and is left out.
      {"ESC, RETURN, SPACE, TAB", "Esc, Enter / keypad Enter, Space, Tab",
       "Esc, Enter / keypad Enter, Space, Tab", "Esc, Return / keypad Enter, Space, Tab"},
      {"f·1 … f·10", "F1 … F10", "Search + top-row key 1 … 10", "fn + F1 … F10"},
      // A Mac has no Pause or Print Screen.
      {"HOME/CLR, STOP, COPY", "Home, Pause, Print Screen", "Home, Pause, Print Screen",
       "fn + ←, —, —"},
      {"ROLL UP, ROLL DOWN", "Page Down, Page Up", "Page Down, Page Up", "fn + ↓, fn + ↑"},
      // The left and right keys of one name are named once.
      {"SHIFT, CTRL, GRPH", "Shift, Ctrl, Alt", "Shift, Ctrl, Alt", "Shift, Control, Option"},
      {"CAPS", "Caps Lock", "Caps Lock", "Caps Lock"},
      // Every lock toggle: the kana key (several codes, one name) and Scroll Lock; a Mac has
      // neither (its かな key switches the input method).
      {"カナ", "Scroll Lock / カタカナ・ひらがな", "Scroll Lock / カタカナ・ひらがな", "—"},
      {"digits, letters, keypad digits", "themselves", "themselves", "themselves"},
  };
  const auto rows = ByPc98(DocumentKeyLegend());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pc98);
    ASSERT_EQ(rows.count(c.pc98), 1u);
    EXPECT_EQ(rows.at(c.pc98).pc, c.pc);
    EXPECT_EQ(rows.at(c.pc98).chromeos, c.chromeos);
    EXPECT_EQ(rows.at(c.pc98).mac, c.mac);
  }
  EXPECT_EQ(rows.at("CAPS").note, "(its lock state)");
}

TEST(KeyLegendTest, PageRowsAreTheDrillsKeys) {
  const auto rows = ByPc98(PageKeyLegend());
  for (const char* pc98 : {"↑ ↓ ← →", "DEL", "HELP", "ESC", "RETURN", "SPACE", "f·1"}) {
    EXPECT_EQ(rows.count(pc98), 1u) << pc98;
  }
  EXPECT_EQ(rows.at("↑ ↓ ← →").pc, "矢印キー");
  EXPECT_EQ(rows.at("f·1").pc, "F1");
  EXPECT_EQ(rows.at("f·1").chromeos, "Search + top-row key 1");
  EXPECT_EQ(rows.at("f·2 … f·10").pc, "F2 … F10");
  EXPECT_EQ(rows.at("f·1").mac, "fn + F1");
  EXPECT_EQ(rows.at("HELP").mac, "fn + →");
  // The page names the first PC key where the others would take a line of their own.
  EXPECT_EQ(rows.at("RETURN").pc, "Enter");
  EXPECT_EQ(rows.at("カナ").pc, "Scroll Lock");
}

TEST(KeyLegendTest, PadKeysAreTypedByThePcKeysTheyStandFor) {
  std::map<std::string, PadGroup> names;
  for (const PadKey& key : PadKeys()) {
    SCOPED_TRACE(std::string(key.name));
    EXPECT_EQ(key.name, Pc98KeyName(key.key));
    ASSERT_NE(key.pc, nullptr);
    const PcKey* pc = PcKeyByCode(key.pc->code);
    ASSERT_EQ(pc, key.pc);
    EXPECT_EQ(pc->role, PcKeyRole::kMachineKey);
    EXPECT_EQ(static_cast<int>(pc->key), static_cast<int>(key.key));
    EXPECT_TRUE(names.emplace(key.name, key.group).second);
  }
  const std::map<std::string, PadGroup> expected = {
      {"↑", PadGroup::kCursor},    {"↓", PadGroup::kCursor},     {"←", PadGroup::kCursor},
      {"→", PadGroup::kCursor},    {"1", PadGroup::kDigits},     {"2", PadGroup::kDigits},
      {"3", PadGroup::kDigits},    {"4", PadGroup::kDigits},     {"5", PadGroup::kDigits},
      {"6", PadGroup::kDigits},    {"7", PadGroup::kDigits},     {"8", PadGroup::kDigits},
      {"9", PadGroup::kDigits},    {"DEL", PadGroup::kAnswers},  {"SPACE", PadGroup::kAnswers},
      {"ESC", PadGroup::kAnswers}, {"HELP", PadGroup::kAnswers}, {"RETURN", PadGroup::kAnswers},
      {"f·1", PadGroup::kApart},   {"Y", PadGroup::kApart},      {"N", PadGroup::kApart},
  };
  EXPECT_EQ(names, expected);
}

// The keys the exercise screen's menu names say what they do, in its words, beside their key.
TEST(KeyLegendTest, PadKeysSayWhatTheyDo) {
  std::map<std::string, std::pair<std::string, std::string>> said;
  for (const PadKey& key : PadKeys()) {
    said[std::string(key.name)] = {std::string(key.action), key.spoken};
  }
  const std::map<std::string, std::pair<std::string, std::string>> expected = {
      {"SPACE", {"ヒント", "ヒント（スペース）"}},
      {"ESC", {"採点", "採点（ESC）"}},
      {"HELP", {"答", "答（HELP）"}},
      {"f·1", {"練習終了", "練習終了（f·1）"}},
      {"DEL", {"削除", "削除（DEL）"}},
      {"→", {"移動", "移動 →"}},
      {"↑", {"移動", "移動 ↑"}},
      {"RETURN", {"", "RETURN"}},
      {"5", {"", "5"}},
      {"Y", {"", "Y"}},
  };
  for (const auto& [name, action_and_name] : expected) {
    EXPECT_EQ(said.at(name), action_and_name) << name;
  }
}

TEST(KeyLegendTest, PcKeysForAMachineKeyIncludeItsLockToggles) {
  std::vector<std::string> codes;
  for (const PcKey* key : PcKeysFor(K::Kana)) codes.emplace_back(key->code);
  EXPECT_EQ(codes, (std::vector<std::string>{"ScrollLock", "KanaMode", "Lang3", "Lang4", "Lang5"}));
  ASSERT_EQ(PcKeysFor(K::Caps).size(), 1u);
  EXPECT_EQ(PcKeysFor(K::Caps)[0]->code, "CapsLock");
  EXPECT_TRUE(PcKeysFor(K::Bs).empty());  // the machine's BS: Backspace types DEL
}

}  // namespace
}  // namespace aromatics
