// The PC-98 keyboard model: held rows, character queue, CAPS and カナ locks, the f·1 trap.
#include "display/keyboard.h"

#include "display/text.h"

namespace aromatics {

namespace {

// Keeps two views of the keyboard: row bytes in which a held key has its bit clear, and a queue of
// the characters typed. Press updates the row first and then asks CharacterFor, which reads the
// modifiers from the rows and the locks from their flags, so a modifier must be down before the
// key it alters. TakeChar hands out the queue oldest first. F1 with the trap armed goes round the
// queue and leaves a request for TakeTrapRequest.
struct MainKey {
  Pc98Key key;
  char plain;
  char shifted;
  char32_t kana;  // the key's kana on a JIS keyboard
};

// The main block of a JIS keyboard: unshifted, shifted and kana characters.
// clang-format off
constexpr MainKey kMainKeys[] = {
    {Pc98Key::Digit1, '1', '!', U'ﾇ'},      {Pc98Key::Digit2, '2', '"', U'ﾌ'},
    {Pc98Key::Digit3, '3', '#', U'ｱ'},      {Pc98Key::Digit4, '4', '$', U'ｳ'},
    {Pc98Key::Digit5, '5', '%', U'ｴ'},      {Pc98Key::Digit6, '6', '&', U'ｵ'},
    {Pc98Key::Digit7, '7', '\'', U'ﾔ'},     {Pc98Key::Digit8, '8', '(', U'ﾕ'},
    {Pc98Key::Digit9, '9', ')', U'ﾖ'},      {Pc98Key::Digit0, '0', '0', U'ﾜ'},
    {Pc98Key::Minus, '-', '=', U'ﾎ'},       {Pc98Key::Caret, '^', '`', U'ﾍ'},
    {Pc98Key::Yen, '\\', '|', U'ｰ'},        {Pc98Key::Q, 'q', 'Q', U'ﾀ'},
    {Pc98Key::W, 'w', 'W', U'ﾃ'},           {Pc98Key::E, 'e', 'E', U'ｲ'},
    {Pc98Key::R, 'r', 'R', U'ｽ'},           {Pc98Key::T, 't', 'T', U'ｶ'},
    {Pc98Key::Y, 'y', 'Y', U'ﾝ'},           {Pc98Key::U, 'u', 'U', U'ﾅ'},
    {Pc98Key::I, 'i', 'I', U'ﾆ'},           {Pc98Key::O, 'o', 'O', U'ﾗ'},
    {Pc98Key::P, 'p', 'P', U'ｾ'},           {Pc98Key::At, '@', '~', U'ﾞ'},
    {Pc98Key::LeftBracket, '[', '{', U'ﾟ'}, {Pc98Key::A, 'a', 'A', U'ﾁ'},
    {Pc98Key::S, 's', 'S', U'ﾄ'},           {Pc98Key::D, 'd', 'D', U'ｼ'},
    {Pc98Key::F, 'f', 'F', U'ﾊ'},           {Pc98Key::G, 'g', 'G', U'ｷ'},
    {Pc98Key::H, 'h', 'H', U'ｸ'},           {Pc98Key::J, 'j', 'J', U'ﾏ'},
    {Pc98Key::K, 'k', 'K', U'ﾉ'},           {Pc98Key::L, 'l', 'L', U'ﾘ'},
    {Pc98Key::Semicolon, ';', '+', U'ﾚ'},   {Pc98Key::Colon, ':', '*', U'ｹ'},
    {Pc98Key::RightBracket, ']', '}', U'ﾑ'}, {Pc98Key::Z, 'z', 'Z', U'ﾂ'},
    {Pc98Key::X, 'x', 'X', U'ｻ'},           {Pc98Key::C, 'c', 'C', U'ｿ'},
    {Pc98Key::V, 'v', 'V', U'ﾋ'},           {Pc98Key::B, 'b', 'B', U'ｺ'},
    {Pc98Key::N, 'n', 'N', U'ﾐ'},           {Pc98Key::M, 'm', 'M', U'ﾓ'},
    {Pc98Key::Comma, ',', '<', U'ﾈ'},       {Pc98Key::Period, '.', '>', U'ﾙ'},
    {Pc98Key::Slash, '/', '?', U'ﾒ'},       {Pc98Key::Underscore, '_', '_', U'ﾛ'},
};
// clang-format on

const MainKey* FindMainKey(Pc98Key key) {
  // Null means the key is outside the main block, such as a keypad, cursor or modifier key;
  // CharacterFor relies on this to tell them apart.
  for (const auto& k : kMainKeys) {
    if (k.key == key) return &k;
  }
  return nullptr;
}

bool IsLock(Pc98Key key) {
  return key == Pc98Key::Caps || key == Pc98Key::Kana;
}

}  // namespace

Keyboard::Keyboard() {
  Reset();
}

void Keyboard::Reset() {
  // All bits set means no key is held. trap_armed_ is not touched by a reset.
  rows_.fill(0xFF);
  caps_ = false;
  kana_ = false;
  queue_.clear();
  trap_requested_ = false;
}

bool Keyboard::Held(Pc98Key key) const {
  return (rows_[KeyRow(key)] & (1u << KeyBit(key))) == 0;
}

std::string Keyboard::CharacterFor(Pc98Key key) const {
  using K = Pc98Key;
  const bool shift = Held(K::Shift);
  // The comparison leans on the order of the enumerators: everything up to KeypadPeriod counts as
  // a typing key, and the two keypad keys outside that range are named.
  const bool typing_key =
      FindMainKey(key) || key <= K::KeypadPeriod || key == K::KeypadMinus || key == K::KeypadSlash;
  // Keys such as Return, Space and the arrows skip this block and so keep their characters while
  // GRPH or CTRL is held.
  if (typing_key) {
    // GRPH with a typing key gives one of the machine's graphic characters, none of which the
    // program reads; CTRL with a letter gives its control code 0x01..0x1A and with any other
    // typing key nothing. So CTRL+Y does not answer yes and CTRL+3 does not enter a substituent.
    if (Held(K::Grph)) return {};
    // GRPH was tested first, so with both held the key gives nothing.
    if (Held(K::Ctrl)) {
      const MainKey* k = FindMainKey(key);
      const bool letter = k && k->plain >= 'a' && k->plain <= 'z';
      // For 'y' this is 'y' - 'a' + 1 = 25, or 0x19.
      return letter ? std::string(1, static_cast<char>(k->plain - 'a' + 1)) : std::string();
    }
  }
  if (const MainKey* k = FindMainKey(key)) {
    const bool letter = k->plain >= 'a' && k->plain <= 'z';
    // Under the カナ lock the letter keys type kana; digits stay digits, so that a substituent
    // can still be entered with the lock on.
    if (kana_ && letter) return EncodeUtf8(k->kana);
    // SHIFT and CAPS cancel out on letters, so Q with both gives 'q'. CAPS has no effect on the
    // other keys: 1 with CAPS alone stays '1'.
    const bool upper = letter ? (shift != caps_) : shift;
    return std::string(1, upper ? k->shifted : k->plain);
  }
  const int code = static_cast<int>(key);
  // The key codes 0 to 7 equal their digits, so code 5 gives '5'. The digits of the main block
  // have already returned above.
  if (code <= static_cast<int>(K::Keypad7)) return std::string(1, static_cast<char>('0' + code));
  switch (key) {
    case K::Keypad8:
      return "8";
    case K::Keypad9:
      return "9";
    case K::KeypadAsterisk:
      return "*";
    case K::KeypadPlus:
      return "+";
    case K::KeypadEquals:
      return "=";
    case K::KeypadComma:
      return ",";
    case K::KeypadPeriod:
      return ".";
    case K::KeypadMinus:
      return "-";
    case K::KeypadSlash:
      return "/";
    case K::Return:
      return std::string(1, keycode::kReturn);
    case K::Space:
      return std::string(1, keycode::kSpace);
    case K::Esc:
      return std::string(1, keycode::kEsc);
    case K::Tab:
      return std::string(1, keycode::kTab);
    case K::Del:
      return std::string(1, keycode::kDel);
    case K::Bs:
      return std::string(1, keycode::kBs);
    case K::HomeClr:
      return std::string(1, keycode::kHomeClr);
    case K::Help:
      return std::string(1, keycode::kHelp);
    case K::Right:
      return std::string(1, keycode::kRight);
    case K::Left:
      return std::string(1, keycode::kLeft);
    case K::Up:
      return std::string(1, keycode::kUp);
    case K::Down:
      return std::string(1, keycode::kDown);
    default:
      return {};  // modifiers, locks, function keys, STOP, COPY, ROLL, XFER, INS
  }
}

void Keyboard::Press(Pc98Key key) {
  // Such a key has no bit in rows_, and the index would run past its end.
  if (static_cast<int>(key) >= kKeyRows * 8) return;
  // Each press of a lock key flips it, so a repeated press would flip it back. Lock keys never
  // reach the queue.
  if (IsLock(key)) {
    SetLock(key, !LockEngaged(key));
    return;
  }
  rows_[KeyRow(key)] &= static_cast<uint8_t>(~(1u << KeyBit(key)));
  // Characters typed before the trap are thrown away, so they are not read as input after it. The
  // request stays set until it is taken, and further presses before then still count as one.
  if (key == Pc98Key::F1 && trap_armed_) {
    queue_.clear();
    trap_requested_ = true;
    return;
  }
  std::string ch = CharacterFor(key);
  // When the queue is full the new character is lost and the older ones stay; the key still shows
  // as held in its row.
  if (ch.empty() || queue_.size() >= kKeyQueueCapacity) return;
  queue_.push_back(std::move(ch));
}

void Keyboard::Release(Pc98Key key) {
  // Letting go of a lock key changes nothing: its bit follows the lock, not the finger.
  if (static_cast<int>(key) >= kKeyRows * 8 || IsLock(key)) return;
  rows_[KeyRow(key)] |= static_cast<uint8_t>(1u << KeyBit(key));
}

// The flag and the row bit change together, so LockEngaged and RowState agree. Unlike Press this
// sets a given state, and repeating it has no further effect.
void Keyboard::SetLock(Pc98Key lock, bool engaged) {
  if (!IsLock(lock)) return;
  (lock == Pc98Key::Caps ? caps_ : kana_) = engaged;
  const auto bit = static_cast<uint8_t>(1u << KeyBit(lock));
  if (engaged) {
    rows_[KeyRow(lock)] &= static_cast<uint8_t>(~bit);
  } else {
    rows_[KeyRow(lock)] |= bit;
  }
}

bool Keyboard::LockEngaged(Pc98Key lock) const {
  return lock == Pc98Key::Caps ? caps_ : lock == Pc98Key::Kana ? kana_ : false;
}

uint8_t Keyboard::RowState(int row) const {
  // A row that does not exist reads as one with no key held.
  if (row < 0 || row >= kKeyRows) return 0xFF;
  return rows_[row];
}

std::string Keyboard::TakeChar() {
  // An empty string means nothing is waiting; it cannot be mistaken for a key, because Press does
  // not queue empty strings.
  if (queue_.empty()) return {};
  std::string ch = std::move(queue_.front());
  queue_.pop_front();
  return ch;
}

// Reading clears the request, so it is reported once.
bool Keyboard::TakeTrapRequest() {
  const bool requested = trap_requested_;
  trap_requested_ = false;
  return requested;
}

}  // namespace aromatics
