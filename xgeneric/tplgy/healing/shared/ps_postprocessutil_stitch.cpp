// Sewing a body again with the tolerance series of the sewing options.
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "tplgy/healing/shared/ps_postprocessutil.h"
#include "util/ps_sewtolseries.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_memory.h"

// Runs one kernel sewing call on the held body inside a rollback bracket, then reduces the answer
// to whether a sewn body came back; zero in nSewn stands for every kind of failure.
bool Ps_PostProcessUtil::StitchBody() {
  if (body_ == 0) return false;
  // The series every sewing of the connector steps through; the kernel sews at its maximum last.
  const Ps_SewTolSeries series = Ps_SewTolSeriesFromOptions();
  const double gapWidth = series.maximum;

  ZILKMILSewBodiesOpt request;
  request.allow_disjoint = 1;
  request.check_result = 1;
  request.keep_unsewn = 0;
  request.method = 0;
  request.n_tolerances = series.tolerances.Count();
  // Points into the storage of `series`, which therefore has to outlive the kernel call.
  request.tolerances = series.tolerances.begin();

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
    // The bracket can fail even after the call has filled in a count, so that count must not reach
    // the return value.
    if (bracket.Failed()) nSewn = 0;
  }
  if (sewn != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, sewn);
  if (unsewn != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, unsewn);
  // Each record holds its own entity array, reachable only through `problems`, so these go before
  // the outer array.
  for (int i = 0; problems != nullptr && i < nProblems; ++i) {
    if (problems[i].entities != nullptr)
      PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, problems[i].entities);
  }
  if (problems != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, problems);
  return nSewn != 0;
}
