// The window icon: the opening's ring, drawn at build time, shown by the window system.
#pragma once

struct SDL_Window;

namespace aromatics {

void SetWindowIcon(SDL_Window* window);

}  // namespace aromatics
