// A source connector built from a description: the other side of a translation for the tests of
// the framework and of the importers. A description lists bodies (lumps, shells, polygonal faces
// on planes or analytic surfaces, wires, acorns), free points, curves and surfaces, the layers by
// number and the attributes of each entity; ScriptedSourceExporter answers the framework's B-rep
// and geometry questions about it, and its attribute exporter the names, colours and layers.
//
// Using it:
//   zilktest::SourceDescription d = zilktest::BoxDescription(2, 3, 4);
//   d.bodies[0].lumps[0].shells[0].faces[0].attributes.layer = 7;
//   d.layers[7] = {"Walls", {{0, 1, 0, 1}}, true};
//   ZILKDocumentHandle source(new zilktest::ScriptedSourceDocument(d));
//
// Identifiers. Every entity is a number carried in the identifier's pointer-sized value:
// SourceEntity(kind, index), where index counts the entities of that kind across the whole
// description in description order (body after body: its lumps with their shells and faces, its
// own shells with their faces, its faces in no shell, its wires, its acorns). Each
// face has one loop (the loop's index is the face's) and one coedge per polygon side (coedges of
// face f follow those of face f - 1, in loop order). Edges are made from the faces' sides in order
// of first appearance, then from the wires' sides; a side two faces share is one edge, running
// from its lower to its higher vertex index. Face f's surface is surface f, edge e's curve is
// curve e, vertex v's point is point v; the free surfaces, curves and points follow those, in
// order. Vertices are numbered body after body, in the order the bodies list them.
//
// Geometry. Edges are straight lines parametrised by length from their start vertex. A face's
// surface is the plane through its polygon (or the plane or analytic surface the face gives);
// analytic faces keep their polygon as the boundary, which suits tests of routes and attributes,
// not of geometry. Free point i is (i, 0, 0); free curve i the unit line from (0, i, 0) along x;
// free surface i the plane z = i with normal +z. A description may give a free point its own
// position, a free surface its own surface (a sphere, a cylinder), and make a free point's
// coordinate query fail.
//
// Attributes. An entity answers only what its description sets; every other question gives
// kNullArgument with the output untouched. Layer name, colour and state of an entity are its own
// when set, else those of its layer number's entry in `layers`; by number they come from
// `layers`. With `toolkitAttributes` false the attribute exporter is a plain
// ZILKAttributeExporter (IsVantorExporter false) that answers names, colours and layer numbers
// only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dravo/zilk_attribute_exporter.h"
#include "dravo/zilk_default_brep_exporter.h"
#include "dravo/zilk_document.h"
#include "dravo/zilk_geometry_exporter.h"

namespace zilktest {

using SourcePoint = std::array<double, 3>;
using SourceColour = std::array<double, 4>;  // red, green, blue, alpha in [0, 1]

struct SourceAttributes {
  std::optional<std::string> name;
  std::optional<SourceColour> colour;
  std::optional<int> layer;
  std::optional<std::string> layerName;
  std::optional<SourceColour> layerColour;
  std::optional<bool> layerState;
};

// A layer's own properties, asked by layer number (and by the entities on it).
struct SourceLayer {
  std::optional<std::string> name;
  std::optional<SourceColour> colour;
  std::optional<bool> current;
};

// The surface a face lies on. A plane with a zero axis is the plane through the face's polygon
// (origin its first vertex, reference direction its first side).
struct SourceSurface {
  int kind = ZILKGeometryExporter::ZILKSurfacePlane;  // plane, cylinder, cone or sphere
  SourcePoint origin{};                               // plane origin, axis point, sphere centre
  SourcePoint axis{};                                 // plane normal, cylinder/cone/sphere axis
  SourcePoint reference{};                            // direction of parameter u = 0
  double radius = 0;
  double semiAngle = 0;  // cones only
};

struct SourceFace {
  // Indices into the body's vertices, one cycle running anticlockwise about the face's normal
  // (the surface's normal when `forward`). No vertices: a face without loops.
  std::vector<int> loop;
  SourceSurface surface;
  bool forward = true;
  SourceAttributes attributes;
};

struct SourceShell {
  std::vector<SourceFace> faces;
  SourceAttributes attributes;
};

struct SourceLump {
  std::vector<SourceShell> shells;
  SourceAttributes attributes;
};

struct SourceBody {
  std::vector<SourcePoint> vertices;
  // A solid lists lumps; a sheet lists shells directly under the body. A body with lumps and no
  // direct shells answers a failure to the body's shell questions (it is walked through lumps).
  std::vector<SourceLump> lumps;
  std::vector<SourceShell> shells;
  // Faces straight under the body, in no shell (a body of faces only).
  std::vector<SourceFace> faces;
  // Wires: chains of straight edges, each given as the vertex indices it runs through.
  std::vector<std::vector<int>> wires;
  // Acorns: lone vertices, each acorn listing its vertex indices.
  std::vector<std::vector<int>> acorns;
  SourceAttributes attributes;
  // Attributes of edges (keyed by their two vertex indices, either order) and vertices.
  std::map<std::pair<int, int>, SourceAttributes> edgeAttributes;
  std::map<int, SourceAttributes> vertexAttributes;
};

struct SourceDescription {
  std::string documentType = "SCRIPTED";
  std::vector<SourceBody> bodies;
  // One entry per free entity, with its attributes.
  std::vector<SourceAttributes> freePoints, freeCurves, freeSurfaces;
  // Free geometry of its own, by index among the free entities of its kind; the others keep the
  // default geometry of their index.
  std::map<int, SourcePoint> freePointPositions;
  std::map<int, SourceSurface> freeSurfaceShapes;
  // Free points whose coordinates the geometry exporter does not give (it answers a failure).
  std::vector<int> unreadableFreePoints;
  std::map<int, SourceLayer> layers;
  bool toolkitAttributes = true;
};

// A solid box from (0, 0, 0) to (sx, sy, sz): one lump, one shell, the six faces and vertex
// numbering of zilktest/box_faces.h, each face on its axis plane with outward normal.
SourceDescription BoxDescription(double sx, double sy, double sz);

enum class SourceKind : uintptr_t {
  kBody = 1,
  kLump,
  kShell,
  kFace,
  kLoop,
  kCoedge,
  kEdge,
  kVertex,
  kSurface,
  kCurve,
  kPoint,
  kWire,
  kAcorn,
};
inline constexpr uintptr_t kSourceKindStride = uintptr_t{1} << 20;

// The identifier value of the index-th entity of a kind.
constexpr uintptr_t SourceEntity(SourceKind kind, int index) {
  return static_cast<uintptr_t>(kind) * kSourceKindStride + static_cast<uintptr_t>(index);
}
inline void* SourceEntityPointer(SourceKind kind, int index) {
  return reinterpret_cast<void*>(SourceEntity(kind, index));
}

namespace detail {
struct SourceModel;
}

// The attribute exporters of a scripted source; they read the source's model.
class ScriptedToolkitAttributes : public ZILKKTRAttributeExporter {
 public:
  explicit ScriptedToolkitAttributes(const detail::SourceModel& model) : model_(model) {}
  ZILPResult GetColor(const ZILKIdentifier& id, double* rgba) override;
  ZILPResult GetLayer(const ZILKIdentifier& id, int& layer) override;
  ZILPResult GetName(const ZILKIdentifier& id, ZILKString& name) override;
  ZILPResult GetLayerColor(int layer, double* rgba) const override;
  ZILPResult GetLayerColor(const ZILKIdentifier& id, double* rgba) const override;
  ZILPResult GetLayerName(int layer, ZILKString& name) const override;
  ZILPResult GetLayerName(const ZILKIdentifier& id, ZILKString& name) const override;
  ZILPResult GetLayerState(int layer, bool& current) const override;
  ZILPResult GetLayerState(const ZILKIdentifier& id, bool& current) const override;

 private:
  const detail::SourceModel& model_;
};

class ScriptedPlainAttributes : public ZILKAttributeExporter {
 public:
  explicit ScriptedPlainAttributes(const detail::SourceModel& model) : model_(model) {}
  ZILPResult GetColor(const ZILKIdentifier& id, double* rgba) override;
  ZILPResult GetLayer(const ZILKIdentifier& id, int& layer) override;
  ZILPResult GetName(const ZILKIdentifier& id, ZILKString& name) override;

 private:
  const detail::SourceModel& model_;
};

class ScriptedSourceExporter : public ZILKDefaultBRepExporter, public ZILKGeometryExporter {
 public:
  ScriptedSourceExporter(ZILKDocument* document, const SourceDescription& description);
  ~ScriptedSourceExporter() override;
  ScriptedSourceExporter(const ScriptedSourceExporter&) = delete;
  ScriptedSourceExporter& operator=(const ScriptedSourceExporter&) = delete;

  // The plain or the toolkit attribute exporter, as the description asks.
  ZILPResult GetAttributeExporter(ZILKAttributeExporter*& exporter) override;
  ZILPResult GetGeometryExporter(ZILKGeometryExporter*& exporter) override;

  ZILPResult GetNumberOfBodies(int& n) override;
  ZILPResult GetBodyAt(int i, ZILKIdentifier& id) override;
  ZILPResult GetNumberOfFreeSurfaces(int& n) override;
  ZILPResult GetFreeSurfaceAt(int i, ZILKIdentifier& id) override;
  ZILPResult GetNumberOfFreeCurves(int& n) override;
  ZILPResult GetFreeCurveAt(int i, ZILKIdentifier& id) override;
  ZILPResult GetNumberOfFreePoints(int& n) override;
  ZILPResult GetFreePointAt(int i, ZILKIdentifier& id) override;

  ZILPResult GetNumberOfLumpsFromBody(const ZILKIdentifier& b, int& n) override;
  ZILPResult GetLumpFromBodyAt(const ZILKIdentifier& b, int i, ZILKIdentifier& id) override;
  ZILPResult GetNumberOfShellsFromBody(const ZILKIdentifier& b, int& n) override;
  ZILPResult GetShellFromBodyAt(const ZILKIdentifier& b, int i, ZILKIdentifier& id) override;
  ZILPResult GetNumberOfWiresFromBody(const ZILKIdentifier& b, int& n) override;
  ZILPResult GetWireFromBodyAt(const ZILKIdentifier& b, int i, ZILKIdentifier& id) override;
  ZILPResult GetNumberOfAcornsFromBody(const ZILKIdentifier& b, int& n) override;
  ZILPResult GetAcornFromBodyAt(const ZILKIdentifier& b, int i, ZILKIdentifier& id) override;
  ZILPResult GetNumberOfFacesFromBody(const ZILKIdentifier& b, int& n) override;
  ZILPResult GetFaceFromBodyAt(const ZILKIdentifier& b, int i, ZILKIdentifier& id) override;
  ZILPResult GetNumberOfShellsFromVolume(const ZILKIdentifier& v, int& n) override;
  ZILPResult GetShellFromVolumeAt(const ZILKIdentifier& v, int i, ZILKIdentifier& id) override;
  ZILPResult GetNumberOfFacesFromShell(const ZILKIdentifier& s, int& n) override;
  ZILPResult GetFaceFromShellAt(const ZILKIdentifier& s, int i, ZILKIdentifier& id) override;
  ZILPResult GetNumberOfEdgesFromWire(const ZILKIdentifier& w, int& n) override;
  ZILPResult GetEdgeFromWireAt(const ZILKIdentifier& w, int& i, ZILKIdentifier& id) override;
  ZILPResult GetNumberOfVerticesFromAcorn(const ZILKIdentifier& a, int& n) override;
  ZILPResult GetVertexFromAcornAt(const ZILKIdentifier& a, int& i, ZILKIdentifier& id) override;
  ZILPResult GetNumberOfLoopsFromFace(const ZILKIdentifier& f, int& n) override;
  ZILPResult GetLoopFromFaceAt(const ZILKIdentifier& f, int& i, ZILKIdentifier& id) override;
  ZILPResult IsLoopOuter(const ZILKIdentifier& l, bool& outer) override;
  ZILPResult GetFaceFromLoop(const ZILKIdentifier& l, ZILKIdentifier& id) override;
  ZILPResult GetNumberOfCoedgesFromLoop(const ZILKIdentifier& l, int& n) override;
  ZILPResult GetCoedgeFromLoopAt(const ZILKIdentifier& l, int& i, ZILKIdentifier& id) override;
  ZILPResult GetLoopFromCoedge(const ZILKIdentifier& c, ZILKIdentifier& id) override;
  ZILPResult GetCoedgeEdgeOrientation(const ZILKIdentifier& c, bool& forward) override;
  ZILPResult GetEdgeFromCoedge(const ZILKIdentifier& c, ZILKIdentifier& id) override;
  ZILPResult GetNumberOfCoedgesFromEdge(const ZILKIdentifier& e, int& n) override;
  ZILPResult GetCoedgeFromEdgeAt(const ZILKIdentifier& e, int& i, ZILKIdentifier& id) override;
  ZILPResult GetEdgeStartVertex(const ZILKIdentifier& e, ZILKIdentifier& id) override;
  ZILPResult GetEdgeEndVertex(const ZILKIdentifier& e, ZILKIdentifier& id) override;
  ZILPResult GetNumberOfEdgesFromVertex(const ZILKIdentifier& v, int& n) override;
  ZILPResult GetEdgeFromVertexAt(const ZILKIdentifier& v, int& i, ZILKIdentifier& id) override;
  ZILPResult GetFaceSurfaceOrientation(const ZILKIdentifier& f, bool& forward) override;
  ZILPResult GetFaceSurface(const ZILKIdentifier& f, ZILKIdentifier& id) override;
  ZILPResult GetEdgeGeometryPreferenceFromFace(const ZILKIdentifier& f,
                                               ZILKEdgeGeometryPreference& p) override;
  ZILPResult GetEdgeCurve(const ZILKIdentifier& e, ZILKIdentifier& id) override;
  ZILPResult GetEdgeCurveOrientation(const ZILKIdentifier& e, bool& forward) override;
  ZILPResult GetEdgeDomain(const ZILKIdentifier& e, double* domain) override;
  ZILPResult GetVertexPoint(const ZILKIdentifier& v, ZILKIdentifier& id) override;

  ZILPResult GetCartesianPointData(const ZILKIdentifier& p, double& x, double& y,
                                   double& z) override;
  ZILPResult GetCurveType(const ZILKIdentifier& c, int& kind) override;
  ZILPResult GetCurveDomain(const ZILKIdentifier& c, double& low, double& high) override;
  ZILPResult GetCurveParameterization(const ZILKIdentifier& c, double& scale, double& shift,
                                      bool& forward) override;
  ZILPResult GetLinearCurveData(const ZILKIdentifier& c, double* point, double* direction) override;
  ZILPResult GetSurfaceType(const ZILKIdentifier& s, int& kind) override;
  ZILPResult GetPlanarSurfaceData(const ZILKIdentifier& s, double* origin, double* direction,
                                  double* normal) override;
  ZILPResult GetSphericalSurfaceData(const ZILKIdentifier& s, double& radius, double* centre,
                                     double* direction1, double* direction2) override;
  ZILPResult GetConicalSurfaceData(const ZILKIdentifier& s, double& radius, double& semiAngle,
                                   double& coneIndicator, double* origin, double* reference,
                                   double* axis) override;

 private:
  ZILPResult Make(bool ok, SourceKind kind, int index, ZILKIdentifier& id);

  detail::SourceModel* model_;
  ScriptedToolkitAttributes toolkitAttributes_;
  ScriptedPlainAttributes plainAttributes_;
};

// A source document of the description's type that exports "BRep" through a new
// ScriptedSourceExporter on each request.
class ScriptedSourceDocument : public ZILKDocument {
 public:
  explicit ScriptedSourceDocument(SourceDescription description)
      : ZILKDocument(true, false), description_(std::move(description)) {}
  ZILPResult GetType(ZILKString& type) override;
  ZILPResult GetSupportedExportRepTypes(ZILKRepTypes& types) override;
  ZILPResult GetVantorExportRep(const ZILKRepType& type,
                                ZILKExportRepresentation*& exporter) override;
  const SourceDescription& Description() const { return description_; }

 private:
  SourceDescription description_;
};

}  // namespace zilktest
