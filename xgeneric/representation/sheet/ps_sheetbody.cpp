#include "representation/sheet/ps_sheetbody.h"

#include <utility>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "zilkmil/zilkmil_entity.h"

namespace {

// A list with elements of its own (copies of a ZILKDynamicArray share their elements).
template <class T>
ZILKDynamicArray<T> OwnCopy(const ZILKDynamicArray<T>& list) {
  ZILKDynamicArray<T> copy;
  copy.Add(list);
  return copy;
}

// The tag a copy of the sheet body lists in place of an original pcurve; the tag itself when the
// pcurve was not copied (one the body does not list).
int Renamed(const ZILKHashMap<int, int>& renamed, int pcurve) {
  int copy = pcurve;
  return renamed.Get(pcurve, copy) ? copy : pcurve;
}

}  // namespace

Ps_SheetBody::Ps_SheetBody(Gk_ImportContext* importContext)
    : m_sheet(nullptr),
      m_surface(0),
      m_sense(true),
      m_loopCount(0),
      m_edgeGeometry(1),
      m_curveProgress(1),
      m_trimContext(importContext),
      m_curveFailed(false),
      m_exporter(nullptr),
      m_auxiliary(nullptr) {}

Ps_SheetBody::Ps_SheetBody(const Ps_SheetBody& other)
    : m_sheet(other.m_sheet),
      m_bodies(OwnCopy(other.m_bodies)),
      m_surface(other.m_surface),
      m_sense(other.m_sense),
      m_loopCount(other.m_loopCount),
      m_edgeGeometry(other.m_edgeGeometry),
      m_curveProgress(other.m_curveProgress),
      m_trimContext(other.m_trimContext),
      m_curveFailed(other.m_curveFailed),
      m_sourceTolerance(other.m_sourceTolerance),
      m_exporter(other.m_exporter),
      m_auxiliary(other.m_auxiliary) {
  // The copy owns kernel copies of the listed pcurves, so that it and the original each delete
  // their own. A pcurve the kernel cannot copy leaves its entry out of all four lists (the guard
  // reports the failure), so that the lists stay parallel and list only what the copy owns.
  ZILKHashMap<int, int> renamed;
  try {
    for (int i = 0; i < other.m_pcurves.Count(); ++i) {
      int copy = 0;
      if (PS_KERNEL_CALL(ZILKMILCopyEntity, other.m_pcurves[i], &copy) != zilkmil::kResultOk ||
          copy == 0)
        continue;
      renamed.Add(other.m_pcurves[i], copy);
      m_pcurves.Add(copy);
      m_domains.Add(i < other.m_domains.Count() ? other.m_domains[i] : ZILKMILDomain());
      m_loopNumbers.Add(i < other.m_loopNumbers.Count() ? other.m_loopNumbers[i] : 0);
      m_setNumbers.Add(i < other.m_setNumbers.Count() ? other.m_setNumbers[i] : 1);
    }
  } catch (...) {
    // An abort while copying: the destructor of a half-made object does not run.
    if (!m_pcurves.IsEmpty())
      PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, m_pcurves.Count(), m_pcurves.begin());
    throw;
  }
  // Both maps name listed pcurves: they are re-keyed to the copies (a map walk moves the cursor,
  // so the walks go over copies of the original's maps).
  ZILKHashMap<ZILKIdentifier, ZILKDynamicArray<int>> edgeCurves(other.m_edgeCurveMap);
  edgeCurves.ResetCursor();
  ZILKIdentifier edge;
  ZILKDynamicArray<int> pcurves;
  while (edgeCurves.GetNext(edge, pcurves)) {
    ZILKDynamicArray<int> own;
    for (const int pcurve : pcurves) own.Add(Renamed(renamed, pcurve));
    m_edgeCurveMap.Add(edge, own);
  }
  ZILKHashMap<int, int> copies(other.m_pcurveCopyMap);
  copies.ResetCursor();
  int listed = 0, sheetCopy = 0;
  while (copies.GetNext(listed, sheetCopy))
    m_pcurveCopyMap.Add(Renamed(renamed, listed), sheetCopy);
}

Ps_SheetBody& Ps_SheetBody::operator=(const Ps_SheetBody& other) {
  if (this == &other) return *this;
  // Copied first, so that a failure leaves this object as it was; the pcurves this object listed
  // go with the temporary, whose destructor deletes them.
  Ps_SheetBody copy(other);
  std::swap(m_sheet, copy.m_sheet);
  m_bodies.Swap(copy.m_bodies);
  std::swap(m_surface, copy.m_surface);
  std::swap(m_sense, copy.m_sense);
  m_loopNumbers.Swap(copy.m_loopNumbers);
  std::swap(m_loopCount, copy.m_loopCount);
  m_setNumbers.Swap(copy.m_setNumbers);
  m_pcurves.Swap(copy.m_pcurves);
  m_domains.Swap(copy.m_domains);
  std::swap(m_edgeGeometry, copy.m_edgeGeometry);
  std::swap(m_curveProgress, copy.m_curveProgress);
  std::swap(m_trimContext, copy.m_trimContext);
  std::swap(m_edgeCurveMap, copy.m_edgeCurveMap);
  std::swap(m_pcurveCopyMap, copy.m_pcurveCopyMap);
  std::swap(m_curveFailed, copy.m_curveFailed);
  std::swap(m_sourceTolerance, copy.m_sourceTolerance);
  std::swap(m_exporter, copy.m_exporter);
  std::swap(m_auxiliary, copy.m_auxiliary);
  return *this;
}

Ps_SheetBody::~Ps_SheetBody() {
  // The listed pcurves are ours; the sheet and the bodies handed out are not.
  // The kernel deletes a list all or nothing: when one of them is gone already (a per-loop sheet
  // shares its parent's), the others go one by one.
  if (!m_pcurves.IsEmpty() && PS_KERNEL_CALL_EXPECTING(ZILKMILDeleteEntity, m_pcurves.Count(),
                                                       m_pcurves.begin()) != zilkmil::kResultOk)
    for (const int pcurve : m_pcurves) Ps_DeleteIfAlive(pcurve);
  m_exporter = nullptr;
  m_auxiliary = nullptr;
}

ZILKDynamicArray<Ps_BodyTag*> Ps_SheetBody::GetBodies() const {
  return OwnCopy(m_bodies);
}

void Ps_SheetBody::SetBRepExporter(ZILKBRepExporter* exporter) {
  m_exporter = exporter;
}

void Ps_SheetBody::SetAuxiliary(void* auxiliary) {
  m_auxiliary = auxiliary;
}
