// The scripted source: the description flattened into tables of entities, and the exporters'
// answers read from them.
#include "zilktest/scripted_source.h"

#include <algorithm>
#include <cmath>

#include "zilktest/box_faces.h"

namespace zilktest {
namespace detail {

// One face of the flat model. Its coedges lie side by side in SourceModel::coedges, from
// firstCoedge for coedgeCount entries, in the order of the source loop.
struct ModelFace {
  int body = 0;
  int firstCoedge = 0;
  int coedgeCount = 0;
  // Points into SourceModel::description. A copied SourceModel would still point into the
  // original's description, and changing the body lists after construction would leave this
  // dangling.
  const SourceFace* source = nullptr;
  SourceSurface plane;  // the surface with a computed plane filled in
};

// The use of one edge by one face. Since a face has at most one loop, the face number also serves
// as the loop number.
struct ModelCoedge {
  int face = 0;
  int edge = 0;
  // True when the loop runs from the lower vertex number to the higher, which is the direction in
  // which the edge itself is stored.
  bool forward = true;
};

// An edge shared by the faces and wires of one body that join the same two vertices.
struct ModelEdge {
  int start = 0, end = 0;  // global vertex indices, start < end
  // Filled by faces in the order they are added. An edge that is used by wires alone has none.
  std::vector<int> coedges;
};

// The numbers held here index the model-wide tables, not lists local to the body.
struct ModelBody {
  std::vector<int> lumps, shells, wires, acorns;
  std::vector<int> faces;  // those straight under the body, in no shell
};

// The description flattened into tables, filled once by the constructor and then read by the
// exporters. An entity is known by its kind and its number within the kind, which SourceEntity
// turns into the value its identifier carries. Numbers run on across bodies, so the tables need no
// body index.
struct SourceModel {
  explicit SourceModel(const SourceDescription& d);

  // Bodies, lumps, shells, faces and free entities have a record even when nothing is set in it.
  // Vertices and edges have one just where the description gives it, so null is an ordinary result
  // here.
  const SourceAttributes* AttributesOf(uintptr_t value) const {
    const auto found = attributes.find(value);
    return found == attributes.end() ? nullptr : &found->second;
  }
  const SourceLayer* LayerOf(int number) const {
    const auto found = description.layers.find(number);
    return found == description.layers.end() ? nullptr : &found->second;
  }
  // The index of an identifier of the kind, -1 when it is not one of the count entities.
  static int IndexOf(const ZILKIdentifier& id, SourceKind kind, size_t count) {
    // Relies on the entities of a kind having consecutive values from the kind's base. With a
    // count of 5, base + 3 gives 3, while base + 5 and values below the base give -1.
    const uintptr_t v = id.GetEntityValue(), base = SourceEntity(kind, 0);
    return v >= base && v < base + count ? static_cast<int>(v - base) : -1;
  }
  // The straight distance between the two end vertices: (0, 0, 0) to (3, 4, 0) gives 5. It also
  // serves as the upper end of the edge's parameter range.
  double EdgeLength(int e) const {
    double sum = 0;
    for (int i = 0; i < 3; ++i) {
      const double d = points[edges[e].end][i] - points[edges[e].start][i];
      sum += d * d;
    }
    return std::sqrt(sum);
  }

  // A copy owned by the model. ModelFace::source points into it, so it must stay unchanged once
  // the constructor has run.
  SourceDescription description;
  std::vector<ModelBody> bodies;
  // Grows in step with lumpShells; its size gives the number of the next lump.
  std::vector<int> lumpBody;
  // The outer index is the model-wide number of the lump, shell, wire or acorn. The inner values
  // are model-wide numbers too.
  std::vector<std::vector<int>> lumpShells, shellFaces, wireEdges, acornVertices;
  std::vector<ModelFace> faces;
  std::vector<ModelCoedge> coedges;
  std::vector<ModelEdge> edges;
  std::vector<SourcePoint> points;  // vertices, then free points
  // Indexed by vertex number. Free points have no entry, so lookups must be bounded by vertexCount
  // and not by the size of points.
  std::vector<std::vector<int>> vertexEdges;
  // These mark where the numbers of free entities begin. With 12 edges, curves 0 to 11 belong to
  // edges and free curve 0 is curve 12; surfaces follow faceCount and points follow vertexCount in
  // the same way.
  size_t vertexCount = 0, faceCount = 0, edgeCount = 0;
  // Keyed by the value from SourceEntity, so that one map serves the different kinds.
  std::map<uintptr_t, SourceAttributes> attributes;
};

namespace {

SourcePoint Minus(const SourcePoint& a, const SourcePoint& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// A zero vector comes back unchanged, which avoids a division by zero when a polygon has no area
// or two points coincide.
SourcePoint Unit(const SourcePoint& a) {
  const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  return n > 0 ? SourcePoint{a[0] / n, a[1] / n, a[2] / n} : a;
}

// The comparison is exact, since a zero axis is the mark for a plane whose axis was not given and
// is to be computed.
bool IsZero(const SourcePoint& a) {
  return a[0] == 0 && a[1] == 0 && a[2] == 0;
}

// The plane through a polygon: Newell's normal, the first vertex, the first side's direction.
SourceSurface PlaneThrough(const std::vector<SourcePoint>& points, const std::vector<int>& loop,
                           int offset) {
  SourceSurface plane;
  // Without vertices there is no origin to take, so the default surface is returned.
  if (loop.empty()) return plane;
  SourcePoint normal{};
  for (size_t k = 0; k < loop.size(); ++k) {
    // The loop holds vertex numbers local to the body; the offset turns them into places in the
    // shared table.
    const SourcePoint& a = points[offset + loop[k]];
    // The remainder joins the last vertex to the first, closing the polygon.
    const SourcePoint& b = points[offset + loop[(k + 1) % loop.size()]];
    // For the unit square (0,0,0), (1,0,0), (1,1,0), (0,1,0) the z sum is 0 + 0 + 2 + 0 = 2, so
    // the unit normal is (0, 0, 1). The sign follows the order of the vertices: reversing the loop
    // flips the normal.
    normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
    normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
    normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
  }
  plane.origin = points[offset + loop[0]];
  plane.axis = Unit(normal);
  // A loop of one vertex has no side, so the reference direction keeps its default.
  if (loop.size() > 1) plane.reference = Unit(Minus(points[offset + loop[1]], plane.origin));
  return plane;
}

}  // namespace

// Walks the bodies in order and appends to the shared tables, so an entity's number is the size of
// its table at the moment it is added. Free points, curves and surfaces come last, numbered after
// those that belong to vertices, edges and faces.
SourceModel::SourceModel(const SourceDescription& d) : description(d) {
  // The faces keep pointers into the model's own copy of the description.
  for (const SourceBody& body : description.bodies) {
    const int b = static_cast<int>(bodies.size());
    bodies.emplace_back();
    attributes[SourceEntity(SourceKind::kBody, b)] = body.attributes;
    // Turns body-local vertex numbers into model-wide ones. If the first body has 8 vertices,
    // vertex 3 of the second becomes 11.
    const int offset = static_cast<int>(points.size());
    points.insert(points.end(), body.vertices.begin(), body.vertices.end());
    // Must grow before faces and wires are added, because edgeFor writes to the entries of this
    // body's vertices.
    vertexEdges.resize(points.size());
    for (const auto& [v, a] : body.vertexAttributes) {
      attributes[SourceEntity(SourceKind::kVertex, offset + v)] = a;
    }
    // Starts afresh for each body and is keyed by local vertex numbers, so edges are shared within
    // a body but not between bodies.
    std::map<std::pair<int, int>, int> edgeOf;
    // Returns the edge between two local vertices, creating it on first use. The key is sorted, so
    // a face going 2 to 5 and its neighbour going 5 to 2 get the same edge.
    auto edgeFor = [&](int a, int c) {
      const std::pair<int, int> key(std::min(a, c), std::max(a, c));
      const auto found = edgeOf.find(key);
      if (found != edgeOf.end()) return found->second;
      const int e = static_cast<int>(edges.size());
      edges.push_back({offset + key.first, offset + key.second, {}});
      // Reached just when the edge is new, so a vertex does not list an edge once more for every
      // face that uses it.
      vertexEdges[offset + key.first].push_back(e);
      vertexEdges[offset + key.second].push_back(e);
      edgeOf.emplace(key, e);
      const auto attrs = body.edgeAttributes.find(key);
      // The description may give an edge's vertices in either order. If both orders are present,
      // the sorted one wins.
      const auto swapped = body.edgeAttributes.find({key.second, key.first});
      if (attrs != body.edgeAttributes.end()) {
        attributes[SourceEntity(SourceKind::kEdge, e)] = attrs->second;
      } else if (swapped != body.edgeAttributes.end()) {
        attributes[SourceEntity(SourceKind::kEdge, e)] = swapped->second;
      }
      return e;
    };
    // Adds the face, its attributes and its coedges, and returns the face number. The reference
    // has to be to a face inside the model's own description, because its address is kept.
    auto addFace = [&](const SourceFace& face) {
      const int f = static_cast<int>(faces.size());
      ModelFace mf;
      mf.body = b;
      mf.source = &face;
      // Read before the loop below appends this face's coedges, so it is the number the first of
      // them will get.
      mf.firstCoedge = static_cast<int>(coedges.size());
      mf.coedgeCount = static_cast<int>(face.loop.size());
      mf.plane = face.surface;
      // Computes a plane just where the description left the axis at zero. A plane with an axis,
      // and a surface of another kind, is kept as given.
      if (mf.plane.kind == ZILKGeometryExporter::ZILKSurfacePlane && IsZero(mf.plane.axis)) {
        mf.plane = PlaneThrough(points, face.loop, offset);
      }
      faces.push_back(mf);
      attributes[SourceEntity(SourceKind::kFace, f)] = face.attributes;
      for (size_t k = 0; k < face.loop.size(); ++k) {
        // The last side leads back to the first vertex: in a loop of four, k = 3 joins loop[3] to
        // loop[0].
        const int a = face.loop[k], c = face.loop[(k + 1) % face.loop.size()];
        const int e = edgeFor(a, c);
        // The size of the table is the number of the coedge appended on the next line, so these
        // two steps must keep their order.
        edges[e].coedges.push_back(static_cast<int>(coedges.size()));
        // Comparing local numbers is enough, since both ends are shifted by the same offset and
        // edges are stored from the lower to the higher.
        coedges.push_back({f, e, a < c});
      }
      return f;
    };
    // Used for shells in lumps and for shells straight under a body, so both kinds share one
    // numbering.
    auto addShell = [&](const SourceShell& shell) {
      const int s = static_cast<int>(shellFaces.size());
      // The entry is made before the faces are added; addFace does not touch shellFaces, so s
      // keeps naming this shell.
      shellFaces.emplace_back();
      attributes[SourceEntity(SourceKind::kShell, s)] = shell.attributes;
      for (const SourceFace& face : shell.faces) shellFaces[s].push_back(addFace(face));
      return s;
    };
    for (const SourceLump& lump : body.lumps) {
      const int l = static_cast<int>(lumpBody.size());
      // lumpBody and lumpShells must grow together, as l indexes both.
      lumpBody.push_back(b);
      lumpShells.emplace_back();
      bodies[b].lumps.push_back(l);
      attributes[SourceEntity(SourceKind::kLump, l)] = lump.attributes;
      for (const SourceShell& shell : lump.shells) lumpShells[l].push_back(addShell(shell));
    }
    for (const SourceShell& shell : body.shells) bodies[b].shells.push_back(addShell(shell));
    for (const SourceFace& face : body.faces) bodies[b].faces.push_back(addFace(face));
    // Faces are done first so that face edges keep their numbers whatever wires follow.
    for (const std::vector<int>& wire : body.wires) {
      bodies[b].wires.push_back(static_cast<int>(wireEdges.size()));
      wireEdges.emplace_back();
      // Writing k + 1 on the left avoids size() - 1 wrapping round for an empty wire. Four
      // vertices give three edges: a wire is not closed unless it repeats its first vertex.
      for (size_t k = 0; k + 1 < wire.size(); ++k) {
        // Where a wire follows a side of a face in the same body, it reuses that face's edge and
        // attributes.
        wireEdges.back().push_back(edgeFor(wire[k], wire[k + 1]));
      }
    }
    for (const std::vector<int>& acorn : body.acorns) {
      bodies[b].acorns.push_back(static_cast<int>(acornVertices.size()));
      acornVertices.emplace_back();
      // An acorn refers to vertices of its body by model-wide number; it adds no points of its
      // own.
      for (int v : acorn) acornVertices.back().push_back(offset + v);
    }
  }
  // Must be taken before the free points are appended below, since it is the boundary between
  // vertices and free points in the table.
  vertexCount = points.size();
  faceCount = faces.size();
  edgeCount = edges.size();
  for (size_t i = 0; i < d.freePoints.size(); ++i) {
    // A free point without a position of its own is placed on the x axis at its index, so the
    // third one lands at (2, 0, 0) and the defaults stay distinct.
    const auto own = d.freePointPositions.find(static_cast<int>(i));
    points.push_back(own != d.freePointPositions.end() ? own->second
                                                       : SourcePoint{static_cast<double>(i), 0, 0});
    // With 8 vertices, free point 0 is point 8. Vertex attributes are filed under kVertex, so the
    // point beneath a vertex has no record.
    attributes[SourceEntity(SourceKind::kPoint, static_cast<int>(vertexCount + i))] =
        d.freePoints[i];
  }
  // A free curve gets a number and attributes but no table entry; LineOf works out its geometry
  // from the number.
  for (size_t i = 0; i < d.freeCurves.size(); ++i) {
    attributes[SourceEntity(SourceKind::kCurve, static_cast<int>(edgeCount + i))] = d.freeCurves[i];
  }
  // The shape of a free surface is likewise not stored in a table; SurfaceOf looks it up or makes
  // a default plane.
  for (size_t i = 0; i < d.freeSurfaces.size(); ++i) {
    attributes[SourceEntity(SourceKind::kSurface, static_cast<int>(faceCount + i))] =
        d.freeSurfaces[i];
  }
}

}  // namespace detail

// Describes an axis-aligned box with one corner at the origin, as one body with one lump and one
// shell. The faces refer to shared vertex numbers, from which SourceModel later finds the shared
// edges.
SourceDescription BoxDescription(double sx, double sy, double sz) {
  SourceBody body;
  for (int v = 0; v < kBoxVertexCount; ++v) {
    // The bits of the vertex number choose the coordinates: bit 0 for x, bit 1 for y, bit 2 for z.
    // Vertex 5 is binary 101 and lies at (sx, 0, sz).
    body.vertices.push_back({(v & 1) ? sx : 0.0, (v & 2) ? sy : 0.0, (v & 4) ? sz : 0.0});
  }
  SourceShell shell;
  for (int f = 0; f < kBoxFaceCount; ++f) {
    SourceFace face;
    face.loop.assign(kBoxFaces[f], kBoxFaces[f] + 4);
    const int axis = kBoxFaceAxis[f];
    // Any corner of the face lies in its plane, so the first one serves as origin.
    face.surface.origin = body.vertices[kBoxFaces[f][0]];
    // With a non-zero component here the axis counts as given, and SourceModel keeps it instead of
    // computing one from the loop.
    face.surface.axis[axis] = kBoxFaceSign[f];
    // Takes the next coordinate axis in cyclic order, which is perpendicular to the normal: for
    // axis 2 the reference is component 0, the x direction.
    face.surface.reference[(axis + 1) % 3] = 1;
    shell.faces.push_back(face);
  }
  body.lumps.push_back(SourceLump{{shell}, {}});
  SourceDescription d;
  d.bodies.push_back(body);
  return d;
}

// ---- Attributes --------------------------------------------------------------------------------

namespace {

// Writes four doubles when a colour is set and otherwise leaves the buffer alone. The
// kNullArgument answer means that the description has no value.
ZILPResult CopyColour(const std::optional<SourceColour>& colour, double* rgba) {
  if (!colour) return zilk_result::kNullArgument;
  for (int i = 0; i < 4; ++i) rgba[i] = (*colour)[i];
  return zilk_result::kSuccess;
}

ZILPResult CopyName(const std::optional<std::string>& text, ZILKString& name) {
  if (!text) return zilk_result::kNullArgument;
  name = ZILKString(text->c_str());
  return zilk_result::kSuccess;
}

// Keeps an unset state apart from false: unset fails, false succeeds.
ZILPResult CopyState(const std::optional<bool>& state, bool& current) {
  if (!state) return zilk_result::kNullArgument;
  current = *state;
  return zilk_result::kSuccess;
}

// Goes from the entity's layer number to the layer's record. Null covers an entity without
// attributes, one without a layer, and a layer number with no record.
const SourceLayer* EntityLayer(const detail::SourceModel& model, const SourceAttributes* a) {
  return a != nullptr && a->layer ? model.LayerOf(*a->layer) : nullptr;
}

ZILPResult EntityColour(const detail::SourceModel& m, const ZILKIdentifier& id, double* rgba) {
  const SourceAttributes* a = m.AttributesOf(id.GetEntityValue());
  return a != nullptr ? CopyColour(a->colour, rgba) : ZILPResult(zilk_result::kNullArgument);
}

// Reports the number even if the description has no record for that layer; the layer queries fail
// in that case.
ZILPResult EntityLayerNumber(const detail::SourceModel& m, const ZILKIdentifier& id, int& layer) {
  const SourceAttributes* a = m.AttributesOf(id.GetEntityValue());
  if (a == nullptr || !a->layer) return zilk_result::kNullArgument;
  layer = *a->layer;
  return zilk_result::kSuccess;
}

ZILPResult EntityName(const detail::SourceModel& m, const ZILKIdentifier& id, ZILKString& name) {
  const SourceAttributes* a = m.AttributesOf(id.GetEntityValue());
  return a != nullptr ? CopyName(a->name, name) : ZILPResult(zilk_result::kNullArgument);
}

}  // namespace

// The toolkit attributes share the entity lookups with the plain ones below and add the layer
// queries, by layer number and by entity.
ZILPResult ScriptedToolkitAttributes::GetColor(const ZILKIdentifier& id, double* rgba) {
  return EntityColour(model_, id, rgba);
}
ZILPResult ScriptedToolkitAttributes::GetLayer(const ZILKIdentifier& id, int& layer) {
  return EntityLayerNumber(model_, id, layer);
}
ZILPResult ScriptedToolkitAttributes::GetName(const ZILKIdentifier& id, ZILKString& name) {
  return EntityName(model_, id, name);
}
ZILPResult ScriptedToolkitAttributes::GetLayerColor(int layer, double* rgba) const {
  const SourceLayer* l = model_.LayerOf(layer);
  return l != nullptr ? CopyColour(l->colour, rgba) : ZILPResult(zilk_result::kNullArgument);
}
// A layer colour set on the entity itself comes first. Otherwise the entity's layer number leads
// to the layer's record: an entity on layer 3 gets that layer's colour, or kNullArgument if layer
// 3 is unknown or has none.
ZILPResult ScriptedToolkitAttributes::GetLayerColor(const ZILKIdentifier& id, double* rgba) const {
  const SourceAttributes* a = model_.AttributesOf(id.GetEntityValue());
  if (a != nullptr && a->layerColour) return CopyColour(a->layerColour, rgba);
  const SourceLayer* l = EntityLayer(model_, a);
  return l != nullptr ? CopyColour(l->colour, rgba) : ZILPResult(zilk_result::kNullArgument);
}
ZILPResult ScriptedToolkitAttributes::GetLayerName(int layer, ZILKString& name) const {
  const SourceLayer* l = model_.LayerOf(layer);
  return l != nullptr ? CopyName(l->name, name) : ZILPResult(zilk_result::kNullArgument);
}
// The same order of choice as for the colour. Colour, name and state are chosen separately, so an
// entity can override one and take the others from its layer.
ZILPResult ScriptedToolkitAttributes::GetLayerName(const ZILKIdentifier& id,
                                                   ZILKString& name) const {
  const SourceAttributes* a = model_.AttributesOf(id.GetEntityValue());
  if (a != nullptr && a->layerName) return CopyName(a->layerName, name);
  const SourceLayer* l = EntityLayer(model_, a);
  return l != nullptr ? CopyName(l->name, name) : ZILPResult(zilk_result::kNullArgument);
}
ZILPResult ScriptedToolkitAttributes::GetLayerState(int layer, bool& current) const {
  const SourceLayer* l = model_.LayerOf(layer);
  return l != nullptr ? CopyState(l->current, current) : ZILPResult(zilk_result::kNullArgument);
}
// The test is for whether an own state is set, not for its value, so an own state of false still
// overrides a layer that is current.
ZILPResult ScriptedToolkitAttributes::GetLayerState(const ZILKIdentifier& id, bool& current) const {
  const SourceAttributes* a = model_.AttributesOf(id.GetEntityValue());
  if (a != nullptr && a->layerState) return CopyState(a->layerState, current);
  const SourceLayer* l = EntityLayer(model_, a);
  return l != nullptr ? CopyState(l->current, current) : ZILPResult(zilk_result::kNullArgument);
}

// Gives the same answers as the toolkit attributes for colour, layer number and name.
// GetAttributeExporter decides which of the two objects a caller sees.
ZILPResult ScriptedPlainAttributes::GetColor(const ZILKIdentifier& id, double* rgba) {
  return EntityColour(model_, id, rgba);
}
ZILPResult ScriptedPlainAttributes::GetLayer(const ZILKIdentifier& id, int& layer) {
  return EntityLayerNumber(model_, id, layer);
}
ZILPResult ScriptedPlainAttributes::GetName(const ZILKIdentifier& id, ZILKString& name) {
  return EntityName(model_, id, name);
}

// ---- Topology ----------------------------------------------------------------------------------

namespace {

using detail::SourceModel;

ZILPResult Count(int& n, size_t value) {
  n = static_cast<int>(value);
  return zilk_result::kSuccess;
}

// Wires and acorns are presented as shells, so the type string does not tell the three apart; the
// class name from ClassOf and the identifier's value do.
const char* TypeOf(SourceKind kind) {
  switch (kind) {
    case SourceKind::kBody:
      return ZILKBRepExporter::ZILKBRepTypeBody;
    case SourceKind::kLump:
      return ZILKBRepExporter::ZILKBRepTypeLump;
    case SourceKind::kShell:
    case SourceKind::kWire:
    case SourceKind::kAcorn:
      return ZILKBRepExporter::ZILKBRepTypeShell;
    case SourceKind::kFace:
      return ZILKBRepExporter::ZILKBRepTypeFace;
    case SourceKind::kLoop:
      return ZILKBRepExporter::ZILKBRepTypeLoop;
    case SourceKind::kCoedge:
      return ZILKBRepExporter::ZILKBRepTypeCoedge;
    case SourceKind::kEdge:
      return ZILKBRepExporter::ZILKBRepTypeEdge;
    case SourceKind::kVertex:
      return ZILKBRepExporter::ZILKBRepTypeVertex;
    case SourceKind::kSurface:
      return ZILKGeometryExporter::ZILKGeometryTypeSurface;
    case SourceKind::kCurve:
      return ZILKGeometryExporter::ZILKGeometryTypeCurve;
    case SourceKind::kPoint:
      return ZILKGeometryExporter::ZILKGeometryTypePoint;
  }
  return "";
}

// Indexed directly by the enum's number without a range check, so a change to the order or number
// of SourceKind values must be matched here.
const char* ClassOf(SourceKind kind) {
  static const char* const names[] = {"",
                                      "ScriptedBody",
                                      "ScriptedLump",
                                      "ScriptedShell",
                                      "ScriptedFace",
                                      "ScriptedLoop",
                                      "ScriptedCoedge",
                                      "ScriptedEdge",
                                      "ScriptedVertex",
                                      "ScriptedSurface",
                                      "ScriptedCurve",
                                      "ScriptedPoint",
                                      "ScriptedWire",
                                      "ScriptedAcorn"};
  return names[static_cast<size_t>(kind)];
}

// The entry of a list at an index, -1 when outside.
int At(const std::vector<int>& list, int i) {
  // The sign is tested before the cast, which would turn a negative index into a huge one. The -1
  // for a bad index is what Make turns into a failure.
  return i >= 0 && static_cast<size_t>(i) < list.size() ? list[i] : -1;
}

}  // namespace

// Both attribute exporters are built on the model, so model_ has to be declared before them in the
// class. The model copies the description, which the caller may then change or drop.
ScriptedSourceExporter::ScriptedSourceExporter(ZILKDocument* document,
                                               const SourceDescription& description)
    : ZILKDefaultBRepExporter(document),
      model_(new detail::SourceModel(description)),
      toolkitAttributes_(*model_),
      plainAttributes_(*model_) {}

// The model was allocated in the constructor and belongs to this exporter, so attribute exporters
// obtained from it must not be used afterwards.
ScriptedSourceExporter::~ScriptedSourceExporter() {
  delete model_;
}

// The single place where identifiers are built. A failed lookup arrives either as ok = false or as
// index -1 from a table; both give kFailure and leave id untouched.
ZILPResult ScriptedSourceExporter::Make(bool ok, SourceKind kind, int index, ZILKIdentifier& id) {
  if (!ok || index < 0) return zilk_result::kFailure;
  // The cast states which base pointer goes into the identifier, as this object also serves as the
  // geometry exporter.
  id = ZILKIdentifier(SourceEntityPointer(kind, index), TypeOf(kind),
                      static_cast<ZILKDefaultBRepExporter*>(this), ClassOf(kind));
  return zilk_result::kSuccess;
}

ZILPResult ScriptedSourceExporter::GetAttributeExporter(ZILKAttributeExporter*& exporter) {
  // The description's flag picks the attribute interface. Both objects are members, so the caller
  // must not delete the result.
  exporter = model_->description.toolkitAttributes
                 ? static_cast<ZILKAttributeExporter*>(&toolkitAttributes_)
                 : &plainAttributes_;
  return zilk_result::kSuccess;
}
// Topology and geometry are answered by the same object from the same model, so identifiers from
// one side can be used on the other.
ZILPResult ScriptedSourceExporter::GetGeometryExporter(ZILKGeometryExporter*& exporter) {
  exporter = this;
  return zilk_result::kSuccess;
}

ZILPResult ScriptedSourceExporter::GetNumberOfBodies(int& n) {
  return Count(n, model_->bodies.size());
}
// The index is checked against the table here because bodies are numbered directly, without a list
// that At could look in.
ZILPResult ScriptedSourceExporter::GetBodyAt(int i, ZILKIdentifier& id) {
  return Make(i >= 0 && static_cast<size_t>(i) < model_->bodies.size(), SourceKind::kBody, i, id);
}
ZILPResult ScriptedSourceExporter::GetNumberOfFreeSurfaces(int& n) {
  return Count(n, model_->description.freeSurfaces.size());
}
ZILPResult ScriptedSourceExporter::GetFreeSurfaceAt(int i, ZILKIdentifier& id) {
  const bool ok = i >= 0 && static_cast<size_t>(i) < model_->description.freeSurfaces.size();
  // Checks the index within the free surfaces, then shifts it past the face surfaces: with 6
  // faces, free surface 0 is surface 6.
  return Make(ok, SourceKind::kSurface, static_cast<int>(model_->faceCount) + i, id);
}
ZILPResult ScriptedSourceExporter::GetNumberOfFreeCurves(int& n) {
  return Count(n, model_->description.freeCurves.size());
}
ZILPResult ScriptedSourceExporter::GetFreeCurveAt(int i, ZILKIdentifier& id) {
  const bool ok = i >= 0 && static_cast<size_t>(i) < model_->description.freeCurves.size();
  // Free curves are numbered after the edge curves, matching the keys under which the constructor
  // filed their attributes.
  return Make(ok, SourceKind::kCurve, static_cast<int>(model_->edgeCount) + i, id);
}
ZILPResult ScriptedSourceExporter::GetNumberOfFreePoints(int& n) {
  return Count(n, model_->description.freePoints.size());
}
ZILPResult ScriptedSourceExporter::GetFreePointAt(int i, ZILKIdentifier& id) {
  const bool ok = i >= 0 && static_cast<size_t>(i) < model_->description.freePoints.size();
  // Free points follow the vertices, so this number is also the point's place in the model's
  // points table.
  return Make(ok, SourceKind::kPoint, static_cast<int>(model_->vertexCount) + i, id);
}

// Declares b in the calling method and returns from that method if the identifier is not a body.
// It is left without a block of its own because b has to stay visible to the lines after it.
#define ZILKTEST_BODY_OR_FAIL(id, b)                                                \
  const int b = SourceModel::IndexOf(id, SourceKind::kBody, model_->bodies.size()); \
  if (b < 0) return zilk_result::kFailure

ZILPResult ScriptedSourceExporter::GetNumberOfLumpsFromBody(const ZILKIdentifier& body, int& n) {
  ZILKTEST_BODY_OR_FAIL(body, b);
  return Count(n, model_->bodies[b].lumps.size());
}
ZILPResult ScriptedSourceExporter::GetLumpFromBodyAt(const ZILKIdentifier& body, int i,
                                                     ZILKIdentifier& id) {
  ZILKTEST_BODY_OR_FAIL(body, b);
  // The flag can be true because a bad index already comes back from At as -1, which Make rejects.
  // The other lookups from a body work the same way.
  return Make(true, SourceKind::kLump, At(model_->bodies[b].lumps, i), id);
}
// A body with neither lumps nor shells succeeds with 0, unlike a solid. A body that has both
// reports just the shells directly under it.
ZILPResult ScriptedSourceExporter::GetNumberOfShellsFromBody(const ZILKIdentifier& body, int& n) {
  ZILKTEST_BODY_OR_FAIL(body, b);
  const detail::ModelBody& mb = model_->bodies[b];
  // A solid is walked through its lumps: it has no shells directly under the body.
  if (mb.shells.empty() && !mb.lumps.empty()) return zilk_result::kFailure;
  return Count(n, mb.shells.size());
}
ZILPResult ScriptedSourceExporter::GetShellFromBodyAt(const ZILKIdentifier& body, int i,
                                                      ZILKIdentifier& id) {
  ZILKTEST_BODY_OR_FAIL(body, b);
  return Make(true, SourceKind::kShell, At(model_->bodies[b].shells, i), id);
}
ZILPResult ScriptedSourceExporter::GetNumberOfWiresFromBody(const ZILKIdentifier& body, int& n) {
  ZILKTEST_BODY_OR_FAIL(body, b);
  return Count(n, model_->bodies[b].wires.size());
}
ZILPResult ScriptedSourceExporter::GetWireFromBodyAt(const ZILKIdentifier& body, int i,
                                                     ZILKIdentifier& id) {
  ZILKTEST_BODY_OR_FAIL(body, b);
  // The kind is kWire although the type string will say shell; GetNumberOfEdgesFromWire accepts no
  // other kind.
  return Make(true, SourceKind::kWire, At(model_->bodies[b].wires, i), id);
}
ZILPResult ScriptedSourceExporter::GetNumberOfAcornsFromBody(const ZILKIdentifier& body, int& n) {
  ZILKTEST_BODY_OR_FAIL(body, b);
  return Count(n, model_->bodies[b].acorns.size());
}
ZILPResult ScriptedSourceExporter::GetAcornFromBodyAt(const ZILKIdentifier& body, int i,
                                                      ZILKIdentifier& id) {
  ZILKTEST_BODY_OR_FAIL(body, b);
  return Make(true, SourceKind::kAcorn, At(model_->bodies[b].acorns, i), id);
}
// Counts the faces straight under the body. Faces inside shells are reached through
// GetFaceFromShellAt.
ZILPResult ScriptedSourceExporter::GetNumberOfFacesFromBody(const ZILKIdentifier& body, int& n) {
  ZILKTEST_BODY_OR_FAIL(body, b);
  return Count(n, model_->bodies[b].faces.size());
}
ZILPResult ScriptedSourceExporter::GetFaceFromBodyAt(const ZILKIdentifier& body, int i,
                                                     ZILKIdentifier& id) {
  ZILKTEST_BODY_OR_FAIL(body, b);
  return Make(true, SourceKind::kFace, At(model_->bodies[b].faces, i), id);
}

#undef ZILKTEST_BODY_OR_FAIL

// A lump is its own single volume (the base's answer).
ZILPResult ScriptedSourceExporter::GetNumberOfShellsFromVolume(const ZILKIdentifier& v, int& n) {
  // The volume is given by a lump identifier, so it is looked up as a lump.
  const int l = SourceModel::IndexOf(v, SourceKind::kLump, model_->lumpShells.size());
  return l >= 0 ? Count(n, model_->lumpShells[l].size()) : ZILPResult(zilk_result::kFailure);
}
ZILPResult ScriptedSourceExporter::GetShellFromVolumeAt(const ZILKIdentifier& v, int i,
                                                        ZILKIdentifier& id) {
  const int l = SourceModel::IndexOf(v, SourceKind::kLump, model_->lumpShells.size());
  // The inner test keeps the table from being indexed with -1 when the identifier is not a lump.
  // The same pattern recurs in the lookups below.
  return Make(l >= 0, SourceKind::kShell, l >= 0 ? At(model_->lumpShells[l], i) : -1, id);
}
ZILPResult ScriptedSourceExporter::GetNumberOfFacesFromShell(const ZILKIdentifier& s, int& n) {
  const int shell = SourceModel::IndexOf(s, SourceKind::kShell, model_->shellFaces.size());
  return shell >= 0 ? Count(n, model_->shellFaces[shell].size())
                    : ZILPResult(zilk_result::kFailure);
}
ZILPResult ScriptedSourceExporter::GetFaceFromShellAt(const ZILKIdentifier& s, int i,
                                                      ZILKIdentifier& id) {
  const int shell = SourceModel::IndexOf(s, SourceKind::kShell, model_->shellFaces.size());
  return Make(shell >= 0, SourceKind::kFace, shell >= 0 ? At(model_->shellFaces[shell], i) : -1,
              id);
}
ZILPResult ScriptedSourceExporter::GetNumberOfEdgesFromWire(const ZILKIdentifier& w, int& n) {
  const int wire = SourceModel::IndexOf(w, SourceKind::kWire, model_->wireEdges.size());
  return wire >= 0 ? Count(n, model_->wireEdges[wire].size()) : ZILPResult(zilk_result::kFailure);
}
// The index is taken by reference but just read, so a caller's loop counter is not disturbed.
ZILPResult ScriptedSourceExporter::GetEdgeFromWireAt(const ZILKIdentifier& w, int& i,
                                                     ZILKIdentifier& id) {
  const int wire = SourceModel::IndexOf(w, SourceKind::kWire, model_->wireEdges.size());
  return Make(wire >= 0, SourceKind::kEdge, wire >= 0 ? At(model_->wireEdges[wire], i) : -1, id);
}
ZILPResult ScriptedSourceExporter::GetNumberOfVerticesFromAcorn(const ZILKIdentifier& a, int& n) {
  const int acorn = SourceModel::IndexOf(a, SourceKind::kAcorn, model_->acornVertices.size());
  return acorn >= 0 ? Count(n, model_->acornVertices[acorn].size())
                    : ZILPResult(zilk_result::kFailure);
}
ZILPResult ScriptedSourceExporter::GetVertexFromAcornAt(const ZILKIdentifier& a, int& i,
                                                        ZILKIdentifier& id) {
  const int acorn = SourceModel::IndexOf(a, SourceKind::kAcorn, model_->acornVertices.size());
  // Returns an ordinary vertex identifier, so the vertex queries work on it; its edge count is 0
  // unless a face or wire also uses the vertex.
  return Make(acorn >= 0, SourceKind::kVertex,
              acorn >= 0 ? At(model_->acornVertices[acorn], i) : -1, id);
}
ZILPResult ScriptedSourceExporter::GetNumberOfLoopsFromFace(const ZILKIdentifier& f, int& n) {
  const int face = SourceModel::IndexOf(f, SourceKind::kFace, model_->faceCount);
  if (face < 0) return zilk_result::kFailure;
  // A face has one loop if its source loop has vertices, and none otherwise.
  return Count(n, model_->faces[face].coedgeCount > 0 ? 1 : 0);
}
ZILPResult ScriptedSourceExporter::GetLoopFromFaceAt(const ZILKIdentifier& f, int& i,
                                                     ZILKIdentifier& id) {
  const int face = SourceModel::IndexOf(f, SourceKind::kFace, model_->faceCount);
  const bool ok = face >= 0 && i == 0 && model_->faces[face].coedgeCount > 0;
  // The loop takes the number of its face, which is why the loop methods below check against
  // faceCount and index the faces table.
  return Make(ok, SourceKind::kLoop, face, id);
}
ZILPResult ScriptedSourceExporter::IsLoopOuter(const ZILKIdentifier& l, bool& outer) {
  if (SourceModel::IndexOf(l, SourceKind::kLoop, model_->faceCount) < 0) {
    return zilk_result::kFailure;
  }
  // With at most one loop to a face, that loop is the outer one.
  outer = true;
  return zilk_result::kSuccess;
}
ZILPResult ScriptedSourceExporter::GetFaceFromLoop(const ZILKIdentifier& l, ZILKIdentifier& id) {
  const int loop = SourceModel::IndexOf(l, SourceKind::kLoop, model_->faceCount);
  return Make(loop >= 0, SourceKind::kFace, loop, id);
}
ZILPResult ScriptedSourceExporter::GetNumberOfCoedgesFromLoop(const ZILKIdentifier& l, int& n) {
  const int loop = SourceModel::IndexOf(l, SourceKind::kLoop, model_->faceCount);
  return loop >= 0 ? Count(n, model_->faces[loop].coedgeCount) : ZILPResult(zilk_result::kFailure);
}
ZILPResult ScriptedSourceExporter::GetCoedgeFromLoopAt(const ZILKIdentifier& l, int& i,
                                                       ZILKIdentifier& id) {
  const int loop = SourceModel::IndexOf(l, SourceKind::kLoop, model_->faceCount);
  const bool ok = loop >= 0 && i >= 0 && i < model_->faces[loop].coedgeCount;
  // The face's coedges are contiguous, so its start plus i is the number. If faces have four
  // coedges each, face 2 starts at 8 and its coedge 1 is number 9.
  return Make(ok, SourceKind::kCoedge, ok ? model_->faces[loop].firstCoedge + i : -1, id);
}
ZILPResult ScriptedSourceExporter::GetLoopFromCoedge(const ZILKIdentifier& c, ZILKIdentifier& id) {
  const int coedge = SourceModel::IndexOf(c, SourceKind::kCoedge, model_->coedges.size());
  // The coedge's face number is passed on unchanged as the loop number.
  return Make(coedge >= 0, SourceKind::kLoop, coedge >= 0 ? model_->coedges[coedge].face : -1, id);
}
ZILPResult ScriptedSourceExporter::GetCoedgeEdgeOrientation(const ZILKIdentifier& c,
                                                            bool& forward) {
  const int coedge = SourceModel::IndexOf(c, SourceKind::kCoedge, model_->coedges.size());
  if (coedge < 0) return zilk_result::kFailure;
  forward = model_->coedges[coedge].forward;
  return zilk_result::kSuccess;
}
ZILPResult ScriptedSourceExporter::GetEdgeFromCoedge(const ZILKIdentifier& c, ZILKIdentifier& id) {
  const int coedge = SourceModel::IndexOf(c, SourceKind::kCoedge, model_->coedges.size());
  return Make(coedge >= 0, SourceKind::kEdge, coedge >= 0 ? model_->coedges[coedge].edge : -1, id);
}
// An edge between two faces of a closed shell has two coedges; one used by wires alone has none.
ZILPResult ScriptedSourceExporter::GetNumberOfCoedgesFromEdge(const ZILKIdentifier& e, int& n) {
  const int edge = SourceModel::IndexOf(e, SourceKind::kEdge, model_->edgeCount);
  return edge >= 0 ? Count(n, model_->edges[edge].coedges.size())
                   : ZILPResult(zilk_result::kFailure);
}
ZILPResult ScriptedSourceExporter::GetCoedgeFromEdgeAt(const ZILKIdentifier& e, int& i,
                                                       ZILKIdentifier& id) {
  const int edge = SourceModel::IndexOf(e, SourceKind::kEdge, model_->edgeCount);
  return Make(edge >= 0, SourceKind::kCoedge, edge >= 0 ? At(model_->edges[edge].coedges, i) : -1,
              id);
}
// The start is the vertex with the lower number, whichever way a face runs along the edge.
// GetCoedgeEdgeOrientation tells whether a given coedge agrees with it.
ZILPResult ScriptedSourceExporter::GetEdgeStartVertex(const ZILKIdentifier& e, ZILKIdentifier& id) {
  const int edge = SourceModel::IndexOf(e, SourceKind::kEdge, model_->edgeCount);
  return Make(edge >= 0, SourceKind::kVertex, edge >= 0 ? model_->edges[edge].start : -1, id);
}
ZILPResult ScriptedSourceExporter::GetEdgeEndVertex(const ZILKIdentifier& e, ZILKIdentifier& id) {
  const int edge = SourceModel::IndexOf(e, SourceKind::kEdge, model_->edgeCount);
  return Make(edge >= 0, SourceKind::kVertex, edge >= 0 ? model_->edges[edge].end : -1, id);
}
// Covers edges from faces and from wires, without repeats for an edge that several faces share.
ZILPResult ScriptedSourceExporter::GetNumberOfEdgesFromVertex(const ZILKIdentifier& v, int& n) {
  const int vertex = SourceModel::IndexOf(v, SourceKind::kVertex, model_->vertexCount);
  return vertex >= 0 ? Count(n, model_->vertexEdges[vertex].size())
                     : ZILPResult(zilk_result::kFailure);
}
ZILPResult ScriptedSourceExporter::GetEdgeFromVertexAt(const ZILKIdentifier& v, int& i,
                                                       ZILKIdentifier& id) {
  const int vertex = SourceModel::IndexOf(v, SourceKind::kVertex, model_->vertexCount);
  return Make(vertex >= 0, SourceKind::kEdge, vertex >= 0 ? At(model_->vertexEdges[vertex], i) : -1,
              id);
}

// ---- Geometry identifiers ----------------------------------------------------------------------

ZILPResult ScriptedSourceExporter::GetFaceSurfaceOrientation(const ZILKIdentifier& f,
                                                             bool& forward) {
  const int face = SourceModel::IndexOf(f, SourceKind::kFace, model_->faceCount);
  if (face < 0) return zilk_result::kFailure;
  // Read from the description through the face's source pointer. The surface data below is not
  // flipped for it, so a caller has to combine the two.
  forward = model_->faces[face].source->forward;
  return zilk_result::kSuccess;
}
ZILPResult ScriptedSourceExporter::GetFaceSurface(const ZILKIdentifier& f, ZILKIdentifier& id) {
  const int face = SourceModel::IndexOf(f, SourceKind::kFace, model_->faceCount);
  // A face's surface has the face's own number; SurfaceOf relies on this for numbers below
  // faceCount.
  return Make(face >= 0, SourceKind::kSurface, face, id);
}
ZILPResult ScriptedSourceExporter::GetEdgeGeometryPreferenceFromFace(
    const ZILKIdentifier& f, ZILKEdgeGeometryPreference& p) {
  if (SourceModel::IndexOf(f, SourceKind::kFace, model_->faceCount) < 0) {
    return zilk_result::kFailure;
  }
  p = ZILKEdgeGeometry3D;  // the source has no 2D curves
  return zilk_result::kSuccess;
}
ZILPResult ScriptedSourceExporter::GetEdgeCurve(const ZILKIdentifier& e, ZILKIdentifier& id) {
  const int edge = SourceModel::IndexOf(e, SourceKind::kEdge, model_->edgeCount);
  // The edge's curve takes the edge's number, which LineOf reads back for numbers below edgeCount.
  return Make(edge >= 0, SourceKind::kCurve, edge, id);
}
ZILPResult ScriptedSourceExporter::GetEdgeCurveOrientation(const ZILKIdentifier& e, bool& forward) {
  if (SourceModel::IndexOf(e, SourceKind::kEdge, model_->edgeCount) < 0) {
    return zilk_result::kFailure;
  }
  forward = true;  // each line runs from the edge's start to its end
  return zilk_result::kSuccess;
}
// The line has a unit direction, so its parameter is the distance from the start vertex: an edge
// of length 5 has the domain 0 to 5. GetCurveDomain must give the same range for the edge's curve.
// The caller supplies room for two doubles.
ZILPResult ScriptedSourceExporter::GetEdgeDomain(const ZILKIdentifier& e, double* domain) {
  const int edge = SourceModel::IndexOf(e, SourceKind::kEdge, model_->edgeCount);
  if (edge < 0) return zilk_result::kFailure;
  domain[0] = 0;
  domain[1] = model_->EdgeLength(edge);
  return zilk_result::kSuccess;
}
ZILPResult ScriptedSourceExporter::GetVertexPoint(const ZILKIdentifier& v, ZILKIdentifier& id) {
  const int vertex = SourceModel::IndexOf(v, SourceKind::kVertex, model_->vertexCount);
  // Vertices come first in the points table, so the vertex number is also the point number.
  return Make(vertex >= 0, SourceKind::kPoint, vertex, id);
}

// ---- Geometry data -----------------------------------------------------------------------------

namespace {

// A curve is an edge's line or a free curve's unit line; false for neither.
bool LineOf(const SourceModel& m, int curve, SourcePoint& start, SourcePoint& direction,
            double& length) {
  // Accepts the -1 of a failed IndexOf, so callers can pass its result without a check of their
  // own.
  if (curve < 0) return false;
  if (static_cast<size_t>(curve) < m.edgeCount) {
    start = m.points[m.edges[curve].start];
    length = m.EdgeLength(curve);
    // For an edge whose ends coincide, Unit returns the zero vector, so the direction is zero and
    // so is the length.
    direction = detail::Unit(detail::Minus(m.points[m.edges[curve].end], start));
    return true;
  }
  // Spreads free curves along y: with 12 edges, curve 14 is free curve 2 and starts at (0, 2, 0),
  // running one unit along x. There is no upper check, so the caller bounds the number.
  start = {0, static_cast<double>(curve - m.edgeCount), 0};
  direction = {1, 0, 0};
  length = 1;
  return true;
}

// A surface is a face's or a free surface's (its own, or the plane z = i); null for neither.
SourceSurface SurfaceOf(const SourceModel& m, int surface) {
  // Callers reject a negative number first. For a face this is the plane with its computed parts
  // filled in, not the raw surface of the description.
  if (static_cast<size_t>(surface) < m.faceCount) return m.faces[surface].plane;
  // Back to the index among the free surfaces, which is how the description keys their shapes.
  // With 6 faces, surface 8 is free surface 2 and by default the plane z = 2.
  const int free = surface - static_cast<int>(m.faceCount);
  const auto own = m.description.freeSurfaceShapes.find(free);
  if (own != m.description.freeSurfaceShapes.end()) return own->second;
  SourceSurface plane;
  plane.origin = {0, 0, static_cast<double>(free)};
  plane.axis = {0, 0, 1};
  plane.reference = {1, 0, 0};
  return plane;
}

void Copy3(const SourcePoint& from, double* to) {
  for (int i = 0; i < 3; ++i) to[i] = from[i];
}

}  // namespace

ZILPResult ScriptedSourceExporter::GetCartesianPointData(const ZILKIdentifier& p, double& x,
                                                         double& y, double& z) {
  // The table holds vertices and free points, so its full size is the bound here, not vertexCount.
  const int point = SourceModel::IndexOf(p, SourceKind::kPoint, model_->points.size());
  if (point < 0) return zilk_result::kFailure;
  // The list names free points by their own index, so vertexCount is taken off: with 8 vertices,
  // point 9 is looked up as 1. A listed point still has an identifier and is still counted; just
  // reading its coordinates fails.
  const std::vector<int>& unreadable = model_->description.unreadableFreePoints;
  if (std::find(unreadable.begin(), unreadable.end(),
                point - static_cast<int>(model_->vertexCount)) != unreadable.end()) {
    return zilk_result::kFailure;
  }
  x = model_->points[point][0], y = model_->points[point][1], z = model_->points[point][2];
  return zilk_result::kSuccess;
}
ZILPResult ScriptedSourceExporter::GetCurveType(const ZILKIdentifier& c, int& kind) {
  // Edge curves and free curves share one numbering, so the bound is the sum of both. Surfaces are
  // bounded likewise below.
  const size_t curves = model_->edgeCount + model_->description.freeCurves.size();
  if (SourceModel::IndexOf(c, SourceKind::kCurve, curves) < 0) return zilk_result::kFailure;
  // Edges and free curves alike are straight lines in this source.
  kind = ZILKCurveLine;
  return zilk_result::kSuccess;
}
ZILPResult ScriptedSourceExporter::GetCurveDomain(const ZILKIdentifier& c, double& low,
                                                  double& high) {
  const size_t curves = model_->edgeCount + model_->description.freeCurves.size();
  SourcePoint start, direction;
  double length = 0;
  if (!LineOf(*model_, SourceModel::IndexOf(c, SourceKind::kCurve, curves), start, direction,
              length)) {
    return zilk_result::kFailure;
  }
  low = 0;
  high = length;
  return zilk_result::kSuccess;
}
ZILPResult ScriptedSourceExporter::GetCurveParameterization(const ZILKIdentifier& c, double& scale,
                                                            double& shift, bool& forward) {
  const size_t curves = model_->edgeCount + model_->description.freeCurves.size();
  if (SourceModel::IndexOf(c, SourceKind::kCurve, curves) < 0) return zilk_result::kFailure;
  // The identity: an edge's parameter and its curve's parameter are the same number, in keeping
  // with GetEdgeDomain and GetCurveDomain.
  scale = 1, shift = 0, forward = true;
  return zilk_result::kSuccess;
}
// Both buffers need room for three doubles. The point is the line's start, at parameter 0, and
// moving by the parameter times the direction reaches the end at GetCurveDomain's high value.
ZILPResult ScriptedSourceExporter::GetLinearCurveData(const ZILKIdentifier& c, double* point,
                                                      double* direction) {
  const size_t curves = model_->edgeCount + model_->description.freeCurves.size();
  SourcePoint start, along;
  double length = 0;
  if (!LineOf(*model_, SourceModel::IndexOf(c, SourceKind::kCurve, curves), start, along, length)) {
    return zilk_result::kFailure;
  }
  Copy3(start, point);
  Copy3(along, direction);
  return zilk_result::kSuccess;
}
// The kind decides which of the data methods below will answer: each of them fails for a surface
// of another kind.
ZILPResult ScriptedSourceExporter::GetSurfaceType(const ZILKIdentifier& s, int& kind) {
  const size_t surfaces = model_->faceCount + model_->description.freeSurfaces.size();
  const int surface = SourceModel::IndexOf(s, SourceKind::kSurface, surfaces);
  if (surface < 0) return zilk_result::kFailure;
  kind = SurfaceOf(*model_, surface).kind;
  return zilk_result::kSuccess;
}
ZILPResult ScriptedSourceExporter::GetPlanarSurfaceData(const ZILKIdentifier& s, double* origin,
                                                        double* direction, double* normal) {
  const size_t surfaces = model_->faceCount + model_->description.freeSurfaces.size();
  const int surface = SourceModel::IndexOf(s, SourceKind::kSurface, surfaces);
  if (surface < 0) return zilk_result::kFailure;
  const SourceSurface plane = SurfaceOf(*model_, surface);
  if (plane.kind != ZILKSurfacePlane) return zilk_result::kFailure;
  Copy3(plane.origin, origin);
  Copy3(plane.reference, direction);
  // The surface's own axis is given as the normal, whatever the face's orientation flag says.
  Copy3(plane.axis, normal);
  return zilk_result::kSuccess;
}
ZILPResult ScriptedSourceExporter::GetSphericalSurfaceData(const ZILKIdentifier& s, double& radius,
                                                           double* centre, double* direction1,
                                                           double* direction2) {
  const size_t surfaces = model_->faceCount + model_->description.freeSurfaces.size();
  const int surface = SourceModel::IndexOf(s, SourceKind::kSurface, surfaces);
  if (surface < 0) return zilk_result::kFailure;
  const SourceSurface sphere = SurfaceOf(*model_, surface);
  if (sphere.kind != ZILKSurfaceSphere) return zilk_result::kFailure;
  radius = sphere.radius;
  Copy3(sphere.origin, centre);
  // The axis goes out as the first direction and the reference as the second, so swapping these
  // two lines would turn the sphere's frame.
  Copy3(sphere.axis, direction1);
  Copy3(sphere.reference, direction2);
  return zilk_result::kSuccess;
}
// Answers for cylinders and cones alike, treating a cylinder as a cone that does not open.
ZILPResult ScriptedSourceExporter::GetConicalSurfaceData(const ZILKIdentifier& s, double& radius,
                                                         double& semiAngle, double& coneIndicator,
                                                         double* origin, double* reference,
                                                         double* axis) {
  const size_t surfaces = model_->faceCount + model_->description.freeSurfaces.size();
  const int surface = SourceModel::IndexOf(s, SourceKind::kSurface, surfaces);
  if (surface < 0) return zilk_result::kFailure;
  const SourceSurface cone = SurfaceOf(*model_, surface);
  if (cone.kind != ZILKSurfaceCylinder && cone.kind != ZILKSurfaceCone) {
    return zilk_result::kFailure;
  }
  radius = cone.radius;
  // A cylinder reports 0 even if the description sets a half angle for it.
  semiAngle = cone.kind == ZILKSurfaceCone ? cone.semiAngle : 0.0;
  // Tells the two kinds apart for the caller: 1 for a cone, 0 for a cylinder.
  coneIndicator = cone.kind == ZILKSurfaceCone ? 1.0 : 0.0;
  Copy3(cone.origin, origin);
  Copy3(cone.reference, reference);
  Copy3(cone.axis, axis);
  return zilk_result::kSuccess;
}

// ---- Document ----------------------------------------------------------------------------------

ZILPResult ScriptedSourceDocument::GetType(ZILKString& type) {
  type = ZILKString(description_.documentType.c_str());
  return zilk_result::kSuccess;
}
// Boundary representation is the one type offered, and the one type that GetVantorExportRep
// accepts.
ZILPResult ScriptedSourceDocument::GetSupportedExportRepTypes(ZILKRepTypes& types) {
  return types.Add(ZILKRepType(zilk_rep_type::kBRep));
}
ZILPResult ScriptedSourceDocument::GetVantorExportRep(const ZILKRepType& type,
                                                      ZILKExportRepresentation*& exporter) {
  // Cleared first, so that an unsupported type leaves the caller with null and not with an old
  // pointer.
  exporter = nullptr;
  if (type != ZILKRepType(zilk_rep_type::kBRep)) return zilk_result::kUnsupportedRepType;
  // A new exporter with its own model is made on each call, and the document keeps no pointer to
  // it. Identifiers name the exporter that made them, so it must outlive their use.
  exporter = new ScriptedSourceExporter(this, description_);
  return zilk_result::kSuccess;
}

}  // namespace zilktest
