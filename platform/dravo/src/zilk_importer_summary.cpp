// ZILKDefaultImporterSummary: the ordered items of an import report.
#include "dravo/zilk_importer_summary.h"

// Keeps the lines of a report as pairs of text and count in the order they were added, and reads
// them back by index or by text.
ZILPResult ZILKDefaultImporterSummary::AddItem(const wchar_t* text, int count) {
  if (text == nullptr) return zilk_result::kNullArgument;
  return AddItem(ZILKString(text), count);
}

ZILPResult ZILKDefaultImporterSummary::AddItem(const ZILKString& text, int count) {
  if (text.IsEmpty()) return zilk_result::kNullArgument;
  items_.push_back(Item{text, count});
  return zilk_result::kSuccess;
}

ZILPResult ZILKDefaultImporterSummary::GetItem(int index, ZILKString& text, int& count) const {
  if (index < 0 || index >= GetNumberOfItems()) return zilk_result::kFailure;
  text = items_[static_cast<size_t>(index)].text;
  count = items_[static_cast<size_t>(index)].count;
  return zilk_result::kSuccess;
}

ZILPResult ZILKDefaultImporterSummary::FindItem(const ZILKString& text, int& count) const {
  // Equal texts are not merged when added, so the earliest wins: after "a" with 2 and "a" with 5,
  // count becomes 2.
  for (const Item& item : items_) {
    if (item.text == text) {
      count = item.count;
      return zilk_result::kSuccess;
    }
  }
  return zilk_result::kNotFound;
}
