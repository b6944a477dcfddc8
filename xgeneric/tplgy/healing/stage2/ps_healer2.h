// Ps_Healer2: the tolerant-modelling healer of one kernel body. It is made on the body, runs its
// repairs over it, and leaves its outcome in fields its caller reads: bodies that replace the
// body, a mark that the body is to be dropped, or neither (healed in place).
#pragma once

#include "tplgy/healing/shared/ps_healingjudge.h"
#include "tplgy/healing/stage1/ps_healerboundaryrepairs.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_hashlist.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_records.h"

class Ps_Healer2 {
 public:
  // A healer of the body; its kernel body type is read at once (2 when the kernel answers none).
  explicit Ps_Healer2(int body);
  // A healer of the first part a native part file holds; further parts are left in the session
  // untouched. When the read gives no part (the file is missing, unreadable or empty), the healer
  // has no body (Body 0): there is nothing for it to heal, and a run must leave the session as it
  // was.
  explicit Ps_Healer2(const char* partFile);
  // Copies own their lists: a change to one healer's lists is never seen through another.
  Ps_Healer2(const Ps_Healer2& other);
  Ps_Healer2& operator=(const Ps_Healer2& other);
  ~Ps_Healer2() = default;

  // A list of the bodies that replace Body, in storage of the caller's own.
  ZILKDynamicArray<int> GetResultBodies() const;
  // The kernel body type recorded at construction (2 when the query gave none).
  int GetBodyType() const { return BodyType; }
  // True once the leftover-face sewing found every face of the body excluded.
  bool HasNoLeftoverFaces() const { return NoLeftoverFaces; }

  // ---- Body repair and leftover faces ----
  // The kernel's whole-body repair between two body checks, kept only when the second check is
  // not worse than the first; a repair that is rolled back leaves Body under its tag from before
  // the repair. True when the repair and the last check ran without failure (or when a clean
  // body was left alone because the model is not to be cleaned); it does not tell whether the
  // repair was kept.
  bool CheckAndRepairBody();
  // Treats the faces the body check reports with bad loops: a face without loops is recorded in
  // ExcludedFaces, a face with a loop that cannot be classified gets tolerant edges, any other
  // face has its surface attached again. The result of the last step run.
  ZILKMILResult ResetEdgeTolerances();
  // Replaces the body by a sheet of all its faces but the excluded ones (sewn when the options
  // ask for it and the body is a solid); every face excluded marks the body to be dropped.
  ZILKMILResult SewLeftoverFaces();

  // Limits of the edge and vertex tolerance repairs.
  static double MaxEdgeTolerance;
  static double MinEdgeTolerance;
  static double MaxVertexTolerance;

  // The body being healed; every step works on it.
  int Body = 0;
  // A sheet body that surface re-lofting made to take the body's place.
  int ReplacementBody = 0;
  // The bodies that replace Body after healing; empty when Body was healed in place.
  ZILKDynamicArray<int> ResultBodies;
  // Body is to be dropped.
  bool DropBody = false;
  // The last check-driven dispatch met a fault after which redundant topology is deleted.
  bool NeedsClean = false;
  // 2 solid, 3 wire, 4 sheet, 5 mixed.
  int BodyType = 2;
  // Two tag sets that are made, copied and freed with the healer.
  ZILKHashList<int> TagSet1;
  ZILKHashList<int> TagSet2;
  // Faces the edge-tolerance reset takes out of the body.
  ZILKDynamicArray<int> ExcludedFaces;
  ZILKDynamicArray<int> AuxTagList1;
  ZILKDynamicArray<int> AuxTagList2;
  // Where the face repair found the surface intersecting itself.
  ZILKMILUVPoint SelfInterxnPoint;
  // Set by the leftover-face sewing when every face of the body is in ExcludedFaces.
  bool NoLeftoverFaces = false;

 private:
  // Body and the fields that follow from it.
  void SetBody(int body);

  // ---- Edge and vertex repairs, the measures they share and the plain accessors -------------
 public:
  // Sets the vertex's tolerance to the largest distance between its point and the curves and
  // surfaces that meet there; three times that after each refusal while below MaxVertexTolerance
  // (five tries at most). The result of the last kernel call (0 when nothing needed doing).
  static ZILKMILResult FixVertexTolerance(int vertex);
  // Merges the two vertices of an edge shorter than 1e-5 (its second vertex remains and gets
  // its tolerance fixed); otherwise marks the body for dropping when the edge's one face starts
  // with an edge whose curve has the kernel's parametrisation kind 3. An edge whose geometry or
  // length cannot be read is left alone and the failing query's result returned.
  ZILKMILResult FixEdgeVerticesTouch(int edge);
  // Lets the kernel recompute the tolerances of the edges at both vertices of the edge, then
  // lowers each vertex's tolerance to the largest of them (at least 5e-9), tripling after each
  // refusal, three tries at most. The result of the last kernel call.
  ZILKMILResult ResetVertexTolerances(int edge);
  // The largest distance of eleven points of the curve over the interval (ends included) from
  // the face's surface. A failing query ends the sampling with its result, the deviation being
  // the largest distance found before it.
  ZILKMILResult GetCurveDeviationFromFace(const int& curve, ZILKMILDomain interval, const int& face,
                                          double& deviation);
  // The distance from the point to a curve or surface; written whatever the result.
  static ZILKMILResult GetDistanceToGeometry(ZILKMILVector point, const int& geometry,
                                             double& distance);

  ZILKMILUVPoint GetSelfInterxnPoint() const { return SelfInterxnPoint; }
  void SetSelfInterxnPoint(ZILKMILUVPoint point) { SelfInterxnPoint = point; }
  // The list accessors replace the whole target list with a copy; a list given itself is kept.
  void GetAuxTagList1(ZILKDynamicArray<int>& out) const;
  void GetAuxTagList2(ZILKDynamicArray<int>& out) const;
  void SetAuxTagList1(const ZILKDynamicArray<int>& list);
  void SetAuxTagList2(const ZILKDynamicArray<int>& list);

  // ---- The stage-2 run, its check-driven steps and the mend (ps_healer2_driver*.cpp,
  // ps_healer2_mend*.cpp) ----
 public:
  // Heals Body end to end: geometry simplification (deep healing), the tolerant modelling, the
  // deletion of redundant topology when the last check asked for it, the face self-intersection
  // removal and, with deep healing, the edge-tolerance reset and the leftover-face sewing. The run
  // is judged as a whole (Ps_HealingJudge): one that left the body worse is taken back (Body,
  // ReplacementBody and ResultBodies as they were; DropBody stands). True only when what it left
  // checks clean; Outcome tells healed, improved or failed, DropBody and ResultBodies the rest.
  // Without deep healing a body the judge's check finds clean is not repaired, judged or
  // mended: only its coedges missing their 2D curves are given them (CompleteCleanBody).
  bool RunHealing();
  // The edge repair of each edge of a clean body that has a coedge without a 2D curve (the whole
  // edge pass when the coedges cannot be listed), kept only when the body still checks clean after
  // it (taken back otherwise). False when it could be neither kept nor taken back: the judged run
  // then heals the body.
  bool CompleteCleanBody();
  // What the last RunHealing did, and the standard check's faults before and after it.
  Ps_HealingOutcome Outcome = Ps_HealingOutcome::kFailed;
  int FaultsBefore = -1;
  int FaultsAfter = -1;
  // The boundary repairs the last run made before its other steps (kept only where they left
  // fewer faults, and undone with the run when it is taken back).
  Ps_BoundaryRepairs BoundaryRepairs;
  // The steps RunHealing judges.
  void RunSteps();
  // The basic edge (and face) pass between its task events, then the check-driven step of the
  // body's type: the advanced step for a sheet, the mend for any other body. The basic pass's
  // result, or the advanced step's for a sheet.
  ZILKMILResult DoTolerantModelling();
  // The kernel's edge repair on every edge of Body and, with deep healing, the face repair on
  // every face. The release of the last list read; 157 with deep healing when Body has no face.
  ZILKMILResult DoBasicTolerantModelling();
  // Checks Body and repairs at the faults: vertex tolerances at vertices off their curves or
  // surfaces, touching vertices at short edges. The last repair's result, the check's when none
  // ran, 157 when the check was interrupted before it reported.
  ZILKMILResult DoAdvTolerantModelling();
  // Checks Body, hands the edges around the vertices off their curves or surfaces to the
  // kernel's mend and repairs the tolerances of the vertices the mend reports. Always true.
  bool NewMendBody();

  // ---- Face self-intersection removal (ps_healer2_selfinterxn*.cpp) ----
 public:
  // Removes the points where a face's boundary runs into itself, as the body check reports
  // them. The result of the last removal, or of the body check when it reported none.
  ZILKMILResult RemoveFaceSelfIntersections();

  // ---- Face repair and surface re-lofting (ps_healer2_facerepair*.cpp) ----
 private:
  // The kernel's face repair with its two settings, re-lofting the surface where it crosses
  // itself; the face tag may be replaced in place. The second run's result.
  ZILKMILResult FaceRepair(int& face);
  // Where the face's surface crosses itself, gives the face a surface lofted through iso-curves
  // of the old one (a one-face sheet, or a face covering its whole surface in a sheet, may be
  // replaced by new sheets instead). 86 when no strategy gave the face a new surface or sheet;
  // otherwise the result of the last query (0 when the surface does not cross itself).
  ZILKMILResult FixSurfSelfInterxn(int& face);
  // Lofts through the iso-curves away from SelfInterxnPoint (in u, then in v; the full set, then
  // a sparser one). True when the face got a new surface or new sheets; nothing is left behind
  // otherwise.
  bool FixSurfaceInterXParamCurves(int surface, int face);
  // Lofts through the iso-curves that pass the geometry check (in u, then in v). As above.
  bool FixSurfaceSelfInterXParamCurve(int surface, int face);
  // Rebuilds a surface one of whose sides has collapsed and puts it on its one face: 0 when done,
  // 157 otherwise. A collapsed surface no face holds is deleted, with the unused geometry built
  // on it.
  ZILKMILResult Fixdegeneracy(int surface);
  // Tests reach the face repair through this probe.
  friend struct Ps_Healer2FaceRepairProbe;

 private:
  // Tests reach the private edge repair through this probe.
  friend struct Ps_Healer2EdgeRepairProbe;
  // The kernel's edge repair of one edge, undone when it fails, removes the edge or leaves it
  // without geometry; then a tolerance grown from the distance between the edge's curve and its
  // faces (raised to MinEdgeTolerance): 2, 10, 50 and 250 times it while below
  // MaxEdgeTolerance. 0 when repaired or when the curve lies on its faces, 157 when the edge has
  // no curve, otherwise the last tolerance try's result or the last face's sampling result.
  ZILKMILResult EdgeRepair(int edge);

  // ---- Face-face inconsistency and re-instancing (ps_healer2_unstitch*.cpp) ----
 public:
  // The body's pieces when the check finds faces of it crossing or overlapping one another: a
  // sheet body of each such face and one of the rest (a sheet of the rest that still has faults
  // is taken apart in turn, its pieces taking its place and it going). Empty when nothing was
  // taken apart, and then no piece is left behind. A body found inside out is reversed once,
  // whatever the answer. The body is never deleted here. With `reinstance`, every instance that
  // placed the body places a new assembly of the pieces; when not every one can, the body is not
  // taken apart. Nothing is done while "/XGeneric/AbsolutelyNoHealing" is on.
  [[nodiscard]] static ZILKDynamicArray<class Ps_BodyTag*> UnstitchInconsistentFaces(
      int body, bool reinstance);
  // Under "DeepHealing" (read for each body), ResultBodies taken apart the same way: with none,
  // Body's pieces (Body re-instanced by them); otherwise each result body replaced by its pieces
  // and deleted. Then, whatever "DeepHealing" says, Body's instances place an assembly of the new
  // list, all of them or none. When they cannot, nothing stands in Body's place: the splits are
  // undone, the result bodies no instance places are deleted and ResultBodies is emptied, so that
  // Body stays where it is placed.
  void SplitInconsistentBodies();
  // Every instance of Body made to refer to a new empty assembly, then Body deleted (also when
  // nothing instances it); all or none: false, with the instances and Body as they were, when
  // the instances cannot be read, the assembly cannot be made, an instance cannot be re-pointed
  // or Body cannot be deleted. Body is deleted only when no instance refers to it.
  [[nodiscard]] bool ReplacePartByAssembly();

  // ---- end of stage-2 face-face group ----
};
