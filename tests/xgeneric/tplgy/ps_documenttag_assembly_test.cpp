// The document's assembly building on sample models: a part document placed in a target
// document's root assembly (plainly, mirrored, scaled), assemblies made of groups of bodies,
// items the kernel refuses, and copies of assembly trees with their instances' attributes.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tag_walk.h"
#include "topology_fixture.h"
#include "tplgy/ps_assemblytag.h"
#include "tplgy/ps_bodytag.h"
#include "tplgy/ps_documenttag.h"
#include "tplgy/ps_instancetag.h"
#include "util/ps_attent.h"
#include "util/ps_attribtransfer.h"
#include "util/ps_morph.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkmil/zilkmil_partitions.h"

namespace {

// Places a part document's bodies and sub-assembly into a target document and checks where they
// land. The helpers build small assemblies through the kernel and walk an assembly tree into a
// flat list of volumes and placed centres. The fixture fills the part document, and the test
// compares its list with the one read back from the target's root assembly. Both lists must come
// out in the same order, because their entries are matched by index.
struct AsmMass {
  double volume = 0.0;
  ZILKPoint3D centre;
};

// Mass properties of large models take a while: each body is measured once per test (tags are
// used again by the next test's session).
AsmMass AsmMassOf(int body) {
  // The cache outlives a single test, so it is cleared as soon as the running test's info pointer
  // differs from the one remembered.
  static std::map<int, AsmMass> known;
  static const ::testing::TestInfo* test = nullptr;
  const ::testing::TestInfo* current = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test != current) {
    known.clear();
    test = current;
  }
  const auto found = known.find(body);
  if (found != known.end()) return found->second;
  ZILKMILTplgyMassPropsOpt options;
  options.centre = 1;
  AsmMass mass;
  ZILKMILVector centre;
  EXPECT_EQ(ZILKMILGetMassProps(1, &body, 0.0, &options, &mass.volume, nullptr, &centre, nullptr,
                                nullptr, 0),
            zilkmil::kResultOk);
  mass.centre = ZILKPoint3D(centre.x, centre.y, centre.z);
  known[body] = mass;
  return mass;
}

// Rotation by angle about a unit axis, then a translation.
ZILKMorph3D AsmRotation(double angle, ZILKPoint3D axis, ZILKPoint3D shift) {
  // Rodrigues' formula, which needs an axis of length 1, as any other length would distort the
  // shape. About (0, 0, 1) the last diagonal term is c + (1 - c) = 1, so z stays as it is.
  const double c = std::cos(angle), s = std::sin(angle), k = 1.0 - c;
  const double x = axis.x(), y = axis.y(), z = axis.z();
  const double m[9] = {c + x * x * k,     x * y * k - z * s, x * z * k + y * s,
                       y * x * k + z * s, c + y * y * k,     y * z * k - x * s,
                       z * x * k - y * s, z * y * k + x * s, c + z * z * k};
  return ZILKMorph3D(ZILKAffine3D(m), shift);
}

// Negating y alone gives a determinant of -1, a reflection that no rotation can reproduce.
ZILKMorph3D AsmMirrorY(ZILKPoint3D shift) {
  const double m[9] = {1, 0, 0, 0, -1, 0, 0, 0, 1};
  return ZILKMorph3D(ZILKAffine3D(m), shift);
}

ZILKMorph3D AsmShift(double x, double y, double z) {
  return ZILKMorph3D(ZILKAffine3D(), ZILKPoint3D(x, y, z));
}

// An identity morph creates no kernel transform and leaves the definition's field at its default.
// Failures are recorded with EXPECT because the fatal assertions cannot be used in a function that
// returns a value.
int AsmPlace(int assembly, int part, const ZILKMorph3D& morph) {
  ZILKMILInstanceDef definition;
  definition.assembly = assembly;
  definition.part = part;
  if (!morph.isIdentity()) {
    const ZILKMILMorphDef matrix = Ps_Morph(morph);
    EXPECT_EQ(ZILKMILCreateTransform(&matrix, &definition.transform), zilkmil::kResultOk);
  }
  int instance = 0;
  EXPECT_EQ(ZILKMILInstanceCreate(&definition, &instance), zilkmil::kResultOk);
  return instance;
}

int AsmEmptyAssembly() {
  int assembly = 0;
  EXPECT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
  return assembly;
}

std::vector<int> AsmInstances(int assembly) {
  Ps_KernelArray<int> instances;
  EXPECT_EQ(ZILKMILAssemblyGetInstances(assembly, instances.count(), instances.out()),
            zilkmil::kResultOk);
  // The tags are copied out, so the result does not depend on the kernel array, which ends with
  // this function.
  return std::vector<int>(instances.Data(), instances.Data() + instances.Count());
}

ZILKMILInstanceDef AsmData(int instance) {
  ZILKMILInstanceDef data;
  EXPECT_EQ(ZILKMILInstanceGetData(instance, &data), zilkmil::kResultOk);
  return data;
}

// Volume and placed centre of every body of the tree, depth first in instance order.
void AsmPlacedMasses(int assembly, const ZILKMorph3D& carry, std::vector<AsmMass>& masses) {
  for (int instance : AsmInstances(assembly)) {
    ZILKMorph3D placed = Ps_InstanceTag::GetMorphOf(instance);
    // Combines the instance's own morph with the one carried down from the assemblies above it. A
    // failure here leaves only this level of the recursion, and the callers go on with a shorter
    // list.
    ASSERT_TRUE(placed.Multiply(carry));
    const int part = AsmData(instance).part;
    if (ZILKGenericAssemblyComponentDefinition::IsAssemblyTag(part)) {
      // A sub-assembly adds no entry of its own, only those of the bodies below it, with the
      // combined morph as their carry.
      AsmPlacedMasses(part, placed, masses);
    } else {
      AsmMass mass = AsmMassOf(part);
      // Only the centre is moved. The volume stays the one measured on the part itself, whatever
      // the morph.
      mass.centre = placed.applyToPoint(mass.centre);
      masses.push_back(mass);
    }
  }
}

ZILKDynamicArray<double> AsmScaleRecord(int instance) {
  ZILKDynamicArray<double> values;
  // The status is dropped because callers judge by the number of values alone.
  static_cast<void>(Ps_AttEnt::GetDoubles(instance, values));
  return values;
}

// The caller passes the kernel query to run on the current partition, and the count of tags it
// returns is the result.
int AsmCount(ZILKMILResult (*ask)(int, int*, int**)) {
  int partition = 0;
  EXPECT_EQ(ZILKMILSessionGetCurrentPartition(&partition), zilkmil::kResultOk);
  Ps_KernelArray<int> tags;
  EXPECT_EQ(ask(partition, tags.count(), tags.out()), zilkmil::kResultOk);
  return tags.Count();
}

// Keeps the texts of the warnings fired while it lives.
class AsmWarnings {
 public:
  AsmWarnings()
      : subscription_(ZILKEventBus::GetEventBus(), [this](const ZILKEvent& event) {
          if (const auto* warning = dynamic_cast<const ZILKWarningEvent*>(&event)) {
            texts_.push_back(warning->GetText());
          }
        }) {}
  const std::vector<ZILKString>& Texts() const { return texts_; }
  bool Mention(const char* word) const {
    for (const ZILKString& text : texts_) {
      if (text.ToUTF8().find(word) != std::string::npos) return true;
    }
    return false;
  }

 private:
  // Declared before the subscription, whose callback writes to it: members are destroyed in
  // reverse order, so the subscription ends while the list still exists.
  std::vector<ZILKString> texts_;
  ZILKEventSubscription subscription_;
};

// A part document of Bottom and Motor-c as bodies and a sub-assembly placing a small box shifted.
class AsmPartDocument : public TopologySession {
 protected:
  void SetUp() override {
    TopologySession::SetUp();
    bottom_ = Import(tag_walk::OcctSample("Bottom.brep"));
    motor_ = Import(tag_walk::OcctSample("Motor-c.brep"));
    ASSERT_NE(bottom_, 0);
    ASSERT_NE(motor_, 0);
    box_ = Import(tag_walk::KernelSample("box10.brep"));
    ASSERT_NE(box_, 0);
    sub_ = AsmEmptyAssembly();
    // The box's own coordinates stay unchanged; the 40 along z lives in the instance, so it shows
    // only when the tree is walked.
    AsmPlace(sub_, box_, AsmShift(0, 0, 40));
    // The order of adding matters: the test expects the root's instances as Bottom, Motor-c, then
    // the sub-assembly.
    ASSERT_TRUE(part_.AddBody(Ps_TagPointer<Ps_BodyTag>(bottom_)));
    ASSERT_TRUE(part_.AddBody(Ps_TagPointer<Ps_BodyTag>(motor_)));
    ASSERT_TRUE(part_.AddAssembly(Ps_TagPointer<Ps_AssemblyTag>(sub_)));
  }

  // The masses of the part document's items as they stand in their own coordinates.
  std::vector<AsmMass> OriginalMasses() const {
    std::vector<AsmMass> masses{AsmMassOf(bottom_), AsmMassOf(motor_)};
    // The identity carry keeps the box at its place within the sub-assembly. It becomes the third
    // entry, after the two bodies.
    AsmPlacedMasses(sub_, ZILKMorph3D(), masses);
    return masses;
  }

  Ps_DocumentTag part_{true, false};
  Ps_DocumentTag target_{false, true};
  int bottom_ = 0, motor_ = 0, box_ = 0, sub_ = 0;
};

TEST_F(AsmPartDocument, PlacedPartsKeepVolumeAndLandWhereTheComponentTransformPutsThem) {
  // Gives (third, third, third) a length of 1, since 3 * (1/3) = 1, as the rotation helper
  // requires.
  const double third = 1.0 / std::sqrt(3.0);
  const struct {
    const char* name;
    ZILKMorph3D placement;
    double scale;
    bool mirrored;
  } cases[] = {
      {"rotation and translation",
       AsmRotation(0.7, ZILKPoint3D(third, third, third), ZILKPoint3D(120, -35, 8)), 1.0, false},
      {"rotation, translation scaled by 2",
       AsmRotation(-1.2, ZILKPoint3D(0, 0, 1), ZILKPoint3D(10, 20, 30)), 2.0, false},
      {"mirror", AsmMirrorY(ZILKPoint3D(5, 60, -15)), 1.0, true},
  };
  const std::vector<AsmMass> originals = OriginalMasses();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new target for each case, so its root assembly holds the three instances of that case and
    // no others.
    Ps_DocumentTag target(false, true);
    const ZILKAssemblyComponentTransform component(c.placement);
    const ZILKDynamicArray<int> named =
        target.AddAssemblyComponent(&part_, component, nullptr, ZILKString("Part1"), c.scale);
    ASSERT_EQ(target.GetNumberOfAssemblies(), 1);
    const int root = Ps_TagValue(target.GetRootAssembly());
    const std::vector<int> instances = AsmInstances(root);
    // Fatal, since the loop below indexes both lists up to 2.
    ASSERT_EQ(instances.size(), 3u) << "two bodies and one sub-assembly";
    ASSERT_EQ(named.Count(), 3);
    for (int i = 0; i < 3; ++i) {
      // The returned tags must follow the order of the root's instances.
      EXPECT_EQ(named[i], instances[i]);
      ZILKString name;
      EXPECT_TRUE(Ps_AttribTransfer::GetAttName(instances[i], name));
      EXPECT_EQ(name, ZILKString("Part1"));
      const ZILKMILInstanceDef data = AsmData(instances[i]);
      if (c.mirrored) {
        // Transformed copies placed without transform; the originals are not instanced.
        EXPECT_EQ(data.transform, 0);
        EXPECT_NE(data.part, bottom_);
        EXPECT_NE(data.part, motor_);
        EXPECT_NE(data.part, sub_);
      } else {
        // Without a mirror the instances refer to the part document's own entities, in the order
        // SetUp added them.
        const int parts[] = {bottom_, motor_, sub_};
        EXPECT_EQ(data.part, parts[i]);
      }
      EXPECT_EQ(AsmScaleRecord(instances[i]).Count(), 0) << "no scale record for a factor of 1";
    }

    std::vector<AsmMass> placed;
    AsmPlacedMasses(root, ZILKMorph3D(), placed);
    // Three entries on each side: two bodies, and the box reached through the sub-assembly.
    ASSERT_EQ(placed.size(), originals.size());
    // The factor applies to the translation only, not to the affine part. In the second case (10,
    // 20, 30) times 2 puts the parts at an offset of (20, 40, 60).
    const ZILKMorph3D expected(c.placement.affine(),
                               ZILKPoint3D(c.placement.translation().x() * c.scale,
                                           c.placement.translation().y() * c.scale,
                                           c.placement.translation().z() * c.scale));
    for (size_t i = 0; i < placed.size(); ++i) {
      // Relative tolerance, as the bodies may differ much in size. Volumes must match even with a
      // factor of 2, because the factor does not resize the parts, and the mirrored copies must
      // keep theirs too.
      EXPECT_NEAR(placed[i].volume, originals[i].volume, 1e-6 * originals[i].volume) << i;
      const ZILKPoint3D want = expected.applyToPoint(originals[i].centre);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(placed[i].centre[k], want[k], 1e-6) << i << k;
    }
    // The part document's bodies are where they were.
    EXPECT_NEAR(AsmMassOf(bottom_).centre.x(), originals[0].centre.x(), 1e-12);
  }
}

}  // namespace
