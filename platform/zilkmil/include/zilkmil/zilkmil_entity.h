// Entities of any class: class query, liveness, deletion, copy, bounds, groups.
#pragma once

#include "zilkmil/zilkmil_export.h"
#include "zilkmil/zilkmil_options.h"

// The class code of the entity (zilkmil::kClass...). 63 for a dead or unknown tag.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEntityGetClass(int entity, int* entity_class);

// Answers 0 with *is_entity = 1 for a live entity, 0 for a dead or unknown one (never 63).
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILIsEntity(int entity, ZILKMILLogical* is_entity);

// *is_curve / *is_surface: 1 when the entity is a curve (classes 324 to 330, 336) or a surface
// (313 to 323). A dead tag answers 63.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEntityIsCurve(int entity, ZILKMILLogical* is_curve);
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILEntityIsSurface(int entity,
                                                               ZILKMILLogical* is_surface);

// Deletes n entities: bodies (with all their topology and the geometry only they use),
// assemblies, instances, transforms, free geometry, groups, attributes. All or nothing: when one
// tag is dead (63) or one geometry entity is still attached to topology (59), nothing is deleted.
// Topology below a body (faces, edges, ...) is deleted with the dedicated Euler calls instead.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILDeleteEntity(int n, const int* entities);

// Copies a body (with its geometry), a geometry entity, a transform or an assembly into the
// current partition. *copy is written only on success. An assembly's copy has one new instance
// per instance, each with its own copy of the transform, placing the same parts (bodies and
// sub-assemblies are shared, not copied); an assembly of another partition answers 173.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILCopyEntity(int entity, int* copy);

// The axis-aligned box of an entity with geometry (body, face, edge, vertex, curve, surface,
// point). 47 when it exceeds the size box.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBounds(int entity, ZILKMILBox* box);

// A box of a body certain to hold it, cheaper than ZILKMILBounds: it may reach beyond the body
// (control polygons, tolerances), never fall short of it. A box inside a limit says the body is
// inside; one reaching out says nothing until ZILKMILBounds is asked. Bodies only (other live
// entities answer kResultWrongEntityType); *box is written only on success.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILBodyLooseBounds(int body, ZILKMILBox* box);

// Makes a group of the given class (338 for a plain group) owned by a part, holding n members.
[[nodiscard]] ZILKMIL_API ZILKMILResult ZILKMILGroupCreateFromEntities(int owner_part,
                                                                       int group_class, int n,
                                                                       const int* members,
                                                                       int* group);
