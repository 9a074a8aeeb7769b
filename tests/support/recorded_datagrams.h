#pragma once
// A datagram sender that keeps what it was given, and refuses opens or sends on request.

#include <string>
#include <vector>

#include "live/datagram_sender.h"

namespace kestrova {

class RecordedDatagrams : public DatagramSender {
 public:
  bool Open(const StreamTarget& target, std::string& error) override {
    ++opens;
    if (refuse_open) {
      error = "refused";
      return false;
    }
    open = true;
    opened = target;
    return true;
  }
  void Close() override { open = false; }
  bool Send(std::string_view datagram) override {
    if (!open) return false;
    if (refuse_sends) return false;
    sent.emplace_back(datagram);
    return true;
  }

  bool refuse_open = false;
  bool refuse_sends = false;
  bool open = false;
  int opens = 0;
  StreamTarget opened;
  std::vector<std::string> sent;
};

}  // namespace kestrova
