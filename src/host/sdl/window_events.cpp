// The desktop host's events: keys into the machine's keyboard, closing, focus, repaints asked for
// by the window system, full-screen toggles, the pointer's moves, and waits that sleep until an
// event arrives.
#include <algorithm>
#include <climits>

#include "host/input/pc_keys.h"
#include "host/sdl/sdl_host_internal.h"

namespace aromatics {
namespace {

// Input the machine must see; everything else may be handled or dropped while it waits.
bool IsInputEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      return true;
    case SDL_WINDOWEVENT:
      return e.window.event == SDL_WINDOWEVENT_CLOSE ||
             e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
             e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED;
    default:
      return false;
  }
}

// Event kinds this host never uses; SDL drops them before they reach the queue, so moving the
// mouse over the window or typing into an input method does not wake a waiting program.
constexpr uint32_t kIgnoredEvents[] = {
    SDL_TEXTEDITING,   SDL_TEXTINPUT,       SDL_TEXTEDITING_EXT, SDL_KEYMAPCHANGED,
    SDL_MOUSEMOTION,   SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP,   SDL_MOUSEWHEEL,
    SDL_FINGERDOWN,    SDL_FINGERUP,        SDL_FINGERMOTION,    SDL_DOLLARGESTURE,
    SDL_DOLLARRECORD,  SDL_MULTIGESTURE,    SDL_CLIPBOARDUPDATE, SDL_DROPFILE,
    SDL_DROPTEXT,      SDL_DROPBEGIN,       SDL_DROPCOMPLETE,    SDL_DISPLAYEVENT,
    SDL_LOCALECHANGED, SDL_SENSORUPDATE};

}  // namespace

void IgnoreUnusedEvents() {
  for (uint32_t type : kIgnoredEvents) SDL_EventState(type, SDL_IGNORE);
}

void SdlHost::Impl::ToggleFullScreenIfDue(int64_t now_micros) {
  if (!full_screen.TakeIfDue(now_micros)) return;
  SetFullScreen(!IsFullScreen());
  Repaint();
}

bool SdlHost::Impl::HandleDisplayEvent(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT) {
    switch (e.window.event) {
      case SDL_WINDOWEVENT_MOVED:
        // A move changes no pixel; it only tells whether a placement asked for has come out.
        if (placing) KeepWindowWhole(true);
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        // The size SDL reports may be the one it asked for, not the one the window got.
        KeepWindowWhole(e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                        e.window.event == SDL_WINDOWEVENT_SHOWN);
        Repaint();
        break;
      default:
        break;
    }
    return !IsInputEvent(e);
  }
  if (e.type == SDL_MOUSEMOTION) {
    UpdatePointer(Micros(), true);
    return true;
  }
  if (e.type == SDL_RENDER_DEVICE_RESET || e.type == SDL_RENDER_TARGETS_RESET) {
    // A window surface kept in a texture has lost it.
    Repaint();
    return true;
  }
  return false;
}

void SdlHost::Impl::HandleKey(const SDL_KeyboardEvent& k, Keyboard& keyboard) {
  input.CapsLock((k.keysym.mod & KMOD_CAPS) != 0, keyboard);
  const PcKey* key = PcKeyByUsage(k.keysym.scancode);
  if (!key) return;
  if (k.type == SDL_KEYDOWN) {
    const bool alt_enter = key->role == PcKeyRole::kMachineKey && key->key == Pc98Key::Return &&
                           (k.keysym.mod & KMOD_ALT) && !input.Held(*key);
    if (key->role == PcKeyRole::kToggleFullScreen || alt_enter) {
      if (!k.repeat) full_screen.Ask();  // made once the events at hand are handled
      return;
    }
    input.KeyDown(*key, k.repeat != 0, keyboard);
  } else {
    input.KeyUp(*key, keyboard);
  }
}

bool SdlHost::PumpInput(Keyboard& keyboard) {
  Impl& d = *impl_;
  if (!d.window) return !d.closed;
  if (d.sync_caps) {
    keyboard.SetLock(Pc98Key::Caps, (SDL_GetModState() & KMOD_CAPS) != 0);
    d.sync_caps = false;
  }
  d.input.BeginPump(keyboard);
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        d.closed = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        d.HandleKey(e.key, keyboard);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
          d.closed = true;
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
          // Key releases made elsewhere never arrive (Alt+Tab leaves Alt down otherwise).
          d.input.FocusLost(keyboard);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
          keyboard.SetLock(Pc98Key::Caps, (SDL_GetModState() & KMOD_CAPS) != 0);
        } else {
          d.HandleDisplayEvent(e);
        }
        break;
      default:
        d.HandleDisplayEvent(e);
        break;
    }
  }
  d.ToggleFullScreenIfDue(NowMicros());
  d.UpdatePointer(NowMicros(), false);
  return !d.closed;
}

void SdlHost::WaitUntil(int64_t deadline_micros, WaitReason) {
  Impl& d = *impl_;
  if (!d.window) return;
  d.input.WaitBegins();
  for (;;) {
    // Repaint and drop what only concerns the picture; stop at the first real input.
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
      if (IsInputEvent(e)) return;
      SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
      d.HandleDisplayEvent(e);
    }
    const int64_t now = NowMicros();
    d.ToggleFullScreenIfDue(now);
    d.UpdatePointer(now, false);
    if (deadline_micros <= now) return;
    // A toggle that waits for its gap is made on time, also while the program waits, and so is
    // hiding the pointer again.
    const int64_t remaining =
        std::min({deadline_micros, d.full_screen.DueAt(), d.pointer_hide_at}) - now;
    const int64_t ms = std::min<int64_t>((remaining + 999) / 1000, INT_MAX);
    // Sleeps in the window system until an event arrives; the event stays queued.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(ms));
  }
}

bool SdlHost::FullScreen() const {
  return impl_->window && impl_->IsFullScreen();
}

}  // namespace aromatics
