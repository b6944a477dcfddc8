// Curve tag members that hand a kernel curve over in another form: B-spline conversion with a
// growing tolerance, the choice between a B-spline's own definition and a conversion, and the
// sampling of intersection curves.
#include <cmath>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_kernelqueries.h"
#include "geom/ps_curveoption.h"
#include "geom/ps_curvetag.h"
#include "gk/gk_def.h"
#include "gk/gk_errmgr.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

// Starting tolerance for a B-spline conversion. CreateBSplineCurve multiplies it by ten after a
// failure, so it bounds the first attempt and not the accuracy of the curve finally returned.
constexpr double kFirstTolerance = 1.0e-6;
constexpr double kFarStart = 500.0;        // a first sample this far out on an axis is suspect
constexpr double kClosedSamples = 5.0e-9;  // first and last samples within this are one point

// An array the kernel handed out that goes back with ZILKMILArrayDelete.
template <class T>
class SampleArray {
 public:
  SampleArray() = default;
  // A copy would hold the same pointer, and the array would go back to the kernel twice.
  SampleArray(const SampleArray&) = delete;
  SampleArray& operator=(const SampleArray&) = delete;
  ~SampleArray() {
    if (data_ != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILArrayDelete, data_);
  }
  // The kernel writes its pointer straight into the member. Pass this once per object, since a
  // second fill would overwrite the first array without returning it.
  T** out() { return &data_; }
  const T& operator[](int i) const { return data_[i]; }
  bool empty() const { return data_ == nullptr; }

 private:
  T* data_ = nullptr;
};

ZILKPoint3D ToPoint3D(const ZILKMILVector& v) {
  return ZILKPoint3D(v.x, v.y, v.z);
}

int SurfaceClassOfFace(int face) {
  int surface = 0;
  // A face without a surface has no surface class.
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILFaceGetSurface, face, &surface) != zilkmil::kResultOk)
    return zilkmil::kClassNone;
  return Ps_ClassOf(surface);
}

}  // namespace

// The conversion tolerance of a curve lying on a blend face: its edge's tolerance.
double Ps_CurveTag::BlendEdgeTolerance(int curve, int curveClass, double tolerance) {
  // A curve of this class is followed to its edge through its coedge, whereas an intersection
  // curve is asked for its edges directly.
  if (curveClass == zilkmil::kClassSPCurve) {
    int coedge = 0;
    int edge = 0;
    PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveCoedge, curve, &coedge);
    PS_KERNEL_CALL_DROPPED(ZILKMILCoedgeGetEdge, coedge, &edge);
    Ps_KernelArray<int> faces;
    PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetFaces, edge, faces.count(), faces.out());
    for (int i = 0; i < faces.Count(); ++i) {
      if (SurfaceClassOfFace(faces[i]) == zilkmil::kClassBlendSurface) {
        double edgeTolerance = tolerance;
        if (ZILKMILEdgeGetTolerance(edge, &edgeTolerance) == zilkmil::kResultOk)
          tolerance = edgeTolerance;
        // The tolerance belongs to the edge and not to the face, so one blend face is enough.
        break;
      }
    }
  } else if (curveClass == zilkmil::kClassIntersectionCurve) {
    Ps_KernelArray<int> edges;
    PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveEdges, curve, edges.count(), edges.out());
    // Each edge with a blend face overwrites the tolerance found before it, so the last one read
    // decides, not the largest.
    for (int e = 0; e < edges.Count(); ++e) {
      Ps_KernelArray<int> faces;
      PS_KERNEL_CALL_DROPPED(ZILKMILEdgeGetFaces, edges[e], faces.count(), faces.out());
      for (int i = 0; i < faces.Count(); ++i) {
        if (SurfaceClassOfFace(faces[i]) != zilkmil::kClassBlendSurface) continue;
        double edgeTolerance = tolerance;
        if (ZILKMILEdgeGetTolerance(edges[e], &edgeTolerance) == zilkmil::kResultOk)
          tolerance = edgeTolerance;
      }
    }
  }
  return tolerance;
}

// Returns a new kernel curve that the caller must delete, as ToBSpline does, or 0 when no attempt
// made one. The flag is set when the kernel reports the conversion as not exact.
int Ps_CurveTag::CreateBSplineCurve(Gk_Domain domain, bool& inexact) const {
  const int curve = GetTag();
  double tolerance = kFirstTolerance;
  ZILKMILDomain range;
  range.low = domain.low();
  range.high = domain.high();
  int result = 0;
  ZILKMILLogical exact = 1;
  int curveClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, curve, &curveClass);
  if (Ps_CurveOption(Ps_OptionDoc::AppOrigToltoSpcurve, false))
    tolerance = BlendEdgeTolerance(curve, curveClass, tolerance);

  ZILKMILResult converted =
      ZILKMILGetBSplineOfCurve(curve, range, 0, 0, tolerance, &result, &exact);
  // Only a failed approximation raises the base tolerance itself. Any other failure leaves it
  // alone and goes straight to the loop below.
  if (result == 0 && converted == zilkmil::kResultApproxFailed) {
    tolerance *= 10.0;
    converted = ZILKMILGetBSplineOfCurve(curve, range, 0, 0, tolerance, &result, &exact);
  }
  if (result == 0) {
    // Three more attempts at 10, 100 and 1000 times the base; the factor 1001 keeps rounding from
    // dropping the last one. From 1e-6, a failed approximation gives 1e-5 above and then 1e-4,
    // 1e-3 and 1e-2 here, while another failure gives 1e-5, 1e-4 and 1e-3.
    for (double grown = 10.0 * tolerance; grown < 1001.0 * tolerance; grown *= 10.0) {
      converted = ZILKMILGetBSplineOfCurve(curve, range, 0, 0, grown, &result, &exact);
      if (converted == zilkmil::kResultOk && result != 0) break;
    }
  }
  Gk_ErrMgr::checkAbort();
  if (converted != zilkmil::kResultOk) Gk_ErrMgr::doAssert(__FILE__, __LINE__);
  inexact = exact == 0;
  return result;
}

ZILKBSplineDef3D Ps_CurveTag::ToBSpline(Gk_Domain domain, double /*tolerance*/) const {
  bool inexact = false;
  int made = CreateBSplineCurve(domain, inexact);
  if (made == 0) return ZILKBSplineDef3D();
  const ZILKBSplineDef3D def = ReadBSplineCurve(made);
  // The converted curve is only a carrier for the definition, so it is deleted once the definition
  // has been read out of it.
  PS_KERNEL_CALL_DROPPED(ZILKMILDeleteEntity, 1, &made);
  return def;
}

// A B-spline curve returns its own whole definition, not cut to the request, when the request is
// unbounded, has no length or fails the containment test. A request of [2, 2] therefore yields the
// full curve. Other requests, and curves of other classes, go through ToBSpline.
ZILKBSplineDef3D Ps_CurveTag::GetBSpline(Gk_Domain domain) const {
  const int curve = GetTag();
  int curveClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, curve, &curveClass);
  if (curveClass == zilkmil::kClassBSplineCurve) {
    ZILKMILDomain own;
    PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveDomain, curve, &own);
    const Gk_Domain d(own.low, own.high, Gk_Def::FuzzReal);
    if (!d.isContained(domain) || !domain.isFinite() ||
        Gk_Func::equal(domain.length(), 0.0, Gk_Def::FuzzReal))
      return ReadBSplineCurve(curve);
  }
  return ToBSpline(Gk_Domain(domain), Gk_Def::FuzzPos);
}

// Evaluates the curve and also reports a singularity where its two surfaces touch. The tangent of
// an intersection follows the cross product of the surface normals, which vanishes when they are
// parallel. The point and tangent are still written then, so callers must go by the result.
ZILKMILResult Ps_CurveTag::EvaluateWithTangentCheck(int curve, double t, ZILKMILVector& point,
                                                    ZILKMILVector& tangent) {
  const ZILKMILResult evaluated = ZILKMILEvaluateCurveWithTangent(curve, t, 0, &point, &tangent);
  if (evaluated == zilkmil::kResultAtSingularity || evaluated == zilkmil::kResultEvaluationFailed)
    return evaluated;
  Ps_KernelArray<int> surfaces;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveCommonSurfs, curve, surfaces.count(), surfaces.out());
  // Both supporting surfaces are needed to compare their normals.
  if (surfaces.Count() < 2) return zilkmil::kResultOk;
  // The tags are copied out first because the array is not read again after its release.
  const int first = surfaces[0];
  const int second = surfaces[1];
  surfaces.Release();
  ZILKMILUVPoint uv1;
  ZILKMILUVPoint uv2;
  // The curve point is turned into parameters on each surface, since the normals have to be taken
  // at that same place.
  PS_KERNEL_CALL_DROPPED(ZILKMILInvertOnSurface, first, point, &uv1);
  PS_KERNEL_CALL_DROPPED(ZILKMILInvertOnSurface, second, point, &uv2);
  ZILKMILVector p1;
  ZILKMILVector p2;
  ZILKMILVector n1;
  ZILKMILVector n2;
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceEvalWithNormal, first, uv1, 0, 0, 0, &p1, &n1);
  PS_KERNEL_CALL_DROPPED(ZILKMILSurfaceEvalWithNormal, second, uv2, 0, 0, 0, &p2, &n2);
  ZILKMILLogical parallel = 0;
  PS_KERNEL_CALL_DROPPED(ZILKMILAreVectorsParallel, n1, n2, &parallel);
  return parallel != 0 ? zilkmil::kResultAtSingularity : zilkmil::kResultOk;
}

// Returns an empty definition for a curve of another class, for failed sampling and for a stray
// start. Otherwise the regular samples are appended in parameter order, start, interior, end, and
// the limits are set last.
ZILKICurveDef3D Ps_CurveTag::GetICurve() const {
  const int curve = GetTag();
  ZILKICurveDef3D def;
  int curveClass = zilkmil::kClassNone;
  PS_KERNEL_CALL_DROPPED(ZILKMILEntityGetClass, curve, &curveClass);
  if (curveClass != zilkmil::kClassIntersectionCurve) return def;
  ZILKMILDomain domain;
  PS_KERNEL_CALL_DROPPED(ZILKMILGetCurveDomain, curve, &domain);
  int n = 0;
  SampleArray<ZILKMILVector> points;
  SampleArray<double> params;
  if (ZILKMILCurveGetPoints(curve, domain, 1, 0.0, 0.0, 0.0, &n, points.out(), params.out()) !=
          zilkmil::kResultOk ||
      n <= 0 || points.empty() || params.empty())
    return def;
  const ZILKPoint3D p0 = ToPoint3D(points[0]);
  const ZILKPoint3D pl = ToPoint3D(points[n - 1]);
  // A first sample far out while the second is not is a stray start point; with a single sample
  // there is nothing to compare it with.
  if (n >= 2) {
    const ZILKPoint3D p1 = ToPoint3D(points[1]);
    bool farStart = false;
    bool nearSecond = true;
    // One far coordinate condemns the first sample, but all three of the second must be near. A
    // start of (620, 0, 0) followed by (12, 3, 0) is rejected, while two far samples in a row are
    // accepted as a curve that really lies out there.
    for (int k = 0; k < 3; ++k) {
      farStart = farStart || std::abs(p0[k]) >= kFarStart;
      nearSecond = nearSecond && std::abs(p1[k]) < kFarStart;
    }
    if (farStart && nearSecond) return def;
  }
  bool closed = true;
  // The gap is measured per axis, not as a distance. A single sample is compared with itself and
  // so counts as closed.
  for (int k = 0; k < 3; ++k) closed = closed && std::abs(p0[k] - pl[k]) <= kClosedSamples;
  const char* regular = closed ? "H" : "L";

  ZILKICurveLimit start;
  ZILKMILVector point;
  ZILKMILVector tangent;
  ZILKMILResult r = EvaluateWithTangentCheck(curve, params[0], point, tangent);
  const bool startTouches =
      r == zilkmil::kResultAtSingularity || r == zilkmil::kResultEvaluationFailed;
  if (startTouches) {
    // No usable tangent exists here, so the sampled point goes into the second slot and is not
    // appended to the definition.
    start.setKind("T");
    start.setSecond(ZILKHeptaVector(params[0], p0, ZILKPoint3D()));
  } else {
    const ZILKHeptaVector v(params[0], ToPoint3D(point), ToPoint3D(tangent));
    start.setKind(regular);
    start.setFirst(v);
    def.append(v);
  }
  // The ends are left out because they need the tangent check: five samples give 1, 2 and 3 here,
  // and two give none. The position stored is the kernel's sample; the evaluation supplies only
  // the tangent.
  for (int i = 1; i + 1 < n; ++i) {
    ZILKMILVector at;
    ZILKMILVector inner;
    PS_KERNEL_CALL_DROPPED(ZILKMILEvaluateCurveWithTangent, curve, params[i], 0, &at, &inner);
    def.append(ZILKHeptaVector(params[i], ToPoint3D(points[i]), ToPoint3D(inner)));
  }
  // The nearest regular sample fills the first slot. This has to wait for the interior loop,
  // because a touching start appended nothing. With only two samples the definition is still empty
  // and the slot stays unset.
  if (startTouches && !def.isEmpty()) start.setFirst(def.sample(0));

  ZILKICurveLimit end;
  // A single sample is both ends; it is not appended twice.
  if (n >= 2) {
    r = EvaluateWithTangentCheck(curve, params[n - 1], point, tangent);
    if (r == zilkmil::kResultAtSingularity || r == zilkmil::kResultEvaluationFailed) {
      end.setKind("T");
      end.setSecond(ZILKHeptaVector(params[n - 1], pl, ZILKPoint3D()));
      // The last sample appended is the neighbour of this end; with two samples that is the start,
      // if it was regular.
      if (!def.isEmpty()) end.setFirst(def.sample(def.numSamples() - 1));
    } else {
      const ZILKHeptaVector v(params[n - 1], ToPoint3D(point), ToPoint3D(tangent));
      end.setKind(regular);
      end.setFirst(v);
      def.append(v);
    }
  } else {
    end = start;
  }
  def.setStartLimit(start);
  def.setEndLimit(end);
  return def;
}
