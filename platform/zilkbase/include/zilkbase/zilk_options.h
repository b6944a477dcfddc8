// ZILKOptions: a set of options, looked up by name and enumerated in the order they were added.
#pragma once

#include <memory>
#include <vector>

#include "zilkbase/zilk_option.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilkbase_export.h"
#include "zilkbase/zilp_result.h"

class ZILKBASE_API ZILKOptions {
 public:
  ZILKOptions() = default;
  ZILKOptions(const ZILKOptions& other);
  ZILKOptions& operator=(const ZILKOptions& other);
  ~ZILKOptions();

  // Adds an option, or gives an option of that name the new value (and type). An empty name is
  // refused with kNullArgument.
  [[nodiscard]] ZILPResult AddOption(const ZILKString& name, bool value);
  [[nodiscard]] ZILPResult AddOption(const ZILKString& name, int value);
  [[nodiscard]] ZILPResult AddOption(const ZILKString& name, double value);
  [[nodiscard]] ZILPResult AddOption(const ZILKString& name, const ZILKString& value);
  [[nodiscard]] ZILPResult AddOption(const ZILKString& name, const wchar_t* value);
  [[nodiscard]] ZILPResult AddOption(const ZILKString& name, const char* value);
  [[nodiscard]] ZILPResult AddOption(const ZILKString& name, const ZILKValue& value);

  // The option of that name (exact, case-sensitive); kNotFound and a null option when absent.
  // The option stays owned by the set.
  [[nodiscard]] ZILPResult GetOption(const ZILKString& name, ZILKOption*& option) const;

  int GetCount() const { return static_cast<int>(options_.size()); }

  // Enumeration in the order of addition: InitEnumeration, then GetNext until it answers false.
  void InitEnumeration() { cursor_ = 0; }
  bool GetNext(ZILKOption*& option);

 private:
  ZILKOption* Find(const ZILKString& name) const;

  std::vector<std::unique_ptr<ZILKOption>> options_;
  size_t cursor_ = 0;
};
