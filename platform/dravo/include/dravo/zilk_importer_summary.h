// ZILKDefaultImporterSummary: what an importer reports at the end of an import, as (text, count)
// items in the order they were added.
#pragma once

#include <string>
#include <vector>

#include "dravo/dravo_export.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilp_result.h"

class DRAVO_API ZILKDefaultImporterSummary {
 public:
  // Adds an item; a null or empty text is refused (kNullArgument). Items with the same text are
  // kept apart: a summary is a report, not a table.
  [[nodiscard]] ZILPResult AddItem(const wchar_t* text, int count);
  [[nodiscard]] ZILPResult AddItem(const ZILKString& text, int count);

  int GetNumberOfItems() const { return static_cast<int>(items_.size()); }
  // The item at `index`; kFailure with the outputs untouched outside the list.
  [[nodiscard]] ZILPResult GetItem(int index, ZILKString& text, int& count) const;
  // The count of the first item with this text; kNotFound when there is none.
  [[nodiscard]] ZILPResult FindItem(const ZILKString& text, int& count) const;

 private:
  struct Item {
    ZILKString text;
    int count;
  };
  std::vector<Item> items_;
};
