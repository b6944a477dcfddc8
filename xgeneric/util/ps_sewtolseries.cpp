// The sewing tolerance series and the check of the settings it is built from.
#include "util/ps_sewtolseries.h"

#include <cmath>

#include "gk/gk_option.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_message_event.h"

namespace {

bool Usable(double minimum, double maximum, double step) {
  return std::isfinite(minimum) && std::isfinite(maximum) && std::isfinite(step) && minimum > 0.0 &&
         maximum >= minimum && step > 1.0;
}

// base^exponent by repeated squaring.
double IntegerPower(double base, int exponent) {
  double result = 1.0;
  while (exponent > 0) {
    if ((exponent & 1) != 0) result *= base;
    base *= base;
    exponent >>= 1;
  }
  return result;
}

double OptionValue(const Gk_Option* option, double fallback) {
  double value = fallback;
  if (option == nullptr || option->GetValue(value).IsFailure()) return fallback;
  return value;
}

}  // namespace

Ps_SewTolSeries Ps_MakeSewTolSeries(double minimum, double maximum, double step) {
  Ps_SewTolSeries series;
  if (Usable(minimum, maximum, step)) {
    series.minimum = minimum;
    series.maximum = maximum;
    series.step = step;
  } else {
    ZILKWarningEvent::Fire(
        "Sewing tolerances from %g to %g by %g give no series; %g to %g by %g are used", minimum,
        maximum, step, kPsSewTolMinimum, kPsSewTolMaximum, kPsSewTolStep);
    series.fellBack = true;
  }
  // At least one entry: max == min gives log10(1) = 0 and so n = 1. The count is bounded before
  // it is turned into an integer, so that a step just above 1 cannot overflow it.
  const double steps =
      std::ceil(std::log10(series.maximum / series.minimum) / std::log10(series.step) + 1.0);
  const int n =
      steps < kPsSewTolMostSteps ? (steps < 1.0 ? 1 : static_cast<int>(steps)) : kPsSewTolMostSteps;
  for (int i = 0; i < n; ++i) series.tolerances.Add(series.minimum * IntegerPower(series.step, i));
  return series;
}

Ps_SewTolSeries Ps_SewTolSeriesFromOptions() {
  return Ps_MakeSewTolSeries(OptionValue(Ps_OptionDoc::MinSewTol, kPsSewTolMinimum),
                             OptionValue(Ps_OptionDoc::MaxSewTol, kPsSewTolMaximum),
                             OptionValue(Ps_OptionDoc::SewTolStep, kPsSewTolStep));
}
