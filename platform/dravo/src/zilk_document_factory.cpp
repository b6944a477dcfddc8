// ZILKDocumentFactory: the process-wide table of document creators.
#include "dravo/zilk_document_factory.h"

#include <map>
#include <mutex>
#include <string>

namespace {
// Maps document type names to creator functions and makes documents on request. The table lives
// outside the factory object, and its mutex guards each registration, removal and lookup.
// CreateDocument copies the creator under the lock but calls it after letting go.
struct Creators {
  std::mutex mutex;
  std::map<std::wstring, ZILKDocumentFactory::Creator> byType;
};
Creators& GetCreators() {
  static Creators* creators = new Creators();  // connectors may unregister while unloading
  return *creators;
}
}  // namespace

ZILKDocumentFactory& ZILKDocumentFactory::GetInstance() {
  static ZILKDocumentFactory factory;
  return factory;
}

ZILPResult ZILKDocumentFactory::Register(const ZILKString& type, Creator creator) {
  if (type.IsEmpty() || creator == nullptr) return zilk_result::kNullArgument;
  Creators& creators = GetCreators();
  std::lock_guard<std::mutex> lock(creators.mutex);
  // emplace does not overwrite, so the first creator for a type stays. Registering the same
  // function again succeeds; a different one for a taken name gives kInvalidValue.
  auto inserted = creators.byType.emplace(type.GetWideChars(), creator);
  if (inserted.second || inserted.first->second == creator) return zilk_result::kSuccess;
  return zilk_result::kInvalidValue;
}

ZILPResult ZILKDocumentFactory::Unregister(const ZILKString& type) {
  Creators& creators = GetCreators();
  std::lock_guard<std::mutex> lock(creators.mutex);
  return creators.byType.erase(type.GetWideChars()) ? zilk_result::kSuccess
                                                    : zilk_result::kNotFound;
}

bool ZILKDocumentFactory::IsRegistered(const ZILKString& type) const {
  Creators& creators = GetCreators();
  std::lock_guard<std::mutex> lock(creators.mutex);
  return creators.byType.count(type.GetWideChars()) != 0;
}

ZILPResult ZILKDocumentFactory::CreateDocument(const ZILKString& type, bool source, bool target,
                                               ZILKDocumentHandle& document) const {
  // Emptied first, so that on every failure path the caller holds no earlier document.
  document.Reset();
  Creator creator = nullptr;
  {
    Creators& creators = GetCreators();
    std::lock_guard<std::mutex> lock(creators.mutex);
    auto found = creators.byType.find(type.GetWideChars());
    if (found == creators.byType.end()) return zilk_result::kNotFound;
    // Copied so that the lock can end with this block. The mutex is not recursive, and a creator
    // that itself used the factory would otherwise deadlock.
    creator = found->second;
  }
  ZILKDocument* made = nullptr;
  const ZILPResult result = creator(source, target, made);
  if (result.IsFailure()) {
    delete made;  // nobody holds it yet
    return result;
  }
  // A creator may report success yet deliver nothing; that is turned into a failure so that
  // success means a document exists.
  if (made == nullptr) return zilk_result::kFailure;
  document = made;
  return result;
}
