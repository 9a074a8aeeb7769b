#pragma once
// The live stream: while it is on, every sample the recording loop stores goes out at once as
// one datagram (live_datagram.h) to the target the user chose. It never waits: the socket does
// not block, and a failed send is counted, not retried.

#include <cstdint>
#include <string>
#include <string_view>

#include "live/datagram_sender.h"
#include "live/stream_target.h"
#include "recording/stored_sample_sink.h"

namespace kestrova {

class LiveStream : public StoredSampleSink {
 public:
  explicit LiveStream(DatagramSender& sender) : sender_(sender) {}
  LiveStream(const LiveStream&) = delete;
  LiveStream& operator=(const LiveStream&) = delete;

  // Turns the stream on toward `target_text` (opening the socket) or off. A target that names
  // no address, or a socket the system refuses, leaves it off with the reason in StateText().
  void Configure(bool on, std::string_view target_text);
  void Stored(const Sample& sample) override;

  bool Sending() const { return sending_; }
  std::int64_t SentCount() const { return sent_; }
  std::int64_t FailedCount() const { return failed_; }
  // One line for the panel: "Stream off", "Streaming to 127.0.0.1:9870: 812 sent, 0 failed", or
  // why nothing is sent.
  std::string StateText() const;

 private:
  DatagramSender& sender_;
  bool sending_ = false;
  std::string target_text_;
  std::string refusal_;  // why a stream asked for sends nothing; "" otherwise
  std::int64_t sent_ = 0;
  std::int64_t failed_ = 0;
  std::string datagram_;  // reused, so that a sample costs no allocation
};

}  // namespace kestrova
