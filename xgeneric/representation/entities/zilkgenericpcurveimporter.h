// ZILKGenericPCurveImporter: one 2D curve of a source connector (in the parameter plane of a face's
// surface), read through its geometry exporter, made into one kernel 2D B-spline curve in the
// parameter space of the kernel surface imported for that face. Only B-spline pcurves are read.
//
// One importer per coedge, on the caller's stack; the kernel curve belongs to the caller; the
// importer owns no kernel entity and borrows the exporter for the one call.
#pragma once

#include "dravo/zilk_identifier.h"
#include "gk/gk_bilinmap.h"
#include "gk/gk_domain.h"
#include "gk/gk_linmap.h"
#include "gk/zilkmorph3d.h"
#include "zilkbase/zilp_result.h"

class ZILKGeometryExporter;

class ZILKGenericPCurveImporter {
 public:
  ZILKGenericPCurveImporter();
  ZILKGenericPCurveImporter(const ZILKGenericPCurveImporter&) = delete;
  ZILKGenericPCurveImporter& operator=(const ZILKGenericPCurveImporter&) = delete;
  ~ZILKGenericPCurveImporter();

  // The translation's transform: kept, not applied (the curve lies in a parameter plane).
  void SetMorph(const ZILKMorph3D& morph);
  // The coedge's parameter interval; handed back unchanged.
  void SetDomain(const Gk_Domain& domain);
  // The face surface's u/v parameter map as the surface import left it: control points go
  // through its inverse.
  void SetParamMap(const Gk_BiLinMap& map);
  // The direction wanted relative to the exporter's parametrisation.
  void SetSense(bool sense);
  // A last map of the curve's parameter, after the exporter's parametrisation is undone: the
  // parameter of the kernel edge the curve is meant for (identity unless set).
  void SetParameterMap(const Gk_LinMap& map);

  // Imports the 2D curve: 0 with a curve, 0x1000001 (or the exporter's failure) without one.
  [[nodiscard]] ZILPResult ImportPCurve(const ZILKIdentifier& pcurve,
                                        ZILKGeometryExporter*& exporter);

  // The kernel 2D curve made, 0 when none.
  int GetTag() const { return tag_; }
  Gk_Domain GetDomain() const { return domain_; }

 private:
  [[nodiscard]] ZILPResult ImportBSpline(const ZILKIdentifier& pcurve,
                                         ZILKGeometryExporter& exporter, const Gk_LinMap& map);

  int tag_ = 0;
  Gk_Domain domain_;
  ZILKMorph3D morph_;
  bool sense_ = true;
  Gk_LinMap parameterMap_;
  Gk_BiLinMap surfaceMap_;
};
