// Whole-body operations on the store: deletion, copy, geometry use bookkeeping.
#pragma once

#include <utility>
#include <vector>

#include "store/store.h"

namespace zilkmil::topology {

// Records that topology entity `user` refers to geometry `geometry` (or no longer does).
void AddGeometryUser(store::Store& store, int geometry, int user);
void RemoveGeometryUser(store::Store& store, int geometry, int user);
// Records that geometry `dependent` is built on geometry `base` (a trimmed curve on its basis,
// an offset on its surface, a pcurve on its surface): the base cannot go while the dependent
// lives. Deleting geometry drops it from its bases' lists.
void AddGeometryDependency(store::Store& store, int dependent, int base);
// True when nothing refers to the geometry entity.
bool GeometryIsFree(const store::Store& store, int geometry);
// Deletes a geometry record (with its attributes), dropping it from its bases' lists.
void DeleteGeometry(store::Store& store, int geometry);

// Deletes the attributes an entity owns.
void DeleteOwnedAttributes(store::Store& store, int entity);

// A copy of a geometry record in the partition, sharing its immutable shape (no users).
int CopyGeometry(store::Store& store, int geometry, int partition);

// Deletes a body with all its topology, its attributes and the geometry that only it used.
void DeleteBody(store::Store& store, int body);

// Copies a body (topology, geometry, tolerances; not attributes) into `partition`; the new body.
// Geometry built on geometry of the body (a pcurve on its face's surface) is built on the copies.
int CopyBody(store::Store& store, int body, int partition);

// A new sheet body in `partition` made of copies of the faces (with their loops, edges shared
// between them once, vertices, geometry and tolerances). The faces' own body is unchanged. With
// `copies`, every face, edge and vertex copied is listed as (original, copy).
int CopyFacesAsSheet(store::Store& store, const std::vector<int>& faces, int partition,
                     std::vector<std::pair<int, int>>* copies = nullptr);

}  // namespace zilkmil::topology
