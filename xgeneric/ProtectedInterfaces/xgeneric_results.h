// The connector's own result codes beside the toolkit's (zilkbase/zilp_result.h).
#pragma once

#include <cstdint>

namespace xgeneric_result {
constexpr uint32_t kNothingToCheck = 2;          // a size check given no entity
constexpr uint32_t kBadScaleFactor = 0x100000b;  // a size check given a factor of 0 or below
constexpr uint32_t kOutsideSizeBox = 0x1000011;  // a body outside the allowed box
constexpr uint32_t kTooSmall = 0x1000012;        // a body vanishingly small
}  // namespace xgeneric_result
