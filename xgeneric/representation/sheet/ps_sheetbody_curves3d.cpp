// The 3D route of a sheet body's trim curves: a coedge's edge curve imported in model space,
// projected onto the face surface with a rising tolerance, judged by the geometry check and
// appended; degenerate curves skipped, refused ones sent to the G1-split route, a degenerate curve
// of real length imported once more with the degeneracy fix. Every kernel curve made on the way
// that is not kept is deleted exactly once.
#include <algorithm>
#include <functional>
#include <vector>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_system.h"
#include "dravo/zilk_brep_exporter.h"
#include "dravo/zilk_geometry_exporter.h"
#include "geom/ps_curveoption.h"
#include "gk/gk_def.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_linmap.h"
#include "representation/entities/zilkgenericcurveimporter.h"
#include "representation/sheet/ps_sheetbody.h"
#include "representation/sheet/ps_trimcurvesteps.h"
#include "util/ps_optiondoc.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_geometry.h"

// Named, so that the file's helpers keep to themselves in a unity batch.
namespace ps_curves3d {
namespace {

// The projection's tolerances, tried in turn until the last pcurve of a pass checks clean.
constexpr double kProjectionTolerances[] = {1e-6, 1e-5, 1e-4, 1e-3};
// Imports of one curve with the degeneracy fix switched on, at most (the first import included).
constexpr int kMostDegeneracyImports = 2;

// Process-wide count of the imports of the curve under way; 1 when no retry runs.
int g_degeneracyImports = 1;

// The curve's length over its own kernel domain; -1 when the kernel cannot tell.
double OwnLength(int curve) {
  ZILKMILDomain own;
  double length = -1.0;
  if (PS_KERNEL_CALL(ZILKMILGetCurveDomain, curve, &own) != zilkmil::kResultOk) return -1.0;
  if (PS_KERNEL_CALL(ZILKMILGetCurveLength, curve, own, &length) != zilkmil::kResultOk) return -1.0;
  return length;
}

bool IsDegenerateLength(int curve) {
  const double length = OwnLength(curve);
  return length >= 0.0 && length <= kPs_DegenerateCurveLength;
}

// The first fault code the geometry check (options as constructed) reports, 0 when none; ran
// tells whether the check ran at all (a pcurve passes only a check that ran).
int FirstFault(int geometry, bool& ran) {
  const ZILKMILGeomCheckOpt options;
  Ps_KernelFaults faults;
  ran = PS_KERNEL_CALL(ZILKMILGeometryCheck, geometry, &options, faults.count(), faults.out()) ==
        zilkmil::kResultOk;
  return faults.IsEmpty() ? 0 : faults[0].code;
}

// The degeneracy pre-check: true when the curve carries a fault 27 (the first such record decides).
bool HasDegenerateFault(int curve) {
  const ZILKMILGeomCheckOpt options;
  Ps_KernelFaults faults;
  ZILKMILResult checked =
      PS_KERNEL_CALL(ZILKMILGeometryCheck, curve, &options, faults.count(), faults.out());
  static_cast<void>(checked);  // a check that could not run finds nothing degenerate
  return faults.Has(zilkmil::kFaultGeomDegenerate);
}

// The retry of a degenerate curve of real length: the degeneracy fix switched on for the retry,
// and on every way out (a thrown status too) the option back as it was and the count at rest.
class DegeneracyRetryScope {
 public:
  explicit DegeneracyRetryScope(int& imports) : imports_(imports) {
    Gk_Option* option = Ps_OptionDoc::FixCurveDegenracy;
    if (option == nullptr) return;
    saved_ = Ps_CurveOption(option, false);
    if (option->SetValue(true).IsFailure())
      Gk_ErrMgr::doAssert("the curve degeneracy fix was not switched on", __FILE__, __LINE__);
  }
  ~DegeneracyRetryScope() {
    Gk_Option* option = Ps_OptionDoc::FixCurveDegenracy;
    if (option != nullptr) static_cast<void>(option->SetValue(saved_));  // restoring: best effort
    imports_ = 1;
  }
  DegeneracyRetryScope(const DegeneracyRetryScope&) = delete;
  DegeneracyRetryScope& operator=(const DegeneracyRetryScope&) = delete;

 private:
  int& imports_;
  bool saved_ = false;
};

// Whether the curve importer, given the map and the coedge's sense, makes the curve reversed: the
// map's own reversal, toggled when the exporter's direction flag differs from the sense (as the
// importer composes them).
bool ReversesCurve(ZILKGeometryExporter& geometry, const ZILKIdentifier& curve,
                   const Gk_LinMap& map, bool sense) {
  double scale = 1.0, shift = 0.0;
  bool forward = true;
  if (geometry.GetCurveParameterization(curve, scale, shift, forward).IsFailure()) forward = true;
  return map.isReversed() != (forward != sense);
}

// Whether the curve's own domain lies within the coedge's interval (to the knot fuzz).
bool WithinCoedge(int curve, const ZILKMILDomain& interval) {
  ZILKMILDomain own;
  return PS_KERNEL_CALL(ZILKMILGetCurveDomain, curve, &own) == zilkmil::kResultOk &&
         own.low >= interval.low - Gk_Def::FuzzKnot && own.high <= interval.high + Gk_Def::FuzzKnot;
}

// Deletes the tags of from that are not in kept.
void DeleteUnkept(const std::vector<int>& from, const std::vector<int>& kept) {
  std::vector<int> dropped;
  for (const int tag : from)
    if (std::find(kept.begin(), kept.end(), tag) == kept.end()) dropped.push_back(tag);
  Ps_DeleteCurves(dropped);
}

}  // namespace
}  // namespace ps_curves3d

bool Ps_SheetBody::CreateCurves3D(const ZILKIdentifier& edge, ZILKBRepExporter* exporter,
                                  Gk_Domain* domain, bool sense) {
  using namespace ps_curves3d;
  if (exporter == nullptr || domain == nullptr) return false;
  ZILKIdentifier curveId;
  // An edge without a curve leaves the identifier invalid: the import below then fails.
  static_cast<void>(exporter->GetEdgeCurve(edge, curveId));
  // A reversed face runs its coedges backwards: the reversal map.
  const Gk_LinMap map =
      m_sense ? Gk_LinMap(1.0, 0.0, true, false) : Gk_LinMap(-1.0, -0.0, true, true);
  ZILKGeometryExporter* geometry = nullptr;
  if (exporter->GetGeometryExporter(geometry).IsFailure() || geometry == nullptr) return false;
  // The importer reverses the curve once more where the coedge runs against the curve's data, so
  // that the curve made runs along the coedge (backwards on a reversed face). The interval is
  // handed over in the made curve's parameter: negated exactly when the curve made is reversed
  // (negating it for a reversed face alone would give a coedge running against its curve on a
  // reversed face, or along it on a face of the surface's sense, the other end of the curve).
  if (ReversesCurve(*geometry, curveId, map, sense)) *domain = -*domain;

  int curve = 0;
  {
    ZILKGenericCurveImporter importer;
    if (m_trimContext.GetImportContext() != nullptr)
      importer.SetMorph(m_trimContext.GetImportContext()->getMorph());
    importer.SetDomain(*domain);
    importer.SetParamMap(map);
    const ZILPResult imported = importer.ImportCurve(curveId, geometry, sense);
    static_cast<void>(imported);  // the tag below tells whether the import made a curve
    *domain = importer.GetDomain();
    curve = importer.GetTag();
  }
  if (curve == 0) {
    Gk_ErrMgr::doAssert("no 3D curve was made for an edge", __FILE__, __LINE__);
    Ps_System::GetStream() << "Failed to create 3d curve" << ZILKLineEnd();
    return false;
  }
  return ProjectCurve3D(curve, domain, &edge, g_degeneracyImports,
                        [&] { return CreateCurves3D(edge, exporter, domain, sense); });
}

bool Ps_SheetBody::ProjectCurve3D(int curve, Gk_Domain* domain, const ZILKIdentifier* edge,
                                  int& imports, const std::function<bool()>& importAgain) {
  using namespace ps_curves3d;
  // The pcurves appended are listed for the source edge, when there is one.
  auto listForEdge = [&](int from) {
    if (edge != nullptr) ListEdgePCurves(*edge, from);
  };
  const bool noHealing = Ps_NoHealing();
  // A degenerate curve: skipped when it has no real length, else marked for the degeneracy retry.
  bool longDegenerate = false;
  if (!noHealing && HasDegenerateFault(curve)) {
    if (!IsDegenerateLength(curve)) {
      longDegenerate = true;
    } else {
      Ps_System::GetStream() << "Skipping degen 3d curves" << ZILKLineEnd();
      Ps_DeleteCurves(1, &curve);  // the coedge contributes nothing: its curve ends nowhere
      return true;
    }
  }

  const int listed = m_pcurves.Count();
  // A curve that breaks its tangent inside the coedge would make an edge the body check faults
  // (the kernel projects it whole all the same): it is cut at its breaks, each piece an edge of
  // its own (the route deletes the curve when it succeeds). The cut runs over the curve's own
  // domain, so only a curve that does not reach past the coedge is cut. When the cut fails, what
  // it appended goes and the curve is projected whole.
  ZILKMILDomain interval;
  interval.low = domain->low();
  interval.high = domain->high();
  if (!noHealing && WithinCoedge(curve, interval) && Ps_BreaksTangentInside(curve, interval)) {
    if (ProjectCurveAtG1Breaks(curve, m_surface)) {
      listForEdge(listed);
      return true;
    }
    TakeBackTrimCurves(listed, true);
  }

  // The projection sweep. A pass whose last pcurve fails the check leaves its pcurves on the
  // earlier-results list, deleted as soon as a later pass makes its own; what is still on it
  // after the sweep, and not the last pass's, goes then.
  std::vector<int> earlier;
  std::vector<int> made;  // the pcurves of the last pass
  for (const double tolerance : kProjectionTolerances) {
    Ps_KernelArray<int> pcurves;
    const ZILKMILResult result =
        Ps_ProjectOnSurface(curve, interval, m_surface, tolerance, pcurves);
    made.assign(pcurves.Data(), pcurves.Data() + pcurves.Count());
    if (result == zilkmil::kResultOk && !earlier.empty()) {
      Ps_DeleteCurves(earlier);
      earlier.clear();
    }
    if (result == zilkmil::kResultIntervalOutsideCurve) {
      // The coedge's interval reaches beyond the curve: the curve's own domain is projected.
      ZILKMILDomain own;
      if (PS_KERNEL_CALL(ZILKMILGetCurveDomain, curve, &own) == zilkmil::kResultOk) interval = own;
      continue;
    }
    if (result != zilkmil::kResultOk || made.empty()) continue;
    earlier.insert(earlier.end(), made.begin(), made.end());
    // Without healing every pass runs: the last one's pcurves are used.
    if (noHealing) continue;
    bool lastPasses = false;
    for (size_t k = 0; k < made.size(); ++k) {
      bool ran = false;
      const int fault = FirstFault(made[k], ran);
      if (k + 1 == made.size()) lastPasses = ran && fault == 0;
    }
    if (lastPasses) break;
  }
  DeleteUnkept(earlier, made);

  if (made.empty()) {
    const double length = OwnLength(curve);
    if (length >= 0.0 && length < kPs_DegenerateCurveLength) {
      Ps_System::GetStream() << "Skipping degen 3d curves" << ZILKLineEnd();
      Ps_DeleteCurves(1, &curve);
      return true;
    }
    if (longDegenerate) {
      // The retry imports the curve afresh: this import is not kept.
      Ps_DeleteCurves(1, &curve);
      if (++imports > kMostDegeneracyImports) {
        imports = 1;
        return false;
      }
      const DegeneracyRetryScope retry(imports);
      return importAgain();
    }
    // The curve cut at its G1 breaks, each piece projected (the route deletes the curve when it
    // succeeds).
    if (ProjectCurveAtG1Breaks(curve, m_surface)) {
      listForEdge(listed);
      return true;
    }
    // A failed coedge leaves the trim data as it found it: pieces of a split that did not finish
    // would leave a gap in the loop anyway.
    TakeBackTrimCurves(listed, true);
    Ps_DeleteCurves(1, &curve);
    return false;
  }

  // The pcurves of the last pass, run along the coedge: a reversed face takes them backwards.
  const int n = static_cast<int>(made.size());
  // Appends the usable ones; with stopAtInvalid, stops at the first with fault 16 (true then).
  auto appendUsable = [&](bool stopAtInvalid) {
    for (int k = 0; k < n; ++k) {
      const int pcurve = made[m_sense ? k : n - 1 - k];
      ZILKMILDomain own;
      PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveDomain, pcurve, &own);
      const int fault = Ps_FirstGeometryFault(pcurve);
      if (stopAtInvalid && fault == zilkmil::kFaultSPCurveInvalid) return true;
      if (fault != 0)
        Ps_System::GetStream() << "Invalid Spcurve - fault " << fault << ZILKLineEnd();
      if (fault == zilkmil::kFaultGeomDegenerate) continue;  // deleted below: not kept
      AppendTrimCurve(pcurve, own);
    }
    return false;
  };
  bool curveDeleted = false;
  if (appendUsable(true)) {
    // A pcurve with an invalid parametrisation: this call's pcurves are taken back and the curve
    // goes the G1-split route; when that fails too, the projection is kept for what it is.
    TakeBackTrimCurves(listed, false);
    if (!noHealing) {
      if (ProjectCurveAtG1Breaks(curve, m_surface)) {
        curveDeleted = true;
      } else {
        // The pieces of a split that did not finish would run over the projection's pcurves.
        TakeBackTrimCurves(listed, true);
        appendUsable(false);
      }
    }
  }
  // The projection's pcurves not appended (fault 27, or refused for the G1 pieces) end here.
  DeleteUnkept(made, std::vector<int>(m_pcurves.begin() + listed, m_pcurves.end()));
  listForEdge(listed);
  if (!curveDeleted) Ps_DeleteCurves(1, &curve);
  return true;
}

void Ps_SheetBody::TakeBackTrimCurves(int from, bool deleteThem) {
  const int count = m_pcurves.Count() - from;
  if (count <= 0) return;
  if (deleteThem) Ps_DeleteCurves(count, m_pcurves.begin() + from);
  m_pcurves.RemoveLast(count);
  m_domains.RemoveLast(count);
  m_loopNumbers.RemoveLast(count);
  m_setNumbers.RemoveLast(count);
}

void Ps_SheetBody::ListEdgePCurves(const ZILKIdentifier& edge, int from) {
  // A seam edge is met once for each of its coedges: its list gathers the pcurves of both.
  ZILKDynamicArray<int> list;
  // An edge met for the first time has no list yet: it starts empty.
  static_cast<void>(m_edgeCurveMap.Get(edge, list));
  for (int i = from; i < m_pcurves.Count(); ++i) list.Add(m_pcurves[i]);
  m_edgeCurveMap.Add(edge, list);
}
