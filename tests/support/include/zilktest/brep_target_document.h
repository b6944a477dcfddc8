// A target document that imports B-reps only, through the importer the test makes: the smallest
// document a translation can run into.
#pragma once

#include "dravo/zilk_document.h"
#include "dravo/zilk_import_representation.h"

namespace zilktest {

class BRepTargetDocument : public ZILKDocument {
 public:
  BRepTargetDocument(const char* type, bool source, bool target)
      : ZILKDocument(source, target), type_(type) {}
  ZILPResult GetType(ZILKString& type) override {
    type = type_;
    return zilk_result::kSuccess;
  }
  ZILPResult GetSupportedImportRepTypes(const ZILKRepTypes& requested,
                                        ZILKRepTypes& types) override {
    const ZILKRepType brep(zilk_rep_type::kBRep);
    return requested.Contains(brep) ? types.Add(brep) : ZILPResult(zilk_result::kSuccess);
  }
  ZILPResult GetVantorImportRep(const ZILKRepType& type,
                                ZILKImportRepresentation*& importer) override {
    importer = nullptr;
    if (type != ZILKRepType(zilk_rep_type::kBRep)) return zilk_result::kUnsupportedRepType;
    importer = MakeBRepImporter();
    return importer != nullptr ? zilk_result::kSuccess : zilk_result::kNullArgument;
  }

 protected:
  // A new importer, owned by the caller.
  virtual ZILKImportRepresentation* MakeBRepImporter() = 0;

 private:
  ZILKString type_;
};

}  // namespace zilktest
