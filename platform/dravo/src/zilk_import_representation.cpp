// ZILKImportRepresentation: the base answers of an importer and its summary.
#include "dravo/zilk_import_representation.h"

// Gives importers default steps that succeed without doing anything, a summary made on request,
// and a record of which targets came from which source. DeclareLinks appends to links_ and notes
// in journal_ how many targets it added; ForgetLinksSince reads those notes to take the latest
// additions back, so both containers have to change together.
ZILKImportRepresentation::ZILKImportRepresentation(ZILKDocument* document)
    : ZILKRepresentation(document) {}

ZILKImportRepresentation::~ZILKImportRepresentation() = default;

ZILPResult ZILKImportRepresentation::GetSummary(ZILKDefaultImporterSummary*& summary) {
  summary = summary_.get();
  return summary ? zilk_result::kSuccess : zilk_result::kNotFound;
}

ZILPResult ZILKImportRepresentation::InitializeZILKImporterSummary() {
  if (!summary_) summary_ = std::make_unique<ZILKDefaultImporterSummary>();
  return zilk_result::kSuccess;
}

ZILPResult ZILKImportRepresentation::SetRequiredOptions(ZILKOptions& /*options*/) {
  return zilk_result::kSuccess;
}

ZILPResult ZILKImportRepresentation::SetExporterOptions(ZILKExportRepresentation* /*exporter*/) {
  return zilk_result::kSuccess;
}

ZILPResult ZILKImportRepresentation::DoPostProcess() {
  return zilk_result::kSuccess;
}

ZILPResult ZILKImportRepresentation::DeclareLinks(const ZILKIdentifier& source,
                                                  const ZILKIdentifiers& targets) {
  if (!source.IsValid()) return zilk_result::kInvalidValue;
  std::vector<ZILKIdentifier>& linked = links_[source.GetEntityValue()];
  const size_t before = linked.size();
  for (int i = 0; i < targets.Count(); ++i) {
    const ZILKIdentifier target = targets.At(i);
    if (target.IsValid()) linked.push_back(target);
  }
  if (linked.size() > before)
    journal_.emplace_back(source.GetEntityValue(), linked.size() - before);
  return zilk_result::kSuccess;
}

// The mark is an earlier journal length: with five entries and a mark of 3, the last two are
// undone. Going newest first matters, because an entry tells only how many targets to cut from the
// end of its source's list. A negative mark undoes nothing.
void ZILKImportRepresentation::ForgetLinksSince(int mark) {
  while (mark >= 0 && static_cast<int>(journal_.size()) > mark) {
    const auto [source, added] = journal_.back();
    journal_.pop_back();
    auto found = links_.find(source);
    if (found == links_.end()) continue;
    std::vector<ZILKIdentifier>& linked = found->second;
    linked.resize(linked.size() > added ? linked.size() - added : 0);
    if (linked.empty()) links_.erase(found);
  }
}

ZILPResult ZILKImportRepresentation::GetEntitiesCreatedFrom(const ZILKIdentifier& source,
                                                            ZILKIdentifiers& targets) {
  auto found = links_.find(source.GetEntityValue());
  // DeclareLinks creates the list before it looks at the targets, so a source may have an empty
  // one; that counts as not found.
  if (!source.IsValid() || found == links_.end() || found->second.empty()) {
    return zilk_result::kNotFound;
  }
  for (const ZILKIdentifier& target : found->second) targets.Add(target);
  return zilk_result::kSuccess;
}

ZILPResult ZILKImportRepresentation::ProcessOptions() {
  return zilk_result::kSuccess;
}
