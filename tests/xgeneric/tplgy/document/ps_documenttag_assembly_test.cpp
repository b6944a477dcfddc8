// The document's assembly building on sample models: a part document placed in a target
// document's root assembly (plainly, mirrored, scaled), assemblies made of groups of bodies,
// items the kernel refuses, and copies of assembly trees with their instances' attributes.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tag_walk.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_instancetag.h"
#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attent.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_morph.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkmil/zilkmil_partitions.h"

namespace {

// Builds small kernel models, runs Ps_DocumentTag's assembly calls on them and reads the resulting
// instances back from the kernel. The helpers create assemblies and instances, and a recursive
// walk turns a tree into volumes and centres that can be compared with those of the source bodies.
// Two fixtures fill a part document in SetUp, and the tests place it into a target document, group
// its bodies or copy trees. Where a kernel failure is injected, the test's own kernel setup has to
// be finished first, because the helpers call the same kernel functions.
struct AsmMass {
  double volume = 0.0;
  ZILKPoint3D centre;
};

// Mass properties of large models take a while: each body is measured once per test (tags are
// used again by the next test's session).
AsmMass AsmMassOf(int body) {
  static std::map<int, AsmMass> known;
  static const ::testing::TestInfo* test = nullptr;
  const ::testing::TestInfo* current = ::testing::UnitTest::GetInstance()->current_test_info();
  if (test != current) {
    known.clear();
    test = current;
  }
  // A second call for the same tag within a test answers from the map and does not ask the kernel
  // again.
  const auto found = known.find(body);
  if (found != known.end()) return found->second;
  ZILKMILTplgyMassPropsOpt options;
  options.centre = 1;
  AsmMass mass;
  ZILKMILVector centre;
  EXPECT_EQ(ZILKMILGetMassProps(1, &body, 1.0, &options, &mass.volume, nullptr, &centre, nullptr,
                                nullptr, 0),
            zilkmil::kResultOk);
  mass.centre = ZILKPoint3D(centre.x, centre.y, centre.z);
  known[body] = mass;
  return mass;
}

// Rotation by angle about a unit axis, then a translation.
ZILKMorph3D AsmRotation(double angle, ZILKPoint3D axis, ZILKPoint3D shift) {
  // Builds the matrix row by row from the axis-angle formula, which holds only for an axis of
  // length 1. With axis (0, 0, 1) and a quarter turn, c is 0, s is 1 and k is 1 up to rounding, so
  // the rows are (0, -1, 0), (1, 0, 0) and (0, 0, 1).
  const double c = std::cos(angle), s = std::sin(angle), k = 1.0 - c;
  const double x = axis.x(), y = axis.y(), z = axis.z();
  const double m[9] = {c + x * x * k,     x * y * k - z * s, x * z * k + y * s,
                       y * x * k + z * s, c + y * y * k,     y * z * k - x * s,
                       z * x * k - y * s, z * y * k + x * s, c + z * z * k};
  return ZILKMorph3D(ZILKAffine3D(m), shift);
}

// Negates y and then shifts: with shift (5, 60, -15) the point (1, 2, 3) lands on (6, 58, -12).
// The determinant is -1, so no rotation can stand in for it.
ZILKMorph3D AsmMirrorY(ZILKPoint3D shift) {
  const double m[9] = {1, 0, 0, 0, -1, 0, 0, 0, 1};
  return ZILKMorph3D(ZILKAffine3D(m), shift);
}

ZILKMorph3D AsmShift(double x, double y, double z) {
  return ZILKMorph3D(ZILKAffine3D(), ZILKPoint3D(x, y, z));
}

// Places a part and returns the new instance. An identity morph leaves definition.transform at its
// default, and any other morph gets a kernel transform of its own, so two placements never share
// one. A refused call marks the test as failed but does not stop it.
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

// Copies the tags out of the local kernel array. The tests index the result by the order of
// placement, so element 1 is expected to be the second instance made.
std::vector<int> AsmInstances(int assembly) {
  Ps_KernelArray<int> instances;
  EXPECT_EQ(ZILKMILAssemblyGetInstances(assembly, instances.count(), instances.out()),
            zilkmil::kResultOk);
  return std::vector<int>(instances.Data(), instances.Data() + instances.Count());
}

// The tests read two fields of this: part, the body or assembly placed, and transform, which is 0
// for an instance placed without one.
ZILKMILInstanceDef AsmData(int instance) {
  ZILKMILInstanceDef data;
  EXPECT_EQ(ZILKMILInstanceGetData(instance, &data), zilkmil::kResultOk);
  return data;
}

// Volume and placed centre of every body of the tree, depth first in instance order.
void AsmPlacedMasses(int assembly, const ZILKMorph3D& carry, std::vector<AsmMass>& masses) {
  // The function returns void and fills masses by reference because ASSERT_TRUE can only be used
  // in a void function. A failed assertion leaves just the current level of the recursion.
  for (int instance : AsmInstances(assembly)) {
    ZILKMorph3D placed = Ps_InstanceTag::GetMorphOf(instance);
    // The instance's own transform has to act first and the carried one after it, since carry
    // holds the placement of the assembly around it.
    ASSERT_TRUE(placed.Multiply(carry));
    const int part = AsmData(instance).part;
    // A sub-assembly adds no entry itself; its bodies do. A body placed twice gives two entries
    // with the same volume and different centres.
    if (ZILKGenericAssemblyComponentDefinition::IsAssemblyTag(part)) {
      AsmPlacedMasses(part, placed, masses);
    } else {
      AsmMass mass = AsmMassOf(part);
      mass.centre = placed.applyToPoint(mass.centre);
      masses.push_back(mass);
    }
  }
}

// The answer of GetDoubles is dropped on purpose: an instance without a record leaves the list
// empty, and the tests check for that with a count of 0.
ZILKDynamicArray<double> AsmScaleRecord(int instance) {
  ZILKDynamicArray<double> values;
  static_cast<void>(Ps_AttEnt::GetDoubles(instance, values));
  return values;
}

// Takes the kernel's listing function as an argument, so one helper counts assemblies or bodies.
// The count covers the whole current partition, fixture entities included, so tests compare it
// with an earlier count and not with a fixed number.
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
          // Events of other kinds pass through here too and are ignored; the cast yields null for
          // them.
          if (const auto* warning = dynamic_cast<const ZILKWarningEvent*>(&event)) {
            texts_.push_back(warning->GetText());
          }
        }) {}
  const std::vector<ZILKString>& Texts() const { return texts_; }
  // Looks for the word anywhere in any recorded text, so a test can check that an entity's name
  // was reported without fixing the wording.
  bool Mention(const char* word) const {
    for (const ZILKString& text : texts_) {
      if (text.ToUTF8().find(word) != std::string::npos) return true;
    }
    return false;
  }

 private:
  std::vector<ZILKString> texts_;
  // Declared after texts_ so that it is destroyed first: the handler writes to texts_ and must be
  // unsubscribed before that vector goes.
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
    // The shift of 40 gives the nested box a transform of its own, so a placement that lost either
    // the inner or the outer transform would show in its centre.
    AsmPlace(sub_, box_, AsmShift(0, 0, 40));
    // The order of these calls is the order in which the test expects the instances: bottom,
    // motor, sub-assembly. The box is not added itself and is reached only through sub_.
    ASSERT_TRUE(part_.AddBody(Ps_TagPointer<Ps_BodyTag>(bottom_)));
    ASSERT_TRUE(part_.AddBody(Ps_TagPointer<Ps_BodyTag>(motor_)));
    ASSERT_TRUE(part_.AddAssembly(Ps_TagPointer<Ps_AssemblyTag>(sub_)));
  }

  // The masses of the part document's items as they stand in their own coordinates.
  std::vector<AsmMass> OriginalMasses() const {
    // Keeps the order in which SetUp fills part_, because the test pairs these entries by index
    // with those of the placed tree.
    std::vector<AsmMass> masses{AsmMassOf(bottom_), AsmMassOf(motor_)};
    AsmPlacedMasses(sub_, ZILKMorph3D(), masses);
    return masses;
  }

  Ps_DocumentTag part_{true, false};
  Ps_DocumentTag target_{false, true};
  int bottom_ = 0, motor_ = 0, box_ = 0, sub_ = 0;
};

TEST_F(AsmPartDocument, PlacedPartsKeepVolumeAndLandWhereTheComponentTransformPutsThem) {
  // Three components of 1/sqrt(3) have squares that sum to 1, which gives AsmRotation the unit
  // axis it needs.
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
    // A fresh target for each case keeps the root down to this case's three instances.
    Ps_DocumentTag target(false, true);
    const ZILKAssemblyComponentTransform component(c.placement);
    const ZILKDynamicArray<int> named =
        target.AddAssemblyComponent(&part_, component, nullptr, ZILKString("Part1"), c.scale);
    ASSERT_EQ(target.GetNumberOfAssemblies(), 1);
    const int root = Ps_TagValue(target.GetRootAssembly());
    const std::vector<int> instances = AsmInstances(root);
    ASSERT_EQ(instances.size(), 3u) << "two bodies and one sub-assembly";
    ASSERT_EQ(named.Count(), 3);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(named[i], instances[i]);
      ZILKString name;
      EXPECT_TRUE(Ps_AttribTransfer::GetAttName(instances[i], name));
      EXPECT_EQ(name, ZILKString("Part1"));
      const ZILKMILInstanceDef data = AsmData(instances[i]);
      // A mirrored component must come out as new parts, with the reflection already in their
      // geometry. Otherwise the instances point straight at the part document's entities, in the
      // order they were added.
      if (c.mirrored) {
        // Transformed copies placed without transform; the originals are not instanced.
        EXPECT_EQ(data.transform, 0);
        EXPECT_NE(data.part, bottom_);
        EXPECT_NE(data.part, motor_);
        EXPECT_NE(data.part, sub_);
      } else {
        const int parts[] = {bottom_, motor_, sub_};
        EXPECT_EQ(data.part, parts[i]);
      }
      // None of these placements carries a scale in its morph. The factor 2 of the second case
      // goes in as a separate argument, which moves the translation and leaves no record.
      EXPECT_EQ(AsmScaleRecord(instances[i]).Count(), 0) << "no scale record for a factor of 1";
    }

    std::vector<AsmMass> placed;
    // Gives three masses as well, but not one for one with the instances: the third comes from the
    // box inside the sub-assembly.
    AsmPlacedMasses(root, ZILKMorph3D(), placed);
    ASSERT_EQ(placed.size(), originals.size());
    // The scale argument multiplies the translation only. In the second case (10, 20, 30) becomes
    // (20, 40, 60) while the linear part stays a pure rotation, which is why the volumes below
    // must equal the originals.
    const ZILKMorph3D expected(c.placement.affine(),
                               ZILKPoint3D(c.placement.translation().x() * c.scale,
                                           c.placement.translation().y() * c.scale,
                                           c.placement.translation().z() * c.scale));
    // The volume tolerance is relative to the body's size, the centre tolerance is an absolute
    // 1e-6 on each coordinate.
    for (size_t i = 0; i < placed.size(); ++i) {
      EXPECT_NEAR(placed[i].volume, originals[i].volume, 1e-6 * originals[i].volume) << i;
      const ZILKPoint3D want = expected.applyToPoint(originals[i].centre);
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(placed[i].centre[k], want[k], 1e-6) << i << k;
    }
    // The part document's bodies are where they were.
    EXPECT_NEAR(AsmMassOf(bottom_).centre.x(), originals[0].centre.x(), 1e-12);
  }
}

// A small part document: one named box body; the target document may hold a root already.
class AsmBoxDocument : public TopologySession {
 protected:
  void SetUp() override {
    TopologySession::SetUp();
    box_ = Import(tag_walk::KernelSample("box10.brep"));
    ASSERT_NE(box_, 0);
    // The tests for refused items look for this name in the warnings.
    ASSERT_TRUE(Ps_AttribTransfer::SetAttName(box_, ZILKString("Bracket")));
    ASSERT_TRUE(part_.AddBody(Ps_TagPointer<Ps_BodyTag>(box_)));
  }

  // The scale argument is fixed at 1.0 here, so a test that wants a scaled component has to set
  // the scale on the morph. Repeated calls add to the same target_.
  ZILKDynamicArray<int> Place(const ZILKMorph3D& placement, const char* name = "Box") {
    return target_.AddAssemblyComponent(&part_, ZILKAssemblyComponentTransform(placement), nullptr,
                                        ZILKString(name), 1.0);
  }

  int Root() const { return Ps_TagValue(target_.GetRootAssembly()); }

  Ps_DocumentTag part_{true, false};
  Ps_DocumentTag target_{false, true};
  int box_ = 0;
};

TEST_F(AsmBoxDocument, ANullPartDocumentMakesNothingAndTheRootIsMadeOnceThenReused) {
  // Taken before the call so that a root assembly made for a null part document and then left
  // behind would be noticed, even if the document did not list it.
  const int before = AsmCount(ZILKMILPartitionAskAssemblies);
  EXPECT_EQ(target_
                .AddAssemblyComponent(nullptr, ZILKAssemblyComponentTransform(), nullptr,
                                      ZILKString("Box"), 1.0)
                .Count(),
            0);
  EXPECT_EQ(target_.GetNumberOfAssemblies(), 0);
  EXPECT_EQ(AsmCount(ZILKMILPartitionAskAssemblies), before);

  EXPECT_EQ(Place(ZILKMorph3D()).Count(), 1);
  ASSERT_EQ(target_.GetNumberOfAssemblies(), 1);
  const int root = Root();
  // An empty name places the body all the same, but lists nothing.
  EXPECT_EQ(Place(AsmShift(20, 0, 0), "").Count(), 0);
  EXPECT_EQ(target_.GetNumberOfAssemblies(), 1);
  // The same tag after the second placement shows that the first root was used again and not
  // replaced.
  EXPECT_EQ(Root(), root);
  const std::vector<int> instances = AsmInstances(root);
  ASSERT_EQ(instances.size(), 2u);
  EXPECT_EQ(AsmData(instances[0]).transform, 0) << "the identity places without a transform";
  EXPECT_NE(AsmData(instances[1]).transform, 0);
}

// The scale factor of a component transform is recorded on every instance it makes, mirrored or
// not (the kernel transform itself is rigid).
TEST_F(AsmBoxDocument, EveryInstanceOfAScaledComponentCarriesTheScale) {
  for (const ZILKMorph3D& placement : {AsmRotation(0.4, ZILKPoint3D(0, 0, 1), ZILKPoint3D(1, 2, 3)),
                                       AsmMirrorY(ZILKPoint3D(0, 0, 0))}) {
    ZILKMorph3D scaled = placement;
    // Set on a copy, since the loop variable is const. The scale travels inside the component
    // transform here, unlike the separate scale argument of AddAssemblyComponent.
    scaled.setScale(2.0);
    const ZILKDynamicArray<int> named = Place(scaled);
    ASSERT_EQ(named.Count(), 1);
    // Both rounds place into the same root, but the returned list holds only the instance just
    // made, so named[0] belongs to this round.
    const ZILKDynamicArray<double> record = AsmScaleRecord(named[0]);
    ASSERT_EQ(record.Count(), 1);
    EXPECT_EQ(record[0], 2.0);
  }
}

TEST_F(AsmBoxDocument, TinyLinearElementsAreWrittenAsExactZeros) {
  // A turn of 5e-9 about z: the rows are still perpendicular, and 1 + 2.5e-17 rounds to 1, so only
  // the two tiny elements set it apart from the identity.
  const double m[9] = {1, 5e-9, 0, -5e-9, 1, 0, 0, 0, 1};
  const ZILKDynamicArray<int> named = Place(ZILKMorph3D(ZILKAffine3D(m), ZILKPoint3D(7, 0, 0)));
  ASSERT_EQ(named.Count(), 1);
  ZILKMILMorphDef written;
  ASSERT_EQ(ZILKMILTransformGetData(AsmData(named[0]).transform, &written), zilkmil::kResultOk);
  EXPECT_EQ(written.matrix[0][1], 0.0);
  EXPECT_EQ(written.matrix[1][0], 0.0);
  // The fourth column holds the translation, which must come through unchanged while the tiny
  // elements beside it become zero.
  EXPECT_EQ(written.matrix[0][3], 7.0);
}

// The groups of an assembly are placed as given: no element of their transforms is snapped.
TEST_F(AsmBoxDocument, GroupTransformsAreWrittenUnsnapped) {
  // The same matrix as in the test for tiny elements, here sent through CreateAssembly, where both
  // values have to arrive bit for bit.
  const double m[9] = {1, 5e-9, 0, -5e-9, 1, 0, 0, 0, 1};
  ZILKDynamicArray<ZILKMorph3D> transforms;
  transforms.Add(ZILKMorph3D(ZILKAffine3D(m), ZILKPoint3D(7, 0, 0)));
  ZILKDynamicArray<ZILKDynamicArray<Ps_BodyTag*>> groups;
  ZILKDynamicArray<Ps_BodyTag*> group;
  group.Add(Ps_TagPointer<Ps_BodyTag>(box_));
  groups.Add(group);
  const int assembly = target_.CreateAssembly(transforms, groups, ZILKDynamicArray<ZILKMorph3D>(),
                                              ZILKDynamicArray<Ps_AssemblyTag*>());
  const std::vector<int> instances = AsmInstances(assembly);
  ASSERT_EQ(instances.size(), 1u);
  ZILKMILMorphDef written;
  ASSERT_EQ(ZILKMILTransformGetData(AsmData(instances[0]).transform, &written), zilkmil::kResultOk);
  EXPECT_EQ(written.matrix[0][1], 5e-9);
  EXPECT_EQ(written.matrix[1][0], -5e-9);
}

// An item the kernel will not place is named in a warning, never dropped silently; one refusal of
// the transform is retried and placed.
TEST_F(AsmBoxDocument, ItemsTheKernelRefusesAreRetriedOnceOrReported) {
  // The field calls says how many ZILKMILInstanceCreate calls in a row are refused. With one
  // refusal a second try gets through, and with two it fails as well. The last case also refuses a
  // single call, so a wrongful retry would succeed and show up as a placed instance.
  const struct {
    const char* name;
    ZILKMILResult answer;
    int calls;
    bool placed;
  } cases[] = {
      {"transform refused once", 61, 1, true},
      {"transform refused twice", 61, 2, false},
      {"other failure, no retry", zilkmil::kResultBadArgument, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so a warning from an earlier case cannot satisfy this one.
    AsmWarnings warnings;
    zilkmil::test::InjectResult("ZILKMILInstanceCreate", c.answer, c.calls);
    const ZILKDynamicArray<int> named =
        Place(AsmRotation(1.0, ZILKPoint3D(1, 0, 0), ZILKPoint3D(0, 5, 0)));
    // Drops what is left of the injection so that it cannot reach the kernel calls of the next
    // case.
    zilkmil::test::ClearInjections();
    EXPECT_EQ(named.Count(), c.placed ? 1 : 0);
    EXPECT_EQ(warnings.Mention("Bracket"), !c.placed);
    if (c.placed) {
      // The instance made by the retry must still have the transform that was asked for.
      ZILKMorph3D placed = Ps_InstanceTag::GetMorphOf(named[0]);
      EXPECT_TRUE(
          placed.isEqual(AsmRotation(1.0, ZILKPoint3D(1, 0, 0), ZILKPoint3D(0, 5, 0)), 1e-12));
    }
  }
}

// A component whose name the kernel refuses stands without it, and the lost name is said.
TEST_F(AsmBoxDocument, ANameTheKernelRefusesIsReported) {
  AsmWarnings warnings;
  zilkmil::test::InjectResult("ZILKMILAttribSetString", zilkmil::kResultFailure, 1);
  // Both ways of writing a string are refused once, so the name is lost whichever of them is used,
  // or if one stands in for the other.
  zilkmil::test::InjectResult("ZILKMILAttribSetUniCodeString", zilkmil::kResultFailure, 1);
  const ZILKDynamicArray<int> named = Place(AsmShift(0, 30, 0), "Lid");
  zilkmil::test::ClearInjections();
  ASSERT_EQ(named.Count(), 1);
  EXPECT_EQ(AsmInstances(Root()).size(), 1u);
  ZILKString name;
  // Passes when there is no name at all or a different one; only "Lid" itself would be wrong here.
  EXPECT_FALSE(Ps_AttribTransfer::GetAttName(named[0], name) && name == ZILKString("Lid"));
  EXPECT_TRUE(warnings.Mention("Lid"));
}

TEST_F(AsmBoxDocument, AMirroredSubAssemblyWhoseReflectionFailsIsReported) {
  int sub = AsmEmptyAssembly();
  AsmPlace(sub, box_, AsmShift(0, 0, 5));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttName(sub, ZILKString("Housing")));
  Ps_DocumentTag part(true, false);
  ASSERT_TRUE(part.AddAssembly(Ps_TagPointer<Ps_AssemblyTag>(sub)));
  // The target gets its root before the injection. Otherwise making the root would meet the
  // refused call, and the test would not reach the reflection of the sub-assembly.
  ASSERT_TRUE(target_.AddAssembly(Ps_TagPointer<Ps_AssemblyTag>(AsmEmptyAssembly())));
  AsmWarnings warnings;
  // Five refusals in a row, so that trying again at once does not help either.
  zilkmil::test::InjectResult("ZILKMILCreateEmptyAssembly", zilkmil::kResultBadArgument, 5);
  const ZILKDynamicArray<int> named = target_.AddAssemblyComponent(
      &part, ZILKAssemblyComponentTransform(AsmMirrorY(ZILKPoint3D(0, 0, 0))), nullptr,
      ZILKString("Mirror"), 1.0);
  zilkmil::test::ClearInjections();
  EXPECT_EQ(named.Count(), 0);
  // The root that was there before stays, and no half-made instance is left in it.
  EXPECT_TRUE(AsmInstances(Root()).empty());
  EXPECT_TRUE(warnings.Mention("Housing"));
}

TEST_F(AsmBoxDocument, GroupsAreInstancedWithTheirTransformAndScaleRecord) {
  const int other = Import(tag_walk::KernelSample("box10.brep"));
  // One morph with both a rotation and a scale: the kernel transform must take the rotation and
  // translation, the record the factor 2.
  ZILKMorph3D doubled = AsmRotation(0.3, ZILKPoint3D(0, 1, 0), ZILKPoint3D(4, 0, 0));
  doubled.setScale(2.0);
  ZILKDynamicArray<ZILKMorph3D> groupTransforms;
  // The transforms and groups are matched by index: the identity goes with plain, doubled with
  // scaled.
  groupTransforms.Add(ZILKMorph3D());
  groupTransforms.Add(doubled);
  ZILKDynamicArray<ZILKDynamicArray<Ps_BodyTag*>> groups;
  ZILKDynamicArray<Ps_BodyTag*> plain, scaled;
  plain.Add(Ps_TagPointer<Ps_BodyTag>(box_));
  scaled.Add(Ps_TagPointer<Ps_BodyTag>(box_));
  // Put between two real bodies, so the test also shows that the one after it is still placed.
  scaled.Add(nullptr);
  scaled.Add(Ps_TagPointer<Ps_BodyTag>(other));
  groups.Add(plain);
  groups.Add(scaled);
  int sub = AsmEmptyAssembly();
  AsmPlace(sub, other, ZILKMorph3D());
  ZILKDynamicArray<ZILKMorph3D> subTransforms;
  subTransforms.Add(AsmShift(0, 0, 100));
  ZILKDynamicArray<Ps_AssemblyTag*> subs;
  subs.Add(Ps_TagPointer<Ps_AssemblyTag>(sub));

  const int assembly = target_.CreateAssembly(groupTransforms, groups, subTransforms, subs);
  ASSERT_NE(assembly, 0);
  EXPECT_EQ(target_.GetNumberOfAssemblies(), 0) << "the document's lists are not touched";
  const std::vector<int> instances = AsmInstances(assembly);
  // One instance from plain, two from scaled and one for the sub-assembly, in that order.
  ASSERT_EQ(instances.size(), 4u) << "the zero body is skipped";
  EXPECT_EQ(AsmData(instances[0]).transform, 0);
  EXPECT_EQ(AsmScaleRecord(instances[0]).Count(), 0);
  for (int i : {1, 2}) {
    const ZILKDynamicArray<double> record = AsmScaleRecord(instances[i]);
    ASSERT_EQ(record.Count(), 1);
    EXPECT_EQ(record[0], 2.0);
    const ZILKMorph3D placed = Ps_InstanceTag::GetMorphOf(instances[i]);
    // The expected morph is rebuilt without the scale. The translation stays (4, 0, 0) and is not
    // doubled to 8.
    EXPECT_TRUE(placed.isEqual(ZILKMorph3D(doubled.affine(), doubled.translation()), 1e-12));
    // The index 3 - i turns 1 into 2 and 2 into 1, so each instance is compared with the other of
    // its group.
    EXPECT_NE(AsmData(instances[i]).transform, AsmData(instances[3 - i]).transform)
        << "each body its own transform";
  }
  EXPECT_EQ(AsmData(instances[3]).part, sub);
  EXPECT_EQ(AsmScaleRecord(instances[3]).Count(), 0);

  // A body refused twice is named in a warning.
  AsmWarnings warnings;
  zilkmil::test::InjectResult("ZILKMILInstanceCreate", 61, 2);
  const int refused =
      target_.CreateAssembly(groupTransforms, groups, ZILKDynamicArray<ZILKMorph3D>(),
                             ZILKDynamicArray<Ps_AssemblyTag*>());
  zilkmil::test::ClearInjections();
  // Both refusals fall on the first body, so of three bodies the two in the scaled group remain.
  EXPECT_EQ(AsmInstances(refused).size(), 2u);
  EXPECT_TRUE(warnings.Mention("Bracket"));
}

// top places body A twice and sub-assembly S twice; S places A too.
TEST_F(AsmBoxDocument, CopiedTreesShareTheirCopiesAndKeepInstanceAttributes) {
  const int sub = AsmEmptyAssembly();
  AsmPlace(sub, box_, AsmShift(0, 0, 30));
  const int top = AsmEmptyAssembly();
  const int first = AsmPlace(top, box_, ZILKMorph3D());
  AsmPlace(top, box_, AsmShift(15, 0, 0));
  // The name goes on the instance and not on the sub-assembly, so it must turn up on the matching
  // instance of the copy.
  const int subFirst = AsmPlace(top, sub, AsmShift(0, 40, 0));
  AsmPlace(top, sub, AsmShift(0, 80, 0));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttName(first, ZILKString("Left")));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttShow(first, 0));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttName(subFirst, ZILKString("Upper")));

  const int bodies = AsmCount(ZILKMILPartitionAskBodies);
  const int assemblies = AsmCount(ZILKMILPartitionAskAssemblies);
  int copy = 0;
  ZILKDynamicArray<int> parts;
  ASSERT_TRUE(Ps_DocumentTag::CopyEntity(top, copy, parts, false).IsSuccess());
  ASSERT_NE(copy, 0);
  // The tree reaches one body and one sub-assembly by several paths. Copying once per entity gives
  // one new body and two new assemblies, top and S; copying once per instance would give more.
  EXPECT_EQ(AsmCount(ZILKMILPartitionAskBodies), bodies + 1);
  EXPECT_EQ(AsmCount(ZILKMILPartitionAskAssemblies), assemblies + 2);
  ASSERT_EQ(parts.Count(), 1);
  EXPECT_NE(parts[0], box_);
  const std::vector<int> copied = AsmInstances(copy);
  ASSERT_EQ(copied.size(), 4u);
  EXPECT_EQ(AsmData(copied[0]).part, parts[0]);
  EXPECT_EQ(AsmData(copied[1]).part, parts[0]);
  const int subCopy = AsmData(copied[2]).part;
  EXPECT_NE(subCopy, sub);
  EXPECT_EQ(AsmData(copied[3]).part, subCopy);
  // The copy of S must place the same copied body as the copy of top, so the parts already copied
  // have to be known across levels.
  EXPECT_EQ(AsmData(AsmInstances(subCopy)[0]).part, parts[0]);
  ZILKString name;
  EXPECT_TRUE(Ps_AttribTransfer::GetAttName(copied[0], name));
  EXPECT_EQ(name, ZILKString("Left"));
  // Starts at -1 so that the 0 checked below must have been written by the call.
  int show = -1;
  EXPECT_TRUE(Ps_AttribTransfer::GetAttShow(copied[0], show));
  EXPECT_EQ(show, 0);
  EXPECT_TRUE(Ps_AttribTransfer::GetAttName(copied[2], name));
  EXPECT_EQ(name, ZILKString("Upper"));
  EXPECT_TRUE(Ps_InstanceTag::GetMorphOf(copied[3]).isEqual(AsmShift(0, 80, 0), 1e-12));

  // Flattened: one new assembly, one new body; the working assembly is gone and the original
  // tree with its part is untouched.
  ZILKDynamicArray<int> flatParts;
  ASSERT_TRUE(Ps_DocumentTag::CopyEntity(top, copy, flatParts, true).IsSuccess());
  // Counted from before the first copy, whose two assemblies still exist: 2 + 1 makes 3. The
  // bodies add up likewise to 1 + 1.
  EXPECT_EQ(AsmCount(ZILKMILPartitionAskAssemblies), assemblies + 3);
  EXPECT_EQ(AsmCount(ZILKMILPartitionAskBodies), bodies + 2);
  EXPECT_EQ(flatParts.Count(), 1);
  // Two bodies placed directly and one from each of the two placements of S make four. The
  // original top also has four instances, two of which place S.
  EXPECT_EQ(AsmInstances(copy).size(), 4u);
  EXPECT_EQ(AsmInstances(top).size(), 4u);
  ZILKMILLogical alive = 0;
  ASSERT_EQ(ZILKMILIsEntity(box_, &alive), zilkmil::kResultOk);
  EXPECT_EQ(alive, 1);
}

TEST_F(AsmBoxDocument, ATreeWhoseEmptyAssemblyCannotBeMadeCopiesAsNothing) {
  const int top = AsmEmptyAssembly();
  AsmPlace(top, box_, ZILKMorph3D());
  // Counted after top is made and before the injections, so the last check sees any assembly left
  // by either failed copy.
  const int assemblies = AsmCount(ZILKMILPartitionAskAssemblies);
  ZILKHashMap<int, int> copiedAssemblies, copiedParts;
  zilkmil::test::InjectResult("ZILKMILCreateEmptyAssembly", zilkmil::kResultBadArgument, 1);
  EXPECT_EQ(Ps_DocumentTag::CopyAssemblyTree(top, copiedAssemblies, copiedParts), 0);
  // Nothing may be entered in the maps for a failed copy, since a later lookup would take the
  // entry for a finished one.
  EXPECT_EQ(copiedAssemblies.Count(), 0);
  EXPECT_EQ(copiedParts.Count(), 0);
  // The first injection covered one call only and was used up by CopyAssemblyTree, so CopyEntity
  // needs its own.
  zilkmil::test::InjectResult("ZILKMILCreateEmptyAssembly", zilkmil::kResultBadArgument, 1);
  int copy = -1;
  ZILKDynamicArray<int> parts;
  EXPECT_TRUE(Ps_DocumentTag::CopyEntity(top, copy, parts, false).IsFailure());
  // A failed copy must reset the output to 0; the starting value -1 makes that visible.
  EXPECT_EQ(copy, 0);
  EXPECT_EQ(AsmCount(ZILKMILPartitionAskAssemblies), assemblies);
}

}  // namespace
