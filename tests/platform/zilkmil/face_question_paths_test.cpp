// A face question asked right after a change builds only what the face depends on; within a walk
// over many faces at an unchanged store it is answered from the whole body's shape. Both must give
// the same answers to the last bit: spans, which parameter points the face contains, and where a
// curve meets it, on real models (every face) and on the shapes whose faces are special: a sphere's
// poles, a torus, a cylinder's seam and faces with inner loops. Answers follow every change.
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

// A change to the store that leaves every body as it was: a curve made and deleted.
void FqpTouch() {
  ZILKMILLineDef def;
  int line = 0;
  ASSERT_EQ(ZILKMILCreateLine(&def, &line), kResultOk);
  ASSERT_EQ(ZILKMILDeleteEntity(1, &line), kResultOk);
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
