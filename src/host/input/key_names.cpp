// The names of the machine's keys and of the PC keys that stand for them, in the legends' order.
#include <algorithm>
#include <iterator>

#include "host/input/key_legend.h"

namespace aromatics {
namespace {

using K = Pc98Key;

// Two constant tables give the display names of the machine's keys and of the PC keys, and the
// functions below look them up by linear search. The PC side is joined to the PcKeys() table by
// the browser code string, and a key's place in kPcNames doubles as its rank in the legends.
// PcKeysFor first picks the PC keys that stand for a machine key, then sorts them by that rank, so
// moving a row in kPcNames changes the order in which names are listed and which key comes first.
// A key with no row has an empty name and sorts last.
struct NamedPc98Key {
  Pc98Key key;
  std::string_view name;
};

// clang-format off
constexpr NamedPc98Key kPc98Names[] = {
    {K::Right, "→"}, {K::Left, "←"}, {K::Up, "↑"}, {K::Down, "↓"},
    {K::Del, "DEL"}, {K::Bs, "BS"}, {K::Help, "HELP"}, {K::Esc, "ESC"}, {K::Return, "RETURN"},
    {K::Space, "SPACE"}, {K::Tab, "TAB"}, {K::Ins, "INS"}, {K::Xfer, "XFER"},
    {K::F1, "f·1"}, {K::F2, "f·2"}, {K::F3, "f·3"}, {K::F4, "f·4"}, {K::F5, "f·5"},
    {K::F6, "f·6"}, {K::F7, "f·7"}, {K::F8, "f·8"}, {K::F9, "f·9"}, {K::F10, "f·10"},
    {K::HomeClr, "HOME/CLR"}, {K::Stop, "STOP"}, {K::Copy, "COPY"},
    {K::RollUp, "ROLL UP"}, {K::RollDown, "ROLL DOWN"},
    {K::Shift, "SHIFT"}, {K::Ctrl, "CTRL"}, {K::Grph, "GRPH"}, {K::Caps, "CAPS"}, {K::Kana, "カナ"},
    {K::Digit1, "1"}, {K::Digit2, "2"}, {K::Digit3, "3"}, {K::Digit4, "4"}, {K::Digit5, "5"},
    {K::Digit6, "6"}, {K::Digit7, "7"}, {K::Digit8, "8"}, {K::Digit9, "9"}, {K::Digit0, "0"},
    {K::Y, "Y"}, {K::N, "N"},
};

// `code` must match a PcKey's code exactly, since the lookup compares the whole string.
struct PcKeyNames {
  std::string_view code;      // KeyboardEvent.code of the table's key
  std::string_view name;
  std::string_view chromeos;  // empty: the same as `name`
};

// In the order the legends list them. A Chromebook has no End, Delete or function keys: its
// Search key with → gives End, with Backspace Delete, with the top row's keys F1 … F10.
constexpr PcKeyNames kPcNames[] = {
    {"Delete", "Delete", "Search + Backspace"}, {"Backspace", "Backspace", ""},
    {"End", "End", "Search + →"},
    {"Escape", "Esc", ""}, {"Enter", "Enter", ""}, {"NumpadEnter", "keypad Enter", ""},
    {"Space", "Space", ""}, {"Tab", "Tab", ""},
    {"F1", "F1", "Search + top-row key 1"}, {"F2", "F2", "Search + top-row key 2"},
    {"F3", "F3", "Search + top-row key 3"}, {"F4", "F4", "Search + top-row key 4"},
    {"F5", "F5", "Search + top-row key 5"}, {"F6", "F6", "Search + top-row key 6"},
    {"F7", "F7", "Search + top-row key 7"}, {"F8", "F8", "Search + top-row key 8"},
    {"F9", "F9", "Search + top-row key 9"}, {"F10", "F10", "Search + top-row key 10"},
    {"Home", "Home", ""}, {"Pause", "Pause", ""}, {"PrintScreen", "Print Screen", ""},
    {"PageDown", "Page Down", ""}, {"PageUp", "Page Up", ""}, {"Insert", "Insert", ""},
    {"ShiftLeft", "Shift", ""}, {"ShiftRight", "Shift", ""},
    {"ControlLeft", "Ctrl", ""}, {"ControlRight", "Ctrl", ""},
    {"AltLeft", "Alt", ""}, {"AltRight", "Alt", ""},
    {"CapsLock", "Caps Lock", ""},
    {"ScrollLock", "Scroll Lock", ""},
    {"KanaMode", "カタカナ・ひらがな", ""}, {"Lang3", "カタカナ・ひらがな", ""},
    {"Lang4", "カタカナ・ひらがな", ""}, {"Lang5", "カタカナ・ひらがな", ""},
    {"ArrowRight", "→", ""}, {"ArrowLeft", "←", ""}, {"ArrowUp", "↑", ""}, {"ArrowDown", "↓", ""},
};
// clang-format on

// A Mac's keyboard has no End, Delete (forward), Home, Page Up or Down: fn with →, Delete, ←,
// ↑ and ↓ types them; its function keys need fn; its Backspace is called Delete, its Enter
// Return, its Alt Option. It has no Pause, Print Screen, Insert, Scroll Lock or kana key (its
// かな key switches the input method): empty names.
struct MacName {
  std::string_view code;
  std::string_view mac;
};
// clang-format off
constexpr MacName kMacNames[] = {
    {"Delete", "fn + Delete"}, {"Backspace", "Delete"}, {"End", "fn + →"},
    {"Enter", "Return"},
    {"F1", "fn + F1"}, {"F2", "fn + F2"}, {"F3", "fn + F3"}, {"F4", "fn + F4"},
    {"F5", "fn + F5"}, {"F6", "fn + F6"}, {"F7", "fn + F7"}, {"F8", "fn + F8"},
    {"F9", "fn + F9"}, {"F10", "fn + F10"},
    {"Home", "fn + ←"}, {"Pause", ""}, {"PrintScreen", ""},
    {"PageDown", "fn + ↓"}, {"PageUp", "fn + ↑"}, {"Insert", ""},
    {"ControlLeft", "Control"}, {"ControlRight", "Control"},
    {"AltLeft", "Option"}, {"AltRight", "Option"},
    {"ScrollLock", ""}, {"KanaMode", ""}, {"Lang3", ""}, {"Lang4", ""}, {"Lang5", ""},
};
// clang-format on

const PcKeyNames* NamesOf(const PcKey& key) {
  for (const PcKeyNames& n : kPcNames) {
    // Some PC keys have an empty code; they are never matched by it and so stay unnamed.
    if (!key.code.empty() && n.code == key.code) return &n;
  }
  return nullptr;
}

// The rank is the row's index in kPcNames: Delete gives 0, Backspace 1. An unnamed key gets the
// table's size, one past the last index.
size_t LegendOrder(const PcKey& key) {
  const PcKeyNames* n = NamesOf(key);
  return n ? static_cast<size_t>(n - kPcNames) : std::size(kPcNames);
}

bool StandsFor(const PcKey& pc, Pc98Key key) {
  switch (pc.role) {
    case PcKeyRole::kMachineKey:
      return pc.key == key;
    case PcKeyRole::kKanaToggle:
      return key == K::Kana;
    case PcKeyRole::kCapsLock:
      return key == K::Caps;
    case PcKeyRole::kToggleFullScreen:
    case PcKeyRole::kIgnored:
      return false;
  }
  return false;
}

}  // namespace

std::string_view Pc98KeyName(Pc98Key key) {
  for (const NamedPc98Key& n : kPc98Names) {
    if (n.key == key) return n.name;
  }
  return {};
}

// The pointers lead into the PC key table itself, not to copies, so they stay valid after the
// vector is gone. The vector is empty when no PC key stands for `key`.
std::vector<const PcKey*> PcKeysFor(Pc98Key key) {
  std::vector<const PcKey*> keys;
  for (const PcKey& pc : PcKeys()) {
    if (StandsFor(pc, key)) keys.push_back(&pc);
  }
  // For K::Del the table yields Backspace, then Delete; ranks 1 and 0 turn them round. Only
  // unnamed keys can tie, and the stable sort leaves those in table order.
  std::stable_sort(keys.begin(), keys.end(), [](const PcKey* a, const PcKey* b) {
    return LegendOrder(*a) < LegendOrder(*b);
  });
  return keys;
}

std::string_view PcKeyName(const PcKey& key) {
  const PcKeyNames* n = NamesOf(key);
  return n ? n->name : std::string_view{};
}

std::string_view PcKeyChromeOsName(const PcKey& key) {
  const PcKeyNames* n = NamesOf(key);
  if (!n) return {};
  // End gives "Search + →", while Home has an empty field and falls back to "Home".
  return n->chromeos.empty() ? n->name : n->chromeos;
}

std::string_view PcKeyMacName(const PcKey& key) {
  for (const MacName& m : kMacNames) {
    if (!key.code.empty() && m.code == key.code) return m.mac;
  }
  return PcKeyName(key);
}

}  // namespace aromatics
