#pragma once
// The hot keys' key state on Windows: the asynchronous query, which sees keys held while another
// program (the simulator) has the keyboard focus. The thread's own keyboard state would not: it
// changes only with keyboard messages that a program in the background never receives.

#include "recording/rider_commands.h"

namespace kestrova {

class AsyncKeyState final : public KeyState {
 public:
  bool IsDown(int key) override;
};

}  // namespace kestrova
