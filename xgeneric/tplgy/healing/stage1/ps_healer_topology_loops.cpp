// The healer's repair of a face by its loops' kernel types: an unclassifiable loop gets the
// face's tolerances tightened, a lone winding loop on a cylinder and a face it cannot help are
// left to the pipeline, an unclear loop at the surface's pole is deleted, and any other face has
// its surface attached again, once per face for the life of the healer.
#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "gk/gk_surface3.h"
#include "gk/gk_surfacetype3.h"
#include "tplgy/healing/shared/ps_healer_tolerance_detail.h"
#include "tplgy/healing/stage1/ps_healer.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_looptag.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// Results of the faces this repair leaves to the pipeline: a lone winding loop on a cylinder,
// and everything it cannot help.
constexpr ZILKMILResult kLoneWindingLoop = 156;
constexpr ZILKMILResult kLeftAlone = zilkmil::kResultFailure;
// The tolerance every edge and vertex of a face with an unclassifiable loop is given.
constexpr double kUnclassifiedTolerance = 1e-6;
// A loop's first vertex this close to the surface's pole lies on it.
constexpr double kOnPole = 1e-7;

// The toolkit's surface types on which a face's one loop is left alone: the type numbered 5,
// which no toolkit surface reports today, and tori.
bool LoneLoopLeftAlone(int surfaceType) {
  constexpr int kTypeFive = 5;
  return surfaceType == kTypeFive || surfaceType == Gk_SurfaceType3::Torus;
}

// After the face's tolerances were tightened: its loops counted by type again.
enum class Recount { kStillUnclassified, kGoOn, kRepaired };

Recount CountAgain(int face) {
  int total = 0, outer = 0, inner = 0, unclassified = 0, likelyOuter = 0;
  Ps_Healer::CountLoopsByType(face, total, outer, inner, unclassified, likelyOuter);
  if (unclassified > 0) return Recount::kStillUnclassified;
  if (total > 0 && outer == 0 && likelyOuter == 0) return Recount::kGoOn;
  return Recount::kRepaired;
}

// The first vertex of the loop lies on the surface's pole.
bool FirstVertexAtPole(int loop, const ZILKMILVector& pole) {
  Ps_KernelArray<int> vertices;
  if (PS_KERNEL_CALL(ZILKMILLoopGetVertices, loop, vertices.count(), vertices.out()) !=
          zilkmil::kResultOk ||
      vertices.Count() == 0)
    return false;
  ZILKMILVector position;
  if (!ps_healertolerance::VertexPosition(vertices[0], position)) return false;
  return Ps_Healer::Distance(position, pole) < kOnPole;
}

}  // namespace

ZILKMILResult Ps_Healer::RepairFaceLoops(int face) {
  const Ps_FaceTag* faceTag = Ps_TagPointer<Ps_FaceTag>(face);
  int surfaceType = Gk_SurfaceType3::None;
  const Gk_Surface3Handle surface = faceTag->GetOrientedSurface();
  if (surface) surfaceType = surface->GetGkSurfaceType3();

  const ZILKDynamicArray<Ps_LoopTag*> loops = faceTag->GetLoops();
  if (loops.IsEmpty()) return kLeftAlone;
  if (loops.Count() == 1 && LoneLoopLeftAlone(surfaceType)) return kLeftAlone;

  bool allWinding = true;
  int unclear = 0;
  int unclearCount = 0;
  for (int i = 0; i < loops.Count(); ++i) {
    const int loop = Ps_TagValue(loops[i]);
    ZILKMILLoopTypeEnm type = zilkmil::kLoopTypeOuter;
    PS_KERNEL_CALL_DROPPED(ZILKMILLoopGetType, loop, &type);
    if (type == zilkmil::kLoopTypeError) {
      SetFaceTolerances(face, kUnclassifiedTolerance);
      const Recount recount = CountAgain(face);
      if (recount == Recount::kStillUnclassified) return kLeftAlone;
      if (recount == Recount::kRepaired) return zilkmil::kResultOk;
      break;
    }
    if (type == zilkmil::kLoopTypeUnclear) {
      unclear = loop;
      ++unclearCount;
    }
    if (type != zilkmil::kLoopTypeWinding) allWinding = false;
  }

  if (loops.Count() == 1 && allWinding) {
    int kernelSurface = 0;
    int surfaceClass = zilkmil::kClassNone;
    if (PS_KERNEL_CALL(ZILKMILFaceGetSurface, face, &kernelSurface) == zilkmil::kResultOk &&
        kernelSurface != 0 &&
        PS_KERNEL_CALL(ZILKMILEntityGetClass, kernelSurface, &surfaceClass) == zilkmil::kResultOk &&
        surfaceClass == zilkmil::kClassCylinder)
      return kLoneWindingLoop;
  }

  ZILKMILPointDef pole;
  if (loops.Count() == 2 && unclearCount == 1 && FindSurfacePole(face, pole) &&
      FirstVertexAtPole(unclear, pole.position))
    return PS_KERNEL_CALL(ZILKMILLoopDeleteIsolated, unclear);

  if (ReattachedFaces.Contains(face)) return kLeftAlone;
  ReattachedFaces.Add(face);
  ZILKMILResult result = ReattachFaceSurface(face);
  if (IsFaceFaulty(face)) result = ReattachFaceSurface(face);
  return result;
}
