// Ps_SheetBody: a face surface continued past its parameter box where the face's boundary runs
// beyond it. The source evaluates its surface there as the end spans carry on; the kernel's
// surface ends at its box, so the boundary could not be laid on it otherwise.
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "representation/sheet/ps_sheetbody.h"
#include "tplgy/tags/ps_sheetgeometry.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_records.h"
#include "zilkmil/zilkmil_session.h"

void Ps_SheetBody::ContinueSurfaceToSpan(const double* u, const double* v) {
  int surfaceClass = 0;
  if (m_surface == 0 ||
      PS_KERNEL_CALL(ZILKMILEntityGetClass, m_surface, &surfaceClass) != zilkmil::kResultOk ||
      surfaceClass != zilkmil::kClassBSplineSurface)
    return;
  ZILKMILSpan box;
  double precision = 0.0;
  if (PS_KERNEL_CALL(ZILKMILSurfaceGetSpan, m_surface, &box) != zilkmil::kResultOk ||
      PS_KERNEL_CALL(ZILKMILSessionAskPrecision, &precision) != zilkmil::kResultOk)
    return;
  // Each side the span passes by more than the precision is taken out to it; the others stay.
  ZILKMILSpan span = box;
  bool past = false;
  const auto widen = [&](double want, double& side, bool low) {
    if (low ? want < side - precision : want > side + precision) {
      side = want;
      past = true;
    }
  };
  widen(u[0], span.u_low, true);
  widen(u[1], span.u_high, false);
  widen(v[0], span.v_low, true);
  widen(v[1], span.v_high, false);
  if (!past) return;
  // A periodic direction, or a span farther out than the end spans may be carried, is refused:
  // the face goes on with the surface as it is.
  int continued = 0;
  ZILKMILResult result = zilkmil::kResultFailure;
  try {
    result = PS_KERNEL_CALL_EXPECTING(ZILKMILSurfaceContinueToSpan, m_surface, span, &continued);
  } catch (...) {
    // An abort after the call: the surface it made is nobody's yet.
    if (continued != 0) Ps_DeleteIfAlive(continued);
    throw;
  }
  if (result != zilkmil::kResultOk || continued == 0) return;
  const int old = m_surface;
  m_surface = continued;
  Ps_DeleteUnusedGeometry({old});
}
