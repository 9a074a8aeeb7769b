/*
 * Asks the system afresh per key, caching nothing.
 */
#include "recording/key_state_win32.h"

#include "win32/win32_api.h"

namespace kestrova {

bool AsyncKeyState::IsDown(int key) {
  // Only the top bit means held now.
  return (GetAsyncKeyState(key) & 0x8000) != 0;
}

}  // namespace kestrova
