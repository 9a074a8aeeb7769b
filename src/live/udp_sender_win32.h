#pragma once
// The live stream's socket over Winsock: UDP, non-blocking, connected to its one target so that
// the system reports a target that refuses datagrams on a later send.

#include <cstdint>

#include "live/datagram_sender.h"

namespace kestrova {

class UdpSenderWin32 : public DatagramSender {
 public:
  UdpSenderWin32();
  ~UdpSenderWin32() override;
  UdpSenderWin32(const UdpSenderWin32&) = delete;
  UdpSenderWin32& operator=(const UdpSenderWin32&) = delete;

  bool Open(const StreamTarget& target, std::string& error) override;
  void Close() override;
  bool Send(std::string_view datagram) override;

 private:
  bool started_ = false;                        // WSAStartup succeeded
  std::uintptr_t socket_ = ~std::uintptr_t{0};  // a SOCKET; INVALID_SOCKET while closed
};

}  // namespace kestrova
