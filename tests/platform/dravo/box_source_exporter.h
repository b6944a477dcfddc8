// A source connector in miniature: the scripted source's box (six planar faces, twelve straight
// edges, eight vertices) with a red body named "Box" and a blue top face. Tests of the framework
// walk it; importer tests use it as the other side of a translation.
#pragma once

#include <cstdint>

#include "zilktest/box_faces.h"
#include "zilktest/scripted_source.h"

namespace box_source {

using zilktest::SourceKind;

// The identifier values of the box's first entity of each kind; entity i of a kind is that value
// plus i (face f, its loop f, its coedges 4f..4f+3, surface f; edge e, curve e; vertex v, point v).
enum : uintptr_t {
  kBody = zilktest::SourceEntity(SourceKind::kBody, 0),
  kLump = zilktest::SourceEntity(SourceKind::kLump, 0),
  kShell = zilktest::SourceEntity(SourceKind::kShell, 0),
  kFace = zilktest::SourceEntity(SourceKind::kFace, 0),
  kLoop = zilktest::SourceEntity(SourceKind::kLoop, 0),
  kCoedge = zilktest::SourceEntity(SourceKind::kCoedge, 0),
  kEdge = zilktest::SourceEntity(SourceKind::kEdge, 0),
  kVertex = zilktest::SourceEntity(SourceKind::kVertex, 0),
  kSurface = zilktest::SourceEntity(SourceKind::kSurface, 0),
  kCurve = zilktest::SourceEntity(SourceKind::kCurve, 0),
  kPoint = zilktest::SourceEntity(SourceKind::kPoint, 0),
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

// The box with its attributes: the body red and named "Box", the top face (face 1) blue.
inline zilktest::SourceDescription BoxWithAttributes(double sx, double sy, double sz) {
  zilktest::SourceDescription d = zilktest::BoxDescription(sx, sy, sz);
  d.documentType = "BOX";
  d.bodies[0].attributes.colour = zilktest::SourceColour{1, 0, 0, 1};
  d.bodies[0].attributes.name = "Box";
  d.bodies[0].lumps[0].shells[0].faces[1].attributes.colour = zilktest::SourceColour{0, 0, 1, 1};
  return d;
}

class BoxSourceExporter : public zilktest::ScriptedSourceExporter {
 public:
  BoxSourceExporter(ZILKDocument* document, double sx, double sy, double sz)
      : ScriptedSourceExporter(document, BoxWithAttributes(sx, sy, sz)) {}
};

// The document of the box: type "BOX", source role, exports "BRep".
class BoxSourceDocument : public zilktest::ScriptedSourceDocument {
 public:
  explicit BoxSourceDocument(double sx = 2, double sy = 3, double sz = 4)
      : ScriptedSourceDocument(BoxWithAttributes(sx, sy, sz)) {}
};

}  // namespace box_source
