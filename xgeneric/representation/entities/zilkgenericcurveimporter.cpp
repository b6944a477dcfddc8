// ZILKGenericCurveImporter: set-up, the dispatch on the curve kind, lines and conics.
#include "representation/entities/zilkgenericcurveimporter.h"

#include "dravo/zilk_geometry_exporter.h"
#include "geom/ps_curvetranslator.h"
#include "gk/gk_def.h"
#include "gk/zilkpoint3d.h"

ZILKGenericCurveImporter::ZILKGenericCurveImporter()
    : domain_(0.0, 0.0, Gk_Def::FuzzKnot, Gk_Domain::kNoEnd) {}

ZILKGenericCurveImporter::~ZILKGenericCurveImporter() = default;

void ZILKGenericCurveImporter::SetMorph(const ZILKMorph3D& morph) {
  morph_ = morph;
}
void ZILKGenericCurveImporter::SetDomain(const Gk_Domain& domain) {
  domain_ = domain;
}
void ZILKGenericCurveImporter::SetParamMap(const Gk_LinMap& map) {
  map_ = map;
}

ZILPResult ZILKGenericCurveImporter::ImportCurve(const ZILKIdentifier& curve,
                                                 ZILKGeometryExporter*& exporter,
                                                 const bool& sense) {
  if (exporter == nullptr) return zilk_result::kNullArgument;
  int kind = 0;
  const ZILPResult typed = exporter->GetCurveType(curve, kind);
  if (typed.IsFailure()) return typed;
  // The data's parameter of the caller's: the caller's map first, then the exporter's own.
  double scale = 1.0;
  double shift = 0.0;
  bool forward = true;
  if (exporter->GetCurveParameterization(curve, scale, shift, forward).IsFailure()) {
    // An exporter without a parametrisation hands its data out in the curve's own parameter.
    scale = 1.0;
    shift = 0.0;
    forward = true;
  }
  map_.compose(Gk_LinMap(scale, shift), false);
  if (forward != sense) {
    map_.setReversed(!map_.isReversed());
    map_.setScale(-map_.scale());
    map_.setShift(-map_.shift());
  }
  switch (kind) {
    case ZILKGeometryExporter::ZILKCurveLine:
      return ImportLine(curve, *exporter);
    case ZILKGeometryExporter::ZILKCurveCircle:
    case ZILKGeometryExporter::ZILKCurveEllipse:
      return ImportConic(curve, *exporter);
    default:
      return ImportBSpline(curve, *exporter);
  }
}

ZILPResult ZILKGenericCurveImporter::ImportLine(const ZILKIdentifier& curve,
                                                ZILKGeometryExporter& exporter) {
  double point[3] = {0.0, 0.0, 0.0};
  double direction[3] = {0.0, 0.0, 0.0};
  const ZILPResult read = exporter.GetLinearCurveData(curve, point, direction);
  if (read.IsFailure()) return read;
  tag_ = Ps_CurveTranslator::CreateLine(ZILKPoint3D(point[0], point[1], point[2]),
                                        ZILKPoint3D(direction[0], direction[1], direction[2]),
                                        morph_, map_, domain_);
  return tag_ != 0 ? zilk_result::kSuccess : zilk_result::kFailure;
}

ZILPResult ZILKGenericCurveImporter::ImportConic(const ZILKIdentifier& curve,
                                                 ZILKGeometryExporter& exporter) {
  double r1 = 0.0;
  double r2 = 0.0;
  double centre[3] = {0.0, 0.0, 0.0};
  double reference[3] = {0.0, 0.0, 0.0};
  double normal[3] = {0.0, 0.0, 0.0};
  const ZILPResult read = exporter.GetEllipticalCurveData(curve, r1, r2, centre, reference, normal);
  if (read.IsFailure()) return read;
  ZILKPoint3D x(reference[0], reference[1], reference[2]);
  const ZILKPoint3D n(normal[0], normal[1], normal[2]);
  ZILKPoint3D y = n.VectorProduct(x);
  // Only the directions are wanted (a zero vector is reported and stays zero: no conic then).
  (void)x.Normalize();
  // The same for the second axis.
  (void)y.Normalize();
  // The point at s is centre + r1 cos s X + r2 sin s (N x X): the maker turns the frame a quarter
  // when the second radius is the larger, and its domain with it.
  tag_ = Ps_CurveTranslator::CreateConic(ZILKPoint3D(centre[0], centre[1], centre[2]), x * r1,
                                         y * r2, morph_, map_, domain_);
  return tag_ != 0 ? zilk_result::kSuccess : zilk_result::kFailure;
}
