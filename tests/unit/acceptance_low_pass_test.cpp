// The check's low-pass filter: its gain at the cut-off and in the pass band, measured by running
// it on sines; its step response; its start at rest; its coefficients against an independent
// design.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "acceptance/low_pass.h"

namespace kestrova {
namespace {

std::vector<float> Sine(double hz, std::size_t n) {
  std::vector<float> values(n);
  for (std::size_t k = 0; k < n; ++k) {
    values[k] = static_cast<float>(
        std::sin(2 * std::numbers::pi * hz * static_cast<double>(k) / kGridRateHz));
  }
  return values;
}

double Rms(const std::vector<float>& values, std::size_t from) {
  double sum = 0;
  for (std::size_t k = from; k < values.size(); ++k) sum += double(values[k]) * values[k];
  return std::sqrt(sum / static_cast<double>(values.size() - from));
}

TEST(LowPass, GainAtTheCutOffAndInThePassBand) {
  struct Case {
    double hz, db, tolerance;
  } cases[] = {{5.0, -3.01, 0.05}, {1.0, 0.0, 0.01}};
  // 20 s; the gain over the last 10 s (a whole number of periods of either sine), long after the
  // start has died away.
  const std::size_t n = 20 * 64, from = 10 * 64;
  for (const Case& c : cases) {
    std::vector<float> values = Sine(c.hz, n);
    const double in = Rms(values, from);
    FilterFromRest(CheckLowPass(), values);
    EXPECT_NEAR(20 * std::log10(Rms(values, from) / in), c.db, c.tolerance) << c.hz << " Hz";
  }
}

TEST(LowPass, AStepOvershootsByAboutElevenPercentAndSettlesOnItsValue) {
  std::vector<float> values(64 * 6, 4.6f);
  for (std::size_t k = 0; k < 64; ++k) values[k] = 1.0f;  // 1 s at 1.0 G, then 4.6 G
  FilterFromRest(CheckLowPass(), values);
  double highest = 0;
  for (float v : values) highest = std::max(highest, double(v));
  EXPECT_NEAR((highest - 4.6) / 3.6, 0.108, 0.01);
  EXPECT_NEAR(values.back(), 4.6f, 1e-4);
  EXPECT_FLOAT_EQ(values[63], 1.0f) << "nothing moves before the step";
}

TEST(LowPass, AConstantStretchStaysConstantFromItsFirstSample) {
  for (float level : {1.0f, 4.6f, -1.8f, 0.0f}) {
    std::vector<float> values(640, level);
    FilterFromRest(CheckLowPass(), values);
    for (std::size_t k = 0; k < values.size(); ++k) {
      ASSERT_FLOAT_EQ(values[k], level) << "sample " << k;
    }
  }
}

// The product of the two sections, as polynomials in 1/z, against scipy.signal.butter(4, 5,
// fs=64) (scipy 1.10), which designs the same filter by the bilinear transform with prewarping.
TEST(LowPass, CoefficientsMatchAnIndependentDesign) {
  const double scipy_b[] = {0.0020570668221922155, 0.0082282672887688622, 0.012342400933153294,
                            0.0082282672887688622, 0.0020570668221922155};
  const double scipy_a[] = {1, -2.7229993045801208, 2.9236269252218516, -1.4407522101243493,
                            0.27303765863769358};
  const LowPassSections& s = CheckLowPass();
  const auto multiply = [](const double p[3], const double q[3], double out[5]) {
    for (int i = 0; i < 5; ++i) out[i] = 0;
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) out[i + j] += p[i] * q[j];
    }
  };
  const double b0[3] = {s[0].b0, s[0].b1, s[0].b2}, b1[3] = {s[1].b0, s[1].b1, s[1].b2};
  const double a0[3] = {1, s[0].a1, s[0].a2}, a1[3] = {1, s[1].a1, s[1].a2};
  double b[5], a[5];
  multiply(b0, b1, b);
  multiply(a0, a1, a);
  for (int i = 0; i < 5; ++i) {
    EXPECT_NEAR(b[i], scipy_b[i], 1e-12) << "b" << i;
    EXPECT_NEAR(a[i], scipy_a[i], 1e-12) << "a" << i;
  }
}

}  // namespace
}  // namespace kestrova
