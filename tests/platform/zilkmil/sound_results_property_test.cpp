// Imprints and splits at random parameters on real models, on sphere, cone and torus solids and
// on a whole sphere sheet: after every call either it answered success and the body checks
// clean, or it answered a failure and the body's native text file is byte for byte the one saved
// before the call.
#include <random>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/file_test_support.h"
#include "zilktest/model_checks.h"
#include "zilktest/session_fixture.h"
#include "zilktest/sweep_length.h"
#include "zilktest/test_models.h"

using namespace zilkmil;
using zilkmil::testing::ModelFile;
using zilkmil::testing::ReadBytes;
using zilkmil::testing::SaveBody;
using zilkmil::testing::TempFolder;
using zilktest::OcctModel;

namespace {

// The check without faces against one another (that pairwise search is most of the check's time
// on real models and changes nothing an imprint does to one face).
int Faults(int body) {
  ZILKMILBodyCheckOpt options;
  options.check_face_face = 0;
  int n = -1;
  ZILKMILCheckError* faults = nullptr;
  EXPECT_EQ(ZILKMILCheckBody(body, &options, &n, &faults), kResultOk);
  for (int i = 0; i < n; ++i) {
    int cls = 0;
    EXPECT_EQ(ZILKMILEntityGetClass(faults[i].entity, &cls), kResultOk);
    ::testing::Test::RecordProperty(
        "fault", std::to_string(faults[i].code) + " on class " + std::to_string(cls));
  }
  if (faults) {
    EXPECT_EQ(ZILKMILArrayDelete(faults), kResultOk);
  }
  return n;
}

void Release(std::initializer_list<int*> arrays) {
  for (int* a : arrays) {
    if (a) {
      EXPECT_EQ(ZILKMILMemoryRelease(a), kResultOk);
    }
  }
}

struct ModelCase {
  const char* name;
  int (*make)();
  int steps;
};

class SoundResultsProperty : public ZilkmilSession {
 protected:
  // One random imprint or split on a random face of the body; the text file saved before the
  // call stands for the body as it was.
  void RandomStep(int body, std::mt19937& random) {
    const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, body);
    ASSERT_FALSE(faces.empty());
    const int face = faces[std::uniform_int_distribution<size_t>(0, faces.size() - 1)(random)];
    ZILKMILSpan span;
    ASSERT_EQ(ZILKMILFaceGetSpan(face, &span), kResultOk);
    std::uniform_real_distribution<double> fraction(0.02, 0.98);
    const bool along_u = random() % 2 == 0;
    const bool split = random() % 2 == 0;
    const double at = along_u ? span.u_low + fraction(random) * (span.u_high - span.u_low)
                              : span.v_low + fraction(random) * (span.v_high - span.v_low);
    SCOPED_TRACE(::testing::Message() << (split ? "split " : "imprint ") << (along_u ? "u" : "v")
                                      << " = " << at << " on face " << face);
    int iso = 0;
    if (!split) {
      int surface = 0;
      ASSERT_EQ(ZILKMILFaceGetSurface(face, &surface), kResultOk);
      const ZILKMILResult r = along_u ? ZILKMILSurfaceUIsoparamCurve(surface, at, &iso)
                                      : ZILKMILSurfaceVIsoparamCurve(surface, at, &iso);
      if (r != kResultOk) return;  // no curve there (a pole): nothing to imprint
    }
    const std::string path = folder_.File("before.x_t");
    ASSERT_EQ(SaveBody(body, path, 0), kResultOk);
    const std::string before = ReadBytes(path);
    int n_faces = 0, n_edges = 0;
    int *new_faces = nullptr, *new_edges = nullptr;
    const ZILKMILResult r =
        split ? ZILKMILFaceSplitAtParam(face, at, along_u ? 0 : 1, nullptr, &n_edges, &new_edges,
                                        &n_faces, &new_faces)
              : ZILKMILFaceImprintCurve(face, iso,
                                        along_u ? ZILKMILDomain{span.v_low, span.v_high}
                                                : ZILKMILDomain{span.u_low, span.u_high},
                                        &n_faces, &new_faces, &n_edges, &new_edges);
    Release({new_faces, new_edges});
    if (r == kResultOk) {
      ASSERT_EQ(Faults(body), 0);
      ++succeeded_;
    } else {
      const std::string after_path = folder_.File("after.x_t");
      ASSERT_EQ(SaveBody(body, after_path, 0), kResultOk);
      EXPECT_TRUE(ReadBytes(after_path) == before) << "answered " << r << " and changed the body";
    }
  }

  // Runs each model's steps from one seeded random sequence.
  template <size_t N>
  void RunCases(const ModelCase (&cases)[N], unsigned seed) {
    std::mt19937 random(seed);
    for (const ModelCase& c : cases) {
      SCOPED_TRACE(c.name);
      const int body = c.make();
      ASSERT_EQ(Faults(body), 0) << "the model must start valid";
      succeeded_ = 0;
      const int steps = zilktest::SweepLength(c.steps);
      for (int i = 0; i < steps; ++i) {
        SCOPED_TRACE(i);
        RandomStep(body, random);
        if (HasFatalFailure()) return;
      }
      // The property holds vacuously if nothing ever succeeds.
      EXPECT_GT(succeeded_, 0);
    }
  }

  TempFolder folder_;
  int succeeded_ = 0;
};

int ImportModel(const std::string& path) {
  int body = 0;
  EXPECT_EQ(ImportBrepFile(path.c_str(), &body), kResultOk) << path;
  return body;
}

// A sheet of the whole sphere of radius 5.
int WholeSphereSheet() {
  ZILKMILSphereDef def;
  def.radius = 5.0;
  int surface = 0, body = 0;
  EXPECT_EQ(ZILKMILCreateSphere(&def, &surface), kResultOk);
  ZILKMILSpan span;
  EXPECT_EQ(ZILKMILSurfaceGetSpan(surface, &span), kResultOk);
  EXPECT_EQ(ZILKMILSurfaceMakeSheetBody(surface, span, &body), kResultOk);
  return body;
}

TEST_F(SoundResultsProperty, RandomImprintsAndSplitsAreSoundOrChangeNothing) {
  const ModelCase cases[] = {
      {"Bottom", [] { return ImportModel(OcctModel("Bottom.brep")); }, 20},
      {"sphere", [] { return ImportModel(ModelFile("sphere_r5.brep")); }, 50},
      {"sphere sheet", WholeSphereSheet, 40},
      {"cone", [] { return ImportModel(ModelFile("cone_r4_h10.brep")); }, 50},
      {"torus", [] { return ImportModel(ModelFile("torus_r10_r3.brep")); }, 50},
  };
  RunCases(cases, 20261215);
}

TEST_F(SoundResultsProperty, RandomImprintsAndSplitsOnMotorC) {
  const ModelCase cases[] = {
      {"Motor-c", [] { return ImportModel(OcctModel("Motor-c.brep")); }, 25},
  };
  RunCases(cases, 20261215);
}

}  // namespace
