// ZILKGenericAssemblyExporter: the walk of the structure: components, instances with their names
// and placements, definitions and the documents that hold their content.
#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_rep_type.h"
#include "gk/zilkmorph3d.h"
#include "representation/exchange/zilkgenericassemblyexporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_instancetag.h"
#include "tplgy/tags/zilkgenericassemblycomponentdefinition.h"
#include "util/attributes/ps_attent.h"

namespace {

using zilk_result::kFailure;
using zilk_result::kSuccess;

// The type the exporter answers, built at load.
const ZILKRepType kAssemblyExportType(zilk_rep_type::kAssembly);

// The kernel tag an identifier of this exporter names (its entity value's low 32 bits).
int IdentifierTag(const ZILKIdentifier& identifier) {
  return Ps_TagValue(identifier.GetEntity());
}

// The identifier is first reduced to its integer tag and then typed as Tag. Nothing here checks
// that the kernel entity is of that class, so each caller picks Tag by the role the identifier
// plays: instance, or assembly definition.
template <class Tag>
const Tag* TagPointerOf(const ZILKIdentifier& identifier) {
  return Ps_TagPointer<Tag>(IdentifierTag(identifier));
}

// The scale factor recorded on an instance placed with a scale its transform could not carry;
// 1.0 when there is no record.
double RecordedScale(int instance) {
  ZILKDynamicArray<double> values;
  // A failed read and an empty record both end in the default, and the emptiness test has to come
  // before values[0]. Further values in the record are ignored.
  if (!Ps_AttEnt::GetDoubles(instance, values) || values.IsEmpty()) return 1.0;
  return values[0];
}

}  // namespace

const ZILKRepType& ZILKGenericAssemblyExporter::GetType() {
  // The object lives at namespace level, so the reference stays good after this exporter is
  // deleted.
  return kAssemblyExportType;
}

ZILPResult ZILKGenericAssemblyExporter::GetComponentsCount(const ZILKIdentifier& definition,
                                                           int& count) {
  if (!definition.IsValid()) return kFailure;
  count = TagPointerOf<Ps_AssemblyTag>(definition)->GetNumberOfComponents();
  return kSuccess;
}

ZILPResult ZILKGenericAssemblyExporter::GetComponentsCount(int& count) {
  // The list is filled by DoPreProcess, so asking before that call also ends here. Three document
  // assemblies, all placed, give three roots without the free parts node; with that node and at
  // least one body they share the top assembly, and the count is 1.
  if (rootComponents_.IsEmpty()) return kFailure;
  count = rootComponents_.Count();
  return kSuccess;
}

ZILPResult ZILKGenericAssemblyExporter::GetComponent(const ZILKIdentifier& definition, int index,
                                                     ZILKIdentifier& instance) {
  if (!definition.IsValid()) return kFailure;
  // Unlike the root overload below, the index is not tested here and success is answered whatever
  // comes back, so a caller has to check the instance it receives, not just the result.
  const Ps_InstanceTag* component = TagPointerOf<Ps_AssemblyTag>(definition)->GetComponentAt(index);
  instance.SetEntity(component);
  instance.SetRepresentation(this);
  return kSuccess;
}

ZILPResult ZILKGenericAssemblyExporter::GetComponent(int index, ZILKIdentifier& instance) {
  // An empty root list fails for every index. With two roots, 0 and 1 pass while -1 and 2 are
  // refused, and the identifier is left untouched.
  if (index < 0 || index >= rootComponents_.Count()) return kFailure;
  instance.SetEntity(rootComponents_[index]);
  instance.SetRepresentation(this);
  return kSuccess;
}

ZILPResult ZILKGenericAssemblyExporter::GetInstanceId(const ZILKIdentifier& instance,
                                                      ZILKString& id) {
  if (!instance.IsValid()) return kFailure;
  TagPointerOf<Ps_InstanceTag>(instance)->GetId(id);
  return kSuccess;
}

ZILPResult ZILKGenericAssemblyExporter::GetInstanceName(const ZILKIdentifier& instance,
                                                        ZILKString& name) {
  if (!instance.IsValid()) return kFailure;
  TagPointerOf<Ps_InstanceTag>(instance)->GetName(name);
  return kSuccess;
}

ZILPResult ZILKGenericAssemblyExporter::GetTransform(const ZILKIdentifier& instance,
                                                     double* transform, double& scale) {
  // The caller must supply room for twelve doubles; only a null pointer can be caught here.
  if (!instance.IsValid() || transform == nullptr) return kFailure;
  const ZILKMorph3D placement = TagPointerOf<Ps_InstanceTag>(instance)->GetMorph();
  for (int column = 0; column < 3; ++column) {
    for (int row = 0; row < 3; ++row) {
      // Columns are stored one after another, so row 1 of column 2 lands in transform[7] and the
      // nine linear values fill 0 to 8.
      transform[3 * column + row] = placement.affine().GetElement(row, column);
    }
  }
  transform[9] = placement.translation().x();
  transform[10] = placement.translation().y();
  transform[11] = placement.translation().z();
  // The recorded factor is handed out beside the matrix and is not multiplied into it, so a caller
  // that ignores it loses the scale.
  scale = RecordedScale(IdentifierTag(instance));
  return kSuccess;
}

ZILPResult ZILKGenericAssemblyExporter::GetDefinition(const ZILKIdentifier& instance,
                                                      ZILKIdentifier& definition) {
  if (!instance.IsValid()) return kFailure;
  const int part = TagPointerOf<Ps_InstanceTag>(instance)->GetPart();
  // Tag 0 means the instance places nothing; definition then keeps its earlier value.
  if (part == 0) return kFailure;
  // The part may be a body or an assembly. The pointer type says nothing about which, so
  // IsAssemblyDefinition and LoadDefinitionDocument ask the kernel tag again.
  definition = ZILKIdentifier(Ps_TagPointer<ZILKGenericAssemblyComponentDefinition>(part),
                              ZILKAssemblyTypeComponentDefinition, this, nullptr,
                              ZILKIdentifierCastHandle());
  return kSuccess;
}

ZILPResult ZILKGenericAssemblyExporter::GetDefinitionName(const ZILKIdentifier& definition,
                                                          ZILKString& name) {
  if (!definition.IsValid()) return kFailure;
  return ZILKGenericAssemblyComponentDefinition::GetNameOf(IdentifierTag(definition), name);
}

ZILPResult ZILKGenericAssemblyExporter::GetStoragePath(const ZILKIdentifier& definition,
                                                       ZILKString& path) {
  if (!definition.IsValid()) return kFailure;
  return ZILKGenericAssemblyComponentDefinition::GetStoragePathOf(IdentifierTag(definition), path);
}

ZILPResult ZILKGenericAssemblyExporter::IsAssemblyDefinition(const ZILKIdentifier& definition,
                                                             bool& assembly) {
  if (!definition.IsValid()) return kFailure;
  const int tag = IdentifierTag(definition);
  // Both tests are needed: a body fails the first, a group of free parts passes it but fails the
  // second, and only a plain assembly gives true. A group thus counts as a part, which is why
  // LoadDefinitionDocument has a branch of its own for it.
  assembly = ZILKGenericAssemblyComponentDefinition::IsAssemblyTag(tag) &&
             !ZILKGenericAssemblyComponentDefinition::IsPartDefinitionTag(tag);
  return kSuccess;
}

ZILPResult ZILKGenericAssemblyExporter::LoadDefinitionDocument(const ZILKIdentifier& definition,
                                                               ZILKDocumentHandle document) {
  if (!definition.IsValid()) {
    document.Reset();
    return kFailure;
  }
  ZILKDocument* target = document.Get();
  // The unit is settled before any content is appended. If this exporter has no document or its
  // unit cannot be read, the target keeps its own unit and loading goes on.
  ZILKUnit unit = ZILKUnitUnset;
  if (document_ != nullptr && target != nullptr && document_->GetUnit(unit).IsSuccess()) {
    // A unit read from a document is one SetUnit takes.
    static_cast<void>(target->SetUnit(unit));
  }
  // Only a document of this connector can list kernel parts; any other kind is refused rather
  // than read as one.
  auto* parts = dynamic_cast<Ps_DocumentTag*>(target);
  // A null target ends here as well, since dynamic_cast of a null pointer gives null.
  if (parts == nullptr) {
    document.Reset();
    return kFailure;
  }
  // The entities appended below still belong to the source's session, so the target is marked as
  // not holding them captive before it receives the first one.
  parts->SetNativeDocumentCaptive(false);
  const int tag = IdentifierTag(definition);
  // The assembly test comes first because the remaining tags are taken to be bodies; the part
  // definition test then only separates the two kinds of assembly.
  if (!ZILKGenericAssemblyComponentDefinition::IsAssemblyTag(tag)) {
    parts->AppendBody(Ps_TagPointer<Ps_BodyTag>(tag));
  } else if (ZILKGenericAssemblyComponentDefinition::IsPartDefinitionTag(tag)) {
    parts->AppendAssemblyParts(Ps_TagPointer<Ps_AssemblyTag>(tag));
  } else {
    parts->AppendAssembly(Ps_TagPointer<Ps_AssemblyTag>(tag));
  }
  document.Reset();
  return kSuccess;
}
