// Ps_SheetBody::Build: one trimmed face of the source made into its sheet. The face surface and
// every loop as pcurves on it, the sheet from them; a sheet of several loops crossing itself made
// again loop by loop; a faulty sheet made once more from the other kind of edge geometry and the
// better of the two kept; a face whose loops all bound regions of their own made into one sheet
// per loop; slivers taken out.
//
// What the build made and does not hand out goes before it returns: the sheets it set aside, the
// trim curves and the face surface they lie on (every sheet is made on a copy of its own), so
// that a failed build leaves the session as it found it.
#include <vector>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "ProtectedInterfaces/ps_system.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_geometry_exporter.h"
#include "geom/ps_curveoption.h"
#include "gk/gk_domain.h"
#include "gk/gk_importcontext.h"
#include "gk/gk_span.h"
#include "representation/entities/zilkgenericsurfaceimporter.h"
#include "representation/sheet/ps_sheetbody.h"
#include "representation/sheet/ps_sheetbuild.h"
#include "representation/sheet/ps_sheetchecks.h"
#include "tplgy/healing/ps_healingseam.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "tplgy/tags/ps_sheetgeometry.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_codes.h"

namespace ps_sheetbuild {

Verdict CheckSheet(const Ps_BodyTag* sheet) {
  // Up to 100 faults; the geometry is judged on its own (HasFaultyCurves), the boxes here.
  const Ps_BodyCheckOptions options =
      Ps_BodyCheckOptions().Limit(kFaultLimit).WithoutGeometry().WithBoxes();
  Ps_KernelFaults faults;
  Verdict verdict;
  const bool ran = PS_KERNEL_CALL(ZILKMILCheckBody, Ps_TagValue(sheet), options.Data(),
                                  faults.count(), faults.out()) == zilkmil::kResultOk;
  verdict.faulty = !ran || !faults.IsEmpty();
  if (!faults.IsEmpty()) {
    const int last = faults[faults.Count() - 1].code;
    verdict.lastNeedsCurve = last == zilkmil::kFaultEdgeNeedsCurve;
    verdict.lastVertexOff = last == zilkmil::kFaultVertexNotOnCurve;
  }
  return verdict;
}

}  // namespace ps_sheetbuild

bool Ps_SheetBody::Build(const ZILKIdentifier& face, ZILKBRepExporter* exporter) {
  using namespace ps_sheetbuild;
  if (exporter == nullptr) return false;
  m_exporter = exporter;
  ZILKGeometryExporter* geometry = nullptr;
  if (exporter->GetGeometryExporter(geometry).IsFailure() || geometry == nullptr) return false;

  // The surface is taken as it comes (it may run into itself outside the face) but must be
  // smooth; both switches are back as they were on every way out, an abort included.
  const Ps_SelfIntersectionCheckGuard selfIntersection(false);
  const Ps_ContinuityCheckGuard continuity(true);

  BuildState state;
  state.bodiesAtEntry = m_bodies.Count();
  state.sheetAtEntry = m_sheet;
  try {
    const bool built = BuildFace(face, exporter, geometry, state);
    ReleaseTrimData();
    return built;
  } catch (...) {
    // An abort passing through: what this build made goes, and the bodies are as they were.
    AbandonBuild(state);
    throw;
  }
}

bool Ps_SheetBody::BuildFace(const ZILKIdentifier& face, ZILKBRepExporter* exporter,
                             ZILKGeometryExporter* geometry, ps_sheetbuild::BuildState& state) {
  using namespace ps_sheetbuild;
  const bool noHealing = Ps_NoHealing();
  m_sourceTolerance = 0.0;

  if (!ImportFaceSurface(face, exporter, geometry)) {
    Ps_System::GetStream() << "Sheet create failed." << ZILKLineEnd();
    return false;
  }

  // The edge geometry the source prefers; no preference is the edges' 3D curves.
  ZILKBRepExporter::ZILKEdgeGeometryPreference preference =
      ZILKBRepExporter::ZILKEdgeGeometryNoPreference;
  if (exporter->GetEdgeGeometryPreferenceFromFace(face, preference).IsFailure())
    preference = ZILKBRepExporter::ZILKEdgeGeometryNoPreference;
  m_edgeGeometry = preference == ZILKBRepExporter::ZILKEdgeGeometryNoPreference
                       ? static_cast<int>(ZILKBRepExporter::ZILKEdgeGeometry3D)
                       : static_cast<int>(preference);
  const int firstGeometry = m_edgeGeometry;

  // The first sheet, from the loops as the source prefers them.
  const bool allLoops = ImportFaceLoops(face, exporter, false, state);
  if (allLoops) {
    m_sheet = nullptr;
    if (!MakeSheetFromPCurves()) m_sheet = nullptr;
  }

  // A sheet of several loops crossing itself is made again loop by loop; pieces that come out
  // clean replace it.
  if (m_loopCount > 1 && SplitExclusiveLoops(face, exporter) &&
      m_bodies.Count() > state.bodiesAtEntry)
    return true;

  // Judging the sheet.
  Verdict first;
  bool rebuild = m_sheet == nullptr;
  if (m_sheet != nullptr) {
    first = CheckSheet(m_sheet);
    rebuild = first.faulty || (!noHealing && ps_sheetchecks::HasFaultyCurves(m_sheet));
  }
  // Whether a sheet trimmed again took the first one's place.
  bool replaced = false;

  if (rebuild) {
    Ps_System::GetStream() << "Attempting to reconstruct sheet" << ZILKLineEnd();
    m_edgeGeometry = firstGeometry == 1 ? 2 : 1;
    state.oldSheet = m_sheet;
    m_sheet = nullptr;
    ResetTrimCurves();
    m_loopCount = 0;
    const bool rebuilt = ImportFaceLoops(face, exporter, true, state);
    if (rebuilt && !MakeSheetFromPCurves()) m_sheet = nullptr;
    if (!rebuilt) {
      // The curves of the loops taken so far go with the surface they lie on; the old sheet
      // stays as it was.
      state.abandoned = true;
      ReleaseTrimData();
    }
    if (m_sheet == nullptr) {
      m_sheet = state.oldSheet;
    } else if (state.oldSheet == nullptr) {
      replaced = true;
    } else {
      const Verdict again = CheckSheet(m_sheet);
      if (!again.faulty || first.lastNeedsCurve) {
        Ps_DeleteSheetWithGeometry(Ps_TagValue(state.oldSheet));
        replaced = true;
      } else {
        Ps_DeleteSheetWithGeometry(Ps_TagValue(m_sheet));
        m_sheet = state.oldSheet;
      }
    }
    state.oldSheet = nullptr;
  }

  // A faulty first sheet whose loops all bound regions of their own: one sheet per loop.
  if (Ps_OptionIsOn(Ps_OptionDoc::SplitSheetForExclusiveLoops) && !noHealing && !state.abandoned &&
      state.loopsTaken > 1 && m_sheet != nullptr && !replaced && first.faulty &&
      (first.lastVertexOff || ps_sheetchecks::HasUniformLoops(m_sheet)) && MakeLoopSheets(state)) {
    Ps_DeleteSheetWithGeometry(Ps_TagValue(m_sheet));
    m_sheet = nullptr;
    return true;
  }

  if (m_sheet == nullptr) {
    Ps_System::GetStream() << "Sheet create failed." << ZILKLineEnd();
    return false;
  }
  if (!noHealing) {
    Ps_PostProcessUtil slivers(Ps_TagValue(m_sheet));
    Ps_PostProcessUtil::BodyList pieces;
    if (slivers.RemoveSliverFaces(&pieces) && pieces.Count() > 0) {
      m_sheet = nullptr;
      for (int i = 0; i < pieces.Count(); ++i)
        m_bodies.Add(Ps_TagPointer<Ps_BodyTag>(static_cast<int>(pieces[i])));
      return true;
    }
  }
  m_bodies.Add(m_sheet);
  return true;
}

bool Ps_SheetBody::ImportFaceSurface(const ZILKIdentifier& face, ZILKBRepExporter* exporter,
                                     ZILKGeometryExporter* geometry) {
  ZILKIdentifier surfaceId;
  if (exporter->GetFaceSurface(face, surfaceId).IsFailure()) return false;
  // A span the source does not give is left empty (the surface importer then has no extent to
  // approximate an offset over).
  double u[2] = {0.0, 0.0};
  double v[2] = {0.0, 0.0};
  if (exporter->GetFaceSpan(face, u, v).IsFailure()) u[0] = u[1] = v[0] = v[1] = 0.0;
  bool sense = true;
  if (exporter->GetFaceSurfaceOrientation(face, sense).IsFailure()) sense = true;
  m_sense = sense;

  ZILKGenericSurfaceImporter importer(geometry, m_sense,
                                      Gk_Span(Gk_Domain(u[0], u[1]), Gk_Domain(v[0], v[1])));
  Gk_ImportContext* const context = m_trimContext.GetImportContext();
  if (context != nullptr) importer.SetMorph(context->getMorph());
  if (importer.ImportSurface(surfaceId).IsFailure() || importer.GetTag() == 0) return false;
  m_surface = importer.GetTag();
  m_sense = importer.GetSense();
  // Before any loop lies on it; the span is in the source surface's parameters, the kernel
  // surface's only where the import kept them.
  if (importer.GetParamMap().isIdentity()) ContinueSurfaceToSpan(u, v);
  m_trimContext = Ps_TrimImportContext(Ps_TagPointer<Ps_SurfaceTag>(m_surface),
                                       importer.GetParamMap(), importer.GetApproxInfo(), context);
  return true;
}

bool Ps_SheetBody::ImportFaceLoops(const ZILKIdentifier& face, ZILKBRepExporter* exporter,
                                   bool rebuilding, ps_sheetbuild::BuildState& state) {
  m_loopCount = 0;
  state.loopsTaken = 0;
  state.importOrder.clear();
  // A rebuild into the other edge geometry is given up at a loop that has none of it, when the
  // options ask for the test.
  const bool testLoops =
      rebuilding && Ps_OptionIsOn(Ps_OptionDoc::CheckContourGeom) && !Ps_NoHealing();
  int loops = 0;
  if (exporter->GetNumberOfLoopsFromFace(face, loops).IsFailure()) return false;
  Ps_OptionDoc::ImportCurvePhase.setMax(-1);
  bool all = true;
  for (int i = 0; i < loops && all; ++i) {
    ++m_loopCount;
    ZILKIdentifier loop;
    int index = i;
    all = exporter->GetLoopFromFaceAt(face, index, loop).IsSuccess() &&
          !(testLoops && ps_sheetchecks::LoopLacksGeometry(loop, exporter, m_edgeGeometry == 1)) &&
          ImportLoop(loop, exporter);
    if (all) ++state.loopsTaken;
  }
  Ps_OptionDoc::ImportCurvePhase.setOver();
  // The order the curves were taken in: the sheet maker may turn the lists round.
  state.importOrder.assign(m_pcurves.begin(), m_pcurves.end());
  return all;
}
