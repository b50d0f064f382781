// The PC keyboard as a PC-98 keyboard: one table of PC keys, named by their position (USB HID
// usage, which SDL's scancodes are) and by the browser's KeyboardEvent.code, and what each is.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "display/keyboard.h"

namespace aromatics {

// What a PC key is to the program.
enum class PcKeyRole : uint8_t {
  kMachineKey,        // a key of the machine's keyboard (`PcKey::key`)
  kKanaToggle,        // toggles the カナ lock
  kCapsLock,          // the machine's CAPS lock follows the PC's Caps Lock state
  kToggleFullScreen,  // the window's own key (F11): never reaches the machine
  kIgnored,  // known and kept from the browser, but does nothing: the JIS かな and 英数
             // keys of a Mac, which switch the system's input method
};

struct PcKey {
  uint16_t usage;         // USB HID usage on the keyboard page (equal to SDL_Scancode)
  std::string_view code;  // KeyboardEvent.code; empty where browsers have no name of their own
  PcKeyRole role;
  Pc98Key key;  // for kMachineKey
};

// Every PC key the program knows. Punctuation follows the physical positions of a Japanese (JIS)
// keyboard; keys not listed (F12, Num Lock, the Windows keys …) are ignored.
std::span<const PcKey> PcKeys();
// The key at a position, or null for a key the program ignores.
const PcKey* PcKeyByUsage(int usage);
const PcKey* PcKeyByCode(std::string_view code);

}  // namespace aromatics
