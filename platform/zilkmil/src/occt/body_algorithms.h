// What the library sees of the adapter's body algorithms: booleans, sewing, repair, mending,
// imprinting, checks, mass properties, transforms, clash and distance, simplification, and the
// sheets made from surfaces.
#pragma once

#include "occt/algorithms/body_boolean.h"
#include "occt/algorithms/body_bounds.h"
#include "occt/algorithms/body_check.h"
#include "occt/algorithms/body_inertia.h"
#include "occt/algorithms/body_mend.h"
#include "occt/algorithms/body_repair.h"
#include "occt/algorithms/body_sew.h"
#include "occt/algorithms/body_transform.h"
#include "occt/algorithms/face_area_kept.h"
#include "occt/algorithms/face_imprint.h"
#include "occt/algorithms/face_point.h"
#include "occt/algorithms/geometry_simplify.h"
#include "occt/algorithms/mass_props.h"
#include "occt/algorithms/redundant_topology.h"
#include "occt/algorithms/surface_margin.h"
#include "occt/algorithms/surface_sheet.h"
#include "occt/algorithms/tolerance_reset.h"
#include "occt/algorithms/topology_clash.h"
#include "occt/algorithms/topology_distance.h"
#include "occt/algorithms/trimmed_sheet.h"
#include "occt/algorithms/wire_imprint.h"
