#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "recognition/calibration.h"
#include "recognition/strip_image.h"
#include "recognition/strip_painter.h"
#include "support/field_positions.h"

namespace kestrova {
namespace {

// Records what calibration shows: the texts drawn at each row, in order, and every list line.
class RecordingOutput : public CalibrationOutput {
 public:
  void PaintText(int x, int y, std::string_view text) override {
    EXPECT_EQ(x, 0);
    drawn[y].emplace_back(text);
  }
  void AppendListLine(std::string line) override { lines.push_back(std::move(line)); }

  // Looking up a row that was never drawn inserts an empty entry, which is why this can't be
  // const. Such a row yields an empty text.
  std::string LastText(int y) { return drawn[y].empty() ? "" : drawn[y].back(); }
  // The positions a search tried, from its progress texts ("ShuntN = <n>    ").
  std::vector<int> Tried(int y) {
    // The prefix up to the number is 9 characters long, and stoi stops at the padding blanks, so
    // "Shunt1 = -1    " gives -1. A shorter text would make substr throw.
    std::vector<int> out;
    for (const std::string& text : drawn[y]) out.push_back(std::stoi(text.substr(9)));
    return out;
  }

  std::map<int, std::vector<std::string>> drawn;
  std::vector<std::string> lines;
};

// A decoder stand-in: each field reads only at its own column (none when nullopt), and every
// try is recorded.
struct FieldsAt {
  // Columns, not readings. An empty optional compares unequal to every int, so that field is never
  // found.
  std::optional<int> speed, vertical, lateral, acceleration;
};

struct StandIn {
  FieldsAt fields;
  std::vector<FieldPositions> tries;

  std::string operator()(const FieldPositions& at, Readouts& readouts) {
    tries.push_back(at);
    auto read = [](std::optional<int> field, int x) { return field == x ? 1.0f : kInvalidReading; };
    readouts[kSpeed] = at[kSpeed] == fields.speed ? 50.0f : kInvalidReading;
    readouts[kVertical] = read(fields.vertical, at[kVertical]);
    readouts[kLateral] = read(fields.lateral, at[kLateral]);
    readouts[kAcceleration] = read(fields.acceleration, at[kAcceleration]);
    return readouts[kSpeed] == kInvalidReading ? "9999  >   <" : " 50  > 50<";
  }
};

struct Calibration {
  StandIn stand_in;
  FieldPositions positions;
  Readouts readouts;
  RecordingOutput output;
};

void Calibrate(Calibration& run) {
  CalibrateFields(
      [&run](const FieldPositions& at, Readouts& readouts) { return run.stand_in(at, readouts); },
      run.positions, run.readouts, run.output);
}

std::vector<std::string> Summary(int s1, int s2, int s3, int s4) {
  return {"Shunt1=" + std::to_string(s1), "Shunt2=" + std::to_string(s2),
          "Shunt3=" + std::to_string(s3), "Shunt4=" + std::to_string(s4)};
}

TEST(CalibrateFields, FindsAllFourAndListsTheSummary) {
  Calibration run;
  run.positions =
      PositionsAt(5, 6, 7, 8);  // a calibration never starts from the previous positions
  run.stand_in.fields = {171, 300, 400, 500};
  Calibrate(run);
  EXPECT_EQ(run.positions[kSpeed], 171);
  EXPECT_EQ(run.positions[kVertical], 300);
  EXPECT_EQ(run.positions[kLateral], 400);
  EXPECT_EQ(run.positions[kAcceleration], 500);
  // One line per speed position tried, 199 down to 171, then the summary.
  ASSERT_EQ(run.output.lines.size(), 29u + 4u);
  EXPECT_EQ(run.output.lines.front(), "9999  >   < 199");
  EXPECT_EQ(run.output.lines[27], "9999  >   < 172");
  EXPECT_EQ(run.output.lines[28], " 50  > 50< 171");
  EXPECT_EQ(std::vector<std::string>(run.output.lines.end() - 4, run.output.lines.end()),
            Summary(171, 300, 400, 500));
  // Each G search starts 33 columns right of the field before it.
  EXPECT_EQ(run.output.Tried(40).front(), 204);
  EXPECT_EQ(run.output.Tried(60).front(), 333);
  EXPECT_EQ(run.output.Tried(80).front(), 433);
  // One decode per position tried, each announced by its progress text first.
  EXPECT_EQ(run.stand_in.tries.size(), 29u + 97u + 68u + 68u);
  EXPECT_EQ(run.output.Tried(20).size() + run.output.Tried(40).size() +
                run.output.Tried(60).size() + run.output.Tried(80).size(),
            run.stand_in.tries.size());
  // The progress texts show the last position of each search.
  EXPECT_EQ(run.output.LastText(20), "Shunt1 = 171    ");
  EXPECT_EQ(run.output.LastText(40), "Shunt2 = 300    ");
  EXPECT_EQ(run.output.LastText(60), "Shunt3 = 400    ");
  EXPECT_EQ(run.output.LastText(80), "Shunt4 = 500    ");
  EXPECT_EQ(run.readouts[kAcceleration], 1.0f);  // the decode of the last try stays
}

TEST(CalibrateFields, SpeedFoundAtTheFirstTry) {
  Calibration run;
  run.stand_in.fields = {199, 300, 400, 500};
  Calibrate(run);
  EXPECT_EQ(run.positions[kSpeed], 199);
  EXPECT_EQ(run.output.lines.front(), " 50  > 50< 199");
  EXPECT_EQ(run.output.lines.size(), 1u + 4u);
  EXPECT_EQ(run.output.Tried(20), std::vector<int>{199});
  EXPECT_EQ(run.output.Tried(40).front(), 232);
}

TEST(CalibrateFields, NoSpeedListsEveryColumnDownToMinusOne) {
  Calibration run;
  run.stand_in.fields = {std::nullopt, 300, 400, 500};
  Calibrate(run);
  EXPECT_EQ(run.positions[kSpeed], -1);
  ASSERT_EQ(run.output.lines.size(), 201u + 4u);
  EXPECT_EQ(run.output.lines[200], "9999  >   < -1");
  EXPECT_EQ(run.output.LastText(20), "Shunt1 = -1    ");
  EXPECT_EQ(run.output.Tried(40).front(), 32);
  EXPECT_EQ(run.output.lines[201], "Shunt1=-1");
}

TEST(CalibrateFields, FieldsNotFoundNearTheRightEnd) {
  struct Case {
    const char* name;
    FieldsAt fields;
    std::array<std::int32_t, kChannelCount> expected;  // speed, vertical, lateral, acceleration
    std::vector<int> lateral_tries;                    // empty: not checked
    std::vector<int> acceleration_tries;
    bool summary;
  };
  const Case cases[] = {
      // No vertical field: the vertical search ends at 601 and each later one tries once.
      {"no vertical", {171, {}, {}, {}}, {171, 601, 634, 667}, {634}, {667}, false},
      {"no vertical, lateral at 634",
       {171, {}, 634, 667},
       {171, 601, 634, 667},
       {634},
       {667},
       false},
      {"lateral at 610", {171, 300, 610, {}}, {171, 300, 610, 643}, {}, {643}, false},
      {"lateral at 606", {171, 300, 606, {}}, {171, 300, 606, 639}, {}, {639}, true},
      {"lateral at 607", {171, 300, 607, {}}, {171, 300, 607, 640}, {}, {640}, false},
      {"no acceleration", {171, 300, 400, {}}, {171, 300, 400, 631}, {}, {}, true},
  };
  for (const Case& c : cases) {
    Calibration run;
    run.stand_in.fields = c.fields;
    Calibrate(run);
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InFieldOrder(run.positions), c.expected);
    const std::size_t speed_lines = 29;
    if (!c.lateral_tries.empty()) {
      EXPECT_EQ(run.output.Tried(60), c.lateral_tries);
    }
    if (!c.acceleration_tries.empty()) {
      EXPECT_EQ(run.output.Tried(80), c.acceleration_tries);
    }
    const bool has_summary = run.output.lines.back().rfind("Shunt4=", 0) == 0;
    EXPECT_EQ(has_summary, c.summary);
    EXPECT_EQ(run.output.lines.size(), speed_lines + (c.summary ? 4u : 0u));
    EXPECT_EQ(run.output.LastText(80), "Shunt4 = " + std::to_string(c.expected[3]) + "    ");
  }
}

TEST(CalibrateFields, WorstCaseTriesEachBoundOnce) {
  Calibration run;
  Calibrate(run);
  EXPECT_EQ(run.stand_in.tries.size(), 201u + 570u + 1u + 1u);
  EXPECT_EQ(run.positions[kVertical], 601);
  EXPECT_EQ(run.output.lines.size(), 201u);  // Shunt4 ends at 667: no summary
}

// The same searches on strips painted as the simulator draws them.
TEST(CalibrateFields, OnPaintedStrips) {
  struct Case {
    const char* name;
    int speed_at;
    int vertical_at, lateral_at, acceleration_at;      // 0: not painted
    std::array<std::int32_t, kChannelCount> expected;  // speed, vertical, lateral, acceleration
    bool summary;
  };
  const Case cases[] = {
      {"all four", 171, 300, 400, 500, {171, 300, 400, 500}, true},
      {"speed at 199", 199, 300, 400, 500, {199, 300, 400, 500}, true},
      {"at the left edge", 0, 33, 100, 200, {0, 33, 100, 200}, true},
      {"no vertical", 171, 0, 0, 0, {171, 601, 634, 667}, false},
      {"lateral at 606", 171, 300, 606, 0, {171, 300, 606, 639}, true},
      {"lateral at 607", 171, 300, 607, 0, {171, 300, 607, 640}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StripImage strip;
    PaintSpeedField(strip.Surface(), c.speed_at, 88, kHudSpeed, kHudBackground);
    const int g_fields[] = {c.vertical_at, c.lateral_at, c.acceleration_at};
    for (int x : g_fields) {
      if (x != 0) PaintGField(strip.Surface(), x, -1.8f, kHudGreen, kHudBackground);
    }
    FieldPositions positions;
    Readouts readouts;
    RecordingOutput output;
    CalibrateFields(strip.View(), positions, readouts, output);
    EXPECT_EQ(InFieldOrder(positions), c.expected);
    const std::string found_line = " 88  > 88< " + std::to_string(c.speed_at);
    EXPECT_EQ(output.lines[static_cast<std::size_t>(199 - c.speed_at)], found_line);
    if (c.summary) {
      ASSERT_GE(output.lines.size(), 4u);
      EXPECT_EQ(std::vector<std::string>(output.lines.end() - 4, output.lines.end()),
                Summary(c.expected[0], c.expected[1], c.expected[2], c.expected[3]));
    } else {
      EXPECT_EQ(output.lines.back(), found_line);
    }
  }
}

}  // namespace
}  // namespace kestrova
