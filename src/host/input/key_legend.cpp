// The rows of the key legends and the pad's keys, derived from the PC key table.
#include "host/input/key_legend.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace aromatics {
namespace {

using K = Pc98Key;

// Whose keyboard a legend names.
enum class Machine { kPc, kChromeOs, kMac };

std::string_view NameOn(const PcKey& pc, Machine machine) {
  switch (machine) {
    case Machine::kPc:
      return PcKeyName(pc);
    case Machine::kChromeOs:
      return PcKeyChromeOsName(pc);
    case Machine::kMac:
      return PcKeyMacName(pc);
  }
  return {};
}

// The distinct names of the PC keys for `key`, joined by " / " (only the first one's with
// `first_only`); on a Mac, a key none of them types is kNoMacKey.
std::string NamesFor(Pc98Key key, Machine machine, bool first_only) {
  std::vector<std::string_view> names;
  for (const PcKey* pc : PcKeysFor(key)) {
    const std::string_view name = NameOn(*pc, machine);
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
      names.push_back(name);
    }
    if (first_only && !names.empty()) break;
  }
  std::string text;
  for (std::string_view name : names) {
    if (!text.empty()) text += " / ";
    text += name;
  }
  if (text.empty() && machine == Machine::kMac && !PcKeysFor(key).empty()) {
    text = std::string(kNoMacKey);
  }
  return text;
}

// How a row names its keys on either side.
enum class RowKind {
  kEach,       // every key, separated by commas
  kRange,      // the first and the last key: "f·1 … f·10"
  kArrows,     // the four arrows, typed by the PC's arrow keys
  kThemselves  // keys typed by the PC keys of the same name (`pc98` says which)
};

struct RowPlan {
  RowKind kind;
  std::vector<Pc98Key> keys;
  std::string_view note = {};
  std::string_view pc = {};    // for kArrows and kThemselves: what the PC side says
  std::string_view pc98 = {};  // for kThemselves: what the machine's side says
  bool first_only = false;     // names only the first of the PC keys of each machine key
};

std::string JoinNames(const std::vector<std::string>& parts, std::string_view separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (part.empty()) return "";  // a key no named PC key types: the row is not whole
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

// "Search + top-row key 2" … "Search + top-row key 10" reads "Search + top-row key 2 … 10".
std::string Range(const std::string& first, const std::string& last) {
  if (first.empty() || last.empty()) return "";
  size_t common = 0;
  while (common < first.size() && common < last.size() && first[common] == last[common]) ++common;
  const size_t blank = first.rfind(' ', common == 0 ? 0 : common - 1);
  const size_t cut = blank == std::string::npos || common == 0 ? 0 : blank + 1;
  return first + " … " + last.substr(cut);
}

std::string Side(const RowPlan& plan, Machine machine) {
  std::vector<std::string> parts;
  for (Pc98Key key : plan.keys) parts.push_back(NamesFor(key, machine, plan.first_only));
  switch (plan.kind) {
    case RowKind::kEach:
      return JoinNames(parts, ", ");
    case RowKind::kRange:
      return Range(parts.front(), parts.back());
    case RowKind::kArrows:
      // Said in a word only while each of the machine's arrows is the PC's arrow of its name.
      for (size_t i = 0; i < plan.keys.size(); ++i) {
        if (parts[i] != Pc98KeyName(plan.keys[i])) return JoinNames(parts, ", ");
      }
      return std::string(plan.pc);
    case RowKind::kThemselves:
      // Each is typed by the PC key whose name ends in the character it types ("KeyA", "Numpad1").
      for (Pc98Key key : plan.keys) {
        const std::string typed = Keyboard().CharacterFor(key);
        const std::vector<const PcKey*> pc = PcKeysFor(key);
        if (typed.size() != 1 || pc.empty() || pc.front()->code.empty() ||
            std::toupper(static_cast<unsigned char>(pc.front()->code.back())) !=
                std::toupper(static_cast<unsigned char>(typed[0]))) {
          return "";
        }
      }
      return std::string(plan.pc);
  }
  return "";
}

KeyLegendRow RowOf(const RowPlan& plan) {
  std::vector<std::string> names;
  for (Pc98Key key : plan.keys) names.emplace_back(Pc98KeyName(key));
  KeyLegendRow row;
  switch (plan.kind) {
    case RowKind::kEach:
      row.pc98 = JoinNames(names, ", ");
      break;
    case RowKind::kRange:
      row.pc98 = names.front() + " … " + names.back();
      break;
    case RowKind::kArrows:
      row.pc98 = JoinNames(names, " ");
      break;
    case RowKind::kThemselves:
      row.pc98 = plan.pc98;
      break;
  }
  row.pc = Side(plan, Machine::kPc);
  row.chromeos = Side(plan, Machine::kChromeOs);
  row.mac = Side(plan, Machine::kMac);
  row.note = plan.note;
  return row;
}

std::vector<Pc98Key> KeysFrom(Pc98Key first, Pc98Key last) {
  std::vector<Pc98Key> keys;
  for (int k = static_cast<int>(first); k <= static_cast<int>(last); ++k) {
    keys.push_back(static_cast<Pc98Key>(k));
  }
  return keys;
}

std::vector<Pc98Key> FunctionKeys(int first, int last) {
  constexpr K kKeys[] = {K::F1, K::F2, K::F3, K::F4, K::F5, K::F6, K::F7, K::F8, K::F9, K::F10};
  return {std::begin(kKeys) + first - 1, std::begin(kKeys) + last};
}

// The digits, the letters and the keypad digits.
std::vector<Pc98Key> Themselves() {
  std::vector<Pc98Key> keys = KeysFrom(K::Digit1, K::Digit0);
  // clang-format off
  for (Pc98Key k : {K::A, K::B, K::C, K::D, K::E, K::F, K::G, K::H, K::I, K::J, K::K, K::L, K::M,
                    K::N, K::O, K::P, K::Q, K::R, K::S, K::T, K::U, K::V, K::W, K::X, K::Y, K::Z}) {
    keys.push_back(k);
  }
  // clang-format on
  for (Pc98Key k : KeysFrom(K::Keypad0, K::Keypad9)) keys.push_back(k);
  return keys;
}

const std::vector<Pc98Key> kArrowKeys = {K::Right, K::Left, K::Up, K::Down};

}  // namespace

std::vector<KeyLegendRow> DocumentKeyLegend() {
  const RowPlan plans[] = {
      {RowKind::kArrows, kArrowKeys, {}, "arrow keys"},
      {RowKind::kEach, {K::Del}},
      {RowKind::kEach, {K::Help}},
      {RowKind::kEach, {K::Esc, K::Return, K::Space, K::Tab}},
      {RowKind::kRange, FunctionKeys(1, 10)},
      {RowKind::kEach, {K::HomeClr, K::Stop, K::Copy}},
      {RowKind::kEach, {K::RollUp, K::RollDown}},
      {RowKind::kEach, {K::Shift, K::Ctrl, K::Grph}},
      {RowKind::kEach, {K::Caps}, "(its lock state)"},
      {RowKind::kEach, {K::Kana}, "(a lock; while locked, the Y and N keys deliver ﾝ and ﾐ)"},
      {RowKind::kThemselves, Themselves(), {}, "themselves", "digits, letters, keypad digits"},
  };
  std::vector<KeyLegendRow> rows;
  for (const RowPlan& plan : plans) rows.push_back(RowOf(plan));
  return rows;
}

std::vector<KeyLegendRow> PageKeyLegend() {
  const RowPlan plans[] = {
      {RowKind::kArrows, {K::Up, K::Down, K::Left, K::Right}, {}, "矢印キー"},
      {RowKind::kEach, {K::Del}},
      {RowKind::kEach, {K::Help}},
      {RowKind::kEach, {K::Esc}},
      {RowKind::kEach, {K::Return}, {}, {}, {}, true},
      {RowKind::kEach, {K::Space}},
      {RowKind::kEach, {K::F1}, "（終了）"},
      {RowKind::kRange, FunctionKeys(2, 10)},
      {RowKind::kEach, {K::Kana}, {}, {}, {}, true},
      {RowKind::kEach, {K::Grph}},
  };
  std::vector<KeyLegendRow> rows;
  for (const RowPlan& plan : plans) rows.push_back(RowOf(plan));
  return rows;
}

std::vector<PadKey> PadKeys() {
  // `said` is how the spoken name says the key where that differs from its machine name.
  struct PadPlan {
    Pc98Key key;
    PadGroup group;
    std::string_view action = {};
    std::string_view said = {};
  };
  std::vector<PadPlan> plans = {{K::Up, PadGroup::kCursor, "移動"},
                                {K::Left, PadGroup::kCursor, "移動"},
                                {K::Right, PadGroup::kCursor, "移動"},
                                {K::Down, PadGroup::kCursor, "移動"}};
  for (Pc98Key digit : KeysFrom(K::Digit1, K::Digit9)) plans.push_back({digit, PadGroup::kDigits});
  plans.push_back({K::Space, PadGroup::kAnswers, "ヒント", "スペース"});
  plans.push_back({K::Esc, PadGroup::kAnswers, "採点"});
  plans.push_back({K::Help, PadGroup::kAnswers, "答"});
  plans.push_back({K::Return, PadGroup::kAnswers});
  plans.push_back({K::Del, PadGroup::kAnswers, "削除"});
  plans.push_back({K::F1, PadGroup::kApart, "練習終了"});
  for (Pc98Key key : {K::Y, K::N}) plans.push_back({key, PadGroup::kApart});
  std::vector<PadKey> keys;
  for (const PadPlan& plan : plans) {
    const std::vector<const PcKey*> pc = PcKeysFor(plan.key);
    const std::string_view name = Pc98KeyName(plan.key);
    const std::string said(plan.said.empty() ? name : plan.said);
    std::string spoken = said;
    if (!plan.action.empty()) {
      // The cursor's keys say where they move: "移動 →"; the others say their key in brackets.
      spoken = plan.group == PadGroup::kCursor ? std::string(plan.action) + " " + said
                                               : std::string(plan.action) + "（" + said + "）";
    }
    keys.push_back(
        {plan.key, name, pc.empty() ? nullptr : pc.front(), plan.group, plan.action, spoken});
  }
  return keys;
}

}  // namespace aromatics
