// The post-processing class itself: it holds nothing, so there is nothing to copy.
#include "xgeneric/zilkgenericpostprocessutils.h"

ZILKGenericPostprocessUtils& ZILKGenericPostprocessUtils::operator=(
    const ZILKGenericPostprocessUtils& /*other*/) = default;
