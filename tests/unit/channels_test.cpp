/*
 * Checks the channel table against the graph's default colours and inputs. Both tests walk
 * kAllChannels and use each channel as an index into the per-channel tables, which works only
 * while a channel's value equals its position; the second test asserts that too.
 */
#include "channels/channels.h"

#include <gtest/gtest.h>

#include <set>

#include "graph/graph_render.h"

namespace kestrova {
namespace {

// The colour slots are the order of the window's settings "Color1" .. "Color9" and of
// kestrova-cli plot --colors: their defaults in that order pin it.
TEST(Channels, ColourSlotsKeepTheSettingsOrderAndBelongToOneChannelEach) {
  const GraphColors expected = {0x000080, 0x808000, 0x008080, 0x0000FF, 0x00FF00,
                                0x00FFFF, 0xA00000, 0xFFFFFF, 0xC0C0C0};
  EXPECT_EQ(DefaultGraphColors(), expected);

  // Starts with the two slots that belong to no channel; a failed insert then reveals a shared
  // slot. Four series and three limit colours bring the count to 9.
  std::set<int> slots = {kBackgroundColor, kGridColor};
  for (Channel c : kAllChannels) {
    SCOPED_TRACE(std::string(kChannels[c].name));
    EXPECT_TRUE(slots.insert(kChannels[c].series_color).second);
    if (kChannels[c].HasLimits()) {
      EXPECT_TRUE(slots.insert(kChannels[c].limit_color).second);
    }
  }
  EXPECT_EQ(slots.size(), static_cast<std::size_t>(kGraphColorCount)) << "every slot is used";
}

TEST(Channels, DefaultsAreTheWindowsAndOnlyTheGChannelsHaveLimits) {
  const GraphInputs in = kDefaultGraphInputs;
  EXPECT_EQ(in.shown, (PerChannel<bool>{true, true, false, false}));
  // Maximum before minimum for each channel with limits; 49 stands for 4.9 G.
  const std::int16_t tenths[] = {49, -20, 19, -19, 20, -20};
  int k = 0;
  for (Channel c : kAllChannels) {
    EXPECT_EQ(kAllChannels[c], c);
    EXPECT_EQ(kChannels[c].HasLimits(), c != kSpeed);
    if (!kChannels[c].HasLimits()) continue;
    EXPECT_EQ(in.limits[c].max, tenths[k++]);
    EXPECT_EQ(in.limits[c].min, tenths[k++]);
  }
  EXPECT_EQ(LimitValueCount(), k);
  EXPECT_EQ(ChannelUnit(kVertical, false), "G");
  EXPECT_EQ(ChannelUnit(kSpeed, true), "mph");
  EXPECT_EQ(ChannelUnit(kSpeed, false), "km/h");
}

}  // namespace
}  // namespace kestrova
