// A source connector in miniature: a document holding one box (six planar faces, twelve straight
// edges, eight vertices) that exports its topology, geometry, a body colour, a face colour and a
// name through the framework's exporter bases. Tests of the framework walk it; importer tests use
// it as the other side of a translation.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <utility>

#include "dravo/zilk_attribute_exporter.h"
#include "dravo/zilk_default_brep_exporter.h"
#include "dravo/zilk_document.h"
#include "dravo/zilk_geometry_exporter.h"
#include "zilktest/box_faces.h"

namespace box_source {

// Entities are small numbers carried in the identifier's pointer-sized value.
enum : uintptr_t {
  kBody = 1,
  kLump = 2,
  kShell = 3,
  kFace = 100,
  kLoop = 200,
  kCoedge = 300,
  kEdge = 400,
  kVertex = 500,
  kSurface = 600,
  kCurve = 700,
  kPoint = 800,
};
constexpr int kFaces = 6, kEdges = 12, kVertices = 8;

// Vertex v sits at (x, y, z) = (bit 0, bit 1, bit 2) scaled by the box size. Each face lists its
// vertices anticlockwise seen from outside; its outward normal is axis `axis`, sign `sign`.
inline constexpr const auto& kFaceVertices = zilktest::kBoxFaces;
inline constexpr const auto& kFaceAxis = zilktest::kBoxFaceAxis;
inline constexpr const auto& kFaceSign = zilktest::kBoxFaceSign;

inline void* Entity(uintptr_t value) {
  return reinterpret_cast<void*>(value);
}

// The index of an identifier in a family [base, base + count), -1 when it is not one of them.
inline int IndexOf(const ZILKIdentifier& id, uintptr_t base, int count) {
  const uintptr_t v = id.GetEntityValue();
  return v >= base && v < base + static_cast<uintptr_t>(count) ? static_cast<int>(v - base) : -1;
}

class BoxAttributeExporter : public ZILKKTRAttributeExporter {
 public:
  // The body is red, the top face (face 1) blue, and the body is named "Box".
  ZILPResult GetColor(const ZILKIdentifier& id, double* rgba) override {
    const double red[4] = {1, 0, 0, 1}, blue[4] = {0, 0, 1, 1};
    const double* colour = id.GetEntityValue() == kBody       ? red
                           : id.GetEntityValue() == kFace + 1 ? blue
                                                              : nullptr;
    if (colour == nullptr) return zilk_result::kNullArgument;
    for (int i = 0; i < 4; ++i) rgba[i] = colour[i];
    return zilk_result::kSuccess;
  }
  ZILPResult GetName(const ZILKIdentifier& id, ZILKString& name) override {
    if (id.GetEntityValue() != kBody) return zilk_result::kNullArgument;
    name = "Box";
    return zilk_result::kSuccess;
  }
};

class BoxSourceExporter : public ZILKDefaultBRepExporter, public ZILKGeometryExporter {
 public:
  BoxSourceExporter(ZILKDocument* document, double sx, double sy, double sz)
      : ZILKDefaultBRepExporter(document), size_{sx, sy, sz} {
    // Edges run from the lower to the higher vertex number; a coedge is forward when its loop
    // walks the edge that way.
    std::map<std::pair<int, int>, int> edgeOf;
    for (int f = 0; f < kFaces; ++f) {
      for (int k = 0; k < 4; ++k) {
        const int a = kFaceVertices[f][k], b = kFaceVertices[f][(k + 1) % 4];
        const auto key = std::make_pair(a < b ? a : b, a < b ? b : a);
        auto found = edgeOf.find(key);
        const int e = found != edgeOf.end() ? found->second : static_cast<int>(edgeOf.size());
        if (found == edgeOf.end()) {
          edgeOf.emplace(key, e);
          edgeEnds_[e][0] = key.first;
          edgeEnds_[e][1] = key.second;
        }
        coedgeEdge_[4 * f + k] = e;
        coedgeForward_[4 * f + k] = a < b;
        edgeCoedges_[e][edgeCoedgeCount_[e]++] = 4 * f + k;
      }
    }
  }

  ZILPResult GetAttributeExporter(ZILKAttributeExporter*& exporter) override {
    exporter = &attributes_;
    return zilk_result::kSuccess;
  }
  ZILPResult GetGeometryExporter(ZILKGeometryExporter*& exporter) override {
    exporter = this;
    return zilk_result::kSuccess;
  }

  // Topology.
  ZILPResult GetNumberOfBodies(int& n) override { return Count(n, 1); }
  ZILPResult GetBodyAt(int i, ZILKIdentifier& id) override {
    return Make(i == 0, kBody, ZILKBRepTypeBody, "BoxBody", id);
  }
  ZILPResult GetNumberOfLumpsFromBody(const ZILKIdentifier& b, int& n) override {
    return Is(b, kBody) ? Count(n, 1) : ZILPResult(zilk_result::kFailure);
  }
  ZILPResult GetLumpFromBodyAt(const ZILKIdentifier& b, int i, ZILKIdentifier& id) override {
    return Make(Is(b, kBody) && i == 0, kLump, ZILKBRepTypeLump, "BoxLump", id);
  }
  // A solid: walked through its lump, so it has no shells directly under the body.
  ZILPResult GetNumberOfShellsFromBody(const ZILKIdentifier&, int&) override {
    return zilk_result::kFailure;
  }
  ZILPResult GetShellFromBodyAt(const ZILKIdentifier&, int, ZILKIdentifier&) override {
    return zilk_result::kFailure;
  }
  ZILPResult GetNumberOfShellsFromVolume(const ZILKIdentifier& v, int& n) override {
    return Is(v, kLump) ? Count(n, 1) : ZILPResult(zilk_result::kFailure);
  }
  ZILPResult GetShellFromVolumeAt(const ZILKIdentifier& v, int i, ZILKIdentifier& id) override {
    return Make(Is(v, kLump) && i == 0, kShell, ZILKBRepTypeShell, "BoxShell", id);
  }
  ZILPResult GetNumberOfFacesFromShell(const ZILKIdentifier& s, int& n) override {
    return Is(s, kShell) ? Count(n, kFaces) : ZILPResult(zilk_result::kFailure);
  }
  ZILPResult GetFaceFromShellAt(const ZILKIdentifier& s, int i, ZILKIdentifier& id) override {
    return Make(Is(s, kShell) && i >= 0 && i < kFaces, kFace + i, ZILKBRepTypeFace, "BoxFace", id);
  }
  ZILPResult GetNumberOfLoopsFromFace(const ZILKIdentifier& f, int& n) override {
    return IndexOf(f, kFace, kFaces) >= 0 ? Count(n, 1) : ZILPResult(zilk_result::kFailure);
  }
  ZILPResult GetLoopFromFaceAt(const ZILKIdentifier& f, int& i, ZILKIdentifier& id) override {
    const int face = IndexOf(f, kFace, kFaces);
    return Make(face >= 0 && i == 0, kLoop + face, ZILKBRepTypeLoop, "BoxLoop", id);
  }
  ZILPResult IsLoopOuter(const ZILKIdentifier& l, bool& outer) override {
    if (IndexOf(l, kLoop, kFaces) < 0) return zilk_result::kFailure;
    outer = true;
    return zilk_result::kSuccess;
  }
  ZILPResult GetFaceFromLoop(const ZILKIdentifier& l, ZILKIdentifier& id) override {
    const int loop = IndexOf(l, kLoop, kFaces);
    return Make(loop >= 0, kFace + loop, ZILKBRepTypeFace, "BoxFace", id);
  }
  ZILPResult GetNumberOfCoedgesFromLoop(const ZILKIdentifier& l, int& n) override {
    return IndexOf(l, kLoop, kFaces) >= 0 ? Count(n, 4) : ZILPResult(zilk_result::kFailure);
  }
  ZILPResult GetCoedgeFromLoopAt(const ZILKIdentifier& l, int& i, ZILKIdentifier& id) override {
    const int loop = IndexOf(l, kLoop, kFaces);
    return Make(loop >= 0 && i >= 0 && i < 4, kCoedge + 4 * loop + i, ZILKBRepTypeCoedge,
                "BoxCoedge", id);
  }
  ZILPResult GetLoopFromCoedge(const ZILKIdentifier& c, ZILKIdentifier& id) override {
    const int coedge = IndexOf(c, kCoedge, 4 * kFaces);
    return Make(coedge >= 0, kLoop + coedge / 4, ZILKBRepTypeLoop, "BoxLoop", id);
  }
  ZILPResult GetCoedgeEdgeOrientation(const ZILKIdentifier& c, bool& forward) override {
    const int coedge = IndexOf(c, kCoedge, 4 * kFaces);
    if (coedge < 0) return zilk_result::kFailure;
    forward = coedgeForward_[coedge];
    return zilk_result::kSuccess;
  }
  ZILPResult GetEdgeFromCoedge(const ZILKIdentifier& c, ZILKIdentifier& id) override {
    const int coedge = IndexOf(c, kCoedge, 4 * kFaces);
    return Make(coedge >= 0, kEdge + (coedge >= 0 ? coedgeEdge_[coedge] : 0), ZILKBRepTypeEdge,
                "BoxEdge", id);
  }
  ZILPResult GetNumberOfCoedgesFromEdge(const ZILKIdentifier& e, int& n) override {
    const int edge = IndexOf(e, kEdge, kEdges);
    return edge >= 0 ? Count(n, edgeCoedgeCount_[edge]) : ZILPResult(zilk_result::kFailure);
  }
  ZILPResult GetCoedgeFromEdgeAt(const ZILKIdentifier& e, int& i, ZILKIdentifier& id) override {
    const int edge = IndexOf(e, kEdge, kEdges);
    const bool ok = edge >= 0 && i >= 0 && i < 2;
    return Make(ok, kCoedge + (ok ? edgeCoedges_[edge][i] : 0), ZILKBRepTypeCoedge, "BoxCoedge",
                id);
  }
  ZILPResult GetEdgeStartVertex(const ZILKIdentifier& e, ZILKIdentifier& id) override {
    return EdgeVertex(e, 0, id);
  }
  ZILPResult GetEdgeEndVertex(const ZILKIdentifier& e, ZILKIdentifier& id) override {
    return EdgeVertex(e, 1, id);
  }
  ZILPResult GetNumberOfEdgesFromVertex(const ZILKIdentifier& v, int& n) override {
    return IndexOf(v, kVertex, kVertices) >= 0 ? Count(n, 3) : ZILPResult(zilk_result::kFailure);
  }
  ZILPResult GetEdgeFromVertexAt(const ZILKIdentifier& v, int& i, ZILKIdentifier& id) override {
    const int vertex = IndexOf(v, kVertex, kVertices);
    for (int e = 0, seen = 0; vertex >= 0 && e < kEdges; ++e) {
      if ((edgeEnds_[e][0] == vertex || edgeEnds_[e][1] == vertex) && seen++ == i) {
        return Make(true, kEdge + e, ZILKBRepTypeEdge, "BoxEdge", id);
      }
    }
    return zilk_result::kFailure;
  }

  // Geometry identifiers: face i has surface i, edge i curve i, vertex i point i.
  ZILPResult GetFaceSurfaceOrientation(const ZILKIdentifier& f, bool& forward) override {
    if (IndexOf(f, kFace, kFaces) < 0) return zilk_result::kFailure;
    forward = true;  // each plane's normal points out of the box
    return zilk_result::kSuccess;
  }
  ZILPResult GetFaceSurface(const ZILKIdentifier& f, ZILKIdentifier& id) override {
    const int face = IndexOf(f, kFace, kFaces);
    return Make(face >= 0, kSurface + face, ZILKGeometryTypeSurface, "BoxPlane", id);
  }
  ZILPResult GetEdgeGeometryPreferenceFromFace(const ZILKIdentifier& f,
                                               ZILKEdgeGeometryPreference& p) override {
    if (IndexOf(f, kFace, kFaces) < 0) return zilk_result::kFailure;
    p = ZILKEdgeGeometry3D;  // the box has no 2D curves
    return zilk_result::kSuccess;
  }
  ZILPResult GetEdgeCurve(const ZILKIdentifier& e, ZILKIdentifier& id) override {
    const int edge = IndexOf(e, kEdge, kEdges);
    return Make(edge >= 0, kCurve + edge, ZILKGeometryTypeCurve, "BoxLine", id);
  }
  ZILPResult GetEdgeCurveOrientation(const ZILKIdentifier& e, bool& forward) override {
    if (IndexOf(e, kEdge, kEdges) < 0) return zilk_result::kFailure;
    forward = true;  // each line runs from the edge's start to its end
    return zilk_result::kSuccess;
  }
  ZILPResult GetEdgeDomain(const ZILKIdentifier& e, double* domain) override {
    const int edge = IndexOf(e, kEdge, kEdges);
    if (edge < 0) return zilk_result::kFailure;
    domain[0] = 0;
    domain[1] = EdgeLength(edge);
    return zilk_result::kSuccess;
  }
  ZILPResult GetVertexPoint(const ZILKIdentifier& v, ZILKIdentifier& id) override {
    const int vertex = IndexOf(v, kVertex, kVertices);
    return Make(vertex >= 0, kPoint + vertex, ZILKGeometryTypePoint, "BoxPoint", id);
  }

  // ZILKGeometryExporter: points, lines and planes.
  ZILPResult GetCartesianPointData(const ZILKIdentifier& p, double& x, double& y,
                                   double& z) override {
    const int vertex = IndexOf(p, kPoint, kVertices);
    if (vertex < 0) return zilk_result::kFailure;
    double c[3];
    Corner(vertex, c);
    x = c[0], y = c[1], z = c[2];
    return zilk_result::kSuccess;
  }
  ZILPResult GetCurveType(const ZILKIdentifier& c, int& kind) override {
    if (IndexOf(c, kCurve, kEdges) < 0) return zilk_result::kFailure;
    kind = ZILKCurveLine;
    return zilk_result::kSuccess;
  }
  ZILPResult GetCurveDomain(const ZILKIdentifier& c, double& low, double& high) override {
    const int edge = IndexOf(c, kCurve, kEdges);
    if (edge < 0) return zilk_result::kFailure;
    low = 0;
    high = EdgeLength(edge);
    return zilk_result::kSuccess;
  }
  ZILPResult GetCurveParameterization(const ZILKIdentifier& c, double& scale, double& shift,
                                      bool& forward) override {
    if (IndexOf(c, kCurve, kEdges) < 0) return zilk_result::kFailure;
    scale = 1, shift = 0, forward = true;
    return zilk_result::kSuccess;
  }
  ZILPResult GetLinearCurveData(const ZILKIdentifier& c, double* point,
                                double* direction) override {
    const int edge = IndexOf(c, kCurve, kEdges);
    if (edge < 0) return zilk_result::kFailure;
    double end[3];
    Corner(edgeEnds_[edge][0], point);
    Corner(edgeEnds_[edge][1], end);
    for (int i = 0; i < 3; ++i) direction[i] = (end[i] - point[i]) / EdgeLength(edge);
    return zilk_result::kSuccess;
  }
  ZILPResult GetSurfaceType(const ZILKIdentifier& s, int& kind) override {
    if (IndexOf(s, kSurface, kFaces) < 0) return zilk_result::kFailure;
    kind = ZILKSurfacePlane;
    return zilk_result::kSuccess;
  }
  ZILPResult GetPlanarSurfaceData(const ZILKIdentifier& s, double* origin, double* direction,
                                  double* normal) override {
    const int face = IndexOf(s, kSurface, kFaces);
    if (face < 0) return zilk_result::kFailure;
    const int axis = kFaceAxis[face];
    Corner(kFaceVertices[face][0], origin);
    for (int i = 0; i < 3; ++i) {
      normal[i] = i == axis ? kFaceSign[face] : 0;
      direction[i] = i == (axis + 1) % 3 ? 1 : 0;
    }
    return zilk_result::kSuccess;
  }

  // Corner of vertex v.
  void Corner(int v, double* c) const {
    for (int i = 0; i < 3; ++i) c[i] = (v >> i & 1) ? size_[i] : 0.0;
  }

 private:
  static ZILPResult Count(int& n, int value) {
    n = value;
    return zilk_result::kSuccess;
  }
  static bool Is(const ZILKIdentifier& id, uintptr_t value) { return id.GetEntityValue() == value; }
  ZILPResult Make(bool ok, uintptr_t value, const char* type, const char* className,
                  ZILKIdentifier& id) {
    if (!ok) return zilk_result::kFailure;
    id =
        ZILKIdentifier(Entity(value), type, static_cast<ZILKDefaultBRepExporter*>(this), className);
    return zilk_result::kSuccess;
  }
  ZILPResult EdgeVertex(const ZILKIdentifier& e, int end, ZILKIdentifier& id) {
    const int edge = IndexOf(e, kEdge, kEdges);
    return Make(edge >= 0, kVertex + (edge >= 0 ? edgeEnds_[edge][end] : 0), ZILKBRepTypeVertex,
                "BoxVertex", id);
  }
  double EdgeLength(int e) const {
    double a[3], b[3];
    Corner(edgeEnds_[e][0], a);
    Corner(edgeEnds_[e][1], b);
    return std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                     (b[2] - a[2]) * (b[2] - a[2]));
  }

  double size_[3];
  int edgeEnds_[kEdges][2] = {};
  int edgeCoedges_[kEdges][2] = {};
  int edgeCoedgeCount_[kEdges] = {};
  int coedgeEdge_[4 * kFaces] = {};
  bool coedgeForward_[4 * kFaces] = {};
  BoxAttributeExporter attributes_;
};

// The document of the box: type "BOX", source role, exports "BRep".
class BoxSourceDocument : public ZILKDocument {
 public:
  explicit BoxSourceDocument(double sx = 2, double sy = 3, double sz = 4)
      : ZILKDocument(true, false), size_{sx, sy, sz} {}
  ZILPResult GetType(ZILKString& type) override {
    type = "BOX";
    return zilk_result::kSuccess;
  }
  ZILPResult GetSupportedExportRepTypes(ZILKRepTypes& types) override {
    return types.Add(ZILKRepType(zilk_rep_type::kBRep));
  }
  ZILPResult GetVantorExportRep(const ZILKRepType& type,
                                ZILKExportRepresentation*& exporter) override {
    exporter = nullptr;
    if (type != ZILKRepType(zilk_rep_type::kBRep)) return zilk_result::kUnsupportedRepType;
    exporter = new BoxSourceExporter(this, size_[0], size_[1], size_[2]);
    return zilk_result::kSuccess;
  }

 private:
  double size_[3];
};

}  // namespace box_source
