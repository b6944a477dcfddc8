// Ps_SheetBody's face without loops: the whole face surface, over the face's parameter span,
// becomes one sheet.
#include <algorithm>
#include <string>

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_geometry_exporter.h"
#include "gk/gk_def.h"
#include "gk/gk_domain.h"
#include "gk/gk_importcontext.h"
#include "representation/entities/zilkgenericsurfaceimporter.h"
#include "representation/sheet/ps_entityguard.h"
#include "representation/sheet/ps_sheetbody.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

void ReportFreeFaceNotMade(const char* why) {
  const std::string text = std::string("face without loops not converted (") + why + ")";
  Ps_OptionDoc::ErrorMsg.setString(Gk_String(text));
}

// The face span, given in the source surface's parameters, in the kernel surface's: the corners
// taken back through the surface import's map (kernel to source), which may scale, shift, turn
// round or swap the directions.
ZILKMILSpan FreeFaceKernelSpan(const Gk_BiLinMap& kernelToSource, const double* u,
                               const double* v) {
  Gk_BiLinMap sourceToKernel;
  if (!kernelToSource.tryInverse(sourceToKernel)) return ZILKMILSpan{u[0], v[0], u[1], v[1]};
  const ZILKPoint2D corners[4] = {
      sourceToKernel.apply(ZILKPoint2D(u[0], v[0])), sourceToKernel.apply(ZILKPoint2D(u[1], v[0])),
      sourceToKernel.apply(ZILKPoint2D(u[0], v[1])), sourceToKernel.apply(ZILKPoint2D(u[1], v[1]))};
  ZILKMILSpan span{corners[0].x(), corners[0].y(), corners[0].x(), corners[0].y()};
  for (const ZILKPoint2D& corner : corners) {
    span.u_low = std::min(span.u_low, corner.x());
    span.u_high = std::max(span.u_high, corner.x());
    span.v_low = std::min(span.v_low, corner.y());
    span.v_high = std::max(span.v_high, corner.y());
  }
  return span;
}

// A face running a full turn round a periodic direction may come with a span a rounding longer
// than the period; the sliver beyond the turn would be an edge of no length, which the kernel
// refuses. Such a span is one period.
void FreeFaceSnapToPeriod(const ZILKMILParamDef& direction, double low, double& high) {
  if (direction.form != zilkmil::kParamFormPeriodic) return;
  const double period = direction.high - direction.low;
  const double over = (high - low) - period;
  if (over > 0.0 && over <= Gk_Def::FuzzPos * std::max(1.0, period)) high = low + period;
}

void FreeFaceSnapToPeriods(int surface, ZILKMILSpan& span) {
  ZILKMILParamDef u;
  ZILKMILParamDef v;
  if (PS_KERNEL_CALL(ZILKMILSurfaceGetParametrization, surface, &u, &v) != zilkmil::kResultOk)
    return;
  FreeFaceSnapToPeriod(u, span.u_low, span.u_high);
  FreeFaceSnapToPeriod(v, span.v_low, span.v_high);
}

}  // namespace

bool Ps_SheetBody::CreateFaceFromFreeSurface(const ZILKIdentifier& face,
                                             ZILKBRepExporter* exporter) {
  if (exporter == nullptr) return false;
  // The surface is taken as it comes: it may run into itself outside the face, but it must be
  // smooth; both switches are back as they were on every way out.
  const Ps_SelfIntersectionCheckGuard selfIntersection(false);
  const Ps_ContinuityCheckGuard continuity(true);

  ZILKGeometryExporter* geometry = nullptr;
  if (exporter->GetGeometryExporter(geometry).IsFailure()) geometry = nullptr;
  ZILKIdentifier surfaceId;
  if (exporter->GetFaceSurface(face, surfaceId).IsFailure()) surfaceId = ZILKIdentifier();
  ZILKGenericSurfaceImporter importer;
  importer.SetExporter(geometry);
  if (const Gk_ImportContext* context = m_trimContext.GetImportContext())
    importer.SetMorph(context->getMorph());
  const ZILPResult imported = importer.ImportSurface(surfaceId);
  const int surface = importer.GetTag();
  if (imported.IsFailure() || surface == 0) {
    ReportFreeFaceNotMade("its surface could not be imported");
    return false;
  }
  // The surface goes again unless the sheet holds it.
  Ps_EntityGuard surfaceGuard(surface, true);

  // A span the source does not give is a span of no extent.
  double u[2] = {0.0, 0.0};
  double v[2] = {0.0, 0.0};
  if (exporter->GetFaceSpan(face, u, v).IsFailure()) u[0] = u[1] = v[0] = v[1] = 0.0;
  const Gk_Domain uDomain(u[0], u[1]);
  const Gk_Domain vDomain(v[0], v[1]);
  ZILKMILSpan span;
  const int surfaceClass = Ps_ClassOf(surface);
  if (uDomain.length() > 0.0 && vDomain.length() > 0.0) {
    span = FreeFaceKernelSpan(importer.GetParamMap(), u, v);
    FreeFaceSnapToPeriods(surface, span);
  } else if (surfaceClass == zilkmil::kClassPlane) {
    span = ZILKMILSpan{0.0, 0.0, 1.0, 1.0};
  } else if (surfaceClass == zilkmil::kClassSphere) {
    span = ZILKMILSpan{0.0, -Gk_Def::ZILKPI / 2.0, 2.0 * Gk_Def::ZILKPI, Gk_Def::ZILKPI / 2.0};
  }
  // Any other surface keeps the span of no extent, which the kernel refuses: nothing says where
  // such a face ends.
  int sheet = 0;
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILSurfaceMakeSheetBody, surface, span, &sheet) !=
          zilkmil::kResultOk ||
      sheet == 0) {
    ReportFreeFaceNotMade("the kernel made no sheet of its surface over the face span");
    return false;
  }
  const std::vector<int> faces = Ps_BodyFaces(sheet);
  int held = 0;
  if (!faces.empty() &&
      PS_KERNEL_CALL(ZILKMILFaceGetSurface, faces[0], &held) == zilkmil::kResultOk &&
      held == surface)
    surfaceGuard.SetOwned(false);
  m_sheet = Ps_TagPointer<Ps_BodyTag>(sheet);
  m_bodies.Add(m_sheet);
  return true;
}
