/*
 * Opens a serial device without blocking, switches it to raw mode with the requested speed and
 * framing, and returns it as an object that is polled a byte at a time. The object takes over the
 * descriptor straight after the open, so each later error return closes it. A read gives -1 both
 * for a quiet line and for a lost one; Failure tells the two apart.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "remote_line.h"

namespace kestrova::cli {
namespace {

// B0 stands for an unsupported rate. To termios it means hanging up the line, so the caller must
// refuse it before setting the speed.
speed_t SpeedCode(std::int32_t baud_rate) {
  switch (baud_rate) {
    case 300:
      return B300;
    case 600:
      return B600;
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 4800:
      return B4800;
    case 9600:
      return B9600;
    case 19200:
      return B19200;
    case 38400:
      return B38400;
    default:
      return B0;
  }
}

tcflag_t SizeCode(std::int32_t bits) {
  // Only the low byte counts, and values other than 5, 6 and 7 there select eight data bits.
  switch (bits & 0xFF) {
    case 5:
      return CS5;
    case 6:
      return CS6;
    case 7:
      return CS7;
    default:
      return CS8;
  }
}

// Owns the descriptor; a copy would close it a second time.
class DeviceLine final : public LiveLine {
 public:
  DeviceLine(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~DeviceLine() override { close(fd_); }
  DeviceLine(const DeviceLine&) = delete;
  DeviceLine& operator=(const DeviceLine&) = delete;

  int ReadByte() override {
    // A failure is final: later calls do not touch the descriptor, and the first reason stays.
    if (!failure_.empty()) return -1;
    unsigned char byte = 0;
    const ssize_t got = read(fd_, &byte, 1);
    if (got == 1) return byte;
    // These three errors only mean that no byte is ready or that a signal interrupted the read, so
    // the next call may succeed.
    if (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
      failure_ = path_ + ": " + std::strerror(errno);
    } else if (got == 0 && HungUp()) {
      // Unplugged, or the far end of a pseudo-terminal closed: reads give nothing for good.
      failure_ = path_ + ": the device has gone away";
    }
    return -1;
  }
  std::string Failure() const override { return failure_; }

 private:
  // An empty read means no byte as well as a line that is gone; only the second hangs up.
  bool HungUp() const {
    // The zero timeout makes poll return at once. The hang-up and error bits are reported without
    // being asked for.
    pollfd state{fd_, POLLIN, 0};
    return poll(&state, 1, 0) > 0 && (state.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  }

  int fd_;
  std::string path_;
  std::string failure_;
};

}  // namespace

std::unique_ptr<LiveLine> OpenDevice(const std::string& path, const LineSettings& settings,
                                     std::string& error) {
  // O_NOCTTY keeps the device from becoming the process's controlling terminal; O_NONBLOCK keeps
  // the open from waiting for a carrier.
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return nullptr;
  }
  auto line = std::make_unique<DeviceLine>(fd, path);
  termios tio{};
  const speed_t speed = SpeedCode(settings.baud_rate);
  if (speed == B0) {
    error = "cannot set " + std::to_string(settings.baud_rate) + " baud on " + path;
    return nullptr;
  }
  if (tcgetattr(fd, &tio) != 0) {
    error = "cannot set up " + path + " as a serial line: " + std::strerror(errno);
    return nullptr;
  }
  // Raw mode comes first because it changes the character size and parity flags itself; the
  // requested framing is then laid over it. CSIZE is a multi-bit field and must be cleared before
  // a size is ORed in.
  cfmakeraw(&tio);
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  tio.c_cflag |= SizeCode(settings.bits) | CLOCAL | CREAD;
  if (settings.parity != Parity::kNone) tio.c_cflag |= PARENB;
  if (settings.parity == Parity::kOdd) tio.c_cflag |= PARODD;
#ifdef CMSPAR
  if (settings.parity == Parity::kMark) tio.c_cflag |= CMSPAR | PARODD;
#endif
  // termios knows only one or two stop bits, so each setting other than one becomes two.
  if (settings.stop_bits != StopBits::kOne) tio.c_cflag |= CSTOPB;
  tio.c_iflag &= ~(IXON | IXOFF | IXANY);
  // With both at zero a read returns 0 at once when nothing waits, which is why ReadByte asks poll
  // before it takes a 0 for a lost line.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  cfsetispeed(&tio, speed);
  cfsetospeed(&tio, speed);
  if (tcsetattr(fd, TCSANOW, &tio) != 0) {
    error = "cannot set up " + path + " as a serial line: " + std::strerror(errno);
    return nullptr;
  }
  // RTS powers the remote, DTR stays off. A pseudo-terminal has no such lines: nothing to do.
  int rts = TIOCM_RTS;
  int dtr = TIOCM_DTR;
  // Each line's control mode is a two-bit field of the flags; only the plain enable mode raises
  // the line, the others lower it.
  const bool rts_on = ((settings.flags >> kRtsControlShift) & 3) == kControlEnable;
  const bool dtr_on = ((settings.flags >> kDtrControlShift) & 3) == kControlEnable;
  ioctl(fd, rts_on ? TIOCMBIS : TIOCMBIC, &rts);
  ioctl(fd, dtr_on ? TIOCMBIS : TIOCMBIC, &dtr);
  // Drops input that arrived before the new speed and framing applied.
  tcflush(fd, TCIFLUSH);
  return line;
}

}  // namespace kestrova::cli
