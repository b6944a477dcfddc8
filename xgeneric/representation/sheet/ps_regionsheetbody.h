// Ps_RegionSheetBody: kernel sheet bodies on one kernel surface from a trimming region of the
// toolkit (its contours, outer first, each a list of Jordan arcs carrying a 3D curve and a pcurve).
// It is the sheet body's pipelines with the region as the curve source: the arcs' curves become
// kernel curves through the toolkit curve translators and then go the sheet body's ways (projection
// or embedding, the sheet maker, the split of exclusive loops); no source edges are recorded and
// the toolkit is told of no entity.
//
// Ownership: as the sheet body's: the listed pcurves are owned and deleted once; the sheet and the
// bodies handed out are not. The region and its contour and arc handles are held only while an
// operation runs.
#pragma once

#include "gk/gk_domain.h"
#include "gk/gk_region.h"
#include "representation/sheet/ps_sheetbody.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkmil/zilkmil_records.h"

class Ps_RegionSheetBody {
 public:
  Ps_RegionSheetBody(int surface, bool sense, ZILKDynamicArray<int> pcurves,
                     ZILKDynamicArray<ZILKMILDomain> domains, ZILKDynamicArray<int> loopNumbers,
                     ZILKDynamicArray<int> setNumbers, Ps_TrimImportContext trimContext);
  Ps_RegionSheetBody(const Ps_RegionSheetBody&) = delete;
  Ps_RegionSheetBody& operator=(const Ps_RegionSheetBody&) = delete;
  ~Ps_RegionSheetBody() = default;

  ZILKDynamicArray<Ps_BodyTag*> GetBodies() const { return m_body.GetBodies(); }
  Ps_BodyTag* GetBody() const { return m_body.m_sheet; }
  void SetBody(Ps_BodyTag* sheet) { m_body.m_sheet = sheet; }
  void SetBRepExporter(ZILKBRepExporter* exporter) { m_body.SetBRepExporter(exporter); }
  void SetAuxiliary(void* auxiliary) { m_body.SetAuxiliary(auxiliary); }
  // 1: the arcs' 3D curves, projected onto the surface, trim it; any other value: their pcurves.
  void SetEdgeGeometry(int edgeGeometry) { m_body.m_edgeGeometry = edgeGeometry; }
  int GetLoopCount() const { return m_body.m_loopCount; }
  void SetLoopCount(int loops) { m_body.m_loopCount = loops; }
  bool CurveFailed() const { return m_body.m_curveFailed; }
  int PCurveCount() const { return m_body.m_pcurves.Count(); }
  // The surface the pcurves lie on (a kernel copy of the one given once the split has reset the
  // trim data).
  int GetSurface() const { return m_body.m_surface; }

  // For a region of several contours whose sheet (made from all of them, m_loopCount their
  // number) has faces crossing themselves: one sheet per contour, the inner ones subtracted from
  // the outer one, the result taken when it checks no worse. True: the sheet holds the single
  // result, or the bodies hold the clean pieces (the entry sheet deleted either way). False: the
  // entry sheet is the sheet again and every body made on the way is gone. The trim data are
  // empty after it unless it gave up before touching them.
  [[nodiscard]] bool SplitExclusiveContours(Gk_RegionHandle region);
  // Appends the trim curves of the contour's arcs (the contour number is m_loopCount). Arcs
  // without the curve the edge geometry selects are passed over; true when one was taken.
  [[nodiscard]] bool ImportContour(Gk_ContourHandle contour);
  [[nodiscard]] bool ImportJordon3D(Gk_JordonHandle jordon);
  [[nodiscard]] bool ImportJordon2D(Gk_JordonHandle jordon);
  // The toolkit 3D curve over domain (written back in the kernel curve's parameter) made into
  // pcurves on the surface and appended; forward false runs the curve the other way.
  [[nodiscard]] bool CreateCurve3D(ZILKCurve3DHandle curve, Gk_Domain& domain, bool forward);
  // The toolkit pcurve over domain (written back) embedded on the surface and appended.
  [[nodiscard]] bool CreateCurve2D(ZILKCurve2DHandle pcurve, Gk_Domain& domain);
  // The sheet from the trim data: the sheet body's sheet maker.
  [[nodiscard]] bool MakeSheetFromPCurves() { return m_body.MakeSheetFromPCurves(); }

 private:
  Ps_SheetBody m_body;
};
