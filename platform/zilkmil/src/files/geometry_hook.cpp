// Geometry records of native files: not built yet (see geometry_hook.h). Never a silent success:
// a body with geometry is not saved without it.
#include "files/geometry_hook.h"

namespace zilkmil::files {

ZILKMILResult WriteGeometryValues(const store::Store& /*store*/, int /*tag*/,
                                  const FileIds& /*ids*/, RecordWriter& /*writer*/) {
  return kResultNotImplemented;
}

ZILKMILResult ReadGeometryValues(int /*entity_class*/, int /*record_version*/,
                                 RecordReader& /*reader*/,
                                 std::unique_ptr<store::Entity>* /*record*/) {
  return kResultNotImplemented;
}

}  // namespace zilkmil::files
