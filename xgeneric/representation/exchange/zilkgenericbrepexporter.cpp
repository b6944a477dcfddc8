// ZILKGenericBRepExporter: construction and destruction, the owned exporters and the
// pre-processing of the document before the walk.
#include "representation/exchange/zilkgenericbrepexporter.h"

#include "dravo/zilk_gk_geometry_exporter.h"
#include "representation/exchange/zilkgenericattributeexporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/document/ps_documenttag_preprocess.h"
#include "util/ps_optiondoc.h"

namespace {

// The option that keeps the geometry exporter to the first request; on when it is not registered.
bool UsesOldGeometry() {
  bool on = true;
  const Gk_Option* option = Ps_OptionDoc::UseOldGeometry;
  if (option != nullptr && option->GetValue(on).IsFailure()) return true;
  return on;
}

}  // namespace

ZILKGenericBRepExporter::ZILKGenericBRepExporter(Ps_DocumentTag* document)
    : ZILKDefaultBRepExporter(document),
      document_(document),
      surfaceCache_(GeometryCache<Gk_Surface3Handle>::kDefaultBuckets),
      analyticSurfaceCache_(GeometryCache<Gk_Surface3Handle>::kDefaultBuckets),
      curveCache_(GeometryCache<ZILKCurve3DHandle>::kDefaultBuckets),
      pcurveCache_(GeometryCache<ZILKCurve2DHandle>::kDefaultBuckets),
      pointCache_(GeometryCache<ZILKPoint3DHandle>::kDefaultBuckets) {
  attributeExporter_ = new ZILKGenericAttributeExporter();
  // A constructor cannot fail: every geometry query makes the exporter again when it is missing.
  if (!UsesOldGeometry()) (void)EnsureGeometryExporter();
}

ZILKGenericBRepExporter::~ZILKGenericBRepExporter() {
  delete attributeExporter_;
  attributeExporter_ = nullptr;
  document_ = nullptr;
  // The geometry exporter goes before the caches: nothing can read a cached point any more once
  // the caches drop them.
  delete geometryExporter_;
  geometryExporter_ = nullptr;
  pointCache_.Clear();
  pcurveCache_.Clear();
  curveCache_.Clear();
  analyticSurfaceCache_.Clear();
  surfaceCache_.Clear();
}

ZILPResult ZILKGenericBRepExporter::GetRequiredOptions(ZILKOptions& options) {
  if (document_ == nullptr) return zilk_result::kFailure;
  return document_->GetRequiredOptions(options);
}

ZILPResult ZILKGenericBRepExporter::GetAttributeExporter(ZILKAttributeExporter*& exporter) {
  exporter = attributeExporter_;
  return zilk_result::kSuccess;
}

ZILKGkGeometryExporter* ZILKGenericBRepExporter::EnsureGeometryExporter() {
  if (geometryExporter_ == nullptr) geometryExporter_ = new ZILKGkGeometryExporter(GetDocument());
  return geometryExporter_;
}

ZILPResult ZILKGenericBRepExporter::GetGeometryExporter(ZILKGeometryExporter*& exporter) {
  exporter = EnsureGeometryExporter();
  return exporter != nullptr ? zilk_result::kSuccess : zilk_result::kFailure;
}

ZILPResult ZILKGenericBRepExporter::DoPreProcess() {
  Ps_DocumentTag* document = static_cast<Ps_DocumentTag*>(GetDocument());
  if (document == nullptr) return zilk_result::kFailure;
  document->UpdateUnitOption();
  return PreProcessDocumentBodies(document);
}

ZILPResult ZILKGenericBRepExporter::PreProcessDocumentBodies(Ps_DocumentTag* document) {
  // The pass of the receiving format, ending with the body and shell caches the walk reads (wire
  // edges are known only from them).
  return PreProcessBodies(document);
}
