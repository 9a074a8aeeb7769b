// Winsock's headers come before <windows.h>, which would otherwise bring the older winsock.h.
// clang-format off
#include <winsock2.h>
#include <ws2tcpip.h>
// clang-format on

#include "live/udp_sender_win32.h"

#include <cstring>

#include "win32/system_reason.h"

namespace kestrova {

// A failed start is only remembered here; Open reports it. Winsock counts startups, so the
// destructor calls WSACleanup just for one that succeeded.
UdpSenderWin32::UdpSenderWin32() {
  WSADATA data;
  started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
}

UdpSenderWin32::~UdpSenderWin32() {
  // The socket goes first, while Winsock is still running.
  Close();
  if (started_) WSACleanup();
}

bool UdpSenderWin32::Open(const StreamTarget& target, std::string& error) {
  Close();
  if (!started_) {
    error = "Winsock did not start";
    return false;
  }
  sockaddr_storage address{};
  int address_size = 0;
  if (target.family == StreamTarget::Family::kIPv6) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(target.port);
    // The address bytes are already in network order and are copied as they are; only the port
    // needs htons.
    std::memcpy(&v6->sin6_addr, target.address.data(), 16);
    address_size = sizeof(sockaddr_in6);
  } else {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
    v4->sin_family = AF_INET;
    v4->sin_port = htons(target.port);
    std::memcpy(&v4->sin_addr, target.address.data(), 4);
    address_size = sizeof(sockaddr_in);
  }
  const SOCKET s = socket(address.ss_family, SOCK_DGRAM, IPPROTO_UDP);
  if (s == INVALID_SOCKET) {
    error = win32::SystemReasonUtf8(static_cast<DWORD>(WSAGetLastError()));
    return false;
  }
  u_long non_blocking = 1;
  // Connecting a UDP socket sends nothing; it fixes the peer, so that Send needs no address.
  if (ioctlsocket(s, FIONBIO, &non_blocking) != 0 ||
      connect(s, reinterpret_cast<const sockaddr*>(&address), address_size) != 0) {
    // Read before closesocket, which can replace the last error.
    error = win32::SystemReasonUtf8(static_cast<DWORD>(WSAGetLastError()));
    closesocket(s);
    return false;
  }
  // Stored only after every step succeeded, so a failed Open leaves the sender closed.
  socket_ = s;
  return true;
}

void UdpSenderWin32::Close() {
  // Lets Open and the destructor call Close whether or not a socket is open.
  if (socket_ == INVALID_SOCKET) return;
  closesocket(socket_);
  socket_ = INVALID_SOCKET;
}

bool UdpSenderWin32::Send(std::string_view datagram) {
  if (socket_ == INVALID_SOCKET) return false;
  // SOCKET_ERROR is -1 and never equals a size, so a full buffer counts as a failed send.
  return send(socket_, datagram.data(), static_cast<int>(datagram.size()), 0) ==
         static_cast<int>(datagram.size());
}

}  // namespace kestrova
