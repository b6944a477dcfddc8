// Ps_PostProcessUtil: body-level questions and clean-ups asked after a body was built, healed or
// sewn: sliver sheets, the size box, remaking a sheet from its surface, taking out sliver and
// degenerate faces, sewing the body again; and the repairs of wire bodies.
#pragma once

#include <cstdint>

#include "zilkbase/zilk_dynamic_array.h"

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
  // Sews the body with the tolerance series from XGeneric_MinSewTol to XGeneric_MaxSewTol by
  // XGeneric_SewTolStep. True when the kernel returned a sewn body. The object keeps its body.
  bool StitchBody();
  // The sewing tolerance series StitchBody passes, from the options: the minimum times the step
  // to the powers 0, 1, ... up to the maximum; *gapWidth (when given) gets the gap width to sew
  // at. A maximum at or below the minimum gives the minimum alone; a non-positive or non-finite
  // value, or a step of 1 or less, is replaced by the option's registered default with a warning;
  // the series stops after 100 widths (the kernel still sews at the gap width last).
  static ZILKDynamicArray<double> SewingTolerances(double* gapWidth);

  // --- Wire repairs and edge merging ---

  // --- end of wire repairs and edge merging ---

 private:
  // IsSliverSheet; the face-span test is its fallback only when spanFallback is set, so that the
  // sheet the face-span test makes from a surface is not judged by the face-span test again.
  bool SliverSheet(int* result, bool spanFallback);

  int body_;
};
