// The keyboard's keys to the program's (see key_map.hpp).
#include "gfx/sdl/key_map.hpp"

namespace vortana::gfx {
namespace {

// The cursor block and the keypad keys that stand for it when num lock is off.
struct CursorKey {
  SDL_Keycode key;
  SDL_Keycode keypad;
  std::uint8_t scan;
};
constexpr CursorKey kCursorKeys[] = {
    {SDLK_UP, SDLK_KP_8, scan::kUp},         {SDLK_DOWN, SDLK_KP_2, scan::kDown},
    {SDLK_LEFT, SDLK_KP_4, scan::kLeft},     {SDLK_RIGHT, SDLK_KP_6, scan::kRight},
    {SDLK_HOME, SDLK_KP_7, scan::kHome},     {SDLK_PAGEUP, SDLK_KP_9, scan::kPageUp},
    {SDLK_END, SDLK_KP_1, scan::kEnd},       {SDLK_PAGEDOWN, SDLK_KP_3, scan::kPageDown},
    {SDLK_INSERT, SDLK_KP_0, scan::kInsert}, {SDLK_DELETE, SDLK_KP_PERIOD, scan::kDelete},
};

}  // namespace

std::optional<Key> KeyFor(SDL_Keycode sym, Uint16 mod) {
  switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return kEnterKey;
    case SDLK_ESCAPE: return kEscKey;
    case SDLK_BACKSPACE: return Key{false, keycode::kBackspace};
    case SDLK_TAB: return (mod & KMOD_SHIFT) != 0 ? Key{true, scan::kShiftTab} : Key{false, keycode::kTab};
    default: break;
  }
  if (sym >= SDLK_F1 && sym <= SDLK_F10) return Key{true, static_cast<std::uint8_t>(scan::kF1 + (sym - SDLK_F1))};
  // With num lock off the keypad is a second set of cursor keys; with it on its digits come
  // as text.
  const bool numLock = (mod & KMOD_NUM) != 0;
  for (const CursorKey& k : kCursorKeys) {
    if (sym == k.key || (!numLock && sym == k.keypad)) return Key{true, k.scan};
  }
  return std::nullopt;  // the rest are not keys of the program
}

}  // namespace vortana::gfx
