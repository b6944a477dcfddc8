// PeerSourceGeometry: registration of located geometry and the lookup of its identifiers.
#include "source/peer_source_geometry.h"

#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Standard_Failure.hxx>
#include <cmath>

#include "dravo/zilk_geometry_exporter.h"

namespace {

// Entry numbers are positions in entries_ and start at 0, so -1 can never be mistaken for a
// registered entry.
constexpr int RegkNoEntry = -1;

// Open or infinite ranges are kept (a profile line runs without end); an empty or reversed range,
// or one that is not a number, is not.
bool RegUsableRange(double first, double last) {
  // The single comparison covers each case: 0 to 0 and 5 to 2 fail, a NaN at either end makes it
  // false, and minus infinity to plus infinity passes.
  return first < last;
}

template <class Geometry>
Handle(Geometry) RegPlaced(const Handle(Geometry) & geometry, const TopLoc_Location& location) {
  // Geometry already in place keeps its own object instead of being copied. Otherwise Transformed
  // makes a moved copy and leaves the original, which other shapes may share, untouched.
  if (location.IsIdentity()) return geometry;
  // Transformed answers a handle to the base geometry class, hence the cast back. The callers test
  // the result for null and make this call inside their try blocks.
  return Handle(Geometry)::DownCast(geometry->Transformed(location.Transformation()));
}

// Widens the handle to the common base so that one Key type serves all kinds. The reference count
// lives in the object itself, so a handle built from the raw pointer shares ownership with the one
// passed in.
template <class Object>
Handle(Standard_Transient) RegHeld(const Handle(Object) & object) {
  return Handle(Standard_Transient)(object.get());
}

}  // namespace

// The object's address narrows the search to its own registrations, then the rest of the key is
// compared. Ranges must match exactly, so 0 to 1 and 0 to 1.0000001 are separate entries. The
// tolerance is not compared: a repeated registration answers the first entry, with the tolerance
// given then.
int PeerSourceGeometry::Lookup(const Key& key) const {
  const auto range = keys_.equal_range(key.object.get());
  for (auto it = range.first; it != range.second; ++it) {
    const Key& k = it->second.first;
    if (k.kind == key.kind && k.surface == key.surface && k.first == key.first &&
        k.last == key.last && k.location.IsEqual(key.location)) {
      return it->second.second;
    }
  }
  return RegkNoEntry;
}

// The caller must already have appended the geometry to its kind's list, since `index` is its
// place there. That differs from the entry number: a surface registered first and a curve second
// give the curve entry 1 but index 0.
ZILKIdentifier PeerSourceGeometry::Register(const Key& key, Kind kind, int index) {
  const int entry = static_cast<int>(entries_.size());
  entries_.push_back({kind, index});
  // A key without an object is not recorded, so no later Lookup can find that entry.
  if (!key.object.IsNull()) keys_.emplace(key.object.get(), std::make_pair(key, entry));
  return Identifier(entry);
}

// Built afresh from the entry number on each call, so a repeated registration gets the same value,
// type and class name as the first.
ZILKIdentifier PeerSourceGeometry::Identifier(int entry) const {
  const Entry& e = entries_[static_cast<size_t>(entry)];
  const char* type = ZILKGeometryExporter::ZILKGeometryTypeSurface;
  const char* className = "Geom_Surface";
  switch (e.kind) {
    case Kind::kSurface:
      break;
    case Kind::kCurve:
      type = ZILKGeometryExporter::ZILKGeometryTypeCurve, className = "Geom_Curve";
      break;
    case Kind::kPCurve:
      type = ZILKGeometryExporter::ZILKGeometryTypePCurve, className = "Geom2d_Curve";
      break;
    case Kind::kPoint:
      type = ZILKGeometryExporter::ZILKGeometryTypePoint, className = "gp_Pnt";
      break;
  }
  // Adding one keeps the number 0 free to mean no entry. With 64-bit pointers the tag is bit 62,
  // so entry 0 becomes 0x4000000000000001.
  const uintptr_t value = kEntityTag | static_cast<uintptr_t>(entry + 1);
  return ZILKIdentifier(reinterpret_cast<const void*>(value), type, nullptr, className);
}

// Reverses Identifier: checks the tag, strips it and takes one off the number. The pointer leads
// into a vector that may move when the next entry is registered, so use it at once and do not keep
// it.
const PeerSourceGeometry::Entry* PeerSourceGeometry::Resolve(const ZILKIdentifier& id,
                                                             Kind kind) const {
  const uintptr_t value = id.GetEntityValue();
  if ((value & kEntityTag) == 0) return nullptr;
  const uintptr_t number = value & ~kEntityTag;
  // The upper bound is inclusive because numbers start at 1: with three entries, 1 to 3 are valid.
  if (number == 0 || number > entries_.size()) return nullptr;
  const Entry& e = entries_[number - 1];
  return e.kind == kind ? &e : nullptr;
}

ZILKIdentifier PeerSourceGeometry::AddSurface(const Handle(Geom_Surface) & surface,
                                              const TopLoc_Location& location) {
  if (surface.IsNull()) return ZILKIdentifier();
  // The key holds the surface as given, not the placed copy, which would be a new object each time
  // and never match. A surface has no range here, so both ends stay 0.
  const Key key{Kind::kSurface, RegHeld(surface), nullptr, location, 0.0, 0.0};
  const int known = Lookup(key);
  if (known != RegkNoEntry) return Identifier(known);
  try {
    // Placing and the null test come before the append, so a failure leaves neither a list element
    // nor an entry behind.
    PeerSourceSurface entry{RegPlaced(surface, location)};
    if (entry.surface.IsNull()) return ZILKIdentifier();
    surfaces_.push_back(entry);
  } catch (const Standard_Failure&) {
    return ZILKIdentifier();
  }
  return Register(key, Kind::kSurface, static_cast<int>(surfaces_.size()) - 1);
}

ZILKIdentifier PeerSourceGeometry::AddCurve(const Handle(Geom_Curve) & curve, double first,
                                            double last, double tolerance,
                                            const TopLoc_Location& location) {
  if (curve.IsNull() || !RegUsableRange(first, last)) return ZILKIdentifier();
  const Key key{Kind::kCurve, RegHeld(curve), nullptr, location, first, last};
  const int known = Lookup(key);
  if (known != RegkNoEntry) return Identifier(known);
  try {
    PeerSourceCurve entry{RegPlaced(curve, location), first, last, tolerance};
    if (entry.curve.IsNull()) return ZILKIdentifier();
    curves_.push_back(entry);
  } catch (const Standard_Failure&) {
    return ZILKIdentifier();
  }
  return Register(key, Kind::kCurve, static_cast<int>(curves_.size()) - 1);
}

ZILKIdentifier PeerSourceGeometry::AddPCurve(const Handle(Geom2d_Curve) & pcurve,
                                             const Handle(Geom_Surface) & surface, double first,
                                             double last, double tolerance,
                                             const TopLoc_Location& location) {
  if (pcurve.IsNull() || surface.IsNull() || !RegUsableRange(first, last)) return ZILKIdentifier();
  // Both the 2D curve and its surface are in the key, because the same 2D curve on another surface
  // is different geometry.
  const Key key{Kind::kPCurve, RegHeld(pcurve), RegHeld(surface), location, first, last};
  const int known = Lookup(key);
  if (known != RegkNoEntry) return Identifier(known);
  try {
    // Only the surface is placed. The 2D curve is in the surface's parameters, so the location
    // does not apply to it.
    PeerSourcePCurve entry{pcurve, RegPlaced(surface, location), first, last, tolerance};
    if (entry.surface.IsNull()) return ZILKIdentifier();
    pcurves_.push_back(entry);
  } catch (const Standard_Failure&) {
    return ZILKIdentifier();
  }
  return Register(key, Kind::kPCurve, static_cast<int>(pcurves_.size()) - 1);
}

// A bare point has no object to be recognised by, so adding equal coordinates twice gives two
// entries and two identifiers.
ZILKIdentifier PeerSourceGeometry::AddPoint(const gp_Pnt& point) {
  points_.push_back({point});
  return Register(Key{Kind::kPoint, nullptr, nullptr, TopLoc_Location(), 0.0, 0.0}, Kind::kPoint,
                  static_cast<int>(points_.size()) - 1);
}

ZILKIdentifier PeerSourceGeometry::AddFaceSurface(const TopoDS_Face& face) {
  if (face.IsNull()) return ZILKIdentifier();
  TopLoc_Location location;
  // This overload answers the stored surface and its location separately. The one without a
  // location may answer a transformed copy, and faces sharing a surface would then no longer match
  // in Lookup.
  const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, location);
  return AddSurface(surface, location);
}

ZILKIdentifier PeerSourceGeometry::AddEdgeCurve(const TopoDS_Edge& edge) {
  if (edge.IsNull() || BRep_Tool::Degenerated(edge)) return ZILKIdentifier();
  TopLoc_Location location;
  double first = 0.0, last = 0.0;
  // An edge without a 3D curve gives a null handle here, which AddCurve turns into an invalid
  // identifier.
  const Handle(Geom_Curve)& curve = BRep_Tool::Curve(edge, location, first, last);
  return AddCurve(curve, first, last, BRep_Tool::Tolerance(edge), location);
}

ZILKIdentifier PeerSourceGeometry::AddCoedgePCurve(const TopoDS_Edge& edge,
                                                   const TopoDS_Face& face) {
  if (edge.IsNull() || face.IsNull()) return ZILKIdentifier();
  TopLoc_Location location;
  const Handle(Geom_Surface)& surface = BRep_Tool::Surface(face, location);
  double first = 0.0, last = 0.0;
  // The 2D curve is stored against the surface under the same location as the face's.
  const Handle(Geom2d_Curve) pcurve = BRep_Tool::CurveOnSurface(edge, face, first, last);
  return AddPCurve(pcurve, surface, first, last, BRep_Tool::Tolerance(edge), location);
}

ZILKIdentifier PeerSourceGeometry::AddVertexPoint(const TopoDS_Vertex& vertex) {
  if (vertex.IsNull()) return ZILKIdentifier();
  // The key is the shared vertex data and its location, without the orientation, so edges that
  // meet at a vertex get one identifier whichever way each uses it.
  const Key key{Kind::kPoint, RegHeld(vertex.TShape()), nullptr, vertex.Location(), 0.0, 0.0};
  const int known = Lookup(key);
  if (known != RegkNoEntry) return Identifier(known);
  // Pnt already applies the vertex's location, so the location serves only in the key and must not
  // be applied again.
  points_.push_back({BRep_Tool::Pnt(vertex)});
  return Register(key, Kind::kPoint, static_cast<int>(points_.size()) - 1);
}

// The index comes from the resolved entry and counts within the surfaces alone; the number inside
// the identifier counts entries of every kind.
const PeerSourceSurface* PeerSourceGeometry::FindSurface(const ZILKIdentifier& id) const {
  const Entry* e = Resolve(id, Kind::kSurface);
  return e ? &surfaces_[static_cast<size_t>(e->index)] : nullptr;
}

const PeerSourceCurve* PeerSourceGeometry::FindCurve(const ZILKIdentifier& id) const {
  const Entry* e = Resolve(id, Kind::kCurve);
  return e ? &curves_[static_cast<size_t>(e->index)] : nullptr;
}

const PeerSourcePCurve* PeerSourceGeometry::FindPCurve(const ZILKIdentifier& id) const {
  const Entry* e = Resolve(id, Kind::kPCurve);
  return e ? &pcurves_[static_cast<size_t>(e->index)] : nullptr;
}

const PeerSourcePoint* PeerSourceGeometry::FindPoint(const ZILKIdentifier& id) const {
  const Entry* e = Resolve(id, Kind::kPoint);
  return e ? &points_[static_cast<size_t>(e->index)] : nullptr;
}
