/*
 * Formats stored samples and hands them to a sender it does not own. Stored does nothing until
 * Configure has opened the socket.
 */
#include "live/live_stream.h"

#include "live/live_datagram.h"

namespace kestrova {

void LiveStream::Configure(bool on, std::string_view target_text) {
  // The reset comes before `on` is looked at, so turning off and a failed start both leave the
  // socket closed.
  sender_.Close();
  sending_ = false;
  refusal_.clear();
  target_text_ = std::string(target_text);
  datagram_.reserve(kLiveDatagramMaxBytes);
  if (!on) return;
  const StreamTargetResult parsed = ParseStreamTarget(target_text);
  if (!parsed.ok) {
    refusal_ = "Nothing sent. " + parsed.message;
    return;
  }
  std::string error;
  if (!sender_.Open(parsed.target, error)) {
    refusal_ = "Nothing sent: no socket for " + target_text_ + " (" + error + ").";
    return;
  }
  sending_ = true;
}

void LiveStream::Stored(const Sample& sample) {
  if (!sending_) return;
  WriteLiveDatagram(sample, datagram_);
  if (sender_.Send(datagram_)) {
    ++sent_;
  } else {
    ++failed_;
  }
}

std::string LiveStream::StateText() const {
  // Tested first: a refusal also leaves sending_ false and would otherwise read "Stream off".
  if (!refusal_.empty()) return refusal_;
  if (!sending_) return "Stream off";
  return "Streaming to " + target_text_ + ": " + std::to_string(sent_) + " sent, " +
         std::to_string(failed_) + " failed";
}

}  // namespace kestrova
