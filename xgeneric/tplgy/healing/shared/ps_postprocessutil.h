// Ps_PostProcessUtil: body-level questions and clean-ups asked after a body was built, healed or
// sewn: sliver sheets, the size box, remaking a sheet from its surface, taking out sliver and
// degenerate faces, sewing the body again; and the repairs of wire bodies.
#pragma once

#include <cstdint>

#include "zilkbase/zilk_dynamic_array.h"

class Ps_BodyTag;
struct ZILKMILVector;

class Ps_PostProcessUtil {
 public:
  // Lists of bodies handed between the operations: body tags widened to pointer size.
  using BodyList = ZILKDynamicArray<std::int64_t>;

  // The object owns nothing: the body lives in the kernel session.
  explicit Ps_PostProcessUtil(int body) : body_(body) {}
  Ps_PostProcessUtil(const Ps_PostProcessUtil&) = default;
  Ps_PostProcessUtil& operator=(const Ps_PostProcessUtil&) = default;
  ~Ps_PostProcessUtil() = default;

  int GetBody() const { return body_; }

  // --- Slivers, size box, sheet remaking, degenerate faces and sewing ---

  // True when the body is a one-face sheet too thin to keep: its area over its boundary length
  // is at most 5.5e-6 (a sheet without boundary is judged as the solid it encloses). *result
  // gets the kernel's answer to the mass-property request; it is untouched for a body that is
  // not a sheet. Leaves the session's check switches as they were.
  bool IsSliverSheet(int* result);
  // The test without mass properties: a one-face body whose face spans at most 1e-5 in one
  // parameter on a plane or swept surface, or on a B-spline surface that is not both periodic
  // and closed in that parameter; or whose face has no loops and whose whole surface makes a
  // sliver sheet. False when the kernel cannot give the face's span.
  bool IsSliverByFaceSpan();
  // For a sheet with area and no boundary: true when the solid it encloses is a sliver (volume
  // over area at most 5.5e-6, or at most 3e-5 with a volume of at most 5.5e-11). False for a
  // body with a solid region.
  bool IsSliverWhenSolid();
  // True when the body's box reaches outside [-500, 500] in any coordinate.
  bool IsOutsideSizeBox();
  // For a one-face sheet whose check shows fault 9: makes a new sheet from the face's surface
  // over its span. On true the object holds the new sheet; the caller deletes the old body.
  bool RemakeSheetFromSurface();
  // Subtracts the sliver faces (area over boundary length below 5e-6) of a body of two or more
  // faces. On true the resulting bodies are appended to *bodies and replace the body; on false
  // nothing made here is left in the session.
  bool RemoveSliverFaces(BodyList* bodies);
  // Deletes the listed faces that are degenerate (degenerate span, or area over boundary length
  // below 5e-6), opening a solid first, then sews the body again. The number deleted.
  int DeleteDegenerateFaces(int count, const int* faces);
  // DeleteDegenerateFaces over every face of a body of two or more faces; true when one went.
  bool DeleteAllDegenerateFaces();
  // Sews the body with the sewing tolerance series of the options (Ps_SewTolSeriesFromOptions),
  // at the series' maximum last. True when the kernel returned a sewn body. The object keeps its
  // body.
  bool StitchBody();
  // Deletes from the kernel, and drops from the list, every body that is a sliver: one with
  // neither faces nor edges, and one that the sliver test flags with the kernel's mass-property
  // answer 0 or 146 (an edge-less body with faces, such as a whole spherical sheet, goes to the
  // test like any other). Null and dead tags leave the list too. The order of the bodies kept is
  // unchanged.
  static void RemoveSliverSheets(ZILKDynamicArray<Ps_BodyTag*>& bodies);

  // --- Wire repairs and edge merging ---
  // The repairs append to `bodies` the bodies that replace the held one: new wire bodies, or the
  // held body itself when the repair cannot be made. They never delete the held body (the caller
  // does when it takes the results), and every body they make and do not hand out is deleted.
  // Each leaves the session's check switches as it found them.

  // One wire body per edge that has a curve, over the edge's interval; the body itself when none
  // was made.
  void SplitWireIntoEdges(BodyList& bodies);
  // For a body of one edge: a wire of the edge curve made again as a B-spline (tolerance 1e-4).
  // False, with the body appended, when that cannot be made.
  bool RemakeWireAsBSpline(BodyList& bodies);
  // A wire body of the edge's curve over the edge's interval (none for an interval shorter than
  // 1e-6), made with the continuity check on and the self-intersection check off. *wire is the
  // new body, 0 when none was made; true when one was.
  static bool MakeWireFromEdge(int edge, int* wire);
  // Appends a one-edge wire per edge of the body; false, with the body appended, for a body
  // without edges.
  static bool CollectEdgeWires(int body, BodyList& bodies);
  // Takes the body apart into one-edge wires and repairs each (Ps_FixCurveGeomErrors, the healer's
  // curve repair). True when it came apart into more than one piece; otherwise the body is
  // appended.
  static bool SplitWireAndRepairEdges(int body, BodyList& bodies);
  // Cuts a one-edge wire at the point (normally where the check found the curve crossing
  // itself), leaving a gap of 1e-4 each side, into wires of B-splines of the pieces longer than
  // 1e-7. A wire of several edges is split into its edges instead. True when the body was cut;
  // false with the body appended when it was not.
  bool SplitWireAtPoint(const ZILKMILVector& point, BodyList& bodies);
  // Cuts the wire at the point, then cuts again every piece whose check still finds a crossing.
  [[nodiscard]] BodyList SplitWireAtFaultPoints(const ZILKMILVector& point);
  // Cuts the edge's curve at its tangent breaks inside the edge into B-spline wires, leaving `gap`
  // each side of every break. When a piece gives no wire the whole split is made once more with
  // the gap 2.5e-4, the first pass's wires deleted; when that fails too, or no wire was made, the
  // body is appended. False, with the body appended, when the edge has no curve.
  bool SplitWireAtG1Discontinuities(int edge, BodyList& bodies, double gap);
  // Splits every B-spline edge of a wire body at its tangent breaks, in place, each piece carrying
  // a B-spline of its part of the curve. False for a body that is not a wire.
  bool EtchWireAtG1Discontinuities();

  // Removes spikes from the faces of the body: where two neighbouring edges of a face of four or
  // more edges lie on top of each other (deviation at most 5e-7) the overlapping part is
  // collapsed. False when the body's faces cannot be listed.
  bool MergeCoincidentVertices();
  // The vertex two edges share, given their (start, end) vertices: the first edge's start when
  // it is an end of the second, else its end when that is, else 0.
  static int GetCommonVertex(const int first[2], const int second[2]);
  // Collapses the edge so that its ends become the vertex, which must be one of them: the edge
  // and its other vertex go. 92 when the vertex is not an end of the edge; otherwise the kernel's
  // answer.
  [[nodiscard]] static int CollapseEdgeInto(int edge, int vertex);

  // --- end of wire repairs and edge merging ---

 private:
  // IsSliverSheet; the face-span test is its fallback only when spanFallback is set, so that the
  // sheet the face-span test makes from a surface is not judged by the face-span test again.
  bool SliverSheet(int* result, bool spanFallback);

  int body_;
};
