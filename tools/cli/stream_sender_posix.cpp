#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "stream_sender.h"

namespace kestrova::cli {
namespace {

// UDP connected to its one target, so that a target that refuses datagrams shows on a later
// send. Blocking: the command has no loop to keep, and the kernel then never drops on this side.
class UdpSenderPosix : public DatagramSender {
 public:
  UdpSenderPosix() = default;
  ~UdpSenderPosix() override { Close(); }
  UdpSenderPosix(const UdpSenderPosix&) = delete;
  UdpSenderPosix& operator=(const UdpSenderPosix&) = delete;

  bool Open(const StreamTarget& target, std::string& error) override {
    Close();
    sockaddr_storage address{};
    socklen_t size = 0;
    if (target.family == StreamTarget::Family::kIPv6) {
      auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
      v6->sin6_family = AF_INET6;
      v6->sin6_port = htons(target.port);
      std::memcpy(&v6->sin6_addr, target.address.data(), 16);
      size = sizeof(sockaddr_in6);
    } else {
      auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
      v4->sin_family = AF_INET;
      v4->sin_port = htons(target.port);
      std::memcpy(&v4->sin_addr, target.address.data(), 4);
      size = sizeof(sockaddr_in);
    }
    const int s = socket(address.ss_family, SOCK_DGRAM, IPPROTO_UDP);
    if (s < 0 || connect(s, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
      error = std::strerror(errno);
      if (s >= 0) close(s);
      return false;
    }
    socket_ = s;
    return true;
  }

  void Close() override {
    if (socket_ < 0) return;
    close(socket_);
    socket_ = -1;
  }

  bool Send(std::string_view datagram) override {
    return socket_ >= 0 && send(socket_, datagram.data(), datagram.size(), 0) ==
                               static_cast<ssize_t>(datagram.size());
  }

 private:
  int socket_ = -1;
};

}  // namespace

std::unique_ptr<DatagramSender> MakeUdpSender() {
  return std::make_unique<UdpSenderPosix>();
}

}  // namespace kestrova::cli
