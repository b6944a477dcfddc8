// ZILKGenericAssemblyExporter: construction, the options, the wrapper assemblies built before the
// walk and their deletion with the exporter.
#include "representation/exchange/zilkgenericassemblyexporter.h"

#include <cwchar>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_option.h"
#include "gk/zilkmorph3d.h"
#include "representation/exchange/ps_useroptionkind.h"
#include "representation/exchange/zilkgenericattributeexporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_instancetag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/attributes/ps_attname.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_morph.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_option.h"
#include "zilkbase/zilk_option_name.h"
#include "zilkbase/zilk_options.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"

namespace {

// The name of the group of free parts, and of its instance in the top assembly.
const char kFreePartsName[] = "FreeParts";
const char kFreePartsInstanceName[] = "ZILKFreeParts";
// The unit factor the receiving side is asked to take.
constexpr double kDefaultUnitFactor = 1000.0;

// A name or mark the kernel refused: the entity stands without it, which is said.
void WarnLabelLost(const char* owner) {
  ZILKWarningEvent::Fire(ZILKString("The name or mark of ") + ZILKString(owner) +
                         ZILKString(" could not be written"));
}

}  // namespace

ZILKGenericAssemblyExporter::ZILKGenericAssemblyExporter(Ps_DocumentTag* document)
    : ZILKDefaultAssemblyExporter(document), document_(document) {
  attributeExporter_ = new ZILKGenericAttributeExporter();
}

ZILKGenericAssemblyExporter::~ZILKGenericAssemblyExporter() {
  document_ = nullptr;
  delete attributeExporter_;
  attributeExporter_ = nullptr;
  rootComponents_.Clear();
  DeleteMadeEntities();
}

void ZILKGenericAssemblyExporter::DeleteMadeEntities() {
  // The wrappers are deleted with the kernel's deletion of exactly these entities: deleting an
  // assembly takes its own instances but never the parts they place, so the document's bodies and
  // assemblies stay. Removing the wrappers as assembly trees would take the document's parts too.
  // Entities that went already (a rollback, an earlier deletion) are left out, since the kernel
  // deletes all of a list or nothing.
  ZILKDynamicArray<int> live;
  for (const int tag : made_) {
    if (Ps_IsAliveInCleanUp(tag)) live.Add(tag);
  }
  made_.Clear();
  if (live.IsEmpty()) return;
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, live.Count(), live.begin());
}

Ps_UserOptionKind ZILKGenericAssemblyExporter::UserOptionKind(const wchar_t* name) {
  return name != nullptr && std::wcscmp(name, L"AddTopNodeForFreeParts") == 0
             ? Ps_UserOptionKind::kBool
             : Ps_UserOptionKind::kUnknown;
}

ZILPResult ZILKGenericAssemblyExporter::ProcessUserOptions() {
  ZILKOption* option = nullptr;
  if (GetUserOption(ZILKString("AddTopNodeForFreeParts"), option).IsFailure()) {
    return zilk_result::kSuccess;
  }
  bool value = false;
  if (option == nullptr || option->GetValue(value).IsFailure()) return zilk_result::kSuccess;
  Gk_Option* internal = Ps_OptionDoc::AddTopNodeForFreeParts;
  if (internal != nullptr) {
    // The option is a switch: a bool is always taken.
    static_cast<void>(internal->SetValue(value));
  }
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericAssemblyExporter::GetRequiredOptions(ZILKOptions& options) {
  const ZILPResult added =
      options.AddOption(ZILKString(ZILKOptionName::DefaultUnitFactor), kDefaultUnitFactor);
  static_cast<void>(added);  // a named, valued option is always taken
  return zilk_result::kSuccess;
}

ZILPResult ZILKGenericAssemblyExporter::GetAttributeExporter(ZILKAttributeExporter*& exporter) {
  exporter = attributeExporter_;
  return zilk_result::kSuccess;
}

int ZILKGenericAssemblyExporter::MakeAssembly() {
  int assembly = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateEmptyAssembly, &assembly) != zilkmil::kResultOk) return 0;
  made_.Add(assembly);
  return assembly;
}

int ZILKGenericAssemblyExporter::PlaceWithIdentity(int part, int assembly) {
  if (part == 0 || assembly == 0) return 0;
  const ZILKMILMorphDef identity = Ps_Morph(ZILKMorph3D());
  int transform = 0;
  if (PS_KERNEL_CALL(ZILKMILCreateTransform, &identity, &transform) != zilkmil::kResultOk) {
    return 0;
  }
  made_.Add(transform);
  ZILKMILInstanceDef definition;
  definition.part = part;
  definition.transform = transform;
  definition.assembly = assembly;
  int instance = 0;
  if (PS_KERNEL_CALL(ZILKMILInstanceCreate, &definition, &instance) != zilkmil::kResultOk) {
    return 0;
  }
  made_.Add(instance);
  return instance;
}

ZILPResult ZILKGenericAssemblyExporter::DoPreProcess() {
  if (!rootComponents_.IsEmpty() || document_ == nullptr) return zilk_result::kSuccess;

  // The document has no preparation of its own (it answers success): the call only marks it
  // prepared, which the bodies' pass of the receiving format asks.
  static_cast<void>(document_->PreProcess());
  document_->UpdateUnitOption();

  const bool freePartsNode = Ps_OptionIsOn(Ps_OptionDoc::AddTopNodeForFreeParts);
  const int bodies = document_->GetNumberOfSolids();
  int top = 0;

  if (freePartsNode && bodies > 0) {
    const int group = MakeAssembly();
    if (group != 0 && attributeExporter_ != nullptr) {
      // The group's marks only describe it: the parts are placed under it all the same, and a
      // mark the kernel refuses is said.
      const bool marked = Ps_AttribTransfer::SetAttPartDefinition(group, ZILKString("true"));
      const bool named = Ps_AttribTransfer::SetAttName(group, ZILKString(kFreePartsName));
      if (!marked || !named) WarnLabelLost("the free parts' group");
    }
    for (int i = 0; i < bodies; ++i) {
      PlaceWithIdentity(Ps_TagValue(document_->GetSolidAt(i)), group);
    }
    top = MakeAssembly();
    const int groupInstance = PlaceWithIdentity(group, top);
    if (groupInstance != 0 && attributeExporter_ != nullptr) {
      if (!Ps_AttribTransfer::SetAttName(groupInstance, ZILKString(kFreePartsInstanceName)))
        WarnLabelLost("the free parts' group instance");
    }
    const int root = MakeAssembly();
    const int topInstance = PlaceWithIdentity(top, root);
    if (topInstance != 0) rootComponents_.Add(Ps_TagPointer<Ps_InstanceTag>(topInstance));
  }

  const ZILKDynamicArray<Ps_AssemblyTag*> assemblies = document_->GetAssemblies();
  for (Ps_AssemblyTag* assembly : assemblies) {
    const int wrapper = top != 0 ? top : MakeAssembly();
    const int instance = PlaceWithIdentity(Ps_TagValue(assembly), wrapper);
    if (instance == 0) continue;
    if (attributeExporter_ != nullptr) {
      ZILKString name;
      const ZILKIdentifier entity(assembly, ZILKAssemblyTypeComponentDefinition, this, nullptr);
      if (attributeExporter_->GetName(entity, name).IsSuccess() && !name.IsEmpty()) {
        const bool unicode = ZILKGenericAttUnicodeName::Instance().Set(instance, name);
        const bool narrow = Ps_AttName::Instance().Set(instance, name);
        if (!unicode || !narrow) WarnLabelLost("a sub-assembly's instance");
      }
    }
    if (top == 0) rootComponents_.Add(Ps_TagPointer<Ps_InstanceTag>(instance));
  }
  return zilk_result::kSuccess;
}
