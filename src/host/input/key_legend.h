// The PC key table as people read it: the machine's key names, the PC keys' names (also as a
// Chromebook and a Mac type them), the rows of the key legends and the keys of the on-screen pad,
// every one derived from the PC key table so that a changed mapping changes them all.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "display/keyboard.h"
#include "host/input/pc_keys.h"

namespace aromatics {

// A key's name as the program's own texts write it ("HELP", "f·1", "↑", "1", "Y"); empty for a
// key no legend names.
std::string_view Pc98KeyName(Pc98Key key);

// The PC keys that stand for a machine key, in the legends' order: the machine keys mapped to it,
// the lock toggles for カナ, Caps Lock for CAPS.
std::vector<const PcKey*> PcKeysFor(Pc98Key key);
// The name the legends give a PC key, and how a Chromebook types it (the same where it has the
// key); empty for a key the legends leave out (the second Return key, say).
std::string_view PcKeyName(const PcKey& key);
std::string_view PcKeyChromeOsName(const PcKey& key);
// How a Mac types a PC key ("fn + →" for End); empty where a Mac has no such key (Pause, say).
std::string_view PcKeyMacName(const PcKey& key);

// A Mac's key for a machine key that none types.
inline constexpr std::string_view kNoMacKey = "—";

struct KeyLegendRow {
  std::string pc98;      // "DEL", "f·1 … f·10"
  std::string pc;        // "Delete / Backspace", or "" when no named PC key types it
  std::string chromeos;  // the same on a Chromebook
  std::string mac;       // the same on a Mac ("—" for a key none types)
  std::string note;      // said after the PC keys: "(its lock state)"
};

// The full table of the README and the manual page.
std::vector<KeyLegendRow> DocumentKeyLegend();
// The short table under the page's picture: the keys the drill uses.
std::vector<KeyLegendRow> PageKeyLegend();

// The on-screen pad, grouped as a hand uses them.
enum class PadGroup { kCursor, kDigits, kAnswers, kApart };
struct PadKey {
  Pc98Key key;
  std::string_view name;  // its machine name, which the button shows
  const PcKey* pc;        // the PC key it stands for (the first of PcKeysFor), or null
  PadGroup group;
  // What the key does, as the exercise screen's menu names it ("ヒント"), shown under the key's
  // name where there is room; empty for a key the menu does not name.
  std::string_view action = {};
  // The button's name for assistive technology: the action with the key ("ヒント（スペース）"),
  // or the key's name alone.
  std::string spoken = {};
};
std::vector<PadKey> PadKeys();

}  // namespace aromatics
