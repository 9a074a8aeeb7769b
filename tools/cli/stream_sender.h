#pragma once
// The socket `kestrova-cli stream` sends through: the native sockets in the native build,
// Winsock (the program's own sender) in the Windows build.

#include <memory>

#include "live/datagram_sender.h"

namespace kestrova::cli {

std::unique_ptr<DatagramSender> MakeUdpSender();

}  // namespace kestrova::cli
