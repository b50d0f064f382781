// The PC keyboard as a PC-98 keyboard: which PC key (by its position, the SDL scancode) is which
// key.
#pragma once

#include <SDL_scancode.h>

#include <optional>

#include "display/keyboard.h"

namespace aromatics {

// The PC-98 key at this position, or nothing for keys the machine does not have or that the
// window takes for itself (F11, Caps Lock and the kana toggles are handled by the window).
// Punctuation follows the physical positions of a Japanese (JIS) keyboard.
std::optional<Pc98Key> Pc98KeyFor(SDL_Scancode scancode);

// Keys that toggle the カナ lock: the Japanese kana keys and Scroll Lock.
bool TogglesKanaLock(SDL_Scancode scancode);

}  // namespace aromatics
