// A face question asked right after a change builds only what the face depends on; within a walk
// over many faces at an unchanged store it is answered from the whole body's shape. Both must give
// the same answers to the last bit: spans, which parameter points the face contains, and where a
// curve meets it, on real models (every face) and on the shapes whose faces are special: a sphere's
// poles, a torus, a cylinder's seam and faces with inner loops. Answers follow every change.
#include <algorithm>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"

using namespace zilkmil;

namespace {

using zilktest::KernelModel;
using zilktest::OcctModel;

// A change to the store that leaves every body as it was (a curve made and deleted), after which
// the next face question builds its shape anew, as after a change to its body.
void FqpTouch() {
  ZILKMILLineDef def;
  int line = 0;
  ASSERT_EQ(ZILKMILCreateLine(&def, &line), kResultOk);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &line), kResultOk);
  zilkmil::test::ForgetKeptFaceShapes();
}

// What an exporter does between two face questions: free geometry made, some of it built on a
// surface that a face uses (so that surface's list of dependents changes and changes back), and
// deleted again.
void FqpFreeGeometry(int face) {
  ZILKMILLineDef line_def;
  line_def.direction = {0.0, 1.0, 0.0};
  int line = 0, surface = 0;
  ASSERT_EQ(ZILKMILCreateLine(&line_def, &line), kResultOk);
  ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), kResultOk);
  const int pcurve = zilkmil::test::CreateBareGeometry(kClassPCurve);
  ASSERT_NE(pcurve, 0);
  if (surface != 0) zilkmil::test::AddGeometryDependency(pcurve, surface);
  const int made[] = {line, pcurve};
  ASSERT_EQ(ZILKMILDeleteEntity(2, made), kResultOk);
}

// One face's answers: its span, the containment of points of its span, and the hits of a curve.
struct FqpAnswer {
  ZILKMILResult span_result = kResultOk;
  ZILKMILSpan span{};
  std::vector<int> contained;
  std::vector<double> hits;  // x, y, z, u, v, t, entity, kind per hit
};

bool operator==(const FqpAnswer& a, const FqpAnswer& b) {
  return a.span_result == b.span_result && a.span.u_low == b.span.u_low &&
         a.span.v_low == b.span.v_low && a.span.u_high == b.span.u_high &&
         a.span.v_high == b.span.v_high && a.contained == b.contained && a.hits == b.hits;
}

template <class T>
void FqpTake(T* array, int n, std::vector<double>& out, int field, int fields) {
  for (int i = 0; i < n; ++i)
    out[static_cast<size_t>(i * fields + field)] = static_cast<double>(array[i]);
  if (array) {
    EXPECT_EQ(ZILKMILMemoryRelease(array), kResultOk);
  }
}

// The answers for `face`; `curve` (0: none) is intersected over a long stretch.
FqpAnswer FqpAsk(int face, int curve) {
  FqpAnswer a;
  a.span_result = ZILKMILFaceGetSpan(face, &a.span);
  if (a.span_result != kResultOk) return a;
  const ZILKMILSpan& s = a.span;
  const double um = 0.5 * (s.u_low + s.u_high), vm = 0.5 * (s.v_low + s.v_high);
  const ZILKMILUVPoint uvs[] = {{s.u_low, s.v_low},  {s.u_high, s.v_high},
                                {s.u_low, s.v_high}, {um, vm},
                                {s.u_low, vm},       {0.3 * s.u_low + 0.7 * s.u_high, vm}};
  ZILKMILFaceContainsVectorOpt opt;
  opt.n_uvs = 6;
  opt.uvs = uvs;
  int n = 0;
  int* containment = nullptr;
  EXPECT_EQ(ZILKMILFaceContainsVector(face, &opt, &n, &containment), kResultOk);
  if (containment) {
    a.contained.assign(containment, containment + n);
    EXPECT_EQ(ZILKMILMemoryRelease(containment), kResultOk);
  }
  if (curve == 0) return a;
  ZILKMILVector* points = nullptr;
  ZILKMILUVPoint* hit_uvs = nullptr;
  double* params = nullptr;
  int *entities = nullptr, *kinds = nullptr;
  n = 0;
  EXPECT_EQ(ZILKMILFaceIntersectCurve(face, curve, ZILKMILDomain{-1e4, 1e4}, &n, &points, &hit_uvs,
                                      &params, &entities, &kinds),
            kResultOk);
  constexpr int kFields = 8;
  a.hits.assign(static_cast<size_t>(n * kFields), 0.0);
  for (int i = 0; i < n; ++i) {
    const double values[] = {points[i].x, points[i].y, points[i].z, hit_uvs[i].u, hit_uvs[i].v};
    for (int k = 0; k < 5; ++k) a.hits[static_cast<size_t>(i * kFields + k)] = values[k];
  }
  for (void* array : {static_cast<void*>(points), static_cast<void*>(hit_uvs)})
    if (array) {
      EXPECT_EQ(ZILKMILMemoryRelease(array), kResultOk);
    }
  FqpTake(params, n, a.hits, 5, kFields);
  FqpTake(entities, n, a.hits, 6, kFields);
  FqpTake(kinds, n, a.hits, 7, kFields);
  return a;
}

// While it stands, face questions answer from the whole body's shape.
struct FqpWholeBodies {
  FqpWholeBodies() { zilkmil::test::AskFacesOnWholeBodies(true); }
  ~FqpWholeBodies() { zilkmil::test::AskFacesOnWholeBodies(false); }
  FqpWholeBodies(const FqpWholeBodies&) = delete;
  FqpWholeBodies& operator=(const FqpWholeBodies&) = delete;
};

// For the first face of each surface class, a line through its span's middle along the normal.
std::vector<int> FqpCurves(const std::vector<int>& faces, int& kinds) {
  std::vector<int> curves(faces.size(), 0), seen;
  for (size_t i = 0; i < faces.size(); ++i) {
    int surface = 0, cls = 0;
    ZILKMILSpan s;
    if (ZILKMILFaceGetSurface(faces[i], &surface) != kResultOk || surface == 0 ||
        ZILKMILEntityGetClass(surface, &cls) != kResultOk ||
        ZILKMILFaceGetSpan(faces[i], &s) != kResultOk)
      continue;
    bool known = false;
    for (int c : seen) known = known || c == cls;
    if (known) continue;
    ZILKMILVector at, normal;
    const ZILKMILUVPoint mid{0.5 * (s.u_low + s.u_high), 0.5 * (s.v_low + s.v_high)};
    if (ZILKMILSurfaceEvalWithNormal(surface, mid, 0, 0, 0, &at, &normal) != kResultOk) continue;
    ZILKMILLineDef def;
    def.location = at;
    def.direction = normal;
    EXPECT_EQ(ZILKMILCreateLine(&def, &curves[i]), kResultOk);
    seen.push_back(cls);
  }
  kinds = static_cast<int>(seen.size());
  return curves;
}

// Every face of `body` answered within a walk (whole body's shape) and each right after a change
// (the face's own record): the same answers. Returns the number of faces with inner loops.
int FqpCompareBody(int body, int min_kinds) {
  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, body);
  EXPECT_GE(faces.size(), 1u);
  int kinds = 0;
  const std::vector<int> curves = FqpCurves(faces, kinds);
  EXPECT_GE(kinds, min_kinds);
  std::vector<FqpAnswer> walked;
  {
    const FqpWholeBodies whole;
    FqpTouch();
    for (size_t i = 0; i < faces.size(); ++i) walked.push_back(FqpAsk(faces[i], curves[i]));
  }
  int inner = 0;
  for (size_t i = 0; i < faces.size(); ++i) {
    FqpTouch();
    const FqpAnswer alone = FqpAsk(faces[i], curves[i]);
    EXPECT_EQ(walked[i].span_result, kResultOk) << "face " << faces[i];
    EXPECT_TRUE(alone == walked[i]) << "face " << faces[i];
    inner += TagList(ZILKMILFaceGetLoops, faces[i]).size() > 1 ? 1 : 0;
  }
  return inner;
}

int FqpImport(const std::string& path) {
  int body = 0;
  EXPECT_EQ(ImportBrepFile(path.c_str(), &body), kResultOk) << path;
  return body;
}

class FaceQuestionPaths : public ZilkmilSession {};

TEST_F(FaceQuestionPaths, SampleModelsAnswerAlikeOnEveryFace) {
  struct Sample {
    const char* name;
    int kinds;  // surface classes at least among the faces
  };
  for (const Sample& sample : {Sample{"Bottom.brep", 3}, Sample{"Motor-c.brep", 3}}) {
    SCOPED_TRACE(sample.name);
    const int body = FqpImport(OcctModel(sample.name));
    ASSERT_NE(body, 0);
    EXPECT_GT(FqpCompareBody(body, sample.kinds), 0) << "no face with an inner loop";
  }
}

TEST_F(FaceQuestionPaths, PolesSeamsAndTorusAnswerAlike) {
  for (const char* model : {"sphere_r5.brep", "torus_r10_r3.brep", "cylinder_r3_h20.brep"}) {
    SCOPED_TRACE(model);
    const int body = FqpImport(KernelModel(model));
    ASSERT_NE(body, 0);
    FqpCompareBody(body, 1);
  }
}

// Free geometry made and deleted between the questions of a walk, as an exporter makes it, leaves
// the kept shapes standing (a few shapes built for the whole walk, not one per face), and every
// answer is the one a shape built anew for the face gives.
TEST_F(FaceQuestionPaths, FreeGeometryBetweenQuestionsKeepsTheShapes) {
  const int body = FqpImport(OcctModel("Bottom.brep"));
  ASSERT_NE(body, 0);
  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, body);
  ASSERT_GT(faces.size(), 100u);
  std::vector<FqpAnswer> walked;
  FqpTouch();
  const int built_before = zilkmil::test::FaceShapesBuilt();
  for (int face : faces) {
    FqpFreeGeometry(face);
    walked.push_back(FqpAsk(face, 0));
  }
  EXPECT_LE(zilkmil::test::FaceShapesBuilt() - built_before, 10);
  for (size_t i = 0; i < faces.size(); ++i) {
    FqpTouch();
    EXPECT_TRUE(FqpAsk(faces[i], 0) == walked[i]) << "face " << faces[i];
  }
}

// Free geometry that comes to be used by a body between two questions: the answers follow it. The
// new plane is the face's own, its origin moved within it, so the face's span moves while the body
// stays sound; each case ends on every face answering as a shape built anew does.
TEST_F(FaceQuestionPaths, FreshGeometryTakenIntoABodyIsSeen) {
  enum class Step { kAttach, kAttachThenDetach, kRollBack, kTolerance };
  for (Step step : {Step::kAttach, Step::kAttachThenDetach, Step::kRollBack, Step::kTolerance}) {
    SCOPED_TRACE(static_cast<int>(step));
    const int body = FqpImport(KernelModel("cylinder_r3_h20.brep"));
    ASSERT_NE(body, 0);
    const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, body);
    int planar = 0, plane = 0;
    for (int face : faces) {
      int surface = 0, cls = 0;
      ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), kResultOk);
      ASSERT_EQ(ZILKMILEntityGetClass(surface, &cls), kResultOk);
      if (cls == kClassPlane && planar == 0) {
        planar = face;
        plane = surface;
      }
    }
    ASSERT_NE(planar, 0);
    int mark = 0;
    ASSERT_EQ(ZILKMILCreateMark(&mark), kResultOk);
    std::vector<FqpAnswer> before;
    for (int face : faces) before.push_back(FqpAsk(face, 0));
    ZILKMILPlaneDef def;
    ASSERT_EQ(ZILKMILGetPlane(plane, &def), kResultOk);
    ZILKMILVector& at = def.basis.location;
    const ZILKMILVector& x = def.basis.ref_direction;
    at = {at.x + 1.5 * x.x, at.y + 1.5 * x.y, at.z + 1.5 * x.z};
    int moved = 0;
    ASSERT_EQ(ZILKMILCreatePlane(&def, &moved), kResultOk);
    const size_t at_planar =
        static_cast<size_t>(std::find(faces.begin(), faces.end(), planar) - faces.begin());
    EXPECT_TRUE(FqpAsk(planar, 0) == before[at_planar]);  // the new plane is free still
    int own = 0;
    ZILKMILLogical sense = 1;
    ASSERT_EQ(ZILKMILFaceGetOrientedSurface(planar, &own, &sense), kResultOk);
    ASSERT_EQ(ZILKMILFacesAttachSurfaces(1, &planar, &moved, &sense), kResultOk);
    const FqpAnswer attached = FqpAsk(planar, 0);
    ASSERT_EQ(attached.span_result, kResultOk);
    if (step == Step::kAttachThenDetach) {
      ASSERT_EQ(ZILKMILTplgyDeleteGeom(planar), kResultOk);
    } else if (step == Step::kRollBack) {
      ASSERT_EQ(ZILKMILGotoMark(mark), kResultOk);
    } else if (step == Step::kTolerance) {
      for (int e : TagList(ZILKMILFaceGetEdges, planar)) {
        int n = 0;
        int* changed = nullptr;
        ASSERT_EQ(ZILKMILEdgeSetTolerance(e, 0.25, &n, &changed), kResultOk);
        if (changed) {
          EXPECT_EQ(ZILKMILMemoryRelease(changed), kResultOk);
        }
      }
    }
    std::vector<FqpAnswer> after;
    for (int face : faces) after.push_back(FqpAsk(face, 0));
    for (size_t i = 0; i < faces.size(); ++i) {
      FqpTouch();
      EXPECT_TRUE(FqpAsk(faces[i], 0) == after[i]) << "face " << faces[i];
      // A face left without a surface changes what its neighbours are built with too.
      const bool changed = faces[i] == planar && step != Step::kRollBack;
      if (changed || step != Step::kAttachThenDetach) {
        EXPECT_EQ(after[i] == before[i], !changed) << "face " << faces[i];
      }
    }
    if (step == Step::kAttach) {
      EXPECT_TRUE(after[at_planar] == attached);
    }
  }
}

// A face asked, its body changed, asked again: the new answer is the changed body's (a fresh
// copy's), and a rollback brings the first answer back.
TEST_F(FaceQuestionPaths, ChangesBetweenQuestionsAreSeen) {
  const int body = FqpImport(KernelModel("cylinder_r3_h20.brep"));
  ASSERT_NE(body, 0);
  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, body);
  ZILKMILMorphDef def;
  for (int i = 0; i < 3; ++i) def.matrix[i][i] = 2.0;
  int transform = 0;
  ASSERT_EQ(ZILKMILCreateTransform(&def, &transform), kResultOk);
  int mark = 0;
  ASSERT_EQ(ZILKMILCreateMark(&mark), kResultOk);
  std::vector<FqpAnswer> before;
  for (int face : faces) {
    FqpTouch();
    before.push_back(FqpAsk(face, 0));
  }
  for (size_t i = 0; i < faces.size(); ++i) {
    FqpTouch();
    EXPECT_TRUE(FqpAsk(faces[i], 0) == before[i]);  // asked again: kept or rebuilt alike
    ASSERT_EQ(ZILKMILBodyTransform(body, transform, 1e-6), kResultOk);
    const FqpAnswer scaled = FqpAsk(faces[i], 0);
    int copy = 0;
    ASSERT_EQ(ZILKMILCopyEntity(body, &copy), kResultOk);
    // A copy lists its faces in its own order: one of them answers alike.
    bool found = false;
    for (int other : TagList(ZILKMILBodyGetFaces, copy))
      found = found || FqpAsk(other, 0) == scaled;
    EXPECT_TRUE(found) << "face " << faces[i];
    EXPECT_FALSE(scaled == before[i]) << "face " << faces[i];
    ASSERT_EQ(ZILKMILGotoMark(mark), kResultOk);
    EXPECT_TRUE(FqpAsk(faces[i], 0) == before[i]) << "face " << faces[i];
  }
}

}  // namespace
