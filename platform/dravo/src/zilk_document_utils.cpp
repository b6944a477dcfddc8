// ZILKDocumentUtils: the table of system names by document type.
#include "dravo/zilk_document_utils.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "dravo/zilk_document.h"

namespace {

// Looks up and extends a process-wide table from document types to system names. Both lookup and
// registration hold its mutex while they touch the map. Entries are added but not changed or
// removed, so the text pointer a lookup returns stays valid after the lock is released.
struct Table {
  std::mutex mutex;
  std::map<std::wstring, std::string> names{
      {L"GENERIC", "XGeneric"}, {L"UG", "XUg"},           {L"SOLIDWORKS", "XSolidworks"},
      {L"CATIAV4", "XCatiaV4"}, {L"CATIAV5", "XCatiaV5"}, {L"STEP", "XStep"},
      {L"VDA", "XVda"},         {L"IGES", "XIges"},       {L"PROE", "XProe"},
      {L"ORVO", "XOrvo"},       {L"IDEAS", "XIdeas"},
  };
};

Table& GetTable() {
  static Table* table = new Table();  // texts handed out must outlive every caller
  return *table;
}

}  // namespace

const char* ZILKDocumentUtils::GetXType(ZILKDocument* document) {
  if (document == nullptr) return nullptr;
  ZILKString type;
  if (document->GetType(type).IsFailure()) return nullptr;
  return GetXType(type);
}

const char* ZILKDocumentUtils::GetXType(const ZILKString& documentType) {
  Table& table = GetTable();
  std::lock_guard<std::mutex> lock(table.mutex);
  auto found = table.names.find(documentType.GetWideChars());
  return found == table.names.end() ? nullptr : found->second.c_str();
}

ZILPResult ZILKDocumentUtils::RegisterXType(const ZILKString& documentType, const char* xType) {
  if (documentType.IsEmpty() || xType == nullptr || xType[0] == '\0') {
    return zilk_result::kNullArgument;
  }
  Table& table = GetTable();
  std::lock_guard<std::mutex> lock(table.mutex);
  // emplace leaves an existing entry as it is. Registering STEP as XStep again succeeds, while
  // STEP with another name gives kInvalidValue and keeps XStep.
  auto inserted = table.names.emplace(documentType.GetWideChars(), xType);
  if (inserted.second || inserted.first->second == xType) return zilk_result::kSuccess;
  return zilk_result::kInvalidValue;
}
