// Entity tag: the box of an entity as the kernel bounds it, and no box at all when it cannot.
#include "tplgy/tags/ps_entitytag.h"

#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "tplgy/testshapes.h"
#include "zilkmil_testing/test_hooks.h"

namespace {

using namespace testbody;
using EntityTagBox = ConnectorSession;

TEST_F(EntityTagBox, KernelFailureIsAFailureAndLeavesTheBoxAlone) {
  const int box = MakeBox(10, {0, 0, 0});
  const int face = List(ZILKMILBodyGetFaces, box)[0];
  struct Case {
    const char* name;
    int tag;
    ZILKMILResult injected;  // 0: the kernel answers for itself
  };
  const Case cases[] = {
      {"a body the kernel bounds", box, 0},
      {"a face the kernel bounds", face, 0},
      {"the kernel failing", box, zilkmil::kResultInternalError},
      {"a tag that names nothing", 987654, 0},
  };
  for (const Case& c : cases) {
    if (c.injected != 0) zilkmil::test::InjectResult("ZILKMILBounds", c.injected, 1);
    ZILKMILBox kernel;
    const bool bounded = c.injected == 0 && ZILKMILBounds(c.tag, &kernel) == zilkmil::kResultOk;
    ZILKBox3D result(ZILKPoint3D(-7, -7, -7), ZILKPoint3D(-6, -6, -6));
    const ZILPResult answer = Ps_TagPointer<Ps_EntityTag>(c.tag)->GetBoundingBox(result);
    if (bounded) {
      EXPECT_TRUE(answer.IsSuccess()) << c.name;
      EXPECT_NEAR(result.low().x(), kernel.x_low, 1e-12) << c.name;
      EXPECT_NEAR(result.high().z(), kernel.z_high, 1e-12) << c.name;
    } else {
      EXPECT_TRUE(answer.IsFailure()) << c.name;
      EXPECT_EQ(result.low().x(), -7.0) << c.name;
      EXPECT_EQ(result.high().z(), -6.0) << c.name;
    }
  }
}

}  // namespace
