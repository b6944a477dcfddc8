// Ps_FaceTag: the view of one kernel face: loops, edges, vertices, shell, its surface (or the
// substitute surface recorded on it), sense and span, distance to its surface, check and repair,
// conversion of its surface to a B-spline, debug dump and removal of its entity records.
#pragma once

#include "gk/gk_span.h"
#include "gk/gk_surface3.h"
#include "gk/zilkbox3d.h"
#include "gk/zilkpoint3d.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilp_result.h"

class Ps_LoopTag;
class Ps_EdgeTag;
class Ps_VertexTag;
class Ps_ShellTag;

class Ps_FaceTag {
 public:
  Ps_FaceTag() = delete;  // never allocated: the address is the kernel tag

  int GetTag() const;

  // Surface, sense and span: the substitute recorded on the face when there is one, else the
  // kernel's.
  int GetSurfaceTag() const;
  bool IsForward() const;
  Gk_Span GetSpan() const;
  // The kernel's own, whatever is recorded.
  int GetKernelSurfaceTag() const;
  bool IsKernelForward() const;
  Gk_Span GetKernelSpan() const;
  // The recorded substitute: surface tag, sense and span, found telling whether it is recorded.
  int GetAttribSurfaceTag(bool& found) const;
  bool GetAttribSense(bool& found) const;
  Gk_Span GetAttribSpan(bool& found) const;

  // Toolkit surfaces over the face's surface and span; null handles when there is none.
  Gk_Surface3Handle GetSurface() const;
  Gk_Surface3Handle GetOrientedSurface() const;
  Gk_Surface3Handle GetSurfaceAnalytic() const;
  Gk_Surface3Handle GetKernelOrientedSurface() const;

  Ps_ShellTag* GetShell() const;
  ZILKDynamicArray<Ps_LoopTag*> GetLoops() const;
  ZILKDynamicArray<Ps_EdgeTag*> GetEdges() const;
  ZILKDynamicArray<Ps_VertexTag*> GetVertices() const;
  Ps_LoopTag* GetLoopAt(int index) const;
  Ps_EdgeTag* GetEdgeAt(int index) const;
  Ps_VertexTag* GetVertexAt(int index) const;
  int GetNumberOfLoops() const;
  int GetNumberOfEdges() const;
  int GetNumberOfVertices() const;
  [[nodiscard]] ZILPResult GetBoundingBox(ZILKBox3D& box) const;
  // Minimum distance from the point to the face's kernel surface; 0 for a face without surface.
  double GetDistanceToSurface(ZILKPoint3D point) const;

  // Checks the face and repairs it when the check found faults. True for a clean face and after
  // a repair the kernel carried out; false when the check or the repair could not run.
  bool CheckAndRepair();
  // Replaces the face surface by a B-spline over the face span; changed is set once a
  // conversion is attempted.
  void ConvertToBSpline(bool rationalAllowed, bool& changed);
  // Writes the face as a one-face sheet body to a native file.
  bool Dump(const char* path) const;
  // Removes the entity records of the face and of its coedges, deleting the pcurves recorded on
  // the coedges (the substitute surface stays).
  void RemoveEntityAttribs();

  // A kernel span as a toolkit span (u and v domains with the knot fuzz).
  static Gk_Span ToSpan(double uLow, double vLow, double uHigh, double vHigh);
};
