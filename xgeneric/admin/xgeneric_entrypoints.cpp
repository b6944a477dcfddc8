// The plain entry points: availability, start, stop and document creation.
#include "xgeneric/xgeneric_entrypoints.h"

#include <cstring>
#include <new>
#include <string>

#include "ProtectedInterfaces/ps_system.h"
#include "admin/ps_sessionsteps.h"
#include "dravo/zilk_architecture.h"
#include "dravo/zilk_document_factory.h"
#include "gk/gk_system.h"
#include "representation/exchange/ps_useroptionkind.h"
#include "representation/exchange/zilkgenericassemblyexporter.h"
#include "representation/exchange/zilkgenericassemblyimporter.h"
#include "representation/exchange/zilkgenericbrepexporter.h"
#include "representation/exchange/zilkgenericbrepimporter.h"
#include "tplgy/document/ps_documenttag.h"
#include "util/partitions/zilkgenericpartitionmgr.h"
#include "zilkbase/zilp_result.h"

namespace {

int CreateDocument(ZILKDocument** document, bool source, bool target) {
  ZILKGenericPartitionMgr& manager = ZILKGenericPartitionMgr::GetInstance();
  // A partition that cannot be made leaves the translation in the session's current one; the run
  // is counted all the same, so that the closing reset stays balanced.
  if (manager.GetRunCount() == 0) (void)manager.CreatePartition();
  Ps_DocumentTag* made = new (std::nothrow) Ps_DocumentTag(source, target);
  if (document != nullptr) *document = made;
  if (made == nullptr) return static_cast<int>(zilk_result::kNullArgument);
  if (document == nullptr) {  // nobody to hand the document to
    delete made;
    return static_cast<int>(zilk_result::kNullArgument);
  }
  return 0;
}

// The framework's document factory makes the connector's documents by the kind "GENERIC" (keys
// are compared exactly) for the translations that need new ones: each part of an assembly is
// translated on its own into a document of its own.
ZILPResult MakeGenericDocument(bool source, bool target, ZILKDocument*& document) {
  document = nullptr;
  const bool asSource = source && !target;  // a document to be both is made to be written
  const int made = CreateDocument(&document, asSource, !asSource);
  return made == 0 ? ZILPResult(zilk_result::kSuccess) : ZILPResult(zilk_result::kFailure);
}

const ZILKString kGenericKind("GENERIC");
bool registeredKind = false;  // the kind is this library's: its last stop takes it back

void RegisterGenericKind() {
  if (registeredKind) return;
  ZILKDocumentFactory& factory = ZILKDocumentFactory::GetInstance();
  // A host that registered its own creator for the kind keeps it.
  if (factory.IsRegistered(kGenericKind)) return;
  registeredKind = factory.Register(kGenericKind, MakeGenericDocument).IsSuccess();
}

void UnregisterGenericKind() {
  if (!registeredKind || Ps_System::Instance.GetStartCount() > 0) return;
  // The creator is this library's code: it must not outlive the session in the factory.
  registeredKind = !ZILKDocumentFactory::GetInstance().Unregister(kGenericKind).IsSuccess();
}

}  // namespace

extern "C" {

int ConnectorAvailable() {
  return 1;
}

// A host may have replaced the framework's architecture hook while loading libraries; the
// framework's own is put back from its backup.
int ConnectorStartup() {
  Gk_System::Instance().startEngine();
  Ps_System::Instance.Start(ConnectorSessionSteps());
  RegisterGenericKind();
  ZILKArchitecture_fct = ZILKArchitecture_fctBackup;
  return 0;
}

int ConnectorShutdown() {
  Ps_System::Instance.Stop(ConnectorSessionSteps());
  UnregisterGenericKind();
  Gk_System::Instance().stopEngine();
  return 0;
}

int CreateSourceDocument(ZILKDocument** document) {
  return CreateDocument(document, true, false);
}

int CreateTargetDocument(ZILKDocument** document) {
  return CreateDocument(document, false, true);
}

}  // extern "C"

int XGenericUserOptionKind(const char* name, int import) {
  static_assert(static_cast<int>(Ps_UserOptionKind::kUnknown) == kXGenericOptionUnknown &&
                    static_cast<int>(Ps_UserOptionKind::kBool) == kXGenericOptionBool &&
                    static_cast<int>(Ps_UserOptionKind::kInteger) == kXGenericOptionInteger &&
                    static_cast<int>(Ps_UserOptionKind::kNumber) == kXGenericOptionNumber &&
                    static_cast<int>(Ps_UserOptionKind::kAny) == kXGenericOptionAny,
                "the public kinds are the representations' own");
  if (name == nullptr) return kXGenericOptionUnknown;
  const std::wstring wide(name, name + std::strlen(name));
  Ps_UserOptionKind kind = import != 0 ? ZILKGenericBRepImporter::UserOptionKind(wide.c_str())
                                       : ZILKGenericBRepExporter::UserOptionKind(wide.c_str());
  if (kind == Ps_UserOptionKind::kUnknown) {
    kind = import != 0 ? ZILKGenericAssemblyImporter::UserOptionKind(wide.c_str())
                       : ZILKGenericAssemblyExporter::UserOptionKind(wide.c_str());
  }
  return static_cast<int>(kind);
}
