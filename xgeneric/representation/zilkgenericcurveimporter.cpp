// ZILKGenericCurveImporter: set-up, the dispatch on the curve kind and the kind imports.
#include "representation/zilkgenericcurveimporter.h"

#include "dravo/zilk_geometry_exporter.h"
#include "gk/gk_def.h"

// Until SetDomain is called, the domain is the one built here from 0.0, 0.0, Gk_Def::FuzzKnot and
// Gk_Domain::kNoEnd.
ZILKGenericCurveImporter::ZILKGenericCurveImporter()
    : domain_(0.0, 0.0, Gk_Def::FuzzKnot, Gk_Domain::kNoEnd) {}

ZILKGenericCurveImporter::~ZILKGenericCurveImporter() = default;

// This setter and the two below replace the stored value and nothing here resets it, so an
// importer used for several curves carries its settings over.
void ZILKGenericCurveImporter::SetMorph(const ZILKMorph3D& morph) {
  morph_ = morph;
}
void ZILKGenericCurveImporter::SetDomain(const Gk_Domain& domain) {
  domain_ = domain;
}
void ZILKGenericCurveImporter::SetParamMap(const Gk_LinMap& map) {
  map_ = map;
}

ZILPResult ZILKGenericCurveImporter::ImportCurve(const ZILKIdentifier&, ZILKGeometryExporter*&,
                                                 const bool&) {
  return zilk_result::kFailure;
}
