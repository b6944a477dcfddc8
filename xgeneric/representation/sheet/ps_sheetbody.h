// Ps_SheetBody: one trimmed face of a source B-rep made into a kernel sheet body. The trim data are
// four parallel lists, one entry per kernel pcurve (SP-curve) on the face surface: the pcurve, its
// parameter interval, the number of the loop it belongs to and its set number (always 1). They are
// what the kernel's sheet maker is handed.
//
// Ownership: the object owns the kernel pcurves listed in its trim data and deletes each of them
// exactly once. A copy takes kernel copies of the listed pcurves (and re-keys its maps to them),
// so that a copy and its original never delete one curve twice. The sheet and the bodies handed
// out by GetBodies are not owned: they go to the caller or stay in the kernel session. The
// exporter is borrowed.
#pragma once

#include <functional>

#include "dravo/zilk_identifier.h"
#include "geom/ps_trimimportcontext.h"
#include "gk/gk_domain.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hashmap.h"
#include "zilkmil/zilkmil_records.h"

class Gk_ImportContext;
class Ps_BodyTag;
class ZILKBRepExporter;
class ZILKGeometryExporter;
namespace ps_sheetbuild {
struct BuildState;
}

class Ps_SheetBody {
 public:
  explicit Ps_SheetBody(Gk_ImportContext* importContext);
  Ps_SheetBody(const Ps_SheetBody& other);
  Ps_SheetBody& operator=(const Ps_SheetBody& other);
  ~Ps_SheetBody();

  // Makes the face's sheet (ps_sheetbody_build.cpp): the face surface, every loop as pcurves on it,
  // the sheet from them, judged and made again from the other kind of edge geometry when faulty,
  // slivers removed. True when the sheet, or the bodies that replace it, are in the bodies for the
  // caller to take. The session's self-intersection and continuity checks are as they were on
  // every way out.
  [[nodiscard]] bool Build(const ZILKIdentifier& face, ZILKBRepExporter* exporter);

 private:
  // --- The steps of Build (ps_sheetbody_build.cpp, ps_sheetbody_loopsheets.cpp) ---
  bool BuildFace(const ZILKIdentifier& face, ZILKBRepExporter* exporter,
                 ZILKGeometryExporter* geometry, ps_sheetbuild::BuildState& state);
  // The face surface made and the trim context set on it; false when none was made.
  bool ImportFaceSurface(const ZILKIdentifier& face, ZILKBRepExporter* exporter,
                         ZILKGeometryExporter* geometry);
  // A B-spline face surface whose parameter box the face's span passes by more than the session
  // precision (the source lays the boundary on the surface continued past its box) is replaced by
  // the surface continued to cover the span, the old one deleted (ps_sheetbody_surfacespan.cpp).
  // A surface the kernel will not continue so stays as it was.
  void ContinueSurfaceToSpan(const double* u, const double* v);
  // Every loop of the face into the trim data; false at the first loop that fails (or, trimming
  // again with the contour test asked for, that lacks the edge geometry chosen).
  bool ImportFaceLoops(const ZILKIdentifier& face, ZILKBRepExporter* exporter, bool rebuilding,
                       ps_sheetbuild::BuildState& state);
  // One sheet per loop, each from kernel copies of its loop's pcurves; true when every loop with
  // curves gave its sheet and they are in the bodies; false with none of them left.
  bool MakeLoopSheets(const ps_sheetbuild::BuildState& state);
  // Deletes the listed pcurves, the 2D curves and the face surface they lie on (as far as nothing
  // else uses them) and empties the four lists.
  void ReleaseTrimData();
  // An abort passing through: what the build made goes, the bodies are as they were.
  void AbandonBuild(ps_sheetbuild::BuildState& state);

 public:
  // The sheet made for the face, null when none (not owned).
  Ps_BodyTag* GetBody() const { return m_sheet; }
  // The bodies made for the face, for the caller to take over.
  ZILKDynamicArray<Ps_BodyTag*> GetBodies() const;
  void SetBRepExporter(ZILKBRepExporter* exporter);
  void SetAuxiliary(void* auxiliary);

  // --- Clean-up after a repair and the trim curves (ps_sheetbody_cleanup.cpp) ---
  // Re-attaches the curves of the sheet's edges that the body check finds without a usable curve.
  int CleanUpSheet();
  // Replaces the face surface by a copy and deletes the listed pcurves; the caller clears the
  // lists.
  void DeleteTrimCurves();

  // --- 2D curves of a coedge (ps_sheetbody_curves2d.cpp) ---
  // edgeTolerance: the source edge's tolerance in model space (0 for an exact edge or none known);
  // a 2D curve straying past a bounded side of the surface's parameter box is brought inside when
  // that moves its image no farther.
  bool CreateCurves2D(const ZILKIdentifier& pcurve, Gk_Domain& domain, ZILKBRepExporter* exporter,
                      double edgeTolerance = 0.0);
  // A kernel 2D curve in the surface's parameter plane over domain, prepared, embedded on the
  // face surface and appended to the trim data (the curve is used up either way). True when the
  // boundary piece is served (appended, or skipped as degenerate).
  bool EmbedCurve2D(int curve, const Gk_Domain& domain, double edgeTolerance);
  int PrepareCurves2D(int& curve, ZILKMILDomain& interval, ZILKDynamicArray<int>& curves);
  int FlattenBSpline(int approximation, int& curve);
  bool EmbedCurveAtG1Breaks(int curve, int surface);
  bool ProjectCurveAtG1Breaks(int curve, int surface);
  // movesInPlane: the SP-curves' 2D curve is longer than a degenerate curve, so that one whose
  // image collapses runs along a pole and is kept.
  void AddPCurves(int count, const int* spCurves, bool movesInPlane = false);

  // --- Pcurves from a coedge's 3D edge curve (ps_sheetbody_curves3d.cpp) ---
  // The edge's 3D curve imported over *domain (written back in the imported curve's parameter)
  // and projected onto the face surface; the usable pcurves are appended to the trim data and
  // listed for the edge. sense: the coedge runs with the edge curve. True when the coedge is
  // served (pcurves appended, or the curve skipped as degenerate).
  bool CreateCurves3D(const ZILKIdentifier& edge, ZILKBRepExporter* exporter, Gk_Domain* domain,
                      bool sense);
  // A kernel 3D curve over *domain projected onto the face surface and the usable pcurves
  // appended (listed for the source edge when one is given); the curve is used up. A degenerate
  // curve of real length is made again by importAgain with the degeneracy fix on, counted in
  // imports (the caller's process-wide count, 1 at rest).
  bool ProjectCurve3D(int curve, Gk_Domain* domain, const ZILKIdentifier* edge, int& imports,
                      const std::function<bool()>& importAgain);

 private:
  // Takes the trim data's entries from index from on off the four lists (deleting their pcurves
  // when asked).
  void TakeBackTrimCurves(int from, bool deleteThem);
  // Lists the pcurves of the trim data from index from on under the source edge, after those
  // listed for it before.
  void ListEdgePCurves(const ZILKIdentifier& edge, int from);
  // Turns the trim data's entries from index from on round to run the other way (each curve
  // reversed and used over its whole domain, the entries in reverse order); false when a curve
  // cannot be.
  bool ReverseTrimCurvesFrom(int from);

 public:
  // --- Line fitting of nearly straight 2D curves (ps_sheetbody_linefit.cpp) ---
  bool FitLine2D(int curve, int* surface);

  // --- Face without loops and corner trimming (ps_sheetbody_freeface.cpp,
  // ps_sheetbody_trimcorners.cpp) ---
  // The sheet of a face without loops: its surface over the face's parameter span (over the unit
  // square of a plane's parameters, or the whole sphere, when the span has no extent). True when
  // the sheet was made: it is the body and the last of the bodies. The session's self-intersection
  // and continuity checks are as they were on every way out.
  [[nodiscard]] bool CreateFaceFromFreeSurface(const ZILKIdentifier& face,
                                               ZILKBRepExporter* exporter);
  // Cuts the pcurves of a one-loop face back where consecutive ones cross, dropping a pcurve whose
  // neighbours cross each other, and takes the result only when a trial sheet of it does not
  // cross itself and keeps its area within a tenth of `area` (the faulty sheet's). True when the
  // four lists were replaced (the replaced pcurves deleted, the source edges following their
  // pcurves to the new ones); false with everything as it was.
  [[nodiscard]] bool TrimAtIntersections(double area);
  // The number of distinct loop numbers of the trim data.
  int CountLoops();

  // --- Loops of the face (ps_sheetbody_loops.cpp, ps_sheetbody_exclusiveloops.cpp) ---
  // Appends the trim curves of the loop's coedges, from the edges' 3D curves or from the coedges'
  // own 2D curves as m_edgeGeometry says. A coedge without usable geometry, or of no length on
  // the 3D route, is skipped (and still counted for the progress). False when a coedge fails: on
  // the 3D route the failure is recorded and the loop goes on when "/XGeneric/PCurveFailedFaces"
  // is on.
  bool ImportLoop(const ZILKIdentifier& loop, ZILKBRepExporter* exporter);
  // The source edge's tolerance in model space; 0 for an exact edge, or when it cannot be read.
  double EdgeTolerance(const ZILKIdentifier& edge, ZILKBRepExporter* exporter) const;
  // The tolerance the source edge holds, exact or not, in model space; 0 when it cannot be read.
  double HeldEdgeTolerance(const ZILKIdentifier& edge, ZILKBRepExporter* exporter) const;
  // For a face of several loops whose sheet has faces crossing themselves (body-check fault 22):
  // one sheet per loop, the inner ones subtracted from the outer, the result taken when it checks
  // no worse. True: the sheet holds the single result, or the bodies hold the clean pieces (the
  // entry sheet deleted either way). False: the entry sheet is the sheet again and every body
  // made on the way is gone. The trim data are empty after it, whatever the outcome, unless it
  // gave up before touching them; the general-topology switch is as it was.
  bool SplitExclusiveLoops(const ZILKIdentifier& face, ZILKBRepExporter* exporter);
  // The split above over loops numbered 0 .. loops-1, each taken into the trim data by importLoop.
  bool SplitExclusive(int loops, const std::function<bool(int)>& importLoop);
  // Deletes the listed pcurves (the face surface replaced by a copy, the old one deleted when
  // nothing uses it) and empties the four lists.
  void ResetTrimCurves();

  // --- Sheet from the trim data (ps_sheetbody_makesheet*.cpp) ---
  // The kernel's sheet from the surface and the trim data, swept over the tolerances 1e-6 to
  // 0.001 and steered by the kernel's check of each attempt (loops reversed, the tolerance window
  // narrowed, the corners trimmed once, the sheet healed). True when the sheet is made: it is the
  // body, turned with the face, and the source edges are told the sheet edges made from them.
  // False with nothing the sweep made left in the session and the session's continuity check as
  // it was.
  [[nodiscard]] bool MakeSheetFromPCurves();

 private:
  // The tests set the trim data a face's Build would have set (surface, sense, loop number).
  friend class Ps_SheetBodyCurvesTest;
  // Appends one pcurve to the four lists of the trim data, in the current loop, set 1.
  void AppendTrimCurve(int pcurve, const ZILKMILDomain& interval);
  // Tells the toolkit which new edges of the sheet came from which source edge, with their
  // attributes and layers (ps_sheetbody_events.cpp).
  void FireTranslateEntityEvent(int sheet);

  Ps_BodyTag* m_sheet;
  ZILKDynamicArray<Ps_BodyTag*> m_bodies;
  int m_surface;
  bool m_sense;
  ZILKDynamicArray<int> m_loopNumbers;
  int m_loopCount;
  ZILKDynamicArray<int> m_setNumbers;
  ZILKDynamicArray<int> m_pcurves;
  ZILKDynamicArray<ZILKMILDomain> m_domains;
  // 2: the edges' 3D curves trim the face; any other value: the coedges' own 2D curves.
  int m_edgeGeometry;
  int m_curveProgress;
  Ps_TrimImportContext m_trimContext;
  // Source edge to the pcurves made for it from its 3D curve.
  ZILKHashMap<ZILKIdentifier, ZILKDynamicArray<int>> m_edgeCurveMap;
  // Listed pcurve to the copy the sheet was made from (0 when that copy failed).
  ZILKHashMap<int, int> m_pcurveCopyMap;
  bool m_curveFailed;
  // The largest tolerance the source edges of the loops taken so far hold, in the document's
  // unit (0 when none can be read): the sheet maker tries it before its own series.
  double m_sourceTolerance = 0.0;
  ZILKBRepExporter* m_exporter;
  void* m_auxiliary;

  // The tests reach the trim data and the entity events through one accessor of their own.
  friend class Ps_SheetBodyTestAccess;
  // The tolerance sweep of MakeSheetFromPCurves, which reads and reorders the trim data.
  friend class Ps_SheetSweep;
  // The sheet body of a trimming region: these pipelines over the region's curves.
  friend class Ps_RegionSheetBody;
  // Set for a region's sheet body: its curves have no source edges, so the sheet maker keeps no
  // copy record and tells the toolkit of no entity.
  bool m_regionSource = false;
};
