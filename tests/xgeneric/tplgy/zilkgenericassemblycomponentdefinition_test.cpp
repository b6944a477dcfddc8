// Component definitions: the assembly test and the cutting of a part's version from its name.
#include "tplgy/zilkgenericassemblycomponentdefinition.h"

#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "tplgy/ps_assemblytag.h"
#include "tplgy/ps_bodytag.h"
#include "zilktest/topology_description.h"

namespace {

TEST(ComponentDefinitionName, VersionSuffixIsCutOnlyAfterTheFirstCharacter) {
  struct Row {
    const char* name;
    const char* expected;
  };
  for (const Row& row : {Row{"bracket;3", "bracket"}, Row{"bracket;3;4", "bracket"},
                         Row{";3", ";3"}, Row{"bracket", "bracket"}, Row{"", ""}, Row{"a;", "a"}}) {
    ZILKString name(row.name);
    ZILKGenericAssemblyComponentDefinition::CutVersionSuffix(name);
    EXPECT_EQ(name, ZILKString(row.expected)) << row.name;
  }
}

using ComponentDefinition = ConnectorSession;

TEST_F(ComponentDefinition, AssembliesAndTheNullDefinitionAreAssemblies) {
  zilkmil::testing::TopologyDescription box = zilkmil::testing::BoxDescription();
  int body = 0, assembly = 0;
  ASSERT_EQ(box.Make(ZILKMILCreateSolidTplgy, &body, nullptr, nullptr), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
  EXPECT_TRUE(ZILKGenericAssemblyComponentDefinition::IsAssemblyTag(0));
  EXPECT_TRUE(Ps_TagPointer<Ps_AssemblyTag>(assembly)->IsAssembly());
  EXPECT_FALSE(Ps_TagPointer<Ps_BodyTag>(body)->IsAssembly());

  // The name readers belong to the attribute layer: until it is here they say so and leave the
  // caller's text alone, and nothing counts as a part-definition assembly.
  ZILKString name("kept");
  EXPECT_EQ(Ps_TagPointer<Ps_BodyTag>(body)->GetName(name).Code(), zilk_result::kNotImplemented);
  EXPECT_EQ(name, ZILKString("kept"));
  EXPECT_EQ(Ps_TagPointer<Ps_AssemblyTag>(assembly)->GetStoragePath(name).Code(),
            zilk_result::kNotImplemented);
  EXPECT_FALSE(Ps_TagPointer<Ps_AssemblyTag>(assembly)->IsPartDefinition());
  EXPECT_FALSE(ZILKGenericAssemblyComponentDefinition::IsPartDefinitionTag(0));
}

}  // namespace
