// Conversions between the neutral body record and engine shapes, and the loader of .brep files.
#pragma once

#include <TopoDS_Shape.hxx>
#include <string>
#include <vector>

#include "occt/base/record_names.h"
#include "occt/convert/shape_tag_map.h"

namespace zilkmil {
namespace occt {

// The session precision used where a record says 0.
constexpr double kDefaultTolerance = 1.0e-7;

// Builds an engine shape from a body: a solid (several: a compound), a shell, a wire, a vertex, or
// a compound of a mix. `tags` receives every entity's tag and requested tolerance; `widened`
// receives the tolerances the engine had to raise to make edges and their pcurves agree (indices
// into `body`). Coedges without a pcurve get one projected from the edge curve.
// With `fit_tolerances` off, the tolerances stay exactly as recorded, gaps and all: that is what
// a check must see. When the conversion fails `tags` is left empty.
[[nodiscard]] Status BodyToShape(const BodyData& body, TopoDS_Shape& shape, ShapeTagMap& tags,
                                 std::vector<ToleranceChange>* widened = nullptr,
                                 bool fit_tolerances = true);

// Gives every edge of `body` without parameters the ones the conversion to a shape finds for it
// (from its vertices, or for a pole from its neighbours' pcurves). On failure the body is left as
// it was.
[[nodiscard]] Status FindMissingRanges(BodyData& body);

// Reads a shape into a body record. Entities whose shapes `tags` knows keep their tags; the others
// get tag 0. Body type: solid when only solids, sheet when only shells or faces, wire when only
// edges, acorn for a lone vertex, general for a mix.
[[nodiscard]] Status ShapeToBody(const TopoDS_Shape& shape, const ShapeTagMap* tags,
                                 BodyData& body);

// Reads a .brep file (the engine's own text format) into a body record with all tags 0.
[[nodiscard]] Status LoadBrepFile(const std::string& path, BodyData& body);

// Reads a .brep file into an engine shape (for tests and tools).
[[nodiscard]] Status LoadBrepShape(const std::string& path, TopoDS_Shape& shape);

// The tolerance a record asks for: its own, or the session precision for 0.
inline double RequestedTolerance(double tolerance) {
  return tolerance > 0.0 ? tolerance : kDefaultTolerance;
}

}  // namespace occt
}  // namespace zilkmil
