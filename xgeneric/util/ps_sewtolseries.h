// The series of gap tolerances the sewing steps through: the minimum times the step to the powers
// 0, 1, ... n-1 with n = ceil(log10(max / min) / log10(step) + 1). Every sewing of the connector
// builds its series here.
#pragma once

#include "zilkbase/zilk_dynamic_array.h"

struct Ps_SewTolSeries {
  // The settings in force: those asked for, or the defaults when those could not be used.
  double minimum = 1e-6;
  double maximum = 0.01;
  double step = 10.0;
  // True when the settings asked for were replaced by the defaults.
  bool fellBack = false;
  // minimum × step^i, i = 0 .. n-1; the last entry may exceed the maximum when max / min is not a
  // power of the step. Never empty.
  ZILKDynamicArray<double> tolerances;
};

// The defaults and the longest series handed to the kernel.
constexpr double kPsSewTolMinimum = 1e-6;
constexpr double kPsSewTolMaximum = 0.01;
constexpr double kPsSewTolStep = 10.0;
constexpr int kPsSewTolMostSteps = 50;

// The series for the given settings. Settings that give no usable series (a value that is not
// finite, a minimum of 0 or less, a maximum below the minimum, a step of 1 or less) are all three
// replaced by the defaults, with a warning; a series longer than kPsSewTolMostSteps is cut there.
Ps_SewTolSeries Ps_MakeSewTolSeries(double minimum, double maximum, double step);

// The series from XGeneric_MinSewTol, XGeneric_MaxSewTol and XGeneric_SewTolStep as they are now
// (an option that is not registered, or cannot be read, counts with its default).
Ps_SewTolSeries Ps_SewTolSeriesFromOptions();
