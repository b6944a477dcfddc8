// A seeded sweep of body-changing kernel calls on random primitives (spheres, caps, wedges, ring
// and partial tori, cones to their apex, cylinders, on random axes): splits and imprints at
// parameters biased to 1e-9..1e-2 of their span from the span's ends, sheets of analytic surfaces
// over random spans, booleans of pairs. After every success the body must pass the kernel's check
// and, converted, the engine's analyzer, with its area or volume as expected; after every refusal
// the partition must be as it was. Shared by the kernel suite's short sweep, the long benchmark and
// the export sweep, which hands every sound result on to be written (OnSound).
#pragma once

#include <BRepCheck_Analyzer.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <BRepPrimAPI_MakeWedge.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilkmil_testing/body_round_trip.h"
#include "zilkmil_testing/test_hooks.h"

namespace zilkmil::testing {

// What a sweep found: its calls, and every false success (a success whose body fails a judge)
// or failure that changed the partition, described.
struct SweepReport {
  unsigned seed = 0;
  int calls = 0;
  int successes = 0;
  int refusals = 0;
  std::vector<std::string> false_successes;
  std::vector<std::string> changed_on_failure;
};

// The codes of the kernel check's faults on the body, each as " code;" (empty: clean). Faces
// against faces only when asked for: the engine's analyzer has no such search.
inline std::string KernelFaultCodes(int body, bool face_face = false) {
  ZILKMILBodyCheckOpt options;
  options.check_face_face = face_face ? 1 : 0;
  int n = -1;
  ZILKMILCheckError* faults = nullptr;
  std::string out;
  if (ZILKMILCheckBody(body, &options, &n, &faults) != kResultOk) out += " check failed;";
  for (int i = 0; i < n; ++i) out += " " + std::to_string(faults[i].code) + ";";
  if (faults) static_cast<void>(ZILKMILArrayDelete(faults));
  return out;
}

// The kernel body converted to an engine shape, through a .brep file at `path` (null when it
// cannot be).
inline TopoDS_Shape ConvertedShape(int body, const std::string& path) {
  BodyRoundTrip round(body);
  TopoDS_Shape shape;
  BRep_Builder builder;
  if (round.ReadBody() != kResultOk || round.BodyToShape() != kResultOk ||
      round.WriteShape(path.c_str()) != kResultOk || !BRepTools::Read(shape, path.c_str(), builder))
    return TopoDS_Shape();
  return shape;
}

class SoundSweep {
 public:
  // `folder` holds the sweep's scratch files; the kernel session runs already.
  SoundSweep(unsigned seed, std::string folder) : random_(seed), folder_(std::move(folder)) {
    report_.seed = seed;
  }

  // Called with every body a success left sound (the kernel's check and the engine's analyzer
  // pass it), and what made it, before the sweep deletes the body.
  void OnSound(std::function<void(const std::string& what, int body)> sound) {
    sound_ = std::move(sound);
  }

  // Runs calls until `successes` of them succeeded or `max_calls` were made.
  const SweepReport& Run(int successes, int max_calls) {
    while (report_.successes < successes && report_.calls < max_calls) Step();
    return report_;
  }

 private:
  static constexpr double kPi = 3.14159265358979323846;
  // Volume kept by calls that cut nothing away, as the mass properties measure it: their
  // integration over a body with a face thinner than 1e-7 (a split that close to a span's end)
  // strays by up to 2e-7 relative with nothing lost (the kernel's own rule compares the split
  // face's area to 1e-9 beyond the error its integration reports).
  static constexpr double kAmountKept = 1e-6;

  double Uniform(double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random_);
  }
  bool Chance(double p) { return Uniform(0.0, 1.0) < p; }

  gp_Ax2 RandomAxes() {
    gp_Dir axis(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1) + 1e-3);
    return gp_Ax2(gp_Pnt(Uniform(-5, 5), Uniform(-5, 5), Uniform(-5, 5)), axis);
  }

  // One random primitive solid, with its name.
  TopoDS_Shape Primitive(std::string& name) {
    const gp_Ax2 axes = RandomAxes();
    switch (random_() % 7) {
      case 0:
        name = "sphere";
        return BRepPrimAPI_MakeSphere(axes, Uniform(1, 10)).Shape();
      case 1: {
        name = "cap";
        const double low = Uniform(-kPi / 2, 0.0);
        return BRepPrimAPI_MakeSphere(axes, Uniform(1, 10), low, Uniform(low + 0.2, kPi / 2))
            .Shape();
      }
      case 2:
        name = "wedge";
        return BRepPrimAPI_MakeWedge(axes, Uniform(1, 5), Uniform(1, 5), Uniform(1, 5),
                                     Uniform(0, 1))
            .Shape();
      case 3: {
        name = "ring torus";
        const double major = Uniform(2, 10);
        return BRepPrimAPI_MakeTorus(axes, major, Uniform(0.2, 0.9) * major).Shape();
      }
      case 4: {
        name = "partial torus";
        const double major = Uniform(2, 10);
        return BRepPrimAPI_MakeTorus(axes, major, Uniform(0.2, 0.9) * major, Uniform(0.3, 6.0))
            .Shape();
      }
      case 5:
        name = "cone to its apex";
        return BRepPrimAPI_MakeCone(axes, Uniform(1, 5), 0.0, Uniform(1, 10)).Shape();
      default:
        name = "cylinder";
        return BRepPrimAPI_MakeCylinder(axes, Uniform(1, 5), Uniform(1, 10)).Shape();
    }
  }

  int Import(const TopoDS_Shape& shape) {
    const std::string path = folder_ + "/primitive.brep";
    if (!BRepTools::Write(shape, path.c_str())) return 0;
    int body = 0;
    return ImportBrepFile(path.c_str(), &body) == kResultOk ? body : 0;
  }

  // A parameter in [low, high]: mostly 1e-9..1e-2 of the span from one of its ends.
  double Biased(double low, double high) {
    const double span = high - low;
    if (Chance(0.3)) return Uniform(low, high);
    const double off = span * std::pow(10.0, Uniform(-9.0, -2.0));
    return Chance(0.5) ? low + off : high - off;
  }

  static double Amount(int entity) {
    ZILKMILTplgyMassPropsOpt options;
    double amount = -1.0, mass = 0.0, inertia[9];
    ZILKMILVector centre;
    // No periphery asked: a solid's surface area would be a second integration of every face.
    return ZILKMILGetMassProps(1, &entity, 1.0, &options, &amount, &mass, &centre, inertia,
                               nullptr, 0) == kResultOk
               ? amount
               : -1.0;
  }

  static std::string Dump() {
    int partition = 0;
    if (ZILKMILSessionGetCurrentPartition(&partition) != kResultOk) return {};
    return zilkmil::test::DumpPartition(partition);
  }

  static std::vector<int> Faces(int body) {
    int n = 0;
    int* faces = nullptr;
    std::vector<int> out;
    if (ZILKMILBodyGetFaces(body, &n, &faces) != kResultOk) return out;
    out.assign(faces, faces + n);
    static_cast<void>(ZILKMILMemoryRelease(faces));
    return out;
  }

  // What is wrong with the body by the kernel's whole check (faces against faces included, as
  // the write-back rule judges them) and by the engine's analyzer on the body converted; empty
  // when both pass it.
  std::string Judge(int body) {
    std::string out = KernelFaultCodes(body, true);
    const TopoDS_Shape shape = ConvertedShape(body, folder_ + "/converted.brep");
    if (shape.IsNull()) return out + " no conversion;";
    if (!BRepCheck_Analyzer(shape).IsValid()) out += " analyzer;";
    return out;
  }

  void Judged(const std::string& what, int body, double expected, bool exact) {
    ++report_.successes;
    std::string wrong = Judge(body);
    const double amount = Amount(body);
    if (exact && std::fabs(amount - expected) > kAmountKept * std::fabs(expected))
      wrong += " amount " + std::to_string(expected) + " -> " + std::to_string(amount) + ";";
    if (!exact && !(amount > 0.0)) wrong += " no amount;";
    if (!wrong.empty()) report_.false_successes.push_back(what + ":" + wrong);
    if (wrong.empty() && sound_) sound_(what, body);
  }

  void Refused(const std::string& what, const std::string& before, ZILKMILResult r) {
    ++report_.refusals;
    if (Dump() != before)
      report_.changed_on_failure.push_back(what + " answered " + std::to_string(r));
  }

  void Step() {
    const unsigned kind = random_() % 20;
    if (kind < 7) return SplitOrImprint(true);
    if (kind < 14) return SplitOrImprint(false);
    if (kind < 17) return Sheet();
    return Boolean();
  }

  void SplitOrImprint(bool split) {
    std::string name;
    const int body = Import(Primitive(name));
    if (body == 0) return;
    const std::vector<int> faces = Faces(body);
    const int face = faces[random_() % faces.size()];
    ZILKMILSpan span;
    if (ZILKMILFaceGetSpan(face, &span) != kResultOk) return;
    const bool along_u = Chance(0.5);
    const double at = along_u ? Biased(span.u_low, span.u_high) : Biased(span.v_low, span.v_high);
    int iso = 0;
    if (!split) {
      int surface = 0;
      if (ZILKMILFaceGetSurface(face, &surface) != kResultOk) return;
      const ZILKMILResult r = along_u ? ZILKMILSurfaceUIsoparamCurve(surface, at, &iso)
                                      : ZILKMILSurfaceVIsoparamCurve(surface, at, &iso);
      if (r != kResultOk) return;  // no curve there (a pole): nothing to imprint
    }
    char what[160];
    std::snprintf(what, sizeof what, "%s of a %s %s = %.17g", split ? "split" : "imprint",
                  name.c_str(), along_u ? "u" : "v", at);
    const double amount = Amount(body);
    const std::string before = Dump();
    ++report_.calls;
    int n_faces = 0, n_edges = 0;
    int *new_faces = nullptr, *new_edges = nullptr;
    const ZILKMILResult r =
        split ? ZILKMILFaceSplitAtParam(face, at, along_u ? 0 : 1, nullptr, &n_edges, &new_edges,
                                        &n_faces, &new_faces)
              : ZILKMILFaceImprintCurve(face, iso,
                                        along_u ? ZILKMILDomain{span.v_low, span.v_high}
                                                : ZILKMILDomain{span.u_low, span.u_high},
                                        &n_faces, &new_faces, &n_edges, &new_edges);
    for (int* a : {new_faces, new_edges})
      if (a) static_cast<void>(ZILKMILMemoryRelease(a));
    if (r == kResultOk)
      Judged(what, body, amount, true);
    else
      Refused(what, before, r);
    static_cast<void>(ZILKMILDeleteEntity(1, &body));
  }

  void Sheet() {
    const gp_Ax2 axes = RandomAxes();
    ZILKMILDualAxisDef basis;
    basis.location = {axes.Location().X(), axes.Location().Y(), axes.Location().Z()};
    basis.axis = {axes.Direction().X(), axes.Direction().Y(), axes.Direction().Z()};
    basis.ref_direction = {axes.XDirection().X(), axes.XDirection().Y(), axes.XDirection().Z()};
    int surface = 0;
    std::string name;
    switch (random_() % 4) {
      case 0: {
        name = "sphere";
        ZILKMILSphereDef def;
        def.basis = basis;
        def.radius = Uniform(1, 10);
        if (ZILKMILCreateSphere(&def, &surface) != kResultOk) return;
        break;
      }
      case 1: {
        name = "cylinder";
        ZILKMILCylinderDef def;
        def.basis = basis;
        def.radius = Uniform(1, 5);
        if (ZILKMILCreateCylinder(&def, &surface) != kResultOk) return;
        break;
      }
      case 2: {
        name = "cone";
        ZILKMILConeDef def;
        def.basis = basis;
        def.radius = Uniform(1, 5);
        def.half_angle = Uniform(0.1, 1.2);
        if (ZILKMILCreateCone(&def, &surface) != kResultOk) return;
        break;
      }
      default: {
        name = "torus";
        ZILKMILTorusDef def;
        def.basis = basis;
        def.major_radius = Uniform(2, 10);
        def.minor_radius = Uniform(0.2, 0.9) * def.major_radius;
        if (ZILKMILCreateTorus(&def, &surface) != kResultOk) return;
        break;
      }
    }
    ZILKMILSpan whole;
    if (ZILKMILSurfaceGetSpan(surface, &whole) != kResultOk) return;
    // A cylinder's or cone's span runs along its axis as far as the modelling box and more.
    auto bounded = [](double v, double fallback) { return std::fabs(v) < 1e3 ? v : fallback; };
    whole.v_low = bounded(whole.v_low, -10.0);
    whole.v_high = bounded(whole.v_high, 10.0);
    ZILKMILSpan span = whole;
    span.u_low =
        whole.u_low + (Chance(0.5) ? 0.0 : Uniform(0.0, 0.5) * (whole.u_high - whole.u_low));
    span.u_high = Chance(0.5) ? whole.u_high : Biased(span.u_low, whole.u_high);
    span.v_low = Chance(0.5) ? Biased(whole.v_low, whole.v_high) : whole.v_low;
    span.v_high = Chance(0.5) ? Biased(span.v_low, whole.v_high) : whole.v_high;
    if (!(span.u_high > span.u_low) || !(span.v_high > span.v_low)) return;
    char what[200];
    std::snprintf(what, sizeof what, "sheet of a %s over u [%.17g, %.17g] v [%.17g, %.17g]",
                  name.c_str(), span.u_low, span.u_high, span.v_low, span.v_high);
    const std::string before = Dump();
    ++report_.calls;
    int sheet = 0;
    const ZILKMILResult r = ZILKMILSurfaceMakeSheetBody(surface, span, &sheet);
    if (r == kResultOk) {
      Judged(what, sheet, 0.0, false);
      static_cast<void>(ZILKMILDeleteEntity(1, &sheet));
    } else {
      Refused(what, before, r);
    }
  }

  void Boolean() {
    std::string first, second;
    const int target = Import(Primitive(first));
    const int tool = Import(Primitive(second));
    if (target == 0 || tool == 0) return;
    const double v_target = Amount(target), v_tool = Amount(tool);
    ZILKMILBodyBooleanOpt options;
    options.function = static_cast<int>(random_() % 3);
    const char* names[] = {"union", "subtraction", "intersection"};
    const std::string what =
        std::string(names[options.function]) + " of a " + first + " and a " + second;
    const std::string before = Dump();
    ++report_.calls;
    ZILKMILBooleanResult result;
    const ZILKMILResult r = ZILKMILBodyDoBoolean2(target, 1, &tool, &options, nullptr, &result);
    if (r == kResultOk) {
      double total = 0.0;
      for (int i = 0; i < result.n_bodies; ++i) {
        Judged(what, result.bodies[i], 0.0, false);
        total += Amount(result.bodies[i]);
      }
      // Within the integration's precision: a union holds the larger body, the other two hold
      // no more than the target (the smaller one for an intersection).
      const double slack = 1e-6 * (v_target + v_tool);
      const bool fits =
          options.function == kBooleanUnite
              ? total >= std::max(v_target, v_tool) - slack
              : total <= (options.function == kBooleanIntersect ? std::min(v_target, v_tool)
                                                                : v_target) +
                             slack;
      if (result.n_bodies > 0 && !fits)
        report_.false_successes.push_back(what + ": volume " + std::to_string(total));
      static_cast<void>(ZILKMILBooleanMemoryFree(&result));
    } else {
      Refused(what, before, r);
    }
  }

  std::mt19937 random_;
  std::string folder_;
  SweepReport report_;
  std::function<void(const std::string&, int)> sound_;
};

}  // namespace zilkmil::testing
