// ZILKPeerAssemblyExporter: the structure answers, from the tables read once from the file.
#include "zilkpeer/zilk_peer_assembly_exporter.h"

#include <Standard_Failure.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <cstdint>
#include <utility>

#include "source/peer_source_model.h"
#include "xcaf/peer_xcaf_model.h"
#include "zilkpeer/zilk_peer_document.h"

namespace {

// Entity values: the number of the definition or instance from 1, shifted, with its kind in the
// low bits, so that a definition and an instance never share a value.
constexpr uintptr_t kPaxDefinition = 1;
constexpr uintptr_t kPaxInstance = 2;
constexpr int kPaxKindBits = 2;

// Index 0 becomes 5 as a definition (1 shifted to 4, plus 1) and 6 as an instance. Counting from 1
// keeps the shifted part nonzero, which PaxIndex relies on to reject a bare kind value.
const void* PaxEntity(uintptr_t kind, int index) {
  return reinterpret_cast<const void*>((static_cast<uintptr_t>(index + 1) << kPaxKindBits) | kind);
}

// The number behind an entity value of the given kind; -1 when the value is of another kind or
// outside [0, count).
int PaxIndex(const ZILKIdentifier& identifier, uintptr_t kind, size_t count) {
  const uintptr_t value = identifier.GetEntityValue();
  // The mask is 3: value 13 has low bits 1, a definition, and 13 >> 2 is 3, so it names index 2
  // when there are at least three definitions.
  if ((value & ((uintptr_t{1} << kPaxKindBits) - 1)) != kind) return -1;
  const uintptr_t number = value >> kPaxKindBits;
  // Compared while still unsigned and full width, so a huge value is refused before the cast to
  // int could cut it down.
  if (number == 0 || number > count) return -1;
  return static_cast<int>(number - 1);
}

}  // namespace

ZILKPeerAssemblyExporter::ZILKPeerAssemblyExporter(ZILKPeerDocument* document,
                                                   std::shared_ptr<const ZILKPeerXcafModel> model)
    : ZILKDefaultAssemblyExporter(document), model_(std::move(model)) {}

ZILKPeerAssemblyExporter::~ZILKPeerAssemblyExporter() = default;

// A missing model answers -1 like a foreign value, so a caller that has checked for a negative
// index may use model_ without a test of its own.
int ZILKPeerAssemblyExporter::DefinitionIndex(const ZILKIdentifier& definition) const {
  if (!model_) return -1;
  return PaxIndex(definition, kPaxDefinition, model_->assembly.Definitions().size());
}

int ZILKPeerAssemblyExporter::InstanceIndex(const ZILKIdentifier& instance) const {
  if (!model_) return -1;
  return PaxIndex(instance, kPaxInstance, model_->assembly.Instances().size());
}

ZILKIdentifier ZILKPeerAssemblyExporter::DefinitionIdentifier(int index) {
  return ZILKIdentifier(PaxEntity(kPaxDefinition, index), ZILKAssemblyTypeComponentDefinition, this,
                        "ZILKPeerDefinition");
}

ZILKIdentifier ZILKPeerAssemblyExporter::InstanceIdentifier(int index) {
  return ZILKIdentifier(PaxEntity(kPaxInstance, index), ZILKAssemblyTypeComponentInstance, this,
                        "ZILKPeerInstance");
}

ZILPResult ZILKPeerAssemblyExporter::GetComponentsCount(const ZILKIdentifier& definition,
                                                        int& count) {
  const int index = DefinitionIndex(definition);
  if (index < 0) return zilk_result::kFailure;
  count = static_cast<int>(model_->assembly.Definitions()[index].components.size());
  return zilk_result::kSuccess;
}

// The overload without a definition counts the roots, and having no model is an empty structure
// here, not a failure.
ZILPResult ZILKPeerAssemblyExporter::GetComponentsCount(int& count) {
  count = model_ ? static_cast<int>(model_->assembly.Roots().size()) : 0;
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerAssemblyExporter::GetComponent(const ZILKIdentifier& definition, int index,
                                                  ZILKIdentifier& instance) {
  instance = ZILKIdentifier();
  const int number = DefinitionIndex(definition);
  if (number < 0) return zilk_result::kFailure;
  const std::vector<int>& components = model_->assembly.Definitions()[number].components;
  if (index < 0 || static_cast<size_t>(index) >= components.size()) return zilk_result::kFailure;
  // The list holds instance numbers, so a position among the components is turned into a number of
  // the whole instance table: position 0 may well name instance 4.
  instance = InstanceIdentifier(components[index]);
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerAssemblyExporter::GetComponent(int index, ZILKIdentifier& instance) {
  instance = ZILKIdentifier();
  if (!model_ || index < 0 || static_cast<size_t>(index) >= model_->assembly.Roots().size()) {
    return zilk_result::kFailure;
  }
  instance = InstanceIdentifier(model_->assembly.Roots()[index]);
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerAssemblyExporter::GetInstanceId(const ZILKIdentifier& instance, ZILKString& id) {
  const int index = InstanceIndex(instance);
  if (index < 0) return zilk_result::kFailure;
  id = model_->assembly.Instances()[index].id;
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerAssemblyExporter::GetInstanceName(const ZILKIdentifier& instance,
                                                     ZILKString& name) {
  const int index = InstanceIndex(instance);
  if (index < 0) return zilk_result::kFailure;
  const ZILKPeerXcafInstance& found = model_->assembly.Instances()[index];
  // A known instance without a name has its own result code, apart from the failure for an unknown
  // one, and name stays as it was.
  if (!found.hasName) return zilk_result::kNullArgument;
  name = found.name;
  return zilk_result::kSuccess;
}

// Fills twelve doubles: three columns of the linear part, then the translation. transform must
// have room for all of them; nothing is written when a check fails.
ZILPResult ZILKPeerAssemblyExporter::GetTransform(const ZILKIdentifier& instance, double* transform,
                                                  double& scale) {
  const int index = InstanceIndex(instance);
  if (transform == nullptr) return zilk_result::kNullArgument;
  if (index < 0) return zilk_result::kFailure;
  const gp_Trsf& placement = model_->assembly.Instances()[index].placement;
  // The engine's values carry the transform's scale factor, so the linear part is whole.
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) {
      // Stored column by column from 0, while the engine counts from 1: row 1, column 2 goes to
      // transform[7] and is read as Value(2, 3).
      transform[3 * column + row] = placement.Value(row + 1, column + 1);
    }
  }
  const gp_XYZ& translation = placement.TranslationPart();
  transform[9] = translation.X();
  transform[10] = translation.Y();
  transform[11] = translation.Z();
  // The factor is already inside the nine values, so reporting it here as well would make a caller
  // that multiplies by scale apply it twice.
  scale = 1.0;
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerAssemblyExporter::GetDefinition(const ZILKIdentifier& instance,
                                                   ZILKIdentifier& definition) {
  definition = ZILKIdentifier();
  const int index = InstanceIndex(instance);
  if (index < 0) return zilk_result::kFailure;
  const int placed = model_->assembly.Instances()[index].definition;
  // An instance starts with definition -1, and that must not reach DefinitionIdentifier, where it
  // would be encoded as number 0.
  if (placed < 0) return zilk_result::kFailure;
  definition = DefinitionIdentifier(placed);
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerAssemblyExporter::GetDefinitionName(const ZILKIdentifier& definition,
                                                       ZILKString& name) {
  const int index = DefinitionIndex(definition);
  if (index < 0) return zilk_result::kFailure;
  const ZILKPeerXcafDefinition& found = model_->assembly.Definitions()[index];
  if (!found.hasName) return zilk_result::kNullArgument;
  name = found.name;
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerAssemblyExporter::IsAssemblyDefinition(const ZILKIdentifier& definition,
                                                          bool& assembly) {
  const int index = DefinitionIndex(definition);
  if (index < 0) return zilk_result::kFailure;
  assembly = model_->assembly.Definitions()[index].assembly;
  return zilk_result::kSuccess;
}

ZILPResult ZILKPeerAssemblyExporter::CreateDefinitionEmptyDocument(const ZILKIdentifier& definition,
                                                                   ZILKConverter* converter,
                                                                   ZILKDocumentHandle& document) {
  document.Reset();
  if (DefinitionIndex(definition) < 0) return zilk_result::kFailure;
  // kStep serves when this exporter has no document; otherwise the new document takes the type of
  // the one it comes from.
  ZILKString kind(ZILKPeerDocument::kStep);
  ZILPResult result;
  if (GetDocument() != nullptr) result = GetDocument()->GetType(kind);
  if (result.IsFailure()) return result;
  const std::string text = kind.ToUTF8();
  document = ZILKDocumentHandle(new ZILKPeerDocument(true, false, text.c_str()));
  if (converter != nullptr) result &= document->SetTranslationContext(converter);
  ZILKUnit unit = ZILKUnitUnset;
  // A source whose unit cannot be read is no failure: SetUnit is then simply not called on the new
  // document.
  if (GetDocument() != nullptr && GetDocument()->GetUnit(unit).IsSuccess()) {
    result &= document->SetUnit(unit);
  }
  return result;
}

ZILPResult ZILKPeerAssemblyExporter::LoadDefinitionDocument(const ZILKIdentifier& definition,
                                                            ZILKDocumentHandle document) {
  // A null handle and a document of another class both end as null here and get the same answer.
  auto* peer = dynamic_cast<ZILKPeerDocument*>(document.Get());
  if (peer == nullptr) return zilk_result::kNullArgument;
  const int index = DefinitionIndex(definition);
  // An assembly is refused because its parts are reached through its components. The index test
  // comes first, since it also covers a missing model.
  if (index < 0 || model_->assembly.Definitions()[index].assembly) return zilk_result::kFailure;
  // A document is filled once: what it holds already is never mixed with the part.
  ZILKPeerSourceModel& target = peer->SourceModel();
  if (!target.Empty()) return zilk_result::kFailure;
  const TDF_Label& label = model_->assembly.Definitions()[index].label;
  try {
    // The part in its own coordinates: the label's shape, whose faces are those the file's
    // names, colours and layers are kept on.
    const TopoDS_Shape shape = XCAFDoc_ShapeTool::GetShape(label);
    if (shape.IsNull()) return zilk_result::kFailure;
    target.AddShape(shape, label);
  } catch (const Standard_Failure&) {
    return zilk_result::kFailure;
  }
  // Checked again after AddShape, so a target that is still empty is reported as a failure and
  // gets no model.
  if (target.Empty()) return zilk_result::kFailure;
  // The part's document shares this model instead of reading the tables again, which works since
  // the added shape comes from the same XCAF document.
  peer->SetXcafModel(model_);
  ZILKUnit unit = ZILKUnitUnset;
  // A unit the target already has is kept; the source's is copied only when the target's cannot be
  // read.
  if (peer->GetUnit(unit).IsFailure() && GetDocument() != nullptr &&
      GetDocument()->GetUnit(unit).IsSuccess()) {
    return peer->SetUnit(unit);
  }
  return zilk_result::kSuccess;
}
