// Entity tag: the box of an entity as the kernel bounds it, and no box at all when it cannot.
#include "tplgy/tags/ps_entitytag.h"

#include "ProtectedInterfaces/ps_rollback.h"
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

using EntityTagDelete = ConnectorSession;

bool EtAlive(int entity) {
  ZILKMILLogical alive = 0;
  return ZILKMILIsEntity(entity, &alive) == zilkmil::kResultOk && alive != 0;
}

int Place(int assembly, int part) {
  ZILKMILInstanceDef def;
  def.assembly = assembly;
  def.part = part;
  int instance = 0;
  EXPECT_EQ(ZILKMILInstanceCreate(&def, &instance), zilkmil::kResultOk);
  return instance;
}

// An assembly is deleted with its own instances and its parts stay; one that another assembly
// places is left alone, so that no instance is left placing nothing.
TEST_F(EntityTagDelete, AssemblyGoesWithItsInstancesUnlessItIsPlaced) {
  const int box = MakeBox(10, {0, 0, 0});
  int sub = 0, top = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&sub), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&top), zilkmil::kResultOk);
  const int boxInstance = Place(sub, box);
  const int subInstance = Place(top, sub);

  EXPECT_FALSE(Ps_TagPointer<Ps_EntityTag>(sub)->Delete()) << "the top assembly places it";
  EXPECT_TRUE(EtAlive(sub));
  EXPECT_TRUE(EtAlive(subInstance));

  EXPECT_TRUE(Ps_TagPointer<Ps_EntityTag>(top)->Delete());
  EXPECT_FALSE(EtAlive(top));
  EXPECT_FALSE(EtAlive(subInstance));
  EXPECT_TRUE(EtAlive(sub));

  EXPECT_TRUE(Ps_TagPointer<Ps_EntityTag>(sub)->Delete()) << "nothing places it any more";
  EXPECT_FALSE(EtAlive(sub));
  EXPECT_FALSE(EtAlive(boxInstance));
  EXPECT_TRUE(EtAlive(box));
}

// The kernel-operation flag is held while the deletion runs and put back as it was found: a
// caller's lock survives the call, and an unlocked flag stays unlocked after a failure.
TEST_F(EntityTagDelete, DeletionKeepsTheCallersKernelOperationFlag) {
  const bool held = Ps_Rollback::Lock();
  ASSERT_FALSE(held);
  int box = MakeBox(10, {0, 0, 0});
  EXPECT_TRUE(Ps_TagPointer<Ps_EntityTag>(box)->Delete());
  EXPECT_TRUE(Ps_Rollback::IsLocked()) << "the caller's lock is kept";
  Ps_Rollback::Unlock();

  box = MakeBox(10, {0, 0, 0});
  zilkmil::test::InjectResult("ZILKMILDeleteEntity", zilkmil::kResultInternalError, 1);
  EXPECT_FALSE(Ps_TagPointer<Ps_EntityTag>(box)->Delete());
  zilkmil::test::ClearInjections();
  EXPECT_FALSE(Ps_Rollback::IsLocked());
  EXPECT_TRUE(EtAlive(box));
}

}  // namespace
