// The session of the kernel-interface library: the store and the session-wide switches.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "store/store.h"
#include "zilkmil/zilkmil_records.h"

namespace zilkmil::core {

struct Session {
  store::Store store;
  double precision = 1e-8;
  double angle_precision = 1e-11;
  bool continuity_check = true;
  bool self_intersection_check = true;
  bool general_topology = false;
  ZILKMILNativeSystemVersion native_version;
  std::string journal_name;
  std::string cad_system_name = "XGENERIC";
  int error_handler_captures = 0;
  bool abort_requested = false;
  bool started_by_caller = true;  // false: a host's session the caller only joined
  // The faults of the last result the write-back rule refused (ZILKMILGetRefusedResultFaults).
  std::vector<ZILKMILCheckError> refused_faults;
  // Engine shapes of bodies kept for read-only face questions (api/built_owner.h); owned here so
  // that they go with the session.
  std::shared_ptr<void> built_bodies;
  // The body last prepared for edge repairs, kept for the next repair while the store is
  // unchanged (api/repair_api.cpp).
  std::shared_ptr<void> kept_edge_repair;
  // What the last whole-body check found of its costly parts, kept for the next check of the
  // same body while the store's shape revision is unchanged (api/check_api.cpp).
  std::shared_ptr<void> kept_check;
  // The face-against-face test's meshes and pair answers (an occt::FaceMeshCache), kept across
  // checks of every body; faces no longer in the store are dropped after each body check.
  std::shared_ptr<void> kept_face_meshes;
  // The mass properties last integrated of bodies, each for the body's state and the accuracy it
  // was integrated to (api/mass_props_api.cpp).
  std::shared_ptr<void> kept_mass_props;

  Session();
};

// The running session, or null.
Session* CurrentSession();
// Starts a session (replacing none); false when one runs already.
bool StartSession();
void EndSession();

// Marks an unexpected failure inside a library call (an exception caught at the boundary, not
// an ordinary refusal): with the error handler captured, the rollback error status is raised so
// that the caller's bracket rolls back.
void NoteFailure();

}  // namespace zilkmil::core
