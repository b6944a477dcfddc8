// The code the framework's exporter bases answer for what a source does not offer.
#pragma once

#include <cstdint>

#include "zilkbase/zilp_result.h"

namespace zilk_detail {

inline constexpr uint32_t kNotOffered = zilk_result::kNotImplemented;

}  // namespace zilk_detail
