// Trimmed surfaces: sheets made from a surface and loops of 2D curves in its parameters, and the
// trimming data of an existing face (its loops as 2D curves on its surface or on a replacement).
#pragma once

#include <vector>

#include "occt/base/record_names.h"
#include "store/geometry_ref.h"

class TopoDS_Shape;

namespace zilkmil {
namespace occt {

class ShapeTagMap;

// One trimming curve: a 2D curve over [low, high] in the surface's parameters, running the way
// its loop runs; curves of one loop follow each other, loops of one set bound one face.
struct TrimCurve {
  PCurveRef pcurve;
  double low = 0.0;
  double high = 0.0;
  int loop = 0;
  int set = 0;
};

// How a trimmed sheet turned out (the values of the library's sheet check codes).
enum class TrimCheck : int {
  kFaceSelfIntersects = 22,  // a loop runs into itself
  kValid = 35,
  kToleranceNotMet = 36,  // the face fails the engine's check in another way
  kCurvesCross = 37,      // loops cross one another
  kRepaired = 38,         // valid after the engine's face repair
  kLoopReversed = 39,     // an outer loop runs clockwise in the parameters (left as it is)
  kLoopsOpen = 40,        // the ends of consecutive curves of a loop lie farther apart than it
};

struct TrimmedSheetOptions {
  double tolerance = 1e-6;
  bool check_loops = false;          // classify the loops and report crossings
  bool repair = false;               // repair a face the check finds faulty
  bool correct_orientation = false;  // turn reversed outer loops round instead of reporting them
};

// Makes a sheet of one face per set. A set's outer loop is the one enclosing the most of the
// surface's parameter plane, in whatever order its loops come; a face running against its
// surface has its loops clockwise there (kLoopReversed, or the face turned round when
// correct_orientation is set: the sheet's face then runs with the surface). `result` holds no body
// when the loops cannot be closed within the tolerance (check kLoopsOpen) or a curve
// cannot make an edge between the vertices its ends fall on (kToleranceNotMet). kBadArgument for
// empty or bad pieces. A curve of a loop that starts a whole number of periods of a periodic
// surface away from where the curve before it ends is moved by those periods (its points in
// space the same) and comes back moved. Every tag of `result` is 0 but a coedge's whose 2D curve
// is a trim curve over its interval (the same parameters, the same points): it carries that
// curve's index + 1.
[[nodiscard]] Status MakeTrimmedSheet(const SurfaceRef& surface, std::vector<TrimCurve>& curves,
                                      const TrimmedSheetOptions& options, BodyResult& result,
                                      TrimCheck& check);

// The trimming data of face `face_index` of the body: one curve per coedge, loop by loop, each
// running the coedge's way (loop numbers from 1, set 1). With `surface` set, the 2D curves are
// the edges' curves projected onto that surface (within `tolerance`) instead of the face's own.
struct FaceTrimCurve {
  TrimCurve trim;
  int coedge_tag = 0;
  int edge_index = -1;  // the edge in the body record
};
[[nodiscard]] Status FaceTrimCurves(const BodyData& body, int face_index, const SurfaceRef& surface,
                                    double tolerance, std::vector<FaceTrimCurve>& curves);
// The same on a shape built of the body, or of the face's surroundings as the whole body's shape
// holds them (api/built_owner.h), with its tags: a face's questions asked one after another then
// share one conversion.
[[nodiscard]] Status FaceTrimCurves(const BodyData& body, int face_index, const TopoDS_Shape& shape,
                                    const ShapeTagMap& tags, const SurfaceRef& surface,
                                    double tolerance, std::vector<FaceTrimCurve>& curves);

}  // namespace occt
}  // namespace zilkmil
