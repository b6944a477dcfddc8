// The sewing tolerance series: the geometric series of the settings, one tolerance when both ends
// meet, the defaults with one warning for settings that give no series, and a bounded length.
#include "util/ps_sewtolseries.h"

#include <cmath>
#include <limits>
#include <vector>

#include "connector_fixture.h"
#include "util/ps_optiondoc.h"
#include "zilktest/heal_recorders.h"

namespace {

const std::vector<double> kStlDefaultSeries = {1e-6, 1e-5, 1e-4, 1e-3, 1e-2};

void StlExpectSeries(const Ps_SewTolSeries& series, const std::vector<double>& expected) {
  ASSERT_EQ(series.tolerances.Count(), static_cast<int>(expected.size()));
  for (int i = 0; i < series.tolerances.Count(); ++i)
    EXPECT_NEAR(series.tolerances[i], expected[i], expected[i] * 1e-12) << "entry " << i;
}

TEST(SewTolSeries, SeriesOfTheSettings) {
  const struct {
    const char* name;
    double minimum, maximum, step;
    std::vector<double> series;
  } cases[] = {
      {"defaults", 1e-6, 0.01, 10, kStlDefaultSeries},
      {"both ends equal", 1e-3, 1e-3, 10, {1e-3}},
      {"maximum not a power of the step", 1e-6, 0.05, 10, {1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1}},
      {"step 100", 1e-6, 0.01, 100, {1e-6, 1e-4, 1e-2}},
      {"step 2", 1.0, 8.0, 2, {1.0, 2.0, 4.0, 8.0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zilktest::TextEventRecorder text;
    const Ps_SewTolSeries series = Ps_MakeSewTolSeries(c.minimum, c.maximum, c.step);
    StlExpectSeries(series, c.series);
    EXPECT_FALSE(series.fellBack);
    EXPECT_DOUBLE_EQ(series.maximum, c.maximum);
    EXPECT_TRUE(text.Warnings().empty());
  }
}

// Settings from which no series can be built would divide by zero or ask for a negative or
// unbounded count: all three fall back to the defaults, and the warning says so.
TEST(SewTolSeries, UnusableSettingsFallBackToTheDefaults) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* name;
    double minimum, maximum, step;
  } cases[] = {
      {"minimum 0", 0.0, 0.01, 10},
      {"negative minimum", -1e-6, 0.01, 10},
      {"maximum below minimum", 1e-2, 1e-6, 10},
      {"step 1", 1e-6, 0.01, 1},
      {"step below 1", 1e-6, 0.01, 0.5},
      {"step 0", 1e-6, 0.01, 0},
      {"minimum not a number", nan, 0.01, 10},
      {"infinite maximum", 1e-6, inf, 10},
      {"infinite step", 1e-6, 0.01, inf},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zilktest::TextEventRecorder text;
    const Ps_SewTolSeries series = Ps_MakeSewTolSeries(c.minimum, c.maximum, c.step);
    StlExpectSeries(series, kStlDefaultSeries);
    EXPECT_TRUE(series.fellBack);
    EXPECT_DOUBLE_EQ(series.minimum, kPsSewTolMinimum);
    EXPECT_DOUBLE_EQ(series.maximum, kPsSewTolMaximum);
    EXPECT_DOUBLE_EQ(series.step, kPsSewTolStep);
    EXPECT_EQ(text.Warnings().size(), 1u);
  }
}

// A step just above 1 over a wide range would ask for millions of widths: the series stops at
// its bound, still rising from the minimum.
TEST(SewTolSeries, LongSeriesAreCut) {
  for (const double step : {1.000001, 1.0 + 1e-15, 1.5}) {
    SCOPED_TRACE(step);
    const Ps_SewTolSeries series = Ps_MakeSewTolSeries(1e-12, 1e6, step);
    ASSERT_EQ(series.tolerances.Count(), kPsSewTolMostSteps);
    EXPECT_DOUBLE_EQ(series.tolerances[0], 1e-12);
    for (int i = 1; i < series.tolerances.Count(); ++i)
      EXPECT_GE(series.tolerances[i], series.tolerances[i - 1]);
  }
}

class SewTolSeriesOptions : public ConnectorSession {};

// The options are read as they are when asked; a bad value in them gives the defaults.
TEST_F(SewTolSeriesOptions, ReadFromTheOptions) {
  StlExpectSeries(Ps_SewTolSeriesFromOptions(), kStlDefaultSeries);
  ASSERT_TRUE(Ps_OptionDoc::MinSewTol->SetValue(1e-4).IsSuccess());
  ASSERT_TRUE(Ps_OptionDoc::MaxSewTol->SetValue(1.0).IsSuccess());
  ASSERT_TRUE(Ps_OptionDoc::SewTolStep->SetValue(100.0).IsSuccess());
  StlExpectSeries(Ps_SewTolSeriesFromOptions(), {1e-4, 1e-2, 1.0});
  ASSERT_TRUE(Ps_OptionDoc::SewTolStep->SetValue(1.0).IsSuccess());
  zilktest::TextEventRecorder text;
  StlExpectSeries(Ps_SewTolSeriesFromOptions(), kStlDefaultSeries);
  EXPECT_EQ(text.Warnings().size(), 1u);
}

}  // namespace
