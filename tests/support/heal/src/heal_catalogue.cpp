// The healing test catalogue's bodies, built through the kernel's own calls: a topology
// description first, then points, lines, circles and surfaces attached, then the fault.
#include "zilktest/heal_catalogue.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/box_faces.h"
#include "zilktest/test_models.h"

namespace zilkmil::testing {
namespace {

using HcXyz = std::array<double, 3>;

ZILKMILVector HcV(const HcXyz& p) {
  ZILKMILVector v;
  v.x = p[0];
  v.y = p[1];
  v.z = p[2];
  return v;
}
HcXyz HcSub(const HcXyz& a, const HcXyz& b) {
  return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
HcXyz HcAdd(const HcXyz& a, const HcXyz& b) {
  return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
HcXyz HcUnit(const HcXyz& a) {
  const double n = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
  return n > 0.0 ? HcXyz{a[0] / n, a[1] / n, a[2] / n} : HcXyz{0, 0, 1};
}

// A corner of a face's cycle: the vertex, and which of several edges between the same two
// vertices leaves it for the next corner.
struct HcCorner {
  int v;
  int variant = 0;
};
using HcCycle = std::vector<HcCorner>;

HcCycle HcPlain(const std::vector<int>& vertices) {
  HcCycle cycle;
  for (int v : vertices) cycle.push_back({v});
  return cycle;
}

// A body of planar faces (or faces whose surfaces the caller attaches) made from a topology
// description, with the tags of what was made.
struct HcBody {
  int body = 0;
  std::map<int, int> vertex;                          // vertex index -> tag
  std::map<std::tuple<int, int, int>, int> edge;      // (a, b, variant) as first seen -> tag
  std::vector<std::tuple<int, int, int>> edge_order;  // edges in description order
  std::vector<int> faces;                             // face tags in description order
  std::vector<HcCycle> cycles;                        // the faces' cycles

  int EdgeBetween(int a, int b, int variant = 0) const {
    auto it = edge.find({a, b, variant});
    if (it == edge.end()) it = edge.find({b, a, variant});
    return it == edge.end() ? 0 : it->second;
  }
};

enum class HcKind { kSolid, kSheet };

// The session's shape checks off while a fixture makes geometry they would refuse (a kink, a
// fold); what they were is restored at the end of the scope.
class HcChecksOff {
 public:
  HcChecksOff()
      : continuity_(ZILKMILSessionIsContinuityCheckEnabled()),
        crossing_(ZILKMILSessionIsSelf_X_CheckEnabled()) {
    ZILKMILSessionSetContinuityCheckFlag(0);
    ZILKMILSessionSetSelf_X_CheckFlag(0);
  }
  ~HcChecksOff() {
    ZILKMILSessionSetContinuityCheckFlag(continuity_);
    ZILKMILSessionSetSelf_X_CheckFlag(crossing_);
  }
  HcChecksOff(const HcChecksOff&) = delete;
  HcChecksOff& operator=(const HcChecksOff&) = delete;

 private:
  ZILKMILLogical continuity_;
  ZILKMILLogical crossing_;
};

bool HcMake(const std::vector<std::vector<HcCycle>>& shells, HcKind kind, HcBody& out) {
  std::vector<int> classes, parents, children;
  std::vector<ZILKMILTplgySenseEnm> senses;
  auto add = [&](int c) {
    classes.push_back(c);
    return static_cast<int>(classes.size()) - 1;
  };
  auto relate = [&](int p, int c, int s) {
    parents.push_back(p);
    children.push_back(c);
    senses.push_back(s);
  };
  std::map<int, int> vertex_entry;
  std::map<std::tuple<int, int, int>, int> edge_entry;
  std::vector<int> face_entries;
  for (const std::vector<HcCycle>& faces : shells) {
    const int shell = add(kClassShell);
    for (const HcCycle& cycle : faces) {
      const int face = add(kClassFace);
      face_entries.push_back(face);
      out.cycles.push_back(cycle);
      const int loop = add(kClassLoop);
      for (size_t i = 0; i < cycle.size(); ++i) {
        const int a = cycle[i].v, b = cycle[(i + 1) % cycle.size()].v, k = cycle[i].variant;
        int sense = kSenseForward;
        auto it = edge_entry.find({a, b, k});
        if (it == edge_entry.end()) {
          it = edge_entry.find({b, a, k});
          sense = kSenseReversed;
        }
        int e = 0;
        if (it == edge_entry.end()) {
          e = add(kClassEdge);
          edge_entry[{a, b, k}] = e;
          out.edge_order.push_back({a, b, k});
          sense = kSenseForward;
          for (int v : {a, b}) {
            if (!vertex_entry.count(v)) vertex_entry[v] = add(kClassVertex);
            if (v == b && a == b) break;
            relate(e, vertex_entry[v], kSenseNone);
          }
        } else {
          e = it->second;
        }
        relate(loop, e, sense);
      }
      relate(face, loop, kSenseNone);
      relate(shell, face, kSenseNone);
    }
  }
  std::vector<int> tags(classes.size(), 0);
  ZILKMILBodyFaultsEnm fault = 0;
  int fault_index = -1;
  auto create = kind == HcKind::kSolid ? ZILKMILCreateSolidTplgy : ZILKMILCreateSheetTplgy;
  if (create(static_cast<int>(classes.size()), classes.data(), static_cast<int>(parents.size()),
             parents.data(), children.data(), senses.data(), &out.body, tags.data(), &fault,
             &fault_index) != kResultOk)
    return false;
  for (const auto& [v, entry] : vertex_entry) out.vertex[v] = tags[static_cast<size_t>(entry)];
  for (const auto& [key, entry] : edge_entry) out.edge[key] = tags[static_cast<size_t>(entry)];
  for (int entry : face_entries) out.faces.push_back(tags[static_cast<size_t>(entry)]);
  return true;
}

int HcPointAt(const HcXyz& p) {
  ZILKMILPointDef def;
  def.position = HcV(p);
  int tag = 0;
  return ZILKMILCreatePoint(&def, &tag) == kResultOk ? tag : 0;
}

int HcLine(const HcXyz& a, const HcXyz& b) {
  ZILKMILLineDef def;
  def.location = HcV(a);
  def.direction = HcV(HcUnit(HcSub(b, a)));
  int tag = 0;
  return ZILKMILCreateLine(&def, &tag) == kResultOk ? tag : 0;
}

// The plane of a planar cycle, its normal anticlockwise about the cycle (Newell's sum).
int HcPlaneOf(const std::vector<HcXyz>& pts) {
  HcXyz n{0, 0, 0}, centre{0, 0, 0};
  for (size_t i = 0; i < pts.size(); ++i) {
    const HcXyz& a = pts[i];
    const HcXyz& b = pts[(i + 1) % pts.size()];
    n[0] += (a[1] - b[1]) * (a[2] + b[2]);
    n[1] += (a[2] - b[2]) * (a[0] + b[0]);
    n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    for (int k = 0; k < 3; ++k) centre[k] += a[k] / static_cast<double>(pts.size());
  }
  n = HcUnit(n);
  // A reference direction in the plane: the first edge, made square to the normal.
  HcXyz r = HcSub(pts[1], pts[0]);
  const double d = r[0] * n[0] + r[1] * n[1] + r[2] * n[2];
  r = HcUnit({r[0] - d * n[0], r[1] - d * n[1], r[2] - d * n[2]});
  ZILKMILPlaneDef def;
  def.basis.location = HcV(centre);
  def.basis.axis = HcV(n);
  def.basis.ref_direction = HcV(r);
  int tag = 0;
  return ZILKMILCreatePlane(&def, &tag) == kResultOk ? tag : 0;
}

// What the planar builder leaves out or moves, for the faults.
struct HcChanges {
  std::map<int, HcXyz> vertex_moved;  // vertex index -> displacement of its point
  std::map<std::tuple<int, int, int>, HcXyz> edge_moved;  // edge key -> displacement of its line
  std::vector<std::tuple<int, int, int>> no_curve;        // edges left without a curve
  std::vector<int> reversed_faces;                        // face indices attached reversed
  bool skip_faces = false;                                // the caller attaches surfaces
};

// The key of an edge in either direction.
bool HcSameEdge(const std::tuple<int, int, int>& a, const std::tuple<int, int, int>& b) {
  return a == b || a == std::make_tuple(std::get<1>(b), std::get<0>(b), std::get<2>(b));
}

bool HcAttach(HcBody& b, const std::vector<HcXyz>& points, const HcChanges& changes) {
  std::vector<int> vertices, vertex_points;
  for (const auto& [v, tag] : b.vertex) {
    HcXyz p = points[static_cast<size_t>(v)];
    if (auto it = changes.vertex_moved.find(v); it != changes.vertex_moved.end())
      p = HcAdd(p, it->second);
    vertices.push_back(tag);
    vertex_points.push_back(HcPointAt(p));
  }
  if (ZILKMILVertexAttachPoint(static_cast<int>(vertices.size()), vertices.data(),
                               vertex_points.data()) != kResultOk)
    return false;
  std::vector<int> edges, curves;
  for (const auto& key : b.edge_order) {
    if (std::any_of(changes.no_curve.begin(), changes.no_curve.end(),
                    [&](const auto& other) { return HcSameEdge(key, other); }))
      continue;
    const auto [a, c, k] = key;
    HcXyz pa = points[static_cast<size_t>(a)], pc = points[static_cast<size_t>(c)];
    for (const auto& [moved, by] : changes.edge_moved) {
      if (!HcSameEdge(key, moved)) continue;
      pa = HcAdd(pa, by);
      pc = HcAdd(pc, by);
    }
    edges.push_back(b.edge[key]);
    curves.push_back(HcLine(pa, pc));
  }
  if (ZILKMILEdgeAttachCurves(static_cast<int>(edges.size()), edges.data(), curves.data()) !=
      kResultOk)
    return false;
  if (changes.skip_faces) return true;
  std::vector<int> surfaces;
  std::vector<ZILKMILLogical> senses;
  for (size_t f = 0; f < b.faces.size(); ++f) {
    std::vector<HcXyz> pts;
    for (const HcCorner& c : b.cycles[f]) pts.push_back(points[static_cast<size_t>(c.v)]);
    surfaces.push_back(HcPlaneOf(pts));
    const bool reversed = std::find(changes.reversed_faces.begin(), changes.reversed_faces.end(),
                                    static_cast<int>(f)) != changes.reversed_faces.end();
    senses.push_back(reversed ? 0 : 1);
  }
  return ZILKMILFacesAttachSurfaces(static_cast<int>(b.faces.size()), b.faces.data(),
                                    surfaces.data(), senses.data()) == kResultOk;
}

// The corners of a cube of side `size` at `origin`: index x + 2y + 4z.
std::vector<HcXyz> HcCubePoints(double size = 10.0, HcXyz origin = {0, 0, 0}) {
  std::vector<HcXyz> pts;
  for (int v = 0; v < 8; ++v)
    pts.push_back({origin[0] + ((v & 1) ? size : 0.0), origin[1] + ((v & 2) ? size : 0.0),
                   origin[2] + ((v & 4) ? size : 0.0)});
  return pts;
}

std::vector<HcCycle> HcCubeCycles(int first = 0, bool inwards = false) {
  std::vector<HcCycle> faces;
  for (const auto& cycle : zilktest::kBoxFaces) {
    HcCycle c;
    for (int v : cycle) c.push_back({first + v});
    if (inwards) std::reverse(c.begin(), c.end());
    faces.push_back(c);
  }
  return faces;
}

// Names the body after its fixture and each face "face <i>" with a colour of its own.
int HcFinish(int body, const char* name) {
  if (!body) return 0;
  if (!Label(body, name)) return 0;
  int n = 0;
  int* faces = nullptr;
  if (ZILKMILBodyGetFaces(body, &n, &faces) != kResultOk) return 0;
  bool ok = true;
  for (int i = 0; i < n && ok; ++i) {
    const double t = n > 1 ? static_cast<double>(i) / (n - 1) : 0.0;
    ok = Label(faces[i], "face " + std::to_string(i), {t, 0.5, 1.0 - t});
  }
  if (faces && ZILKMILMemoryRelease(faces) != kResultOk) ok = false;
  return ok ? body : 0;
}

int HcCube(const char* name, const HcChanges& changes, bool inwards = false) {
  HcBody b;
  if (!HcMake({HcCubeCycles(0, inwards)}, HcKind::kSolid, b)) return 0;
  if (!HcAttach(b, HcCubePoints(), changes)) return 0;
  return HcFinish(b.body, name);
}

// A one-face sheet in the plane z = 0 through the points in order (a repeated index passes the
// same vertex again).
int HcSheet(const char* name, const std::vector<HcXyz>& points, const std::vector<int>& cycle) {
  HcBody b;
  if (!HcMake({{HcPlain(cycle)}}, HcKind::kSheet, b)) return 0;
  if (!HcAttach(b, points, {})) return 0;
  return HcFinish(b.body, name);
}

int HcBSplineSheet(const char* name, int u_order, int nu, const std::vector<double>& poles,
                   const std::vector<double>& u_knots) {
  const std::vector<double> v_knots = {0, 0, 1, 1};
  const HcChecksOff checks_off;
  int surface = 0;
  if (ZILKMILCreateBSplSurface_2(3, u_order, 2, nu, 2, poles.data(), u_knots.data(), v_knots.data(),
                                 0, 0, &surface) != kResultOk)
    return 0;
  int sheet = 0;
  const ZILKMILSpan span{u_knots.front(), 0.0, u_knots.back(), 1.0};
  if (ZILKMILSurfaceMakeSheetBody(surface, span, &sheet) != kResultOk) return 0;
  return HcFinish(sheet, name);
}

int HcModel(const char* file, const char* name) {
  int body = 0;
  if (ImportBrepFile(zilktest::OcctModel(file).c_str(), &body) != kResultOk) return 0;
  return HcFinish(body, name);
}

int HcAttribDef(const char* name) {
  int def = 0;
  return ZILKMILGetAttribDefByName(name, &def) == kResultOk ? def : 0;
}

}  // namespace

int PolygonSheet(const std::string& name, const std::vector<HcXyz>& points,
                 const std::vector<int>& cycle) {
  return HcSheet(name.c_str(), points, cycle);
}

// ---- Names and colours ------------------------------------------------------------------------

std::string NameOf(int entity) {
  int attrib = 0;
  if (ZILKMILEntityGetFirstAttrib(entity, HcAttribDef("ATTRIB_XGENERIC_NAME"), &attrib) !=
          kResultOk ||
      !attrib)
    return "";
  char* text = nullptr;
  if (ZILKMILAttribGetString(attrib, 0, &text) != kResultOk || !text) return "";
  std::string name(text);
  if (ZILKMILMemoryRelease(text) != kResultOk) return "";
  return name;
}

std::vector<double> ColourOf(int entity) {
  int attrib = 0;
  if (ZILKMILEntityGetFirstAttrib(entity, HcAttribDef("ATTRIB_XGENERIC_COLOUR"), &attrib) !=
          kResultOk ||
      !attrib)
    return {};
  int n = 0;
  double* values = nullptr;
  if (ZILKMILAttribGetDoubles(attrib, 0, &n, &values) != kResultOk) return {};
  std::vector<double> colour(values, values + n);
  if (values && ZILKMILMemoryRelease(values) != kResultOk) return {};
  return colour;
}

std::vector<std::pair<std::string, std::vector<double>>> FaceLabels(
    const std::vector<int>& bodies) {
  std::vector<std::pair<std::string, std::vector<double>>> labels;
  for (int body : bodies) {
    int n = 0;
    int* faces = nullptr;
    if (ZILKMILBodyGetFaces(body, &n, &faces) != kResultOk) continue;
    for (int i = 0; i < n; ++i) labels.emplace_back(NameOf(faces[i]), ColourOf(faces[i]));
    if (faces) static_cast<void>(ZILKMILMemoryRelease(faces));
  }
  std::sort(labels.begin(), labels.end());
  return labels;
}

bool Label(int entity, const std::string& name, const std::vector<double>& colour) {
  int attrib = 0;
  if (ZILKMILCreateEmptyAttrib(entity, HcAttribDef("ATTRIB_XGENERIC_NAME"), &attrib) != kResultOk ||
      ZILKMILAttribSetString(attrib, 0, name.c_str()) != kResultOk)
    return false;
  if (colour.empty()) return true;
  return ZILKMILCreateEmptyAttrib(entity, HcAttribDef("ATTRIB_XGENERIC_COLOUR"), &attrib) ==
             kResultOk &&
         ZILKMILAttribSetDoubles(attrib, 0, static_cast<int>(colour.size()), colour.data()) ==
             kResultOk;
}

// ---- The fixtures -------------------------------------------------------------------------------

int VertexOffEdges(bool twin) {
  HcChanges c;
  if (!twin)
    c.vertex_moved[7] = {1e-4 / std::sqrt(3.0), 1e-4 / std::sqrt(3.0), 1e-4 / std::sqrt(3.0)};
  return HcCube("vertex off its edges", c);
}

// The edge from corner 0 to corner 1 (on the faces y = 0 and z = 0), moved 3e-5 off both.
int EdgeCurveOffFaces(bool twin) {
  HcChanges c;
  if (!twin) c.edge_moved[{0, 1, 0}] = {0.0, -3e-5 / std::sqrt(2.0), -3e-5 / std::sqrt(2.0)};
  return HcCube("edge curve off its faces", c);
}

int EdgeToleranceBelowGap(bool twin) {
  HcChanges c;
  const double gap = twin ? 3e-6 : 3e-5;
  c.edge_moved[{0, 1, 0}] = {0.0, -gap / std::sqrt(2.0), -gap / std::sqrt(2.0)};
  HcBody b;
  if (!HcMake({HcCubeCycles()}, HcKind::kSolid, b) || !HcAttach(b, HcCubePoints(), c)) return 0;
  int n = 0;
  int* changed = nullptr;
  if (ZILKMILEdgeSetTolerance(b.EdgeBetween(0, 1), 1e-5, &n, &changed) != kResultOk) return 0;
  if (changed && ZILKMILMemoryRelease(changed) != kResultOk) return 0;
  return HcFinish(b.body, "edge tolerance below its gap");
}

// A square sheet whose left side ends in a 5e-6 edge (the twin: a 5-unit edge), its two
// vertices 1e-5 tolerant.
int DuplicatedVertex(bool twin) {
  const double y = twin ? 5.0 : 5e-6;
  const std::vector<HcXyz> pts = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, y, 0}};
  HcBody b;
  if (!HcMake({{HcPlain({0, 1, 2, 3, 4})}}, HcKind::kSheet, b)) return 0;
  // The tolerances go on before the points: once the vertices stand 5e-6 apart, the kernel
  // refuses a tolerance that swallows the edge between them.
  for (int v : {0, 4})
    if (ZILKMILVertexSetTolerance(b.vertex[v], 1e-5) != kResultOk) return 0;
  if (!HcAttach(b, pts, {})) return 0;
  return HcFinish(b.body, "duplicated vertex");
}

int DuplicatedVertexCube(bool twin) {
  std::vector<HcXyz> pts = HcCubePoints();
  pts.push_back({twin ? 5.0 : 5e-6, 0, 0});
  // Vertex 8 stands on the edge from 0 to 1, in both faces along it.
  std::vector<HcCycle> faces;
  for (const auto& cycle : zilktest::kBoxFaces) {
    HcCycle c;
    for (size_t i = 0; i < 4; ++i) {
      const int v = cycle[i], next = cycle[(i + 1) % 4];
      c.push_back({v});
      if ((v == 0 && next == 1) || (v == 1 && next == 0)) c.push_back({8});
    }
    faces.push_back(c);
  }
  HcBody b;
  if (!HcMake({faces}, HcKind::kSolid, b)) return 0;
  for (int v : {0, 8})
    if (ZILKMILVertexSetTolerance(b.vertex[v], 1e-5) != kResultOk) return 0;
  if (!HcAttach(b, pts, {})) return 0;
  return HcFinish(b.body, "duplicated vertex cube");
}

int EdgeWithoutCurve(bool twin) {
  HcChanges c;
  if (!twin) c.no_curve.push_back({0, 1, 0});
  return HcCube("edge without its curve", c);
}

// A cube whose bottom face's coedges carry pcurves made from their edges, but one (the twin:
// every one).
int CoedgeWithoutPCurve(bool twin) {
  HcBody b;
  if (!HcMake({HcCubeCycles()}, HcKind::kSolid, b) || !HcAttach(b, HcCubePoints(), {})) return 0;
  const int face = b.faces[0];
  int surface = 0;
  if (ZILKMILFaceGetSurface(face, &surface) != kResultOk) return 0;
  int n = 0;
  int* loops = nullptr;
  if (ZILKMILFaceGetLoops(face, &n, &loops) != kResultOk || n != 1) return 0;
  const int loop = loops[0];
  if (ZILKMILMemoryRelease(loops) != kResultOk) return 0;
  int* coedges = nullptr;
  if (ZILKMILLoopGetCoedges(loop, &n, &coedges) != kResultOk) return 0;
  std::vector<int> list(coedges, coedges + n);
  if (ZILKMILMemoryRelease(coedges) != kResultOk) return 0;
  for (size_t i = twin ? 0 : 1; i < list.size(); ++i) {
    int edge = 0, curve = 0;
    ZILKMILLogical forward = 1;
    ZILKMILDomain interval;
    if (ZILKMILCoedgeGetEdge(list[i], &edge) != kResultOk ||
        ZILKMILEdgeGetCurve(edge, &curve) != kResultOk ||
        ZILKMILEdgeGetDomain(edge, &interval) != kResultOk ||
        ZILKMILCoedgeIsForward(list[i], &forward) != kResultOk)
      return 0;
    int made = 0;
    int* pcurves = nullptr;
    if (ZILKMILCreatePCurveFromCurveAndSurface(curve, interval, surface, 0, forward, 0.0, &made,
                                               &pcurves) != kResultOk ||
        made != 1)
      return 0;
    const int pcurve = pcurves[0];
    if (ZILKMILMemoryRelease(pcurves) != kResultOk) return 0;
    if (ZILKMILCoedgesAttachCurves(1, &list[i], &pcurve) != kResultOk) return 0;
  }
  return HcFinish(b.body, "coedge without its pcurve");
}

int SolidInsideOut(bool twin) {
  return HcCube("solid inside out", {}, !twin);
}

int CubeFaceReversed(bool twin) {
  HcChanges c;
  if (!twin) c.reversed_faces.push_back(1);
  return HcCube("cube with a face reversed", c);
}

int BowTieSheet(bool twin) {
  const std::vector<HcXyz> pts = {{0, 0, 0}, {10, 10, 0}, {10, 0, 0}, {0, 10, 0}};
  return HcSheet("bow tie", pts,
                 twin ? std::vector<int>{0, 2, 1, 3} : std::vector<int>{0, 1, 2, 3});
}

// The boundary comes back to touch itself at (5, 5): two vertices at one point.
int HourglassSheet(bool twin) {
  const double x = twin ? 4.0 : 5.0;
  const std::vector<HcXyz> pts = {{0, 0, 0},   {10, 0, 0}, {5, 5, 0},
                                  {10, 10, 0}, {0, 10, 0}, {x, 5, 0}};
  return HcSheet("hourglass", pts, {0, 1, 2, 3, 4, 5});
}

// A spike runs in from the top side to (5, 4) and back along itself (the twin: a notch).
int SpikeSheet(bool twin) {
  const double back = twin ? 6.0 : 5.0;
  const std::vector<HcXyz> pts = {{0, 0, 0}, {10, 0, 0},    {10, 10, 0}, {5, 10, 0},
                                  {5, 4, 0}, {back, 10, 0}, {0, 10, 0}};
  if (twin) return HcSheet("spike", pts, {0, 1, 2, 5, 4, 3, 6});
  return HcSheet("spike", pts, {0, 1, 2, 3, 4, 5, 6});
}

int FigureEightSheet(bool twin) {
  const std::vector<HcXyz> pts = {{0, 0, 0},   {10, 0, 0}, {5, 5, 0},
                                  {10, 10, 0}, {0, 10, 0}, {4, 5, 0}};
  return HcSheet("figure eight", pts,
                 twin ? std::vector<int>{0, 1, 2, 3, 4, 5} : std::vector<int>{0, 1, 2, 3, 4, 2});
}

// The cube's edge from corner 4 to corner 5 doubled: the top face uses one copy, the front face
// the other, and a sliver face between them uses both (the twin: the plain cube).
int SliverFaceCube(bool twin) {
  if (twin) return HcCube("sliver face", {});
  std::vector<HcCycle> faces = HcCubeCycles();
  // Face 1 (top, z = 1) runs 4 5 7 6: its edge 4 -> 5 becomes variant 1.
  faces[1][0].variant = 1;
  // The sliver: 5 -> 4 on variant 1 (against the top face's use), then 4 -> 5 on variant 0
  // (against the front face's 5 -> 4).
  faces.push_back(HcCycle{{5, 1}, {4, 0}});
  HcBody b;
  if (!HcMake({faces}, HcKind::kSolid, b)) return 0;
  HcChanges c;
  c.skip_faces = true;
  const std::vector<HcXyz> pts = HcCubePoints();
  if (!HcAttach(b, pts, c)) return 0;
  std::vector<int> surfaces;
  std::vector<ZILKMILLogical> senses(b.faces.size(), 1);
  for (size_t f = 0; f < 6; ++f) {
    std::vector<HcXyz> cycle;
    for (const HcCorner& corner : b.cycles[f]) cycle.push_back(pts[static_cast<size_t>(corner.v)]);
    surfaces.push_back(HcPlaneOf(cycle));
  }
  // The sliver lies in the plane through the edge at 45 degrees between the two faces.
  surfaces.push_back(HcPlaneOf({pts[4], pts[5], {10, -1, 9}}));
  if (ZILKMILFacesAttachSurfaces(static_cast<int>(b.faces.size()), b.faces.data(), surfaces.data(),
                                 senses.data()) != kResultOk)
    return 0;
  return HcFinish(b.body, "sliver face");
}

// A square in z = 0 and, from its side x = 0, a part of a cylinder of radius 4 about the line
// x = 4, z = 0 that dives under the square and comes up through it along x = 8 (the twin stops
// short of the square).
int CrossingSheetFaces(bool twin) {
  const double end =
      twin ? 2.0 * std::acos(-1.0) * 150.0 / 360.0 : 2.0 * std::acos(-1.0) * 240.0 / 360.0;
  auto arc = [&](double t, double y) -> HcXyz {
    return {4.0 - 4.0 * std::cos(t), y, -4.0 * std::sin(t)};
  };
  const std::vector<HcXyz> pts = {{0, 0, 0},  {10, 0, 0},     {10, 10, 0},
                                  {0, 10, 0}, arc(end, 10.0), arc(end, 0.0)};
  HcBody b;
  if (!HcMake({{HcPlain({0, 1, 2, 3}), HcPlain({0, 3, 4, 5})}}, HcKind::kSheet, b)) return 0;
  std::vector<int> vertices, points;
  for (const auto& [v, tag] : b.vertex) {
    vertices.push_back(tag);
    points.push_back(HcPointAt(pts[static_cast<size_t>(v)]));
  }
  if (ZILKMILVertexAttachPoint(static_cast<int>(vertices.size()), vertices.data(), points.data()) !=
      kResultOk)
    return 0;
  // The arc at y = 10 runs from the square's side round to the end; the one at y = 0 runs back
  // from the end to the side, so its circle turns the other way and starts at the end.
  auto circle = [&](double y) {
    const bool back = y == 0.0;
    ZILKMILCircleDef def;
    def.basis.location = HcV({4, y, 0});
    def.basis.axis = HcV({0, back ? 1.0 : -1.0, 0});
    def.basis.ref_direction = back ? HcV({-std::cos(end), 0, -std::sin(end)}) : HcV({-1, 0, 0});
    def.radius = 4.0;
    int tag = 0;
    return ZILKMILCreateCircle(&def, &tag) == kResultOk ? tag : 0;
  };
  const std::vector<int> edges = {b.EdgeBetween(0, 1), b.EdgeBetween(1, 2), b.EdgeBetween(2, 3),
                                  b.EdgeBetween(3, 0), b.EdgeBetween(3, 4), b.EdgeBetween(4, 5),
                                  b.EdgeBetween(5, 0)};
  const std::vector<int> curves = {HcLine(pts[0], pts[1]),
                                   HcLine(pts[1], pts[2]),
                                   HcLine(pts[2], pts[3]),
                                   HcLine(pts[3], pts[0]),
                                   circle(10.0),
                                   HcLine(pts[4], pts[5]),
                                   circle(0.0)};
  if (ZILKMILEdgeAttachCurves(static_cast<int>(edges.size()), edges.data(), curves.data()) !=
      kResultOk)
    return 0;
  ZILKMILCylinderDef cylinder;
  cylinder.basis.location = HcV({4, 0, 0});
  cylinder.basis.axis = HcV({0, -1, 0});
  cylinder.basis.ref_direction = HcV({-1, 0, 0});
  cylinder.radius = 4.0;
  int side = 0;
  if (ZILKMILCreateCylinder(&cylinder, &side) != kResultOk) return 0;
  const std::vector<int> surfaces = {HcPlaneOf({pts[0], pts[1], pts[2], pts[3]}), side};
  const std::vector<ZILKMILLogical> senses = {1, 1};
  if (ZILKMILFacesAttachSurfaces(2, b.faces.data(), surfaces.data(), senses.data()) != kResultOk)
    return 0;
  return HcFinish(b.body, "crossing sheet faces");
}

int OverlappingLumps(bool twin) {
  std::vector<HcXyz> pts = HcCubePoints();
  const std::vector<HcXyz> second = HcCubePoints(10.0, twin ? HcXyz{20, 0, 0} : HcXyz{5, 5, 5});
  pts.insert(pts.end(), second.begin(), second.end());
  HcBody b;
  if (!HcMake({HcCubeCycles(0), HcCubeCycles(8)}, HcKind::kSolid, b) || !HcAttach(b, pts, {}))
    return 0;
  return HcFinish(b.body, "overlapping lumps");
}

// A cube whose solid lost its top face: the solid is made void, the face taken out and the
// region made solid again (the twin keeps its face).
int CubeMissingFace(bool twin) {
  HcBody b;
  if (!HcMake({HcCubeCycles()}, HcKind::kSolid, b) || !HcAttach(b, HcCubePoints(), {})) return 0;
  if (!twin) {
    int n = 0;
    int* regions = nullptr;
    if (ZILKMILBodyGetLumps(b.body, &n, &regions) != kResultOk) return 0;
    int solid = 0;
    for (int i = 0; i < n; ++i) {
      ZILKMILLogical is_solid = 0;
      if (ZILKMILRegionIsSolid(regions[i], &is_solid) == kResultOk && is_solid) solid = regions[i];
    }
    if (regions && ZILKMILMemoryRelease(regions) != kResultOk) return 0;
    if (!solid) return 0;
    if (ZILKMILRegionMakeVoid(solid) != kResultOk ||
        ZILKMILFaceDeleteFromSheetBody(b.faces[1]) != kResultOk ||
        ZILKMILRegionMakeSolid(solid) != kResultOk)
      return 0;
  }
  return HcFinish(b.body, "cube missing a face");
}

// A cubic by linear B-spline whose profile tucks a small loop into itself near its middle, the
// rest of it straight (the twin: an arch, cubic in one span).
int FoldedBSplinePatch(bool twin) {
  if (twin) {
    std::vector<double> poles;
    for (const auto& p : std::vector<std::array<double, 2>>{{0, 0}, {3, 5}, {7, 5}, {10, 0}})
      for (double z : {0.0, 10.0}) poles.insert(poles.end(), {p[0], p[1], z});
    return HcBSplineSheet("folded B-spline patch", 4, 4, poles, {0, 0, 0, 0, 1, 1, 1, 1});
  }
  // Poles every quarter along the x axis; the three middle ones cross over, so that the curve
  // runs forward, back and forward again within a span of a few knots.
  constexpr int kPoles = 41;
  constexpr int kMiddle = kPoles / 2;
  std::vector<std::array<double, 2>> profile;
  for (int i = 0; i < kPoles; ++i) profile.push_back({10.0 * i / (kPoles - 1), 0.0});
  const double before = profile[kMiddle - 1][0], after = profile[kMiddle + 1][0];
  profile[kMiddle - 1] = {after + 0.5, 0.6};
  profile[kMiddle] = {profile[kMiddle][0], 1.0};
  profile[kMiddle + 1] = {before - 0.5, 0.6};
  std::vector<double> poles;
  for (const auto& p : profile)
    for (double z : {0.0, 10.0}) poles.insert(poles.end(), {p[0], p[1], z});
  // Uniform knots, the ends clamped.
  std::vector<double> knots(4, 0.0);
  constexpr int kSpans = kPoles - 3;
  for (int i = 1; i < kSpans; ++i) knots.push_back(static_cast<double>(i) / kSpans);
  knots.insert(knots.end(), 4, 1.0);
  return HcBSplineSheet("folded B-spline patch", 4, kPoles, poles, knots);
}

// A bilinear B-spline whose middle pole row is one point: the iso line there collapses.
int CollapsedRowBSplinePatch(bool twin) {
  const std::vector<double> poles =
      twin ? std::vector<double>{0, 0, 0, 0, 10, 0, 5, 0, 0, 5, 10, 0, 10, 0, 0, 10, 10, 0}
           : std::vector<double>{0, 0, 0, 0, 10, 0, 5, 5, 0, 5, 5, 0, 10, 0, 0, 10, 10, 0};
  return HcBSplineSheet("B-spline patch with a collapsed row", 2, 3, poles, {0, 0, 0.5, 1, 1});
}

// A plane sheet over a span wider than the modelling size (the twin: 10 by 10).
int HugePlaneFace(bool twin) {
  ZILKMILPlaneDef def;
  int plane = 0;
  if (ZILKMILCreatePlane(&def, &plane) != kResultOk) return 0;
  const double half = twin ? 5.0 : 5.0e6;
  int sheet = 0;
  if (ZILKMILSurfaceMakeSheetBody(plane, ZILKMILSpan{-half, -half, half, half}, &sheet) !=
      kResultOk)
    return 0;
  return HcFinish(sheet, "huge plane face");
}

// A quadratic B-spline wire with a double inner knot at a corner (the twin: the corner's
// neighbours in line, so the tangent runs on).
int KinkedBSplineWire(bool twin) {
  const std::vector<double> poles =
      twin ? std::vector<double>{0, 0, 0, 5, 0, 0, 10, 0, 0, 15, 0, 0, 20, 0, 0}
           : std::vector<double>{0, 0, 0, 5, 0, 0, 10, 0, 0, 10, 5, 0, 10, 10, 0};
  const std::vector<double> knots = {0, 0, 0, 1, 1, 2, 2, 2};
  const HcChecksOff checks_off;
  int curve = 0;
  if (ZILKMILCreateBSplineCurve_2(3, 3, 5, poles.data(), knots.data(), 0, &curve) != kResultOk)
    return 0;
  int wire = 0;
  if (ZILKMILCreateWireBodyFromCurve(curve, ZILKMILDomain{0.0, 2.0}, &wire) != kResultOk) return 0;
  return HcFinish(wire, "kinked B-spline wire");
}

int InstancedTwice(bool twin, int* assembly) {
  const int cube = HcCube("instanced twice", {});
  if (!cube) return 0;
  int made = 0;
  if (ZILKMILCreateEmptyAssembly(&made) != kResultOk) return 0;
  for (int i = 0; i < (twin ? 1 : 2); ++i) {
    ZILKMILInstanceDef placed;
    placed.part = cube;
    placed.assembly = made;
    int instance = 0;
    if (ZILKMILInstanceCreate(&placed, &instance) != kResultOk) return 0;
  }
  if (assembly) *assembly = made;
  return cube;
}

int TopModel(bool) {
  return HcModel("Top.brep", "Top");
}
int BottomModel(bool) {
  return HcModel("Bottom.brep", "Bottom");
}
int MotorModel(bool) {
  return HcModel("Motor-c.brep", "Motor-c");
}

int NotchedTouchSheet(bool twin) {
  const double notch = 5e-5;
  const std::vector<HcXyz> pts = {{0, 0, 0},  {10, 0, 0},         {10, 10, 0},
                                  {5, 10, 0}, {5 + notch, 10, 0}, {0, 5, 0}};
  if (twin) return HcSheet("notched touch sheet", pts, {0, 1, 2, 4, 5});
  HcBody b;
  if (!HcMake({{HcPlain({0, 1, 2, 3, 4, 5})}}, HcKind::kSheet, b)) return 0;
  HcChanges c;
  c.no_curve.push_back({3, 4, 0});
  if (!HcAttach(b, pts, c)) return 0;
  // The notch: a half circle over the top side from (5, 10) round to (5.00005, 10).
  ZILKMILCircleDef def;
  def.basis.location = HcV({5 + notch / 2, 10, 0});
  def.basis.axis = HcV({0, 0, -1});
  def.basis.ref_direction = HcV({-1, 0, 0});
  def.radius = notch / 2;
  int arc = 0;
  const int edge = b.EdgeBetween(3, 4);
  if (ZILKMILCreateCircle(&def, &arc) != kResultOk ||
      ZILKMILEdgeAttachCurves(1, &edge, &arc) != kResultOk)
    return 0;
  return HcFinish(b.body, "notched touch sheet");
}

int HourglassBetweenSquares(bool twin) {
  const double x = twin ? 4.0 : 5.0;
  const std::vector<HcXyz> pts = {{0, 0, 0}, {10, 0, 0},  {5, 5, 0},    {10, 10, 0}, {0, 10, 0},
                                  {x, 5, 0}, {0, -10, 0}, {10, -10, 0}, {10, 20, 0}, {0, 20, 0}};
  HcBody b;
  if (!HcMake({{HcPlain({0, 1, 2, 3, 4, 5}), HcPlain({6, 7, 1, 0}), HcPlain({4, 3, 8, 9})}},
              HcKind::kSheet, b))
    return 0;
  if (!HcAttach(b, pts, {})) return 0;
  return HcFinish(b.body, "hourglass between squares");
}

int TouchingLoopSheet(TouchingLoopChain chain) {
  const double radius = 5.0;
  const double gap = 1e-7;
  const double angle = 2.0 * std::acos(-1.0) - gap / radius;
  std::vector<HcXyz> pts = {{0, -radius, 0},
                            {radius * std::sin(angle), -radius * std::cos(angle), 0}};
  switch (chain) {
    case TouchingLoopChain::kInside:
      pts.push_back({-2, 0, 0});
      pts.push_back({2, 0, 0});
      break;
    case TouchingLoopChain::kOutside:
      pts.push_back({-2, -8, 0});
      pts.push_back({2, -8, 0});
      break;
    case TouchingLoopChain::kAcross:
      pts.push_back({-2, 0, 0});
      pts.push_back({8, 0, 0});
      break;
  }
  HcBody b;
  if (!HcMake({{HcPlain({0, 1, 2, 3})}}, HcKind::kSheet, b)) return 0;
  HcChanges c;
  c.no_curve.push_back({0, 1, 0});
  c.skip_faces = true;
  if (!HcAttach(b, pts, c)) return 0;
  // The circle runs anticlockwise from (0, -5): its parameter 0 lies at the first vertex.
  ZILKMILCircleDef def;
  def.basis.location = HcV({0, 0, 0});
  def.basis.axis = HcV({0, 0, 1});
  def.basis.ref_direction = HcV({0, -1, 0});
  def.radius = radius;
  int circle = 0;
  const int edge = b.EdgeBetween(0, 1);
  if (ZILKMILCreateCircle(&def, &circle) != kResultOk ||
      ZILKMILEdgeAttachCurves(1, &edge, &circle) != kResultOk)
    return 0;
  const int plane = HcPlaneOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  const ZILKMILLogical sense = 1;
  if (plane == 0 || ZILKMILFacesAttachSurfaces(1, b.faces.data(), &plane, &sense) != kResultOk)
    return 0;
  return HcFinish(b.body, "touching loop sheet");
}

namespace {

// A one-shell sheet whose faces may have several loops: the first cycle of a face is its outer
// loop, the others its holes; edges are made as first met along the cycles.
bool HcMakeLoops(const std::vector<std::vector<HcCycle>>& faces, HcBody& out) {
  std::vector<int> classes, parents, children;
  std::vector<ZILKMILTplgySenseEnm> senses;
  auto add = [&](int c) {
    classes.push_back(c);
    return static_cast<int>(classes.size()) - 1;
  };
  auto relate = [&](int p, int c, int s) {
    parents.push_back(p);
    children.push_back(c);
    senses.push_back(s);
  };
  std::map<int, int> vertex_entry;
  std::map<std::tuple<int, int, int>, int> edge_entry;
  std::vector<int> face_entries;
  const int shell = add(kClassShell);
  for (const std::vector<HcCycle>& loops : faces) {
    const int face = add(kClassFace);
    face_entries.push_back(face);
    out.cycles.push_back(loops.front());
    for (const HcCycle& cycle : loops) {
      const int loop = add(kClassLoop);
      for (size_t i = 0; i < cycle.size(); ++i) {
        const int a = cycle[i].v, b = cycle[(i + 1) % cycle.size()].v, k = cycle[i].variant;
        int sense = kSenseForward;
        auto it = edge_entry.find({a, b, k});
        if (it == edge_entry.end()) {
          it = edge_entry.find({b, a, k});
          sense = kSenseReversed;
        }
        if (it == edge_entry.end()) {
          const int e = add(kClassEdge);
          it = edge_entry.emplace(std::make_tuple(a, b, k), e).first;
          out.edge_order.push_back({a, b, k});
          sense = kSenseForward;
          for (int v : {a, b}) {
            if (!vertex_entry.count(v)) vertex_entry[v] = add(kClassVertex);
            relate(e, vertex_entry[v], kSenseNone);
          }
        }
        relate(loop, it->second, sense);
      }
      relate(face, loop, kSenseNone);
    }
    relate(shell, face, kSenseNone);
  }
  std::vector<int> tags(classes.size(), 0);
  ZILKMILBodyFaultsEnm fault = 0;
  int fault_index = -1;
  if (ZILKMILCreateSheetTplgy(static_cast<int>(classes.size()), classes.data(),
                              static_cast<int>(parents.size()), parents.data(), children.data(),
                              senses.data(), &out.body, tags.data(), &fault,
                              &fault_index) != kResultOk)
    return false;
  for (const auto& [v, entry] : vertex_entry) out.vertex[v] = tags[static_cast<size_t>(entry)];
  for (const auto& [key, entry] : edge_entry) out.edge[key] = tags[static_cast<size_t>(entry)];
  for (int entry : face_entries) out.faces.push_back(tags[static_cast<size_t>(entry)]);
  return true;
}

int HcPlanarSheet(const char* name, const std::vector<HcXyz>& points,
                  const std::vector<std::vector<std::vector<int>>>& faces) {
  std::vector<std::vector<HcCycle>> cycles;
  for (const auto& loops : faces) {
    cycles.emplace_back();
    for (const auto& loop : loops) cycles.back().push_back(HcPlain(loop));
  }
  HcBody b;
  if (!HcMakeLoops(cycles, b) || !HcAttach(b, points, {})) return 0;
  return HcFinish(b.body, name);
}

}  // namespace

int ClashMiddleSheet(bool twin) {
  const std::vector<HcXyz> pts = {{10, 0, 0}, {20, 0, 0}, {15, 5, 0}, {20, 10, 0}, {10, 10, 0},
                                  {0, 0, 0},  {0, 10, 0}, {30, 0, 0}, {30, 10, 0}};
  if (twin)
    return HcPlanarSheet("clash middle sheet", pts,
                         {{{0, 1, 3, 4}}, {{5, 0, 4, 6}}, {{1, 7, 8, 3}}});
  return HcPlanarSheet("clash middle sheet", pts,
                       {{{0, 1, 2, 3, 4, 2}}, {{5, 0, 2, 4, 6}}, {{1, 7, 8, 3, 2}}});
}

int ClashHoleSheet(bool twin) {
  const std::vector<HcXyz> pts = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {5, 5, 0},
                                  {7, 2, 0}, {3, 2, 0},  {3, 8, 0},   {7, 8, 0},  {5, 4, 0},
                                  {7, 1, 0}, {3, 1, 0},  {5, 6, 0},   {3, 9, 0},  {7, 9, 0}};
  if (twin)
    return HcPlanarSheet("clash hole sheet", pts, {{{0, 1, 2, 3}, {9, 10, 11}, {12, 13, 14}}});
  return HcPlanarSheet("clash hole sheet", pts, {{{0, 1, 2, 3}, {4, 5, 6, 4, 7, 8}}});
}

// ---- The table
// ------------------------------------------------------------------------------------

namespace {
int HcInstancedTwice(bool twin) {
  return InstancedTwice(twin, nullptr);
}
}  // namespace

const std::vector<HealCatalogueEntry>& HealCatalogue() {
  static const std::vector<HealCatalogueEntry> catalogue = {
      {HealFixture::kVertexOffEdges, "vertex off its edges", VertexOffEdges, true},
      {HealFixture::kEdgeCurveOffFaces, "edge curve off its faces", EdgeCurveOffFaces, true},
      {HealFixture::kEdgeToleranceBelowGap, "edge tolerance below its gap", EdgeToleranceBelowGap,
       true},
      {HealFixture::kDuplicatedVertex, "duplicated vertex", DuplicatedVertex, true},
      {HealFixture::kEdgeWithoutCurve, "edge without its curve", EdgeWithoutCurve, true},
      {HealFixture::kCoedgeWithoutPCurve, "coedge without its pcurve", CoedgeWithoutPCurve, true},
      {HealFixture::kSolidInsideOut, "solid inside out", SolidInsideOut, true},
      {HealFixture::kCubeFaceReversed, "cube with a face reversed", CubeFaceReversed, true},
      {HealFixture::kBowTieSheet, "bow tie", BowTieSheet, true},
      {HealFixture::kHourglassSheet, "hourglass", HourglassSheet, true},
      {HealFixture::kSpikeSheet, "spike", SpikeSheet, true},
      {HealFixture::kFigureEightSheet, "figure eight", FigureEightSheet, true},
      {HealFixture::kSliverFaceCube, "sliver face", SliverFaceCube, true},
      {HealFixture::kCrossingSheetFaces, "crossing sheet faces", CrossingSheetFaces, true},
      {HealFixture::kOverlappingLumps, "overlapping lumps", OverlappingLumps, true},
      {HealFixture::kCubeMissingFace, "cube missing a face", CubeMissingFace, true},
      {HealFixture::kFoldedBSplinePatch, "folded B-spline patch", FoldedBSplinePatch, true},
      {HealFixture::kCollapsedRowBSplinePatch, "B-spline patch with a collapsed row",
       CollapsedRowBSplinePatch, true},
      {HealFixture::kHugePlaneFace, "huge plane face", HugePlaneFace, true},
      {HealFixture::kKinkedBSplineWire, "kinked B-spline wire", KinkedBSplineWire, true},
      {HealFixture::kInstancedTwice, "instanced twice", HcInstancedTwice, true},
      {HealFixture::kTopModel, "Top", TopModel, false},
      {HealFixture::kBottomModel, "Bottom", BottomModel, false},
      {HealFixture::kMotorModel, "Motor-c", MotorModel, false},
      {HealFixture::kNotchedTouchSheet, "notched touch sheet", NotchedTouchSheet, true},
  };
  return catalogue;
}

const HealCatalogueEntry& HealEntry(HealFixture fixture) {
  return HealCatalogue().at(static_cast<size_t>(fixture));
}

int BuildHealFixture(HealFixture fixture, bool twin) {
  return HealEntry(fixture).build(twin);
}

int InstancedCrossingSheet(bool twin, int* assembly) {
  const int sheet = CrossingSheetFaces(twin);
  if (!sheet) return 0;
  int made = 0;
  if (ZILKMILCreateEmptyAssembly(&made) != kResultOk) return 0;
  for (int i = 0; i < 2; ++i) {
    ZILKMILInstanceDef placed;
    placed.part = sheet;
    placed.assembly = made;
    int instance = 0;
    if (ZILKMILInstanceCreate(&placed, &instance) != kResultOk) return 0;
  }
  if (assembly) *assembly = made;
  return sheet;
}

}  // namespace zilkmil::testing
