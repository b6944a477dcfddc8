// What the library sees of the adapter's conversions: bodies to engine shapes and back with
// their tags, geometry to and from definition records, and the bridge's engine-side helpers.
#pragma once

#include "occt/convert/bridge_support.h"
#include "occt/convert/curve_forms.h"
#include "occt/convert/geom_records.h"
#include "occt/convert/planar_curve.h"
#include "occt/convert/shape_convert.h"
