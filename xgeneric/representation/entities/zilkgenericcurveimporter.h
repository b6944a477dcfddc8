// ZILKGenericCurveImporter: one 3D curve of a source connector, read through its geometry
// exporter, made into one kernel curve under the translation's morph, the caller's parameter
// interval and parameter map, and the direction the caller asks for; B-spline curves are repaired
// (coincident control points, closed but not periodic, degenerate degree 1, G1 breaks) as the
// connector's options ask.
//
// One importer per curve: the caller makes it on its stack, sets it up, imports once, reads the
// tag (and the domain) and destroys it. The kernel curve belongs to the caller; the importer owns
// no kernel entity and borrows the exporter for the one call.
#pragma once

#include "dravo/zilk_identifier.h"
#include "gk/gk_domain.h"
#include "gk/gk_linmap.h"
#include "gk/zilkmorph3d.h"
#include "zilkbase/zilp_result.h"

class ZILKBSplineDef3D;
class ZILKGeometryExporter;

class ZILKGenericCurveImporter {
 public:
  ZILKGenericCurveImporter();
  ZILKGenericCurveImporter(const ZILKGenericCurveImporter&) = delete;
  ZILKGenericCurveImporter& operator=(const ZILKGenericCurveImporter&) = delete;
  ~ZILKGenericCurveImporter();

  // The translation's transform: positions move as points, directions as vectors.
  void SetMorph(const ZILKMorph3D& morph);
  // A parameter interval in the source curve's parameter; after the import it is in the made
  // curve's parameter (a B-spline is reparametrised instead, its interval kept).
  void SetDomain(const Gk_Domain& domain);
  // The identity map, or the reversal map (scale -1, shift -0, reversed).
  void SetParamMap(const Gk_LinMap& map);

  // Imports the curve. sense: the direction wanted relative to the exporter's own (true when the
  // caller has no orientation of its own). 0 with a curve; 0x1000001 (or the exporter's failure)
  // when no curve is left.
  [[nodiscard]] ZILPResult ImportCurve(const ZILKIdentifier& curve, ZILKGeometryExporter*& exporter,
                                       const bool& sense);

  // The kernel curve made, 0 when none.
  int GetTag() const { return tag_; }
  Gk_Domain GetDomain() const { return domain_; }

  // A kernel B-spline curve of the definition moved by the morph, made periodic when it closes
  // tangentially; a degree-1 curve the kernel finds degenerate becomes a line (domain, when given,
  // re-expressed in the line's parameter). 0 when none was made.
  static int BuildBSplineCurve(const ZILKBSplineDef3D& def, const ZILKMorph3D& morph,
                               Gk_Domain* domain = nullptr);
  // BuildBSplineCurve of a copy of the definition with its coincident control points merged
  // (tolerance scaled down by the morph's scale factor).
  static int BuildCorrectedBSplineCurve(const ZILKBSplineDef3D& def, const ZILKMorph3D& morph,
                                        Gk_Domain* domain = nullptr);
  // The kernel finds a G1 break on the curve.
  static bool HasG1Discontinuity(int curve);

 private:
  [[nodiscard]] ZILPResult ImportLine(const ZILKIdentifier& curve, ZILKGeometryExporter& exporter);
  [[nodiscard]] ZILPResult ImportConic(const ZILKIdentifier& curve, ZILKGeometryExporter& exporter);
  [[nodiscard]] ZILPResult ImportBSpline(const ZILKIdentifier& curve,
                                         ZILKGeometryExporter& exporter);

  int tag_ = 0;
  Gk_Domain domain_;
  ZILKMorph3D morph_;
  Gk_LinMap map_;
};
