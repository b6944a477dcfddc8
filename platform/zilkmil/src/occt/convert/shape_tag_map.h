// Store tags of the pieces of an engine shape: which tag each vertex, edge, face, wire (loop),
// shell and solid (region) of a converted body carries, and the coedges, which have no shape of
// their own and are named by (face, edge, sense).
#pragma once

#include <NCollection_DataMap.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Shape.hxx>
#include <vector>

namespace zilkmil {
namespace occt {

class ShapeTagMap {
 public:
  // Tags a shape (location-sensitive, orientation-blind). Tag 0 is ignored.
  void Add(const TopoDS_Shape& shape, int tag);
  // The shape's tag, 0 when it has none.
  int Find(const TopoDS_Shape& shape) const;

  // Room for this many shapes and coedges, so that a map filled with a known number of them
  // does not grow on the way.
  void Reserve(size_t shapes, size_t coedges);

  // Calls visit(shape, tag) for every shape with a tag, in no particular order.
  template <class Visit>
  void ForEachTag(Visit&& visit) const {
    for (decltype(shapes_)::Iterator it(shapes_); it.More(); it.Next()) {
      if (it.Value().tag != 0) visit(it.Key(), it.Value().tag);
    }
  }

  // A coedge is the use of an edge by a face in one sense (store sense: true when the coedge runs
  // along its edge).
  void AddCoedge(const TopoDS_Shape& face, const TopoDS_Shape& edge, bool forward, int tag);
  int FindCoedge(const TopoDS_Shape& face, const TopoDS_Shape& edge, bool forward) const;

  int body_tag = 0;
  int exterior_region_tag = 0;
  // Tags of the cavity void regions, in the order of the solids' inner shells.
  std::vector<int> cavity_region_tags;

  // Tolerances the input entities asked for, keyed like the tags, to report widening.
  void AddTolerance(const TopoDS_Shape& shape, double tolerance);
  // The requested tolerance, or a negative value when none was recorded.
  double FindTolerance(const TopoDS_Shape& shape) const;

 private:
  // Coedge tags in one open-addressed table (a power of two of slots, probed in turn): a
  // converted body has a coedge for each side of every edge, and a node allocated for each was a
  // good part of building and freeing the map.
  struct CoedgeSlot {
    const void* face = nullptr;
    const void* edge = nullptr;
    bool forward = false;
    bool used = false;
    int tag = 0;
  };
  static size_t CoedgeHash(const void* face, const void* edge, bool forward);
  // The slot holding the key, or the empty slot where it would go.
  size_t CoedgeSlotOf(const void* face, const void* edge, bool forward) const;
  void GrowCoedges(size_t count);

  // One entry per shape for its tag and its tolerance: a map of each held every shape twice,
  // and building and freeing them was a good part of a conversion.
  struct Entry {
    int tag = 0;
    double tolerance = -1.0;  // negative: none recorded
  };
  Entry& EntryOf(const TopoDS_Shape& shape);

  NCollection_DataMap<TopoDS_Shape, Entry, TopTools_ShapeMapHasher> shapes_;
  std::vector<CoedgeSlot> coedges_;
  size_t coedge_count_ = 0;
};

}  // namespace occt
}  // namespace zilkmil
