#pragma once
// A connectionless socket that sends datagrams to one target and receives nothing: UDP through
// Winsock (udp_sender_win32) or the native sockets (kestrova-cli), a recording fake in the tests.

#include <string>
#include <string_view>

#include "live/stream_target.h"

namespace kestrova {

class DatagramSender {
 public:
  virtual ~DatagramSender() = default;
  // Opens a non-blocking socket for `target` (closing one open before); false with the system's
  // reason in `error` when it cannot.
  virtual bool Open(const StreamTarget& target, std::string& error) = 0;
  virtual void Close() = 0;
  // Hands one datagram to the system without waiting; false where the system reports the send
  // failed (a full buffer, a port refused on a datagram before, no route).
  virtual bool Send(std::string_view datagram) = 0;
};

}  // namespace kestrova
