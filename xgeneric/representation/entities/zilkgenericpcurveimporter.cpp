// ZILKGenericPCurveImporter: set-up and the import of a B-spline pcurve into the parameter space
// of the face's kernel surface.
#include "representation/entities/zilkgenericpcurveimporter.h"

#include "ProtectedInterfaces/ps_continuitycheckguard.h"
#include "ProtectedInterfaces/ps_selfintersectioncheckguard.h"
#include "dravo/zilk_geometry_exporter.h"
#include "geom/ps_pcurvetranslator.h"
#include "gk/gk_def.h"
#include "gk/zilkpolygon.h"
#include "representation/entities/zilkgenericnurbsdata.h"

ZILKGenericPCurveImporter::ZILKGenericPCurveImporter()
    : domain_(0.0, 0.0, Gk_Def::FuzzKnot, Gk_Domain::kNoEnd) {}

ZILKGenericPCurveImporter::~ZILKGenericPCurveImporter() = default;

void ZILKGenericPCurveImporter::SetMorph(const ZILKMorph3D& morph) {
  morph_ = morph;
}
void ZILKGenericPCurveImporter::SetDomain(const Gk_Domain& domain) {
  domain_ = domain;
}
void ZILKGenericPCurveImporter::SetParamMap(const Gk_BiLinMap& map) {
  surfaceMap_ = map;
}
void ZILKGenericPCurveImporter::SetSense(bool sense) {
  sense_ = sense;
}
void ZILKGenericPCurveImporter::SetParameterMap(const Gk_LinMap& map) {
  parameterMap_ = map;
}

ZILPResult ZILKGenericPCurveImporter::ImportPCurve(const ZILKIdentifier& pcurve,
                                                   ZILKGeometryExporter*& exporter) {
  if (exporter == nullptr) return zilk_result::kNullArgument;
  int kind = 0;
  const ZILPResult typed = exporter->GetPCurveType(pcurve, kind);
  if (typed.IsFailure()) return typed;
  double scale = 1.0;
  double shift = 0.0;
  bool forward = false;
  if (exporter->GetPCurveParameterization(pcurve, scale, shift, forward).IsFailure()) {
    // An exporter without a parametrisation hands its data out in the curve's own parameter.
    scale = 1.0;
    shift = 0.0;
    forward = false;
  }
  Gk_LinMap map(scale, shift, true, false);
  if (forward != sense_) {
    map.setReversed(true);
    map.setScale(-scale);
    map.setShift(-shift);
  }
  if (kind != ZILKGeometryExporter::ZILKPCurveBSpline) return zilk_result::kFailure;
  return ImportBSpline(pcurve, *exporter, map);
}

ZILPResult ZILKGenericPCurveImporter::ImportBSpline(const ZILKIdentifier& pcurve,
                                                    ZILKGeometryExporter& exporter,
                                                    const Gk_LinMap& map) {
  ZILKBSplineDef2D def;
  const ZILPResult read = ZILKGenericNurbsData::ReadPCurve(exporter, pcurve, def);
  if (read.IsFailure()) return read;
  // The knots go into the curve's own parameter (the inverse of the map to the data's), the
  // control points into the kernel surface's parameters (the inverse of the surface's map).
  Gk_LinMap inverse;
  // A singular surface map has no inverse to take the points through: no curve rather than one
  // in the wrong place.
  if (!def.isValid() || !map.tryInverse(inverse) || !def.apply(inverse) ||
      !def.apply(parameterMap_) || !surfaceMap_.isInvertible())
    return zilk_result::kFailure;
  ZILKPolygonWeight2D poles(def.numPoles());
  for (int i = 0; i < def.numPoles(); ++i) {
    poles[i] = ZILKWeightPoint2D(surfaceMap_.invert(def.pole(i).GetCoords()),
                                 def.pole(i).GetWeight(), true);
  }
  // Made as the source has it, tangent breaks included: the sheet body splits its 2D curves at
  // their breaks, which it cannot do for a curve the session's checks refused.
  const Ps_ContinuityCheckGuard continuity(false);
  const Ps_SelfIntersectionCheckGuard selfIntersection(false);
  tag_ = Ps_PCurveTranslator::CreateSplinePCurve(
      ZILKBSplineDef2D(def.knots(), poles, def.isPeriodic()));
  return tag_ != 0 ? zilk_result::kSuccess : zilk_result::kFailure;
}
