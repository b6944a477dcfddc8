// Sewing a body again with the tolerance series of the sewing options.
#include <cmath>
#include <cstdio>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/gk_option.h"
#include "tplgy/healing/shared/ps_postprocessutil.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_memory.h"

namespace {

// Defaults for options that are not registered.
constexpr double kMinSewTol = 1e-6;
constexpr double kMaxSewTol = 0.01;
constexpr double kSewTolStep = 10.0;
// A series longer than this (a step just above 1 over a wide range) is cut there; the kernel
// still sews at the maximum last.
constexpr int kMostSewSteps = 100;

// The option's value; its registered default (or the given one) with a warning when the value
// is not finite or not above the floor.
double SewOption(const Gk_Option* option, double fallback, double floor) {
  double value = fallback;
  if (option == nullptr || option->GetValue(value).IsFailure()) return fallback;
  if (std::isfinite(value) && value > floor) return value;
  double registered = fallback;
  if (option->GetDefault(registered).IsFailure() || !std::isfinite(registered) ||
      !(registered > floor))
    registered = fallback;
  char text[160];
  std::snprintf(text, sizeof text, "Sewing option %ls is %g; its default %g is used",
                option->GetName().c_str(), value, registered);
  ZILKWarningEvent::Fire(ZILKString(text));
  return registered;
}

}  // namespace

ZILKDynamicArray<double> Ps_PostProcessUtil::SewingTolerances(double* gapWidth) {
  const double minimum = SewOption(Ps_OptionDoc::MinSewTol, kMinSewTol, 0.0);
  const double maximum = SewOption(Ps_OptionDoc::MaxSewTol, kMaxSewTol, 0.0);
  const double step = SewOption(Ps_OptionDoc::SewTolStep, kSewTolStep, 1.0);
  ZILKDynamicArray<double> series;
  if (maximum <= minimum) {
    series.Add(minimum);
    if (gapWidth != nullptr) *gapWidth = minimum;
    return series;
  }
  const double steps = std::ceil(std::log10(maximum / minimum) / std::log10(step) + 1.0);
  const int n = steps < kMostSewSteps ? static_cast<int>(steps) : kMostSewSteps;
  for (int i = 0; i < n; ++i) {
    double t = minimum;
    for (int k = 0; k < i; ++k) t *= step;
    series.Add(t);
  }
  if (gapWidth != nullptr) *gapWidth = maximum;
  return series;
}

bool Ps_PostProcessUtil::StitchBody() {
  if (body_ == 0) return false;
  double gapWidth = kMaxSewTol;
  const ZILKDynamicArray<double> series = SewingTolerances(&gapWidth);

  ZILKMILSewBodiesOpt request;
  request.allow_disjoint = 1;
  request.check_result = 1;
  request.keep_unsewn = 0;
  request.method = 0;
  request.n_tolerances = series.Count();
  request.tolerances = series.begin();

  int nSewn = 0, nUnsewn = 0, nProblems = 0;
  int* sewn = nullptr;
  int* unsewn = nullptr;
  ZILKMILBodyProblemGroup* problems = nullptr;
  {
    Ps_RollbackBracket bracket;
    bracket.Run([&] {
      const int body = body_;
      if (PS_KERNEL_CALL(ZILKMILStitchBodies, 1, &body, gapWidth, &request, &nSewn, &sewn, &nUnsewn,
                         &unsewn, &nProblems, &problems) != zilkmil::kResultOk)
        nSewn = 0;
    });
    if (bracket.Failed()) nSewn = 0;
  }
  if (sewn != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, sewn);
  if (unsewn != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, unsewn);
  for (int i = 0; problems != nullptr && i < nProblems; ++i) {
    if (problems[i].entities != nullptr)
      PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, problems[i].entities);
  }
  if (problems != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, problems);
  return nSewn != 0;
}
