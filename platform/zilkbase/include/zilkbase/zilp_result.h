// ZILPResult: the result of every toolkit-facing operation (0 is success).
//
// Two codes below the failures qualify a success instead of reporting a fault: kPartialSuccess
// (the work went through, but part of what was asked for did not come: some source entities
// made nothing) and kNothingToImport (the work went through and found nothing to do). Neither is
// a plain success, so IsSuccess() is false and IsFailure() is true for them, as for every other
// non-zero code: a caller that asks only those two queries keeps treating them as not done in
// full. A caller that can use what came asks IsQualifiedSuccess() first. When results are
// combined (operator&=), a failure outranks the qualified codes, so neither can hide a later
// failure.
#pragma once

#include <cstdint>

#include "zilkbase/zilkbase_export.h"

namespace zilk_result {
constexpr uint32_t kSuccess = 0x0;
constexpr uint32_t kPartialSuccess = 0x1;      // done, but some of the source made nothing
constexpr uint32_t kNothingToImport = 0x2;     // done, there was nothing to work on
constexpr uint32_t kFailure = 0x1000001;       // general failure
constexpr uint32_t kNullArgument = 0x1000002;  // null argument or object not created
constexpr uint32_t kUnsupportedRepType = 0x1000004;
constexpr uint32_t kNotFound = 0x1000008;
constexpr uint32_t kInvalidValue = 0x100000a;
constexpr uint32_t kInvalidInput = 0x100000b;    // input refused (a bad factor, wrong native data)
constexpr uint32_t kNotImplemented = 0x100000c;  // a step this build does not carry out
constexpr uint32_t kFileError = 0x100000d;
constexpr uint32_t kBodyOutsideSizeBox = 0x1000011;
constexpr uint32_t kBodyTooSmall = 0x1000012;
constexpr uint32_t kAborted = 0x3000006;
}  // namespace zilk_result

class ZILKBASE_API ZILPResult {
 public:
  constexpr ZILPResult() = default;
  constexpr ZILPResult(uint32_t code) : code_(code) {}  // NOLINT: codes convert implicitly

  constexpr uint32_t Code() const { return code_; }
  constexpr bool IsSuccess() const { return code_ == zilk_result::kSuccess; }
  constexpr bool IsFailure() const { return !IsSuccess(); }
  // True for kPartialSuccess and kNothingToImport only (IsFailure() is true for them as well).
  constexpr bool IsQualifiedSuccess() const {
    return code_ == zilk_result::kPartialSuccess || code_ == zilk_result::kNothingToImport;
  }
  constexpr operator uint32_t() const { return code_; }  // NOLINT

  // Combines the results of steps: the graver result wins, in the order success, nothing to
  // import, partial success, failure. Of two failures the first is kept (later ones do not
  // overwrite it); a partial success outranks nothing to import, since it says something was
  // lost.
  ZILPResult& operator&=(const ZILPResult& other) {
    if (Gravity(other.code_) > Gravity(code_)) code_ = other.code_;
    return *this;
  }

 private:
  static constexpr int Gravity(uint32_t code) {
    switch (code) {
      case zilk_result::kSuccess:
        return 0;
      case zilk_result::kNothingToImport:
        return 1;
      case zilk_result::kPartialSuccess:
        return 2;
      default:
        return 3;
    }
  }

  uint32_t code_ = zilk_result::kSuccess;
};
