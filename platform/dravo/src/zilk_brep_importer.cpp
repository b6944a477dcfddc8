// ZILKBRepImporter and ZILKDefaultBRepImporter: dispatch and the base answers.
#include "dravo/zilk_brep_importer.h"

#include "dravo/zilk_document.h"

// Accepts an export representation, checks that it is a B-rep exporter and hands it to DoImport.
// The default importer adds fallback answers: units go to the document, body creation is not
// implemented and no created bodies are listed. It also finds the start and end vertices of a
// coedge by combining the edge's direction with the coedge's orientation. The representation type
// is a function-local static, so the returned reference stays valid after the call.
const ZILKRepType& ZILKBRepImporter::GetType() const {
  static const ZILKRepType type(zilk_rep_type::kBRep);
  return type;
}

ZILPResult ZILKBRepImporter::Import(ZILKExportRepresentation* exporter) {
  if (exporter == nullptr) return zilk_result::kNullArgument;
  // The cast checks the real type of the object. An exporter of another representation gives null
  // here and is refused before DoImport could use it.
  auto* brep = dynamic_cast<ZILKBRepExporter*>(exporter);
  if (brep == nullptr) return zilk_result::kUnsupportedRepType;
  return DoImport(brep);
}

// The importer keeps no unit of its own; the document stores it and decides whether the value is
// acceptable. Without a document the call fails.
ZILPResult ZILKDefaultBRepImporter::SetUnit(ZILKUnit unit) {
  ZILKDocument* document = GetDocument();
  return document ? document->SetUnit(unit) : ZILPResult(zilk_result::kNullArgument);
}

// False says that the body was not taken over, so the importer does nothing with the pointer.
bool ZILKDefaultBRepImporter::AddBody(void*) {
  return false;
}
bool ZILKDefaultBRepImporter::AddAssembly(void*) {
  return false;
}

ZILPResult ZILKDefaultBRepImporter::ImportAsTrim(ZILKBRepExporter*, void*, Gk_ImportContext*,
                                                 bool) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKDefaultBRepImporter::ImportAsWire(ZILKBRepExporter*, void*, Gk_ImportContext*) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKDefaultBRepImporter::CreateTrimmedBody(ZILKBRepExporter*, void*, Gk_ImportContext*,
                                                      bool, bool) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKDefaultBRepImporter::CreateWireBody(ZILKBRepExporter*, void*, Gk_ImportContext*,
                                                   bool) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKDefaultBRepImporter::CreateTopologyBody(ZILKBRepExporter*, const ZILKIdentifier&,
                                                       Gk_ImportContext*) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKDefaultBRepImporter::CreateTrimmedBodyFromId(ZILKBRepExporter*,
                                                            const ZILKIdentifier&,
                                                            Gk_ImportContext*, bool, bool) {
  return zilk_result::kNotImplemented;
}
ZILPResult ZILKDefaultBRepImporter::CreateWireBodyFromId(ZILKBRepExporter*, const ZILKIdentifier&,
                                                         Gk_ImportContext*, bool) {
  return zilk_result::kNotImplemented;
}

// Agrees with GetNumberOfCreatedBodies, which is zero: no index is valid, so each one gives null.
// A derived importer that records bodies has to override both.
void* ZILKDefaultBRepImporter::GetCreatedBodyAt(int) {
  return nullptr;
}
int ZILKDefaultBRepImporter::GetNumberOfCreatedBodies() {
  return 0;
}

namespace {
// Picks the edge vertex at which the coedge starts or ends. Forward with atStart true gives the
// edge's start, and reversed with atStart true gives its end. Forward with atStart false gives the
// end, and reversed with atStart false gives the start. So for an edge from A to B, a reversed
// coedge starts at B and ends at A.
ZILPResult CoedgeVertex(ZILKBRepExporter* exporter, const ZILKIdentifier& coedge, bool atStart,
                        ZILKIdentifier& vertex) {
  if (exporter == nullptr) return zilk_result::kNullArgument;
  if (!coedge.IsValid()) return zilk_result::kFailure;
  ZILKIdentifier edge;
  bool forward = true;
  ZILPResult result = exporter->GetEdgeFromCoedge(coedge, edge);
  if (result.IsFailure()) return result;
  if ((result = exporter->GetCoedgeEdgeOrientation(coedge, forward)).IsFailure()) return result;
  // A coedge against its edge starts where the edge ends.
  return forward == atStart ? exporter->GetEdgeStartVertex(edge, vertex)
                            : exporter->GetEdgeEndVertex(edge, vertex);
}
}  // namespace

ZILPResult ZILKDefaultBRepImporter::GetCoedgeStartVertex(ZILKBRepExporter* exporter,
                                                         const ZILKIdentifier& coedge,
                                                         ZILKIdentifier& vertex) {
  return CoedgeVertex(exporter, coedge, true, vertex);
}

ZILPResult ZILKDefaultBRepImporter::GetCoedgeEndVertex(ZILKBRepExporter* exporter,
                                                       const ZILKIdentifier& coedge,
                                                       ZILKIdentifier& vertex) {
  return CoedgeVertex(exporter, coedge, false, vertex);
}
