// ZILKGenericPCurveImporter: set-up and the import of a B-spline pcurve.
#include "representation/zilkgenericpcurveimporter.h"

#include "dravo/zilk_geometry_exporter.h"
#include "gk/gk_def.h"

// The domain starts from the same four values as the curve importer's and holds until SetDomain
// replaces it.
ZILKGenericPCurveImporter::ZILKGenericPCurveImporter()
    : domain_(0.0, 0.0, Gk_Def::FuzzKnot, Gk_Domain::kNoEnd) {}

ZILKGenericPCurveImporter::~ZILKGenericPCurveImporter() = default;

void ZILKGenericPCurveImporter::SetMorph(const ZILKMorph3D& morph) {
  morph_ = morph;
}
void ZILKGenericPCurveImporter::SetDomain(const Gk_Domain& domain) {
  domain_ = domain;
}
// The map is stored in surfaceMap_ and is a Gk_BiLinMap, where the curve importer takes a
// Gk_LinMap. Like the other settings it stays until it is set again.
void ZILKGenericPCurveImporter::SetParamMap(const Gk_BiLinMap& map) {
  surfaceMap_ = map;
}
void ZILKGenericPCurveImporter::SetSense(bool sense) {
  sense_ = sense;
}

ZILPResult ZILKGenericPCurveImporter::ImportPCurve(const ZILKIdentifier&, ZILKGeometryExporter*&) {
  return zilk_result::kFailure;
}
