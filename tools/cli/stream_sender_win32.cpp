/*
 * Supplies the Windows build's datagram sender, handing ownership to the caller.
 */
#include "live/udp_sender_win32.h"
#include "stream_sender.h"

namespace kestrova::cli {

std::unique_ptr<DatagramSender> MakeUdpSender() {
  return std::make_unique<UdpSenderWin32>();
}

}  // namespace kestrova::cli
