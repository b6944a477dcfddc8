// ZILKPeerDocument: kinds, registration, the importer it hands out and the save.
#include "zilkpeer/zilk_peer_document.h"

#include <BRep_Builder.hxx>
#include <Standard_Failure.hxx>
#include <TDF_LabelMap.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <memory>
#include <vector>

#include "dravo/zilk_document_factory.h"
#include "dravo/zilk_document_utils.h"
#include "peer_shapes.h"
#include "peer_writers.h"
#include "source/peer_source_loader.h"
#include "source/peer_source_model.h"
#include "xcaf/peer_attributed_brep_exporter.h"
#include "xcaf/peer_xcaf_model.h"
#include "zilkbase/zilk_file.h"
#include "zilkpeer/zilk_peer_assembly_exporter.h"
#include "zilkpeer/zilk_peer_assembly_importer.h"
#include "zilkpeer/zilk_peer_brep_exporter.h"
#include "zilkpeer/zilk_peer_brep_importer.h"

namespace {

// Each of the three creators has the shape the factory's Creator expects and binds one kind, so
// the kind string is fixed at construction. The new document is handed out through the reference
// argument, and nothing here keeps a pointer to it or deletes it.
ZILPResult MakeStep(bool source, bool target, ZILKDocument*& document) {
  document = new ZILKPeerDocument(source, target, ZILKPeerDocument::kStep);
  return zilk_result::kSuccess;
}
ZILPResult MakeBRep(bool source, bool target, ZILKDocument*& document) {
  document = new ZILKPeerDocument(source, target, ZILKPeerDocument::kBRep);
  return zilk_result::kSuccess;
}
ZILPResult MakeIges(bool source, bool target, ZILKDocument*& document) {
  document = new ZILKPeerDocument(source, target, ZILKPeerDocument::kIges);
  return zilk_result::kSuccess;
}

bool IsKind(const ZILKString& kind, const char* name) {
  return kind == ZILKString(name);
}

// Counts distinct sub-shapes of one type over the loose bodies and the assembly definitions.
// Everything goes into one compound and one map, because the map drops repeats of the same
// geometry at the same location, whatever their orientation. Two boxes sharing a face therefore
// give 11 faces, not 12. With no bodies the compound is empty and the count is 0.
int CountOf(const ZILKPeerShapes& shapes, TopAbs_ShapeEnum type) {
  BRep_Builder builder;
  TopoDS_Compound all;
  builder.MakeCompound(all);
  for (const TopoDS_Shape& body : shapes.bodies) builder.Add(all, body);
  for (const ZILKPeerDefinition& part : shapes.assembly.definitions) {
    for (const TopoDS_Shape& body : part.bodies) builder.Add(all, body);
  }
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(all, type, map);
  return map.Extent();
}

}  // namespace

// Both models are allocated up front, since the other methods dereference shapes_ and source_
// without a null check. The save and the body, face and edge counts read shapes_, while loading
// and exporting work on source_.
ZILKPeerDocument::ZILKPeerDocument(bool source, bool target, const char* kind)
    : ZILKDocument(source, target),
      kind_(kind),
      shapes_(new ZILKPeerShapes()),
      source_(new ZILKPeerSourceModel()) {}

ZILKPeerDocument::~ZILKPeerDocument() = default;

ZILPResult ZILKPeerDocument::Register() {
  ZILPResult result = ZILKDocumentUtils::RegisterXType(ZILKString(kBRep), "XBrep");
  ZILKDocumentFactory& factory = ZILKDocumentFactory::GetInstance();
  const std::pair<const char*, ZILKDocumentFactory::Creator> kinds[] = {
      {kStep, MakeStep}, {kBRep, MakeBRep}, {kIges, MakeIges}};
  for (const auto& kind : kinds) {
    // A kind that is already registered is left as it is and does not count as a failure.
    if (factory.IsRegistered(ZILKString(kind.first))) continue;
    const ZILPResult registered = factory.Register(ZILKString(kind.first), kind.second);
    // Keeps the first failure but goes on with the remaining kinds: if kStep fails, kBRep and
    // kIges are still tried and the kStep result is returned.
    if (result.IsSuccess()) result = registered;
  }
  return result;
}

ZILPResult ZILKPeerDocument::GetType(ZILKString& type) {
  type = kind_;
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerDocument::GetSupportedImportRepTypes(const ZILKRepTypes& requested,
                                                        ZILKRepTypes& types) {
  ZILPResult result;
  for (const char* name : {zilk_rep_type::kAssembly, zilk_rep_type::kBRep}) {
    const ZILKRepType type(name);
    // An empty request means no filter, so both types are offered; a request holding only kBRep
    // yields only kBRep.
    if (requested.Count() == 0 || requested.Contains(type)) result &= types.Add(type);
  }
  return result;
}

ZILPResult ZILKPeerDocument::GetVantorImportRep(const ZILKRepType& type,
                                                ZILKImportRepresentation*& importer) {
  // Cleared first so that an unsupported type leaves the caller with null rather than an old
  // pointer.
  importer = nullptr;
  if (type == ZILKRepType(zilk_rep_type::kAssembly)) {
    importer = new ZILKPeerAssemblyImporter(this);
    return zilk_result::kSuccess;
  }
  if (type != ZILKRepType(zilk_rep_type::kBRep)) return zilk_result::kUnsupportedRepType;
  importer = new ZILKPeerBRepImporter(this);
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerDocument::GetDefaultUnit(ZILKUnit& unit) {
  if (IsKind(kind_, kBRep)) {
    unit = ZILKUnitMillimeter;
    return zilk_result::kSuccess;
  }
  if (IsKind(kind_, kStep)) {
    unit = ZILKUnitMeter;
    return zilk_result::kSuccess;
  }
  // The kIges kind ends here, with the caller's unit left untouched.
  return zilk_result::kNotFound;
}

ZILPResult ZILKPeerDocument::DoSave() {
  ZILKFilePath path;
  const ZILKFileHandle& file = GetFileHandle();
  if (!file || file->GetFilePath(path).IsFailure()) return zilk_result::kNullArgument;
  const std::string target = path.GetNativePath();
  // A file without a body the source holds would pass for the whole model.
  if (shapes_->bodiesLeftOut > 0) return zilk_result::kFailure;
  if (IsKind(kind_, kBRep)) return PeerWriteBRep(*shapes_, target);
  // STEP output also takes the sourceMetres value stored with the shapes, which the BRep writer is
  // not given.
  if (IsKind(kind_, kStep)) return PeerWriteStep(*shapes_, shapes_->sourceMetres, target);
  return zilk_result::kNotImplemented;
}

ZILPResult ZILKPeerDocument::DoLoad() {
  ZILKFilePath path;
  const ZILKFileHandle& file = GetFileHandle();
  if (!file || file->GetFilePath(path).IsFailure()) return zilk_result::kNullArgument;
  // Read into a model of its own: the document takes it only when the whole file was read.
  auto read = std::make_unique<ZILKPeerSourceModel>();
  ZILKUnit unit = ZILKUnitUnset;
  // Both messages are cleared before the read, so after a failed load they describe this attempt
  // and not an earlier one.
  loadFailure_.clear();
  loadDamage_.clear();
  const ZILPResult result = PeerSourceLoad(path.GetNativePath(), kind_.ToUTF8(), *read, unit,
                                           &loadFailure_, &loadDamage_);
  if (result.IsFailure()) return result;
  // The unit is set before the models are exchanged, so a rejected unit returns with the previous
  // source_ still in place.
  const ZILPResult unitSet = SetUnit(unit);
  if (unitSet.IsFailure()) return unitSet;
  // Exporters handed out for the earlier load read its model: it stays while the document lives.
  retired_.push_back(std::move(source_));
  // The move above left source_ empty, so this must follow at once to restore the rule that it
  // always points to a model.
  source_ = std::move(read);
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerDocument::GetSupportedExportRepTypes(ZILKRepTypes& types) {
  // An empty source is not an error: the call succeeds and adds no types.
  if (source_->Empty()) return zilk_result::kSuccess;
  ZILPResult result = types.Add(ZILKRepType(zilk_rep_type::kBRep));
  if (!source_->Assemblies().empty()) result &= types.Add(ZILKRepType(zilk_rep_type::kAssembly));
  return result;
}

ZILPResult ZILKPeerDocument::GetVantorExportRep(const ZILKRepType& type,
                                                ZILKExportRepresentation*& exporter) {
  exporter = nullptr;
  if (type == ZILKRepType(zilk_rep_type::kAssembly)) {
    // The exporter shares ownership of the XCAF model, so it keeps its own copy of the pointer
    // when a later load makes the document replace xcaf_. The pointer can be empty if reading that
    // model failed.
    exporter = new ZILKPeerAssemblyExporter(this, XcafModel());
    return zilk_result::kSuccess;
  }
  if (type != ZILKRepType(zilk_rep_type::kBRep)) return zilk_result::kUnsupportedRepType;
  exporter = new ZILKPeerAttributedBRepExporter(this);
  return zilk_result::kSuccess;
}

std::shared_ptr<const ZILKPeerXcafModel> ZILKPeerDocument::XcafModel() {
  const Handle(TDocStd_Document)& document = source_->Document();
  // Read again only when the file's document is another than the one read (a new load).
  if (document.IsNull() || (xcaf_ && xcaf_->document == document)) return xcaf_;
  try {
    xcaf_ = ZILKPeerXcafModel::Make(document);
  } catch (const Standard_Failure&) {
    // A failed read leaves xcaf_ empty, so the test above lets the next call try again instead of
    // returning a model of another document.
    xcaf_.reset();
  }
  return xcaf_;
}

int ZILKPeerDocument::GetNumberOfBodies() const {
  size_t bodies = shapes_->bodies.size();
  // Bodies are counted per definition, not per placement: 2 loose bodies plus a definition of 3
  // bodies placed four times give 5.
  for (const ZILKPeerDefinition& part : shapes_->assembly.definitions) bodies += part.bodies.size();
  return static_cast<int>(bodies);
}
int ZILKPeerDocument::GetNumberOfFaces() const {
  return CountOf(*shapes_, TopAbs_FACE);
}
namespace {

// The parts under an assembly label of the XCAF document, each once, however deep the structure
// nests (walked without recursion; each assembly is opened once, so a cycle ends too).
void CollectParts(const TDF_Label& assembly, TDF_LabelMap& parts) {
  // This set lasts for one call, while parts belongs to the caller and grows over several calls,
  // so a part found under two assemblies is still one entry.
  TDF_LabelMap opened;
  std::vector<TDF_Label> stack{assembly};
  while (!stack.empty()) {
    TDF_Label referred = stack.back();
    stack.pop_back();
    if (XCAFDoc_ShapeTool::IsReference(referred)) {
      // The label is copied for the input because the same variable receives the output.
      // Components are usually references, and the part or assembly behind them is what must be
      // tested and stored.
      XCAFDoc_ShapeTool::GetReferredShape(TDF_Label(referred), referred);
    }
    if (!XCAFDoc_ShapeTool::IsAssembly(referred)) {
      parts.Add(referred);
      continue;
    }
    if (!opened.Add(referred)) continue;
    TDF_LabelSequence components;
    XCAFDoc_ShapeTool::GetComponents(referred, components);
    for (const TDF_Label& component : components) stack.push_back(component);
  }
}

// Repeated faces are dropped only within this one shape; a face shared by two shapes counts once
// for each, unlike in CountOf.
int FacesOf(const TopoDS_Shape& shape) {
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  return faces.Extent();
}

}  // namespace

int ZILKPeerDocument::GetNumberOfSourceFaces() const {
  long long faces = 0;
  try {
    for (const ZILKPeerSourceBody& body : source_->Bodies()) faces += FacesOf(body.shape);
    const Handle(TDocStd_Document)& document = source_->Document();
    if (!document.IsNull() && !source_->Assemblies().empty()) {
      TDF_LabelMap parts;
      for (const TDF_Label& assembly : source_->Assemblies()) CollectParts(assembly, parts);
      for (TDF_LabelMap::Iterator part(parts); part.More(); part.Next()) {
        // Each distinct part adds its faces once however often it is placed: a part of 6 faces
        // used ten times adds 6, not 60.
        faces += FacesOf(XCAFDoc_ShapeTool::GetShape(part.Key()));
      }
    }
  } catch (const Standard_Failure&) {
    // An exception discards the partial sum, so the result is 0, the same as for an empty source.
    return 0;
  }
  // The sum is kept in 64 bits and capped at the largest int, so 3000000000 faces come back as
  // 2147483647 instead of wrapping.
  return faces > 2147483647LL ? 2147483647 : static_cast<int>(faces);
}

int ZILKPeerDocument::GetNumberOfEdges() const {
  // An edge shared by two faces counts once, so a plain box gives 12 and not 24.
  return CountOf(*shapes_, TopAbs_EDGE);
}
