// The kernel-interface library: a C-style modelling-kernel API over our own entity store.
//
// Conventions of every function:
// - The result is a ZILKMILResult: 0 success, any other value a failure (zilkmil_codes.h).
//   A function not built yet answers zilkmil::kResultNotImplemented, never success.
// - Entities are positive 32-bit tags, unique in the session and never reused; 0 is no entity.
//   A deleted or rolled-back entity's tag is dead: every call on it answers 63.
// - A failing call leaves its outputs as the caller preset them.
// - Lists come back as a count and a new array allocated by the library, in the documented
//   order, released by the caller with the matching release call (zilkmil_memory.h).
#pragma once

#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_attributes.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_files.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_options.h"
#include "zilkmil/zilkmil_partitions.h"
#include "zilkmil/zilkmil_records.h"
#include "zilkmil/zilkmil_session.h"
#include "zilkmil/zilkmil_topology.h"
