// ZILPResult: the result of every toolkit-facing operation (0 is success).
#pragma once

#include <cstdint>

#include "zilkbase/zilkbase_export.h"

namespace zilk_result {
constexpr uint32_t kSuccess = 0x0;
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
  constexpr operator uint32_t() const { return code_; }  // NOLINT

  // Combines results: the first failure is kept, later ones do not overwrite it.
  ZILPResult& operator&=(const ZILPResult& other) {
    if (code_ == zilk_result::kSuccess) code_ = other.code_;
    return *this;
  }

 private:
  uint32_t code_ = zilk_result::kSuccess;
};
