// The healing test catalogue: small bodies built through the kernel, each carrying one fault the
// body check reports (with a fault-free twin built the same way), and the sample models the
// healers meet in practice. Every body built here carries a name on the body and a name and a
// colour on each face, so that tests can prove a repair kept them.
//
// Each builder makes its body in the current partition of a running kernel session and answers
// its tag (0 when the kernel refused a step). With `twin` true it makes the fault-free twin
// instead: the same topology, names and colours with the fault left out. Link
// zilk_heal_catalogue (tests/support/heal).
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace zilkmil::testing {

enum class HealFixture : int {
  kVertexOffEdges,            // a cube corner 1e-4 off the three edges that meet there
  kEdgeCurveOffFaces,         // a cube edge whose line lies 3e-5 off both its faces
  kEdgeToleranceBelowGap,     // a tolerant cube edge whose curves part by more than its tolerance
  kDuplicatedVertex,          // a 5e-6 edge within its vertices' 1e-5 tolerances
  kEdgeWithoutCurve,          // a cube edge without its 3D curve
  kCoedgeWithoutPCurve,       // a cube face whose coedges carry pcurves, but one
  kSolidInsideOut,            // a cube whose faces all point inwards
  kCubeFaceReversed,          // a cube with one face pointing inwards
  kBowTieSheet,               // a one-face sheet whose boundary crosses itself
  kHourglassSheet,            // a one-face sheet whose boundary touches itself at a point
  kSpikeSheet,                // a one-face sheet whose boundary doubles back on itself
  kFigureEightSheet,          // a one-face sheet whose loop passes one vertex twice
  kSliverFaceCube,            // a cube with a two-edge sliver face along one edge
  kCrossingSheetFaces,        // two faces of a sheet that cross away from their common edge
  kOverlappingLumps,          // a two-lump solid whose lumps overlap
  kCubeMissingFace,           // a solid cube with one face missing
  kFoldedBSplinePatch,        // a B-spline sheet with a small fold tucked into it
  kCollapsedRowBSplinePatch,  // a B-spline sheet with a pole row collapsed inside its span
  kHugePlaneFace,             // a plane face far larger than the modelling size box
  kKinkedBSplineWire,         // a wire of one B-spline edge with a tangent break
  kInstancedTwice,            // a cube that an assembly places twice
  kTopModel,                  // Top.brep, read as one body (invalid)
  kBottomModel,               // Bottom.brep, read as one body (valid)
  kMotorModel,                // Motor-c.brep: 17 solids read as one body
  kNotchedTouchSheet,         // a one-face sheet with a 5e-5 notch that touches its own side
};

// One entry of the catalogue: its fixture, a stable name for test messages, its builder and
// whether it has a fault-free twin (the sample models do not).
struct HealCatalogueEntry {
  HealFixture fixture;
  const char* name;
  int (*build)(bool twin);
  bool has_twin;
};

// Every fixture, in the order of HealFixture.
const std::vector<HealCatalogueEntry>& HealCatalogue();
// The entry of a fixture.
const HealCatalogueEntry& HealEntry(HealFixture fixture);
// Builds a fixture (or its twin) through its entry.
int BuildHealFixture(HealFixture fixture, bool twin = false);

// ---- One builder per fixture ----------------------------------------------------------------
int VertexOffEdges(bool twin = false);
int EdgeCurveOffFaces(bool twin = false);
int EdgeToleranceBelowGap(bool twin = false);
int DuplicatedVertex(bool twin = false);
// A cube whose edge from (0, 0, 0) to (10, 0, 0) has a second vertex 5e-6 from its first, both
// with tolerance 1e-5: a 5e-6 edge on two faces (the twin: the second vertex at (5, 0, 0)). Not
// in the table: the table's fixtures carry the faults of the whole-body tests.
int DuplicatedVertexCube(bool twin = false);
int EdgeWithoutCurve(bool twin = false);
int CoedgeWithoutPCurve(bool twin = false);
int SolidInsideOut(bool twin = false);
int CubeFaceReversed(bool twin = false);
int BowTieSheet(bool twin = false);
int HourglassSheet(bool twin = false);
int SpikeSheet(bool twin = false);
int FigureEightSheet(bool twin = false);
int SliverFaceCube(bool twin = false);
int CrossingSheetFaces(bool twin = false);
int OverlappingLumps(bool twin = false);
int CubeMissingFace(bool twin = false);
int FoldedBSplinePatch(bool twin = false);
int CollapsedRowBSplinePatch(bool twin = false);
int HugePlaneFace(bool twin = false);
int KinkedBSplineWire(bool twin = false);
// The cube is the part; *assembly (when asked) is the assembly placing it twice (the twin: once).
int InstancedTwice(bool twin = false, int* assembly = nullptr);
// The sample models (no twins: `twin` is ignored).
int TopModel(bool twin = false);
int BottomModel(bool twin = false);
int MotorModel(bool twin = false);
// The sheet's top side runs from (10, 10) to (5, 10); a notch edge, a half circle above it,
// turns back to (5.00005, 10), where the boundary goes on to (0, 5): the notch's far end touches
// the top side inside it (the twin: the top side ends at (5.00005, 10), no notch).
int NotchedTouchSheet(bool twin = false);
// The crossing sheet faces' body placed twice by one assembly (*assembly, when asked); the twin
// places the fault-free twin. Not in the table: a placed part is no body of its own to heal.
int InstancedCrossingSheet(bool twin = false, int* assembly = nullptr);
// The hourglass sheet's face between two squares of side 10, one below its bottom side and one
// above its top side: a sheet of three faces, the hourglass face made first so that the body's
// edges start with its loop (the twin: the hourglass twin between the same squares).
int HourglassBetweenSquares(bool twin = false);
// Where the triangle of a touching-loop sheet lies against its circle.
enum class TouchingLoopChain : int {
  kInside,   // within the circle: the face is the disc with a triangular hole
  kOutside,  // below the circle: the face is the disc with a triangle hanging from it
  kAcross,   // from inside the circle out across it
};
// A one-face sheet in the plane z = 0 whose loop runs along a circle of radius 5 about the origin
// from (0, -5) nearly all the way round to a second vertex 1e-7 before it, then back to the first
// vertex along a triangle of three lines: the loop touches itself there. The circle edge is made
// first.
int TouchingLoopSheet(TouchingLoopChain chain);
// Not in the table (as DuplicatedVertexCube): sheets for the face splits at a clash point.
// Three faces of the plane z = 0 side by side, from x = 0 to x = 30, y from 0 to 10. The middle
// face's loop runs (10, 0), (20, 0), (15, 5), (20, 10), (10, 10) and back through (15, 5): two
// triangles meeting at a vertex of four edges, their sides shared with the outer faces, and its
// edges made along that loop first (the twin: three squares).
int ClashMiddleSheet(bool twin = false);
// A 10 by 10 square sheet in z = 0 whose hole's loop runs from (5, 5) round the triangle (7, 2),
// (3, 2) and again round the triangle (3, 8), (7, 8): two triangular holes of area 6 meeting at
// a vertex of four edges, their edges made along the hole's loop (the twin: the same triangles
// moved apart by 1, two holes of their own, area 88).
int ClashHoleSheet(bool twin = false);

// A one-face sheet in the plane z = 0 through the points in the cycle's order (a repeated index
// passes the same vertex again), named like the fixtures, its edges running along their lines.
// Not in the table: for tests that draw their own faces.
int PolygonSheet(const std::string& name, const std::vector<std::array<double, 3>>& points,
                 const std::vector<int>& cycle);

// ---- Names and colours ------------------------------------------------------------------------
// The name attribute of an entity ("" when it has none).
std::string NameOf(int entity);
// The colour attribute of an entity (empty when it has none).
std::vector<double> ColourOf(int entity);
// The name and colour of every face of the bodies, sorted: what a repair must keep on living faces.
std::vector<std::pair<std::string, std::vector<double>>> FaceLabels(const std::vector<int>& bodies);
// Puts a name, and a colour (three values in [0, 1]) when one is given, on an entity; false when
// the kernel refused.
bool Label(int entity, const std::string& name, const std::vector<double>& colour = {});

}  // namespace zilkmil::testing
