// Ps_HealerRemFaceSelfInterxn: the removal of one point where a face's boundary runs into itself.
// It sorts the face's edges at the point into the edges at a first and at a second boundary
// vertex there, and then either collapses a spike (two edges running from one vertex to the same
// position) or splits the face along an iso-parameter line through the point.
#pragma once

#include "zilkbase/zilk_hashlist.h"
#include "zilkmil/zilkmil_codes.h"
#include "zilkmil/zilkmil_records.h"

// The kernel's approximation setting of one face, on for the scope's lifetime. Only the scope
// that set it unsets it: an empty scope (a copy's) touches nothing.
class Ps_FaceApproxScope {
 public:
  Ps_FaceApproxScope() = default;
  explicit Ps_FaceApproxScope(int face);
  ~Ps_FaceApproxScope();
  Ps_FaceApproxScope(const Ps_FaceApproxScope&) = delete;
  Ps_FaceApproxScope& operator=(const Ps_FaceApproxScope&) = delete;

  // The face whose setting this scope holds; 0 when it holds none.
  int Face() const { return face_; }

 private:
  int face_ = 0;
};

class Ps_HealerRemFaceSelfInterxn {
 public:
  // What the classification found at the point.
  enum : int { kNothing = 0, kSpike = 1, kTouching = 2 };

  // The face and the point (in model space); the face's approximation is on while the object
  // lives.
  Ps_HealerRemFaceSelfInterxn(int face, ZILKMILVector point);
  // A copy holds the same face, point, edge sets and classification; the approximation stays
  // with the object that set it.
  Ps_HealerRemFaceSelfInterxn(const Ps_HealerRemFaceSelfInterxn& other);
  Ps_HealerRemFaceSelfInterxn& operator=(const Ps_HealerRemFaceSelfInterxn& other);
  ~Ps_HealerRemFaceSelfInterxn() = default;

  // Sorts the face's edges at the point into FirstEdges and SecondEdges (an edge running through
  // the point is first split there), gathers their end vertices and classifies: five end
  // vertices make a spike, six a touching boundary. 157 for a vertex at the point with three or
  // more edges, or another count of end vertices; otherwise the last kernel query's result.
  [[nodiscard]] ZILKMILResult ClassifyInterxn(int face, ZILKMILVector point);
  // The vertex where an edge of the first set meets one of the second, and those two edges.
  [[nodiscard]] ZILKMILResult GetSpikeVertexEdges(int& vertex, ZILKHashList<int>& edges);
  // The vertex two edges share (written only when they share one). 157 for a tag of 0,
  // otherwise the second edge's vertex query's result.
  [[nodiscard]] ZILKMILResult CommonVertexBtwTwoEdges(int edge1, int edge2, int& vertex);
  // Collapses the two edges of the spike onto the vertex beyond it, then fixes that vertex's
  // tolerance.
  [[nodiscard]] ZILKMILResult RemoveSpike();
  // Splits the face along the iso-parameter line through the point that leaves the touching
  // boundary in two faces; undone when the split fails or makes no face.
  [[nodiscard]] ZILKMILResult RemoveByFaceSplit();
  // The removal the classification chose, and its result; 0 when there is nothing to remove.
  [[nodiscard]] ZILKMILResult RemoveInterxn();

  int GetFace() const { return Face; }
  int GetClassification() const { return Classification; }
  const ZILKHashList<int>& GetFirstEdges() const { return FirstEdges; }
  const ZILKHashList<int>& GetSecondEdges() const { return SecondEdges; }
  const ZILKHashList<int>& GetEndVertices() const { return EndVertices; }

 private:
  // Tests set up edge sets that real faces rarely give through this probe.
  friend struct Ps_HealerRemFaceSelfInterxnProbe;

  int Face = 0;
  ZILKMILVector InterxnPoint;
  ZILKHashList<int> FirstEdges;
  ZILKHashList<int> SecondEdges;
  ZILKHashList<int> EndVertices;
  int Classification = kNothing;
  Ps_FaceApproxScope Approx;
};
