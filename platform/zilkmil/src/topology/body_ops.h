// Whole-body operations on the store: deletion, copy, geometry use bookkeeping.
#pragma once

#include <vector>

#include "store/store.h"

namespace zilkmil::topology {

// Records that topology entity `user` refers to geometry `geometry` (or no longer does).
void AddGeometryUser(store::Store& store, int geometry, int user);
void RemoveGeometryUser(store::Store& store, int geometry, int user);
// True when nothing refers to the geometry entity.
bool GeometryIsFree(const store::Store& store, int geometry);

// Deletes the attributes an entity owns.
void DeleteOwnedAttributes(store::Store& store, int entity);

// Deletes a body with all its topology, its attributes and the geometry that only it used.
void DeleteBody(store::Store& store, int body);

// Copies a body (topology, geometry, tolerances; not attributes) into `partition`; the new body.
int CopyBody(store::Store& store, int body, int partition);

}  // namespace zilkmil::topology
