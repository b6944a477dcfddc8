// ZILKGenericSurfaceImporter: one surface of a source connector, read through its geometry
// exporter, made into one kernel surface under the translation's morph. Planes, cylinders,
// cones, spheres, tori, swept, spun, offset and B-spline surfaces are made by the connector's
// shared kernel-surface makers (geom/ps_kernelsurfacemaker.h); B-spline nets get the repairs of
// the surface translator (coincident control points, poles, G1 breaks) as the options ask.
//
// After the import the caller reads:
//   GetTag       the kernel surface, 0 when none was made (the caller owns it);
//   GetParamMap  the map from the kernel surface's parameters to the source surface's own
//                (u, v): a face's 2D curves reach the kernel surface through its inverse;
//   GetSense     whether the kernel surface's normal points as the face does (the face sense
//                given to the importer, true for the source surface's own normal);
//   GetSmoothingMove  how far the repair of G1 breaks moved the surface from the source's (kernel
//                units, a bound for every point): 0 when none was smoothed. Edges that lay on the
//                source surface lie this much further off the kernel one.
//
// One importer per surface: made on the caller's stack, set up, imported once, read, destroyed.
// Nothing the import made and did not hand back is left in the session.
#pragma once

#include "dravo/zilk_identifier.h"
#include "gk/gk_bilinmap.h"
#include "gk/gk_span.h"
#include "gk/gk_surfapproxinfo.h"
#include "gk/zilkmorph3d.h"
#include "gk/zilkpoint3d.h"
#include "zilkbase/zilp_result.h"

class ZILKGeometryExporter;

class ZILKGenericSurfaceImporter {
 public:
  ZILKGenericSurfaceImporter();
  // span: the face's parameter span in the source surface's own parameters (an offset the kernel
  // cannot hold is approximated over it).
  ZILKGenericSurfaceImporter(ZILKGeometryExporter* exporter, bool faceSense, const Gk_Span& span);
  ZILKGenericSurfaceImporter(const ZILKGenericSurfaceImporter&) = delete;
  ZILKGenericSurfaceImporter& operator=(const ZILKGenericSurfaceImporter&) = delete;
  ~ZILKGenericSurfaceImporter();

  void SetMorph(const ZILKMorph3D& morph) { morph_ = morph; }
  // True when the face runs with the source surface's normal.
  void SetSense(bool faceSense) { faceSense_ = faceSense; }
  void SetExporter(ZILKGeometryExporter* exporter) { exporter_ = exporter; }

  // 0 with a kernel surface; 0x1000001 (or the exporter's failure on the surface's kind or data)
  // with none, and then nothing made is left in the session.
  [[nodiscard]] ZILPResult ImportSurface(const ZILKIdentifier& surface);

  int GetTag() const { return tag_; }
  bool GetSense() const { return resultSense_; }
  Gk_BiLinMap GetParamMap() const { return map_; }
  Gk_SurfApproxInfoHandle GetApproxInfo() const { return approxInfo_; }
  double GetSmoothingMove() const { return smoothingMove_; }

  // The kernel finds a G1 break on the B-spline surface in u or in v.
  static bool HasG1Discontinuity(int surface);
  // The surface with every interior knot of full multiplicity split in two (a millionth of the
  // way to the next knot); the given surface when the split one is still broken or faulty (the
  // split one is then deleted).
  static int MakeG1ByKnotPerturbation(int surface);

  // Whether the kernel surface's normal points as the face does: the face's sense, the
  // exporter's `forward` (the source surface's normal is the data form's S_a x S_b) and whether
  // the map from the kernel's parameters to the data form's keeps the orientation.
  static bool ResultSense(bool faceSense, bool exporterForward, bool kernelToDataForward);

 private:
  // What a kind's import made: the surface and the map from its parameters to the data form's.
  struct Made {
    int tag = 0;
    Gk_BiLinMap kernelToData;
    // False when the kernel surface's normal is turned against what the map's orientation says
    // (a B-spline replaced by a cylinder of the opposite normal).
    bool normalFollowsMap = true;
    // How far the G1 repair moved the surface (kernel units); 0 when it did nothing.
    double smoothingMove = 0.0;
  };

  [[nodiscard]] ZILPResult ImportPlane(const ZILKIdentifier& surface, Made& made);
  [[nodiscard]] ZILPResult ImportConical(const ZILKIdentifier& surface, Made& made);
  [[nodiscard]] ZILPResult ImportSphere(const ZILKIdentifier& surface, Made& made);
  [[nodiscard]] ZILPResult ImportTorus(const ZILKIdentifier& surface, Made& made);
  [[nodiscard]] ZILPResult ImportSwept(const ZILKIdentifier& surface, Made& made);
  [[nodiscard]] ZILPResult ImportSpun(const ZILKIdentifier& surface, Made& made);
  [[nodiscard]] ZILPResult ImportOffset(const ZILKIdentifier& surface, Made& made);
  [[nodiscard]] ZILPResult ImportBSpline(const ZILKIdentifier& surface, Made& made);

  // Imports a profile curve with the curve importer under the morph: its kernel tag, and
  // profile = scale * kernel + shift relating the kernel curve's parameter to the profile's.
  // interval (the profile's own parameters; empty when unknown) becomes the kernel curve's
  // interval. 0 when no curve was made.
  int ImportProfile(const ZILKIdentifier& profile, Gk_Domain& interval, double& scale,
                    double& shift, ZILPResult& result);

  ZILKGeometryExporter* exporter_ = nullptr;
  bool faceSense_ = true;
  bool exporterDirection_ = true;
  bool resultSense_ = true;
  Gk_Span span_;
  // The source surface's own (u, v) to the data form's (a, b), as the exporter answered it.
  Gk_BiLinMap sourceToData_;
  Gk_BiLinMap map_;
  Gk_SurfApproxInfoHandle approxInfo_;
  int tag_ = 0;
  double smoothingMove_ = 0.0;
  ZILKMorph3D morph_;
};
