// The keys of the keyboard as the program knows them: a pressed SDL key to the program's key.
#pragma once

#include <SDL.h>

#include <optional>

#include "gfx/keys.hpp"

namespace vortana::gfx {

// The program's key for the pressed key `sym` with modifiers `mod`; nothing for printable keys
// (they arrive as text) and for keys the program does not have.
std::optional<Key> KeyFor(SDL_Keycode sym, Uint16 mod);

}  // namespace vortana::gfx
