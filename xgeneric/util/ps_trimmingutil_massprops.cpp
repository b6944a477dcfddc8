// The mass properties of one entity, the measure of the sliver and degenerate-face tests.
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "util/ps_trimmingutil.h"
#include "zilkmil/zilkmil_algorithms.h"

namespace {
constexpr double kAccuracy = 0.995;

// Amount and mass with the centre. Only the amount and the periphery (which the kernel always
// gives) are read, so no inertia is asked for: it would be a second integration over every face,
// and these tests run face by face over whole bodies.
ZILKMILTplgyMassPropsOpt Request() {
  ZILKMILTplgyMassPropsOpt request;
  request.mass = 2;
  request.centre = 1;
  request.inertia = 0;
  request.periphery = 0;
  return request;
}
}  // namespace

ZILKMILResult Ps_TrimmingUtil::MeasureEntity(int entity, bool reportErrors, double* amount,
                                             double* periphery, bool* raised) {
  double a = -1.0, p = -1.0;
  if (raised != nullptr) *raised = false;
  ZILKMILResult result = zilkmil::kResultFailure;
  {
    const ZILKMILTplgyMassPropsOpt request = Request();
    double mass = 0.0;
    ZILKMILVector centre;
    double inertia[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    Ps_RollbackBracket bracket;
    bool answered = false;
    bracket.Run([&] {
      result = PS_KERNEL_CALL(ZILKMILGetMassProps, 1, &entity, kAccuracy, &request, &a, &mass,
                              &centre, inertia, &p, ZILKMILLogical(reportErrors ? 1 : 0));
      answered = true;
    });
    if (!answered && raised != nullptr) *raised = true;
    if (!answered) result = zilkmil::kResultFailure;
  }
  if (result != zilkmil::kResultOk) a = p = -1.0;
  if (amount != nullptr) *amount = a;
  if (periphery != nullptr) *periphery = p;
  return result;
}

bool Ps_TrimmingUtil::GetMassProps(const int* entity, double* amount, double* periphery) {
  if (amount != nullptr) *amount = -1.0;
  if (periphery != nullptr) *periphery = -1.0;
  if (entity == nullptr) return false;
  bool raised = false;
  return MeasureEntity(*entity, true, amount, periphery, &raised) == zilkmil::kResultOk && !raised;
}
