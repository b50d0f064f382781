// The PC key table shared by the desktop and the browser hosts.
#include "host/input/pc_keys.h"

namespace aromatics {
namespace {

using K = Pc98Key;
using R = PcKeyRole;

// Builds the table's rows for keys of the machine's keyboard: the role is fixed at kMachineKey, so
// `key` is the answer. Callers reach the rows by walking PcKeys or through the two lookups, each a
// scan from the top that hands out a pointer into the constant table, so nothing is copied or
// freed. Several rows may name one machine key: Backspace and Delete both give K::Del.
constexpr PcKey Key(uint16_t usage, std::string_view code, Pc98Key key) {
  return {usage, code, R::kMachineKey, key};
}
// A row whose role says everything. K::Space only fills the field, so code must look at `role`
// before `key`: a reader that skipped it would take Caps Lock, F11 or Lang1 for the space bar.
constexpr PcKey Special(uint16_t usage, std::string_view code, PcKeyRole role) {
  return {usage, code, role, K::Space};
}

// clang-format off
constexpr PcKey kTable[] = {
    Key(0x04, "KeyA", K::A), Key(0x05, "KeyB", K::B), Key(0x06, "KeyC", K::C),
    Key(0x07, "KeyD", K::D), Key(0x08, "KeyE", K::E), Key(0x09, "KeyF", K::F),
    Key(0x0A, "KeyG", K::G), Key(0x0B, "KeyH", K::H), Key(0x0C, "KeyI", K::I),
    Key(0x0D, "KeyJ", K::J), Key(0x0E, "KeyK", K::K), Key(0x0F, "KeyL", K::L),
    Key(0x10, "KeyM", K::M), Key(0x11, "KeyN", K::N), Key(0x12, "KeyO", K::O),
    Key(0x13, "KeyP", K::P), Key(0x14, "KeyQ", K::Q), Key(0x15, "KeyR", K::R),
    Key(0x16, "KeyS", K::S), Key(0x17, "KeyT", K::T), Key(0x18, "KeyU", K::U),
    Key(0x19, "KeyV", K::V), Key(0x1A, "KeyW", K::W), Key(0x1B, "KeyX", K::X),
    Key(0x1C, "KeyY", K::Y), Key(0x1D, "KeyZ", K::Z),
    Key(0x1E, "Digit1", K::Digit1), Key(0x1F, "Digit2", K::Digit2),
    Key(0x20, "Digit3", K::Digit3), Key(0x21, "Digit4", K::Digit4),
    Key(0x22, "Digit5", K::Digit5), Key(0x23, "Digit6", K::Digit6),
    Key(0x24, "Digit7", K::Digit7), Key(0x25, "Digit8", K::Digit8),
    Key(0x26, "Digit9", K::Digit9), Key(0x27, "Digit0", K::Digit0),
    Key(0x28, "Enter", K::Return),
    Key(0x29, "Escape", K::Esc),
    // Backspace erases like DEL: the machine's BS key has no use in the program.
    Key(0x2A, "Backspace", K::Del),
    Key(0x2B, "Tab", K::Tab),
    Key(0x2C, "Space", K::Space),
    Key(0x2D, "Minus", K::Minus),
    Key(0x2E, "Equal", K::Caret),
    Key(0x2F, "BracketLeft", K::At),
    Key(0x30, "BracketRight", K::LeftBracket),
    // The JIS "]" key, right of ":", reports as backslash (or as the non-US # key).
    Key(0x31, "Backslash", K::RightBracket),
    Key(0x32, "", K::RightBracket),
    Key(0x33, "Semicolon", K::Semicolon),
    Key(0x34, "Quote", K::Colon),
    Key(0x36, "Comma", K::Comma),
    Key(0x37, "Period", K::Period),
    Key(0x38, "Slash", K::Slash),
    Special(0x39, "CapsLock", R::kCapsLock),
    Key(0x3A, "F1", K::F1), Key(0x3B, "F2", K::F2), Key(0x3C, "F3", K::F3),
    Key(0x3D, "F4", K::F4), Key(0x3E, "F5", K::F5), Key(0x3F, "F6", K::F6),
    Key(0x40, "F7", K::F7), Key(0x41, "F8", K::F8), Key(0x42, "F9", K::F9),
    Key(0x43, "F10", K::F10),
    Special(0x44, "F11", R::kToggleFullScreen),
    Key(0x46, "PrintScreen", K::Copy),
    Special(0x47, "ScrollLock", R::kKanaToggle),
    Key(0x48, "Pause", K::Stop),
    Key(0x49, "Insert", K::Ins),
    Key(0x4A, "Home", K::HomeClr),
    Key(0x4B, "PageUp", K::RollDown),
    Key(0x4C, "Delete", K::Del),
    Key(0x4D, "End", K::Help),
    Key(0x4E, "PageDown", K::RollUp),
    Key(0x4F, "ArrowRight", K::Right),
    Key(0x50, "ArrowLeft", K::Left),
    Key(0x51, "ArrowDown", K::Down),
    Key(0x52, "ArrowUp", K::Up),
    Key(0x54, "NumpadDivide", K::KeypadSlash),
    Key(0x55, "NumpadMultiply", K::KeypadAsterisk),
    Key(0x56, "NumpadSubtract", K::KeypadMinus),
    Key(0x57, "NumpadAdd", K::KeypadPlus),
    Key(0x58, "NumpadEnter", K::Return),
    Key(0x59, "Numpad1", K::Keypad1), Key(0x5A, "Numpad2", K::Keypad2),
    Key(0x5B, "Numpad3", K::Keypad3), Key(0x5C, "Numpad4", K::Keypad4),
    Key(0x5D, "Numpad5", K::Keypad5), Key(0x5E, "Numpad6", K::Keypad6),
    Key(0x5F, "Numpad7", K::Keypad7), Key(0x60, "Numpad8", K::Keypad8),
    Key(0x61, "Numpad9", K::Keypad9), Key(0x62, "Numpad0", K::Keypad0),
    Key(0x63, "NumpadDecimal", K::KeypadPeriod),
    Key(0x67, "NumpadEqual", K::KeypadEquals),
    Key(0x85, "NumpadComma", K::KeypadComma),
    Key(0x87, "IntlRo", K::Underscore),          // ろ
    Special(0x88, "KanaMode", R::kKanaToggle),   // カタカナ／ひらがな
    Key(0x89, "IntlYen", K::Yen),
    Key(0x8A, "Convert", K::Xfer),               // 変換
    // かな and 英数 of a Mac's JIS keyboard switch the system's input method: nothing here.
    Special(0x90, "Lang1", R::kIgnored),
    Special(0x91, "Lang2", R::kIgnored),
    Special(0x92, "Lang3", R::kKanaToggle),
    Special(0x93, "Lang4", R::kKanaToggle),
    Special(0x94, "Lang5", R::kKanaToggle),
    Key(0x9E, "", K::Return),                    // the second Return key
    Key(0xE0, "ControlLeft", K::Ctrl), Key(0xE1, "ShiftLeft", K::Shift),
    Key(0xE2, "AltLeft", K::Grph),
    Key(0xE4, "ControlRight", K::Ctrl), Key(0xE5, "ShiftRight", K::Shift),
    Key(0xE6, "AltRight", K::Grph),
};
// clang-format on

}  // namespace

// The span views static storage, so pointers to its elements, such as those PcKeysFor collects,
// stay valid for the whole run. Row order matters there too: its stable sort keeps table order
// between keys of equal rank.
std::span<const PcKey> PcKeys() {
  return kTable;
}

// Tells an unknown key from an ignored one: 0x45 has no row and gives null, while 0x90 gives a row
// with role kIgnored. Callers need to handle both.
const PcKey* PcKeyByUsage(int usage) {
  for (const PcKey& k : kTable) {
    // Each usage stands in one row only, so the first match is the sole one. `usage` is compared
    // as an int, not narrowed to 16 bits, so a negative or too large value matches nothing instead
    // of wrapping onto a real key.
    if (k.usage == usage) return &k;
  }
  return nullptr;
}

const PcKey* PcKeyByCode(std::string_view code) {
  // Two rows, 0x32 and 0x9E, have an empty code because they can be found by usage only. Without
  // this test an empty code would match the first of them and come out as K::RightBracket.
  if (code.empty()) return nullptr;
  for (const PcKey& k : kTable) {
    // The whole code must match, case included: "KeyA" is found, "keya" is not.
    if (k.code == code) return &k;
  }
  return nullptr;
}

}  // namespace aromatics
