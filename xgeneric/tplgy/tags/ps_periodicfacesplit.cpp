// Periodic faces cut at their surface's seam and into equal pieces along iso-parametric curves.
#include "tplgy/tags/ps_periodicfacesplit.h"

#include <cmath>
#include <cstring>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "geom/ps_surfacetag.h"
#include "gk/gk_def.h"
#include "gk/gk_domain.h"
#include "gk/gk_errmgr.h"
#include "gk/gk_span.h"
#include "gk/gk_surfacetplgyclass.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_bodyvalidity.h"
#include "tplgy/tags/ps_edgerepair.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "util/ps_trimmingutil.h"
#include "zilkbase/zilk_environment.h"
#include "zilkmil/zilkmil.h"

namespace {

// Parametrisation kinds: a direction of kind 1 is never split; kind 2 is compared on blends.
constexpr int kNeverSplit = 1;
constexpr int kBlendCompared = 2;

double Low(const ZILKMILSpan& s, Ps_PeriodicFaceSplit::Direction d) {
  return d == Ps_PeriodicFaceSplit::kU ? s.u_low : s.v_low;
}
double High(const ZILKMILSpan& s, Ps_PeriodicFaceSplit::Direction d) {
  return d == Ps_PeriodicFaceSplit::kU ? s.u_high : s.v_high;
}
// Strict at both ends: for a span from 0 to 10, the values 0 and 10 count as outside, since a cut
// along the border would divide nothing.
bool StrictlyInside(const ZILKMILSpan& s, Ps_PeriodicFaceSplit::Direction d, double x) {
  return Low(s, d) < x && x < High(s, d);
}
// The number of faces and edges of a body: a split that made no piece leaves it as it was.
int TopologyCount(int body) {
  // A failed query gives -1, which no real count can equal.
  Ps_KernelArray<int> faces, edges;
  if (ZILKMILBodyGetFaces(body, faces.count(), faces.out()) != zilkmil::kResultOk ||
      ZILKMILBodyGetEdges(body, edges.count(), edges.out()) != zilkmil::kResultOk)
    return -1;
  return faces.Count() + edges.Count();
}
// The face's span; false when the kernel cannot give it.
bool FaceSpan(int face, ZILKMILSpan& span) {
  return ZILKMILFaceGetSpan(face, &span) == zilkmil::kResultOk;
}

}  // namespace

// Runs the split in at most two brackets. The first run judges the result and is rolled back when
// the body came out faulty. The second repeats the work without judging, and happens when the
// restored body turns out to have faults of its own.
ZILKMILResult Ps_PeriodicFaceSplit::SplitPeriodicFaces(int body, bool force, int pieces) {
  const bool on = Ps_OptionIsOn(L"/XGeneric/SplitPeriodic");
  bool disabled = !on;
  // When the variable can be read, its value decides in both directions, over the option; the
  // option counts when the read fails.
  const ZILPResult read =
      ZILKEnvironment::GetVariable(ZILKString("ZILKDisableSeamEdges"), disabled);
  if (read.Code() == zilk_result::kFailure) disabled = !on;  // not set: the option decides
  if (disabled) return zilkmil::kResultOk;
  // A split that leaves a valid body with faults is undone as a whole: the body is worth more
  // whole than cut wrongly. The body is checked only when the split changed it, and checked as it
  // was only when the split left faults; a body that had faults before is split unjudged.
  bool leftFaults = false, rolledBack = false;
  // Returns true when the bracket did not fail. The count taken before the split is what later
  // tells whether any piece was made.
  const auto run = [&](bool judge) {
    const int before = TopologyCount(body);
    Ps_RollbackBracket bracket;
    bracket.Run([&] {
      SplitPeriodicFacesOfBody(body, force, pieces);
      // The pieces' surfaces still cover the whole faces they were cut from.
      Ps_TrimmingUtil::TrimFaceSurfaces(Ps_TagPointer<Ps_BodyTag>(body));
      if (judge && TopologyCount(body) != before && !Ps_BodyValidity::IsValid(body)) {
        leftFaults = true;
        // Raising the error status makes the bracket fail and so undoes the split; leftFaults
        // tells this failure apart from one in the work itself.
        Ps_Rollback::GetErrorStatus() = true;
      }
    });
    const bool failed = bracket.Failed();
    // Whether the body was rolled back is asked after the close, while the failure was read before
    // it.
    bracket.Close();
    rolledBack = bracket.RolledBack();
    return !failed;
  };
  if (run(true)) return zilkmil::kResultOk;
  // A second run needs three things: the split was judged faulty, the rollback took place, and the
  // restored body is invalid too. Without the rollback this check would look at the cut body and
  // say nothing about the original. A restored body that is valid means the split caused the
  // faults, so the failure is returned.
  if (!leftFaults || !rolledBack || Ps_BodyValidity::IsValid(body)) return zilkmil::kResultFailure;
  // The faults were the body's own: the split is not to blame for them.
  return run(false) ? zilkmil::kResultOk : zilkmil::kResultFailure;
}

// Works in three passes: faces, then ring edges, then closed B-spline edges. Failures of single
// faces or edges are dropped, so one bad entity does not stop the pass.
int Ps_PeriodicFaceSplit::SplitPeriodicFacesOfBody(int body, bool force, int pieces) {
  int nFaces = 0;
  {
    Ps_KernelArray<int> faces, edges;
    PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetFaces, body, faces.count(), faces.out());
    PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetEdges, body, edges.count(), edges.out());
    nFaces = faces.Count();
    Ps_OptionDoc::SplitPeriodicPhase.setMax(nFaces);
    const bool filter = Ps_OptionIsOn(Ps_OptionDoc::AddPropEdge);
    // The face list is a snapshot from before the first cut. Pieces made on the way are not
    // visited, and need not be, because SplitPeriodicFace handles both directions of a face
    // itself.
    for (int i = 0; i < nFaces; ++i) {
      Ps_OptionDoc::SplitPeriodicPhase.setDone(i + 1);
      if (filter && !IsSplitCandidate(faces[i])) continue;
      int count = 0;
      // A face whose split fails is left as it was; the others are still split.
      (void)SplitPeriodicFace(faces[i], force, pieces, &count);
    }
  }
  // A body without faces gets its ring edges split even when the option is off.
  if (Ps_OptionIsOn(Ps_OptionDoc::SplitRingEdge) || nFaces == 0) {
    Ps_KernelArray<int> edges;
    // The edges are read again because the face cuts may have added some since the first list was
    // taken.
    PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetEdges, body, edges.count(), edges.out());
    for (int i = 0; i < edges.Count(); ++i) {
      unsigned char etched = 0;
      // An edge that cannot be split stays whole; the others are still split.
      (void)Ps_EdgeRepair::SplitRingEdge(Ps_TagPointer<Ps_EdgeTag>(edges[i]), &etched);
    }
  }
  if (Ps_OptionIsOn(L"/XGeneric/SubsetPeriodicCurves")) {
    // Read once more, as splitting ring edges may have changed the list.
    Ps_KernelArray<int> edges;
    PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetEdges, body, edges.count(), edges.out());
    for (int i = 0; i < edges.Count(); ++i) {
      unsigned char refitted = 0;
      // An edge that cannot be refitted keeps its curve; the others are still refitted.
      (void)Ps_EdgeRepair::RefitClosedBSplineEdge(Ps_TagPointer<Ps_EdgeTag>(edges[i]), &refitted);
    }
  }
  Ps_OptionDoc::SplitPeriodicPhase.setOver();
  return 0;
}

// Judges a face by its loops, after turning away analytic surfaces unless the option lets them in.
// A single loop of one of the listed unusual types is enough to accept. Otherwise the outer loops
// are counted: one outer loop with some inner ones gives 1 and is refused, while a face without
// loops gives 0 and is accepted, as is one with two outer loops.
bool Ps_PeriodicFaceSplit::IsSplitCandidate(int face) {
  if (face == 0) return false;
  if (!Ps_OptionIsOn(Ps_OptionDoc::SplitAnalyticsOrvo)) {
    const int surface = Ps_TagPointer<Ps_FaceTag>(face)->GetSurfaceTag();
    if (surface != 0 && Ps_TagPointer<Ps_SurfaceTag>(surface)->IsAnalytic()) return false;
  }
  Ps_KernelArray<int> loops;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetLoops, face, loops.count(), loops.out());
  int outer = 0;
  for (int i = 0; i < loops.Count(); ++i) {
    // Starts as outer, so a query that fails without writing a type leaves the loop counted as an
    // outer one.
    ZILKMILLoopTypeEnm type = zilkmil::kLoopTypeOuter;
    PS_KERNEL_CALL_DROPPED(ZILKMILLoopGetType, loops[i], &type);
    switch (type) {
      case zilkmil::kLoopTypeUnclear:
      case zilkmil::kLoopTypeWinding:
      case zilkmil::kLoopTypeOuterSingular:
      case zilkmil::kLoopTypeError:
      case zilkmil::kLoopTypeInnerSingular:
        return true;
      case zilkmil::kLoopTypeOuter:
        ++outer;
        break;
      default:
        break;
    }
  }
  return outer != 1;
}

bool Ps_PeriodicFaceSplit::IsExportedAsApproximation(int surface) {
  return surface != 0 && Ps_TagPointer<Ps_SurfaceTag>(surface)->NeedsApproximation();
}

// Decides for u and v separately whether to cut, then cuts in u and passes the resulting pieces on
// to v. A direction must first be a candidate by its parametrisation or topology; the seam, the
// length and force are weighed after that, so force cannot make a candidate of a direction that
// was ruled out.
ZILKMILResult Ps_PeriodicFaceSplit::SplitPeriodicFace(int face, bool force, int pieces, int* count,
                                                      int** faces) {
  if (count != nullptr) *count = 0;
  int surface = 0;
  if (ZILKMILResult r = ZILKMILFaceGetSurface(face, &surface)) return r;
  if (surface == 0) return zilkmil::kResultFailure;
  ZILKMILParamDef u, v;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetParametrization, surface, &u, &v);
  bool candidateU = u.form != kNeverSplit;
  bool candidateV = v.form != kNeverSplit;
  // With this option the topology class can overrule the parametrisation: a surface of one of
  // these three closed classes makes both directions candidates, even one of kind 1.
  if (Ps_OptionIsOn(Ps_OptionDoc::SplitinBothParams)) {
    const Gk_Surface3Handle oriented = Ps_TagPointer<Ps_FaceTag>(face)->GetOrientedSurface();
    if (!oriented.IsValid()) return zilkmil::kResultFailure;
    Gk_SurfaceTplgyClass topology;
    oriented->traverse(&topology);
    const int kind = topology.getClass();
    if (kind == Gk_SurfaceTplgyClass::kClosedBoth ||
        kind == Gk_SurfaceTplgyClass::kClosedPoleBoth ||
        kind == Gk_SurfaceTplgyClass::kClosedPoleOne)
      candidateU = candidateV = true;
  }
  if (!candidateU && !candidateV) return zilkmil::kResultFailure;

  int surfaceClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, surface, &surfaceClass);
  ZILKMILSpan surfaceSpan, faceSpan;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetSpan, surface, &surfaceSpan);
  if (ZILKMILResult r = ZILKMILFaceGetSpan(face, &faceSpan)) return r;

  const double surfaceLengthU = surfaceSpan.u_high - surfaceSpan.u_low;
  const double surfaceLengthV = surfaceSpan.v_high - surfaceSpan.v_low;
  const double faceLengthU = faceSpan.u_high - faceSpan.u_low;
  const double faceLengthV = faceSpan.v_high - faceSpan.v_low;
  if (IsExportedAsApproximation(surface)) {
    const Gk_Span surfaceBox(Gk_Domain(surfaceSpan.u_low, surfaceSpan.u_high),
                             Gk_Domain(surfaceSpan.v_low, surfaceSpan.v_high));
    const Gk_Span faceBox(Gk_Domain(faceSpan.u_low, faceSpan.u_high),
                          Gk_Domain(faceSpan.v_low, faceSpan.v_high));
    if (surfaceBox.isContained(faceBox)) {
      const bool sameU = Gk_Domain(surfaceSpan.u_low, surfaceSpan.u_high, Gk_Def::FuzzKnot)
                             .isSame(Gk_Domain(faceSpan.u_low, faceSpan.u_high, Gk_Def::FuzzKnot));
      const bool sameV = Gk_Domain(surfaceSpan.v_low, surfaceSpan.v_high, Gk_Def::FuzzKnot)
                             .isSame(Gk_Domain(faceSpan.v_low, faceSpan.v_high, Gk_Def::FuzzKnot));
      // The face must share the surface's whole range in at least one direction, within the knot
      // tolerance. A patch that falls short in both is left uncut, even when force is set.
      if (!sameU && !sameV) return zilkmil::kResultFailure;
    } else if (surfaceClass == zilkmil::kClassBlendSurface) {
      // On a blend surface a direction of kind 2 stays a candidate just when the face runs the
      // surface's full length in it. This comes before force is looked at, so force does not bring
      // the direction back.
      if (u.form == kBlendCompared && faceLengthU != surfaceLengthU) candidateU = false;
      if (v.form == kBlendCompared && faceLengthV != surfaceLengthV) candidateV = false;
      if (!candidateU && !candidateV) return zilkmil::kResultFailure;
    }
  }

  // Any one of three reasons is enough for a candidate. The length test is needed beside the seam
  // test: a face from 0 to 10 on a surface from 0 to 10 ends on the seam without crossing it, yet
  // closes on itself and has to be cut.
  const bool splitU =
      candidateU &&
      (CrossesSeam(surfaceSpan.u_low, surfaceSpan.u_high, faceSpan.u_low, faceSpan.u_high) ||
       Gk_Func::equal(faceLengthU, surfaceLengthU, Gk_Def::FuzzReal) || force);
  const bool splitV =
      candidateV &&
      (CrossesSeam(surfaceSpan.v_low, surfaceSpan.v_high, faceSpan.v_low, faceSpan.v_high) ||
       Gk_Func::equal(faceLengthV, surfaceLengthV, Gk_Def::FuzzReal) || force);

  ZILKDynamicArray<int> working;
  if (splitU) {
    working = SplitFaceInPieces(face, kU, pieces);
  } else {
    working.Add(face);
  }
  ZILKDynamicArray<int> result;
  if (splitV) {
    // Each u piece is cut in v by itself, so with pieces at 2 a face cut both ways can end up as
    // four.
    for (int i = 0; i < working.Count(); ++i) result.Add(SplitFaceInPieces(working[i], kV, pieces));
  } else {
    result = working;
  }

  // A sphere's band is cut once more at a quarter and three quarters of the way round.
  if (surfaceClass == zilkmil::kClassSphere && pieces != 0 &&
      faceLengthU > Gk_Def::ZILKPI - Gk_Def::FuzzReal) {
    // These are fixed u values, not fractions of the face's span. On a range from 0 to 2 pi with
    // pieces at 2, the earlier cuts lie at 0 and pi, and these two add pi/2 and 3 pi/2, which
    // gives quarters. The length tested above is that of the face before any cut.
    for (double at : {Gk_Def::ZILKPI * 0.5, Gk_Def::ZILKPI * 1.5}) {
      ZILKDynamicArray<int> collected;
      for (int i = 0; i < result.Count(); ++i) {
        unsigned char ok = 1;
        collected.Add(SplitFaceAtParameter(result[i], at, kU, &ok));
      }
      result = collected;
    }
  }

  if (count != nullptr) {
    *count = result.Count();
    // The array is written just when there are faces and the allocation succeeds, while the count
    // is set regardless. A caller that wants the array presets its pointer to null to tell the two
    // outcomes apart.
    if (faces != nullptr && result.Count() > 0) {
      void* memory = nullptr;
      const size_t bytes = static_cast<size_t>(result.Count()) * sizeof(int);
      // Taken from the kernel's allocator because the caller gives the array back as kernel
      // memory.
      if (ZILKMILMemoryAllocate(bytes, &memory) == zilkmil::kResultOk && memory != nullptr) {
        std::memcpy(memory, result.begin(), bytes);
        *faces = static_cast<int*>(memory);
      }
    }
  }
  return zilkmil::kResultOk;
}

// For lo 1, hi 5 and n 4, i = 1 gives 1 + 4 * 1 / 4 = 2. The multiplication by the double comes
// before the division, so i / n is not cut down to an integer.
double Ps_PeriodicFaceSplit::DivisionParameter(double lo, double hi, int i, int n) {
  // Equal pieces of the range itself, wherever the range starts.
  return lo + (hi - lo) * i / n;
}

// Cuts first at the low end of the surface's range, where the seam lies, then at the inner
// divisions. The divisions come from the surface's range and not the face's: with a range from 0
// to 8 and four pieces they lie at 2, 4 and 6, and a face reaching from 0 to 5 is cut at 2 and 4
// alone. With pieces at 1 or less, the seam cut is normally the whole work.
ZILKDynamicArray<int> Ps_PeriodicFaceSplit::SplitFaceInPieces(int face, Direction direction,
                                                              int pieces) {
  int surface = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetSurface, face, &surface);
  ZILKMILSpan span;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceGetSpan, surface, &span);
  const double lo = Low(span, direction), hi = High(span, direction);
  unsigned char ok = 1;
  ZILKDynamicArray<int> current = SplitFaceAtParameter(face, lo, direction, &ok);
  // When a curve could not be made, the requested number gives way to 2, so the loop below makes a
  // single cut at the middle of the range.
  if (ok == 0) pieces = 2;
  for (int i = 1; i < pieces; ++i) {
    const double x = DivisionParameter(lo, hi, i, pieces);
    ZILKDynamicArray<int> next;
    for (int k = 0; k < current.Count(); ++k) {
      ZILKMILSpan own;
      // Faces from earlier rounds are tested against their own spans, since a division lies in
      // just some of them. A face that does not hold x, or whose span cannot be read, is carried
      // over as it is.
      if (FaceSpan(current[k], own) && StrictlyInside(own, direction, x)) {
        unsigned char split = 1;
        next.Add(SplitFaceAtParameter(current[k], x, direction, &split));
      } else {
        next.Add(current[k]);
      }
    }
    current = next;
  }
  return current;
}

// Makes the iso-parametric curve at x and imprints it on the face. When the imprint is refused, x
// moves up by a fixed step and the attempt is repeated for as long as x stays strictly inside the
// face's span. A refused cut on the border of the span therefore gets no second try.
ZILKDynamicArray<int> Ps_PeriodicFaceSplit::SplitFaceAtParameter(int face, double parameter,
                                                                 Direction direction,
                                                                 unsigned char* ok) {
  int surface = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetSurface, face, &surface);
  const bool check = Ps_OptionIsOn(Ps_OptionDoc::ChkImprintCrvInterSection);
  ZILKDynamicArray<int> result;
  // Starts at 1 so that the loop ends after one pass when the first curve cannot be made; shifting
  // x is for refused imprints.
  unsigned char imprinted = 1;
  double x = parameter;
  while (true) {
    int curve = 0;
    const ZILKMILResult made = direction == kU ? ZILKMILSurfaceUIsoparamCurve(surface, x, &curve)
                                               : ZILKMILSurfaceVIsoparamCurve(surface, x, &curve);
    // The flag is cleared here but not set, so the caller has to preset it to 1.
    if (made != zilkmil::kResultOk && curve == 0 && ok != nullptr) *ok = 0;
    if (curve != 0) {
      const ZILKMILDomain interval = GetIsoCurveDomain(face, x, direction, curve);
      result = ImprintCurve(face, curve, interval, &imprinted, check);
      // The imprint copies what it keeps; the construction curve is not left behind.
      PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &curve);
    }
    if (imprinted != 0) break;
    ZILKMILSpan faceSpan;
    if (!FaceSpan(face, faceSpan) || !StrictlyInside(faceSpan, direction, x)) break;
    ZILKMILSpan surfaceSpan;
    if (PS_KERNEL_CALL(ZILKMILSurfaceGetSpan, surface, &surfaceSpan) != zilkmil::kResultOk) break;
    // A tenth of the summed sizes of the two range ends. For a surface from 0 to 10 the step is 1:
    // a cut refused at 5 is tried at 6, 7, 8 and 9, and stops at 10, which is no longer inside.
    // The step is positive and constant, so the loop must end.
    const double step =
        0.1 * (std::fabs(Low(surfaceSpan, direction)) + std::fabs(High(surfaceSpan, direction)));
    // A surface spanning nothing gives no step to retry with.
    if (!(step > 0.0)) break;
    x += step;
    if (!StrictlyInside(faceSpan, direction, x)) break;
  }
  // ImprintCurve hands back just the new faces, while the original tag goes on standing for the
  // remaining piece. Adding it here also means that a cut that failed returns the face alone, so
  // no face is lost from the caller's list.
  result.Add(face);
  return result;
}

// With the check on, the curve is first intersected with the face. One hit clears the flag, which
// makes the caller try another parameter. Two hits that both lie on an edge or vertex return
// nothing and leave the flag as the caller had it. Any other result that comes with hit kinds goes
// on to the imprint, whose success or refusal then sets the flag.
ZILKDynamicArray<int> Ps_PeriodicFaceSplit::ImprintCurve(int face, int curve,
                                                         ZILKMILDomain interval,
                                                         unsigned char* imprinted, bool check) {
  ZILKDynamicArray<int> result;
  if (check) {
    int n = 0;
    ZILKMILVector* points = nullptr;
    ZILKMILUVPoint* uvs = nullptr;
    double* parameters = nullptr;
    int* entities = nullptr;
    int* kinds = nullptr;
    PS_KERNEL_CALL_DROPPED(ZILKMILFaceIntersectCurve, face, curve, interval, &n, &points, &uvs,
                           &parameters, &entities, &kinds);
    // The count and the kinds are all that is used below, so the other arrays are released before
    // any return can be reached.
    if (points != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, points);
    if (uvs != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, uvs);
    if (parameters != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, parameters);
    if (entities != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, entities);
    bool imprint = false;
    if (kinds != nullptr) {
      const auto touching = [&](int i) {
        return kinds[i] == zilkmil::kFaceHitOnEdge || kinds[i] == zilkmil::kFaceHitAtVertex;
      };
      if (n == 1) {
        *imprinted = 0;
      } else if (!(n == 2 && touching(0) && touching(1))) {
        imprint = true;
      }
      // Released after the last use of the touching test, which reads this array.
      PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, kinds);
    } else if (n == 1) {
      *imprinted = 0;
    }
    if (!imprint) return result;
  }
  // Imprinted only when the kernel did it: a refused imprint is no surprise, the caller tries
  // another parameter.
  Ps_KernelArray<int> faces, edges;
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILFaceImprintCurve, face, curve, interval, faces.count(),
                               faces.out(), edges.count(), edges.out()) != zilkmil::kResultOk) {
    *imprinted = 0;
    return result;
  }
  *imprinted = 1;
  for (int i = 0; i < faces.Count(); ++i) result.Add(faces[i]);
  return result;
}

// A curve at constant u runs along v, so the face's two v limits mark its ends, and the other way
// round. Each end is evaluated as a point on the surface and then inverted to a parameter of the
// curve, because the curve's own parameters need not match those of the surface.
ZILKMILDomain Ps_PeriodicFaceSplit::GetIsoCurveDomain(int face, double parameter,
                                                      Direction direction, int curve) {
  int surface = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetSurface, face, &surface);
  ZILKMILSpan span;
  PS_KERNEL_CALL_DROPPED(ZILKMILFaceGetSpan, face, &span);
  ZILKMILDomain domain;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveDomain, curve, &domain);
  // The two opposite sides of the face in the other direction give the ends.
  const Direction other = direction == kU ? kV : kU;
  // Starts as the curve's whole domain, so an end whose point cannot be evaluated keeps the
  // curve's own limit.
  ZILKMILDomain interval = domain;
  double* ends[2] = {&interval.low, &interval.high};
  const double sides[2] = {Low(span, other), High(span, other)};
  for (int k = 0; k < 2; ++k) {
    ZILKMILUVPoint uv;
    uv.u = direction == kU ? parameter : sides[k];
    uv.v = direction == kU ? sides[k] : parameter;
    ZILKMILVector position;
    if (ZILKMILEvaluateSurface(surface, uv, 0, 0, 0, &position) != zilkmil::kResultOk) continue;
    PS_KERNEL_CALL_DROPPED(ZILKMILInvertCurve, curve, position, ends[k]);
  }
  // Ends that come back equal or in falling order mean the stretch passes the curve's start. With
  // a period of 6, the ends 5 and 1 become 5 to 7; on a full circle both ends may invert to 0, and
  // the interval becomes 0 to 6.
  if (!(interval.high > interval.low + Gk_Def::FuzzKnot)) {
    // The interval wraps round a closed curve: one period on.
    ZILKMILParamDef param;
    PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveParametrization, curve, &param);
    if (param.form == kNeverSplit)
      Gk_ErrMgr::doAssert("a wrapping interval on an open curve", __FILE__, __LINE__);
    interval.high += param.high - param.low;
  }
  return interval;
}

// Measures both ends from the low end of the range and takes off the whole periods contained in d;
// a seam lies between them when d is then above zero and c below. For the range 0 to 10, the
// interval 8 to 12 gives k = 1 and the ends 2 and -2, which crosses. The interval 2 to 8 gives k =
// 0 and the ends 8 and 2, which does not. With the option off the answer is false for any
// interval.
bool Ps_PeriodicFaceSplit::CrossesSeam(double a, double b, double c, double d) {
  if (!Ps_OptionIsOn(Ps_OptionDoc::ChkSeam)) return false;
  const double period = b - a;
  if (!(period > 0.0) || !std::isfinite(period)) return false;  // no periodic range to cross
  const double k = std::trunc((d - a) / period);
  const double dEnd = (d - a) - k * period;
  const double cEnd = (c - a) - k * period;
  // An end on the seam touches it without crossing: 8 to 10 leaves d at 0 and is answered with
  // false. The tolerance for d is wider than the one for c.
  if (Gk_Func::equal(std::fabs(dEnd), 0.0, 1.35e-7) || Gk_Func::equal(std::fabs(cEnd), 0.0, 1e-10))
    return false;
  return dEnd > 0.0 && cEnd < 0.0;
}
