// The connector's own result codes beside the toolkit's (zilkbase/zilp_result.h).
#pragma once

#include <cstdint>

#include "zilkbase/zilp_result.h"

namespace xgeneric_result {
// A size check given no entity: nothing to work on, the toolkit's qualified success (a target
// document left empty answers it from its post-process).
constexpr uint32_t kNothingToCheck = zilk_result::kNothingToImport;
// A size check given a factor of 0 or below: the toolkit's invalid-input code.
constexpr uint32_t kBadScaleFactor = zilk_result::kInvalidInput;
constexpr uint32_t kOutsideSizeBox = 0x1000011;  // a body outside the allowed box
constexpr uint32_t kTooSmall = 0x1000012;        // a body vanishingly small
}  // namespace xgeneric_result
