// The connector's own result codes beside the toolkit's (zilkbase/zilp_result.h).
#pragma once

#include <cstdint>

#include "zilkbase/zilp_result.h"

namespace xgeneric_result {
constexpr uint32_t kNothingToCheck = 2;  // a size check given no entity
// A size check given a factor of 0 or below: the toolkit's invalid-input code.
constexpr uint32_t kBadScaleFactor = zilk_result::kInvalidInput;
constexpr uint32_t kOutsideSizeBox = 0x1000011;  // a body outside the allowed box
constexpr uint32_t kTooSmall = 0x1000012;        // a body vanishingly small
}  // namespace xgeneric_result
