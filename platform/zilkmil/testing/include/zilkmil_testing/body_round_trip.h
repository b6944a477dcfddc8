// A body's round trip between the kernel's store and an engine shape, one step at a time, for
// the benchmarks that time the bridge. Only builds with the kernel's testing entries
// (ZILKMIL_TESTING) have it; the release library exports nothing of its insides.
#pragma once

#include <memory>

#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_export.h"

namespace zilkmil::testing {

// The steps work on one body of the running session; each takes what the step before left.
class ZILKMIL_API BodyRoundTrip {
 public:
  explicit BodyRoundTrip(int body);
  ~BodyRoundTrip();
  BodyRoundTrip(const BodyRoundTrip&) = delete;
  BodyRoundTrip& operator=(const BodyRoundTrip&) = delete;

  // Store -> record (the body's tags, geometry and tolerances). 39 without a session.
  [[nodiscard]] ZILKMILResult ReadBody();
  // Record -> engine shape, with the tags of its pieces.
  [[nodiscard]] ZILKMILResult BodyToShape();
  // Engine shape -> a fresh record, tags found through the shape's tag map.
  [[nodiscard]] ZILKMILResult ShapeToBody();
  // Record -> store, written back as the body itself.
  [[nodiscard]] ZILKMILResult WriteBody();
  // The four steps in a row, from a fresh record: what every body operation pays besides the
  // engine's own work.
  [[nodiscard]] ZILKMILResult Run();

  // The shape the last BodyToShape built, written to `path` in the engine's own text form (.brep),
  // for tests that judge it with the engine's analyzers. 157 when there is none or the write fails.
  [[nodiscard]] ZILKMILResult WriteShape(const char* path) const;

  // Faces of the record the last step left.
  int FaceCount() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace zilkmil::testing
