/*
 * Follows a stored sample to the datagram that leaves for a stream target. LiveDatagram turns one
 * sample into JSON text, ParseStreamTarget turns a typed address into family, bytes and port, and
 * LiveStream brings the two together over a sender. The stream tests hand in a recording sender,
 * so they can read what was sent and make opening or sending fail. Configure has to come before
 * Stored, since a stream starts switched off and drops samples until then.
 */
#include "live/live_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "live/live_datagram.h"
#include "live/stream_target.h"
#include "support/recorded_datagrams.h"

namespace kestrova {
namespace {

// Takes the speed right after the time, as the datagram lists it, while Sample stores it last. The
// field names in the initializer keep the four floats from being swapped unnoticed.
Sample MakeSample(std::int32_t time, float speed, float vertical, float lateral,
                  float acceleration) {
  return {.time = time,
          .vertical = vertical,
          .lateral = lateral,
          .acceleration = acceleration,
          .speed = speed};
}

TEST(LiveStreamDatagram, GoldenBytes) {
  constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    Sample sample;
    std::string bytes;
  };
  // The time is milliseconds written as seconds, so 15 gives 0.015. The other numbers use the
  // shortest text that reads back as the same float, so 52.3f stays 52.3 instead of showing its
  // binary remainder. NaN and both infinities become null, which keeps the object valid JSON.
  const Case cases[] = {
      {"the first sample", MakeSample(0, 0, 1, 0, 0),
       R"({"timestamp":0.000,"speed":0,"vertical_g":1,"lateral_g":0,"acceleration_g":0})"},
      {"tenths as the strip shows them", MakeSample(15, 52.3f, -1.5f, 0.7f, -0.1f),
       R"({"timestamp":0.015,"speed":52.3,"vertical_g":-1.5,"lateral_g":0.7,"acceleration_g":-0.1})"},
      {"seconds with three decimals", MakeSample(123456, 1, 2, 3, 4),
       R"({"timestamp":123.456,"speed":1,"vertical_g":2,"lateral_g":3,"acceleration_g":4})"},
      {"whole seconds keep their decimals", MakeSample(2000, 1, 2, 3, 4),
       R"({"timestamp":2.000,"speed":1,"vertical_g":2,"lateral_g":3,"acceleration_g":4})"},
      {"the shortest text of a float that is no tenth",
       MakeSample(1, 0.1234567f, 1e-7f, 3e30f, -0.0f),
       R"({"timestamp":0.001,"speed":0.1234567,"vertical_g":1e-07,"lateral_g":3e+30,"acceleration_g":-0})"},
      {"values JSON cannot hold", MakeSample(64, kNan, -kNan, kInf, -kInf),
       R"({"timestamp":0.064,"speed":null,"vertical_g":null,"lateral_g":null,"acceleration_g":null})"},
      {"the longest time", MakeSample(std::numeric_limits<std::int32_t>::max(), 0, 0, 0, 0),
       R"({"timestamp":2147483.647,"speed":0,"vertical_g":0,"lateral_g":0,"acceleration_g":0})"},
      {"a time before the start", MakeSample(std::numeric_limits<std::int32_t>::min(), 0, 0, 0, 0),
       R"({"timestamp":-2147483.648,"speed":0,"vertical_g":0,"lateral_g":0,"acceleration_g":0})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LiveDatagram(c.sample), c.bytes);
    // The expected text equals the datagram by the check above, so its length stands for the
    // datagram's. The cases with the longest times and exponents come closest to the bound.
    EXPECT_LE(c.bytes.size(), kLiveDatagramMaxBytes);
  }
}

TEST(LiveStreamDatagram, EveryFloatReadsBackAsTheStoredOne) {
  // The ends of the range matter here: 3.4028235e38f is the largest finite float, and 1e-38f and
  // 5e-45f are subnormal.
  const float values[] = {0.1f, 1.0f / 3, -2.71828f, 123456.7f, 1e-38f, 3.4028235e38f, 5e-45f};
  for (float value : values) {
    const std::string text = LiveDatagram(MakeSample(0, value, 0, 0, 0));
    // The key with its quotes and colon is 8 characters long, so this is the first character of
    // the number, which runs up to the comma before the next key.
    const std::size_t from = text.find("\"speed\":") + 8;
    const std::string number = text.substr(from, text.find(',', from) - from);
    // Exact equality is meant: a text one digit too short would read back as a neighbouring float.
    EXPECT_EQ(std::strtof(number.c_str(), nullptr), value) << number;
  }
}

TEST(LiveStreamTarget, TakesNumericAddressesAndLocalhost) {
  using Family = StreamTarget::Family;
  struct Case {
    const char* text;
    Family family;
    // The bytes stand in network order, and IPv4 uses the first four. Bytes a row leaves out are
    // zero, so {0, 1} is the address 1:: and {} is all zeros.
    std::array<std::uint8_t, 16> address;
    std::uint16_t port;
  };
  const Case cases[] = {
      {"127.0.0.1:9870", Family::kIPv4, {127, 0, 0, 1}, 9870},
      {"  192.168.1.20:1  ", Family::kIPv4, {192, 168, 1, 20}, 1},
      {"0.0.0.0:65535", Family::kIPv4, {}, 65535},
      {"255.255.255.255:80", Family::kIPv4, {255, 255, 255, 255}, 80},
      {"localhost:9870", Family::kIPv4, {127, 0, 0, 1}, 9870},
      {"LocalHost:9870", Family::kIPv4, {127, 0, 0, 1}, 9870},
      {"[::1]:9870", Family::kIPv6, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, 9870},
      {"[::]:9870", Family::kIPv6, {}, 9870},
      {"[fe80::1:2]:9000",
       Family::kIPv6,
       {0xfe, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 2},
       9000},
      {"[2001:DB8:0:0:1:2:3:4]:5",
       Family::kIPv6,
       {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4},
       5},
      {"[1::]:7", Family::kIPv6, {0, 1}, 7},
      {"[::ffff:10.0.0.2]:7",
       Family::kIPv6,
       {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 10, 0, 0, 2},
       7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const StreamTargetResult result = ParseStreamTarget(c.text);
    ASSERT_TRUE(result.ok) << result.message;
    // Compares the whole target, so stray bytes behind the four of an IPv4 address would fail too.
    EXPECT_EQ(result.target,
              (StreamTarget{.family = c.family, .address = c.address, .port = c.port}));
    EXPECT_EQ(result.message, "");
  }
}

TEST(LiveStreamTarget, RefusesWhatIsNoNumericAddressAndPort) {
  struct Case {
    const char* text;
    const char* says;  // a part of the message
  };
  // Each message shows which check speaks first. The port is judged before the host, so host:99999
  // hears about the port and host:9870 about the name. A host of digits and dots is taken for IPv4
  // and hears about the range of its parts, also when it has too few or too many. Several colons
  // without brackets ask for brackets, because the port could not be told from the address.
  const Case cases[] = {
      {"", "No target"},
      {"   ", "No target"},
      {"300.1.1.1:9870", "0 to 255"},
      {"1.2.3:9870", "0 to 255"},
      {"1.2.3.4.5:9870", "0 to 255"},
      {"1..2.3:9870", "0 to 255"},
      {"0127.0.0.1:9870", "0 to 255"},
      {"host:99999", "1 to 65535"},
      {"host:9870", "no names"},
      {"example.org:9870", "no names"},
      {"127.0.0.1", "port must follow"},
      {"127.0.0.1:", "1 to 65535"},
      {"127.0.0.1:0", "1 to 65535"},
      {"127.0.0.1:65536", "1 to 65535"},
      {"127.0.0.1:+80", "1 to 65535"},
      {"127.0.0.1:80x", "1 to 65535"},
      {":9870", "no names"},
      {"::1:9870", "in brackets"},
      {"[::1]", "port must follow"},
      {"[::1:9870", "closing ']'"},
      {"[]:9870", "no IPv6 address"},
      {"[1:2:3:4:5:6:7:8:9]:9870", "no IPv6 address"},
      {"[1:2:3:4:5:6:7]:9870", "no IPv6 address"},
      {"[1::2::3]:9870", "no IPv6 address"},
      {"[12345::1]:9870", "no IPv6 address"},
      {"[::1%eth0]:9870", "no IPv6 address"},
      {"[:1]:9870", "no IPv6 address"},
      {"[1:]:9870", "no IPv6 address"},
      {"[localhost]:9870", "no IPv6 address"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const StreamTargetResult result = ParseStreamTarget(c.text);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.message.find(c.says), std::string::npos) << result.message;
  }
}

TEST(LiveStreamSending, OneDatagramPerStoredSampleWhileOn) {
  RecordedDatagrams sender;
  LiveStream stream(sender);
  stream.Stored(MakeSample(0, 1, 1, 1, 1));  // off until configured
  EXPECT_TRUE(sender.sent.empty());
  EXPECT_EQ(stream.StateText(), "Stream off");

  stream.Configure(true, "[::1]:9870");
  EXPECT_TRUE(stream.Sending());
  EXPECT_EQ(sender.opened.family, StreamTarget::Family::kIPv6);
  const Sample first = MakeSample(16, 40, 1.5f, -0.2f, 0.1f);
  const Sample second = MakeSample(31, 41, 1.6f, -0.3f, 0.2f);
  stream.Stored(first);
  stream.Stored(second);
  ASSERT_EQ(sender.sent.size(), 2u);
  EXPECT_EQ(sender.sent[0], LiveDatagram(first));
  EXPECT_EQ(sender.sent[1], LiveDatagram(second));
  EXPECT_EQ(stream.StateText(), "Streaming to [::1]:9870: 2 sent, 0 failed");

  // Switching off closes the sender although the target is unchanged, and the sample stored next
  // leaves the count at two.
  stream.Configure(false, "[::1]:9870");
  stream.Stored(first);
  EXPECT_EQ(sender.sent.size(), 2u);
  EXPECT_FALSE(sender.open);
}

TEST(LiveStreamSending, ABadTargetOrRefusedSocketSendsNothingAndSaysWhy) {
  RecordedDatagrams sender;
  LiveStream stream(sender);
  stream.Configure(true, "300.1.1.1:9870");
  stream.Stored(MakeSample(0, 1, 1, 1, 1));
  EXPECT_FALSE(stream.Sending());
  // A target that does not parse is turned down before the sender is asked to open anything.
  EXPECT_EQ(sender.opens, 0);
  EXPECT_TRUE(sender.sent.empty());
  EXPECT_NE(stream.StateText().find("Nothing sent"), std::string::npos);
  EXPECT_NE(stream.StateText().find("300.1.1.1:9870"), std::string::npos);

  // The same stream is configured again with a target that does parse, so this time the sender
  // itself refuses, and the new reason replaces the earlier one in the state text.
  sender.refuse_open = true;
  stream.Configure(true, "127.0.0.1:9870");
  stream.Stored(MakeSample(0, 1, 1, 1, 1));
  EXPECT_FALSE(stream.Sending());
  EXPECT_EQ(stream.StateText(), "Nothing sent: no socket for 127.0.0.1:9870 (refused).");
}

TEST(LiveStreamSending, FailedSendsAreCountedAndTheStreamGoesOn) {
  RecordedDatagrams sender;
  LiveStream stream(sender);
  stream.Configure(true, "127.0.0.1:9870");
  // Set only after Configure, so the stream is already sending when the sends begin to fail.
  sender.refuse_sends = true;
  for (int i = 0; i < 3; ++i) stream.Stored(MakeSample(i, 1, 1, 1, 1));
  sender.refuse_sends = false;
  stream.Stored(MakeSample(3, 1, 1, 1, 1));
  // Of the four samples stored, three met refused sends. The later success does not reset the
  // failed count, and the failures neither switch the stream off nor get sent again.
  EXPECT_EQ(stream.FailedCount(), 3);
  EXPECT_EQ(stream.SentCount(), 1);
  EXPECT_TRUE(stream.Sending());
  EXPECT_EQ(stream.StateText(), "Streaming to 127.0.0.1:9870: 1 sent, 3 failed");
}

}  // namespace
}  // namespace kestrova
