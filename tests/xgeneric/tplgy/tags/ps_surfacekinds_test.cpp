// Every surface kind through the connector's body operations (the periodic split with default
// options, the conversion of every face to a B-spline): each result is valid by the kernel check
// with its volume or area kept, or the call failed and the body is byte for byte as it was.
#include <string>

#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_facetag.h"
#include "tplgy/testbodycreator.h"
#include "tplgy/testshapes.h"
#include "tplgy/testsolids.h"
#include "zilktest/numbers.h"

namespace {

using testsolid::Kind;
using zilktest::kRelTol;
using SurfaceKinds = ConnectorSession;

struct Shape {
  const char* name;
  int (*make)();
  double amount;  // exact volume or area; 0: measured before the operation
};
const Shape kShapes[] = {
    {"plane (box)",
     [] {
       return testbody::MakeBox(10, {0, 0, 0});
     },
     1000.0},
    {"cylinder", [] { return testsolid::MakeSolid(Kind::kCylinder); },
     testsolid::kSolids[0].volume},
    {"cone to its apex", [] { return testsolid::MakeSolid(Kind::kApexCone); },
     testsolid::kSolids[2].volume},
    {"sphere", [] { return testsolid::MakeSolid(Kind::kSphere); }, testsolid::kSolids[3].volume},
    {"ring torus", [] { return testsolid::MakeSolid(Kind::kTorus); }, testsolid::kSolids[4].volume},
    {"spindle torus", [] { return testsolid::MakeSolid(Kind::kSpindleTorus); }, 0.0},
    {"B-spline with collapsed edges", [] { return testsolid::MakeSolid(Kind::kBSplineSphere); },
     testsolid::kSolids[3].volume},
    {"offset", [] { return testsolid::MakeSolid(Kind::kOffsetSheet); },
     2 * testsolid::kPi * 2.5 * 5},
    {"spun", [] { return testsolid::MakeSolid(Kind::kSpunSheet); }, 0.0},
};

enum class Operation { kSplit, kConvert };

// Runs the operation; true when it answered success.
bool Apply(Operation operation, int body) {
  if (operation == Operation::kSplit)
    return Ps_TagPointer<Ps_BodyTag>(body)->SplitPeriodicFaces(false, 2) == zilkmil::kResultOk;
  // The face conversion answers nothing: it either gives the face its B-spline or leaves it.
  for (int face : testbody::List(ZILKMILBodyGetFaces, body)) {
    bool changed = false;
    Ps_TagPointer<Ps_FaceTag>(face)->ConvertToBSpline(true, changed);
  }
  return true;
}

TEST_F(SurfaceKinds, OperationsLeaveValidBodiesOfTheSameSizeOrNoChange) {
  for (Operation operation : {Operation::kSplit, Operation::kConvert}) {
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(std::string(shape.name) +
                   (operation == Operation::kSplit ? ", periodic split" : ", conversion"));
      const int body = shape.make();
      ASSERT_NE(body, 0);
      const int faults = testbody::CheckFaults(body);
      if (faults != 0) {
        ADD_FAILURE() << "the body read into the kernel checks with " << faults << " fault(s)";
        continue;
      }
      const double before = testbody::Amount(body);
      const double amount = shape.amount > 0 ? shape.amount : before;
      const std::string text = testsolid::NativeText(body);
      ASSERT_FALSE(text.empty());
      if (Apply(operation, body)) {
        EXPECT_EQ(testbody::CheckFaults(body), 0);
        EXPECT_NEAR(testbody::Amount(body), amount, amount * kRelTol);
      } else {
        EXPECT_EQ(testsolid::NativeText(body), text) << "a failed call leaves the body as it was";
      }
      Gk_ErrMgr::resetCounters();
    }
  }
}

}  // namespace
