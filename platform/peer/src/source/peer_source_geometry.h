// PeerSourceGeometry: the geometry of a peer source's shapes, registered with its location applied
// and named by identifiers that the peer's geometry exporter answers.
//
// An identifier's entity value is the entry's index (plus one) with kEntityTag set: never an
// address, stable while the registry lives, and apart from the small index values that topology
// identifiers use. Registering the same geometry again (the same object under the same location,
// over the same range and, for a 2D curve, on the same surface) answers the same identifier, so
// faces that share a surface, or edges a curve over the same range, share one identifier.
// An entry that cannot be made (a null object, a range that is empty or not a number; a range
// may be infinite) answers an invalid identifier and registers nothing.
#pragma once

#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <cstdint>
#include <deque>
#include <gp_Pnt.hxx>
#include <map>
#include <vector>

#include "dravo/zilk_identifier.h"

// A surface with its location applied; its parameters are the surface's own.
struct PeerSourceSurface {
  Handle(Geom_Surface) surface;
};

// A 3D curve with its location applied, the range its edge uses and the edge's tolerance (the
// bound for curves that are handed out approximated).
struct PeerSourceCurve {
  Handle(Geom_Curve) curve;
  double first = 0.0;
  double last = 0.0;
  double tolerance = 0.0;
};

// A 2D curve in the parameters of `surface` (located as its face's surface), the range of its
// edge and the edge's tolerance.
struct PeerSourcePCurve {
  Handle(Geom2d_Curve) pcurve;
  Handle(Geom_Surface) surface;
  double first = 0.0;
  double last = 0.0;
  double tolerance = 0.0;
};

struct PeerSourcePoint {
  gp_Pnt point;
};

class PeerSourceGeometry {
 public:
  // Set in every entity value this registry hands out.
  static constexpr uintptr_t kEntityTag = uintptr_t(1) << (sizeof(uintptr_t) * 8 - 2);

  // Geometry objects, each placed by `location` (identity for geometry already in place).
  ZILKIdentifier AddSurface(const Handle(Geom_Surface) & surface,
                            const TopLoc_Location& location = TopLoc_Location());
  ZILKIdentifier AddCurve(const Handle(Geom_Curve) & curve, double first, double last,
                          double tolerance, const TopLoc_Location& location = TopLoc_Location());
  // `surface` unlocated, placed by `location` as the 2D curve's face places it.
  ZILKIdentifier AddPCurve(const Handle(Geom2d_Curve) & pcurve,
                           const Handle(Geom_Surface) & surface, double first, double last,
                           double tolerance, const TopLoc_Location& location = TopLoc_Location());
  ZILKIdentifier AddPoint(const gp_Pnt& point);

  // The same from the shapes, as Open CASCADE places them. A face without surface, an edge that
  // is degenerate or has no 3D curve, an edge without 2D curve on the face: an invalid
  // identifier. A coedge's 2D curve is chosen by the edge's orientation as it stands in the
  // face's wire, so that the two uses of a seam answer their two 2D curves.
  ZILKIdentifier AddFaceSurface(const TopoDS_Face& face);
  ZILKIdentifier AddEdgeCurve(const TopoDS_Edge& edge);
  ZILKIdentifier AddCoedgePCurve(const TopoDS_Edge& edge, const TopoDS_Face& face);
  ZILKIdentifier AddVertexPoint(const TopoDS_Vertex& vertex);

  // The entry an identifier names; null when it names none of this kind. An entry stays in place
  // while the registry lives.
  const PeerSourceSurface* FindSurface(const ZILKIdentifier& id) const;
  const PeerSourceCurve* FindCurve(const ZILKIdentifier& id) const;
  const PeerSourcePCurve* FindPCurve(const ZILKIdentifier& id) const;
  const PeerSourcePoint* FindPoint(const ZILKIdentifier& id) const;

  int GetNumberOfEntries() const { return static_cast<int>(entries_.size()); }

 private:
  enum class Kind { kSurface, kCurve, kPCurve, kPoint };
  struct Entry {
    Kind kind;
    int index;  // in the kind's list
  };
  // What makes two registrations the same geometry. The objects are held, so that an address
  // compared here is never one reused by another object.
  struct Key {
    Kind kind;
    Handle(Standard_Transient) object;
    Handle(Standard_Transient) surface;
    TopLoc_Location location;
    double first;
    double last;
  };

  // The entry of a registered key, or kNoEntry.
  int Lookup(const Key& key) const;
  ZILKIdentifier Register(const Key& key, Kind kind, int index);
  ZILKIdentifier Identifier(int entry) const;
  const Entry* Resolve(const ZILKIdentifier& id, Kind kind) const;

  std::vector<Entry> entries_;
  // Deques: an entry found stays where it is while others are registered.
  std::deque<PeerSourceSurface> surfaces_;
  std::deque<PeerSourceCurve> curves_;
  std::deque<PeerSourcePCurve> pcurves_;
  std::deque<PeerSourcePoint> points_;
  std::multimap<const void*, std::pair<Key, int>> keys_;  // object to its keys and entries
};
