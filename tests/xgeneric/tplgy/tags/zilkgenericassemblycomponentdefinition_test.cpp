// Component definitions: the assembly test and the cutting of a part's version from its name.
#include "tplgy/tags/zilkgenericassemblycomponentdefinition.h"

#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_instancetag.h"
#include "util/attributes/ps_attname.h"
#include "util/attributes/ps_attstoragepath.h"
#include "util/attributes/zilkgenericattpartdefinition.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilktest/topology_description.h"

namespace {

// Each row pairs an input with the text expected after the cut. The cut falls at the first ';'
// whose index is at least 1 and takes everything after it, so "bracket;3;4" loses both suffixes
// and "a;" loses just its separator. In ";3" the separator is at index 0, and cutting there would
// leave an empty name, so the text stays whole.
TEST(ComponentDefinitionName, VersionSuffixIsCutOnlyAfterTheFirstCharacter) {
  struct Row {
    const char* name;
    const char* expected;
  };
  for (const Row& row : {Row{"bracket;3", "bracket"}, Row{"bracket;3;4", "bracket"},
                         Row{";3", ";3"}, Row{"bracket", "bracket"}, Row{"", ""}, Row{"a;", "a"}}) {
    // The cut edits its argument in place, so each row needs a string of its own.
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
  // Tag 0 counts as an assembly but, as the last check of this test shows, not as a part
  // definition. A caller that may hold a null tag gets a different answer from each query.
  EXPECT_TRUE(ZILKGenericAssemblyComponentDefinition::IsAssemblyTag(0));
  EXPECT_TRUE(Ps_TagPointer<Ps_AssemblyTag>(assembly)->IsAssembly());
  EXPECT_FALSE(Ps_TagPointer<Ps_BodyTag>(body)->IsAssembly());

  // Without name, storage path or part-definition attributes the caller's text stays and nothing
  // counts as a part-definition assembly.
  ZILKString name("kept");
  // Success does not mean that a name was found: the call also succeeds when it leaves the
  // argument untouched. A caller has to preset the text it wants to fall back on.
  EXPECT_TRUE(Ps_TagPointer<Ps_BodyTag>(body)->GetName(name).IsSuccess());
  EXPECT_EQ(name, ZILKString("kept"));
  EXPECT_TRUE(Ps_TagPointer<Ps_AssemblyTag>(assembly)->GetStoragePath(name).IsSuccess());
  EXPECT_EQ(name, ZILKString("kept"));
  EXPECT_FALSE(Ps_TagPointer<Ps_AssemblyTag>(assembly)->IsPartDefinition());
  EXPECT_FALSE(ZILKGenericAssemblyComponentDefinition::IsPartDefinitionTag(0));
}

// Names as the assembly exporter reads them: the Unicode name before the narrow one, a part's
// name cut before its first ';' (not when the ';' comes first), an assembly's and an instance's
// never cut.
TEST_F(ComponentDefinition, NamesStoragePathsAndPartDefinitionsComeFromTheAttributes) {
  zilkmil::testing::TopologyDescription box = zilkmil::testing::BoxDescription();
  int body = 0, assembly = 0, instance = 0;
  ASSERT_EQ(box.Make(ZILKMILCreateSolidTplgy, &body, nullptr, nullptr), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
  // The instance places the body in the assembly, which gives the test a third kind of entity
  // whose name can be read.
  ZILKMILInstanceDef placed;
  placed.part = body;
  placed.assembly = assembly;
  ASSERT_EQ(ZILKMILInstanceCreate(&placed, &instance), zilkmil::kResultOk);

  struct Row {
    int entity;
    const wchar_t* narrow;   // null: no narrow name
    const wchar_t* unicode;  // null: no Unicode name
    const wchar_t* expected;
  };
  // The name is chosen first and cut afterwards. With "narrow;1" and "Träger;7" the Unicode text
  // wins and is then cut to "Träger". With ";only" the Unicode text still wins over "narrow",
  // although nothing can be cut from it.
  const Row rows[] = {
      {body, L"bracket;3", nullptr, L"bracket"},
      {body, L"narrow;1", L"Tr\u00e4ger;7", L"Tr\u00e4ger"},
      {body, L"narrow", L";only", L";only"},
      {body, L"narrow;2", L"", L"narrow"},  // an empty Unicode name does not count
      {assembly, L"top;A", nullptr, L"top;A"},
      {assembly, L"top", L"T\u00f6p;B", L"T\u00f6p;B"},
  };
  for (const Row& row : rows) {
    int deleted = 0;
    // Rows share the same body and assembly, so both attributes are removed first. Otherwise a row
    // without a Unicode name could read one left by an earlier row. The first row has nothing to
    // delete, and the call must succeed there too.
    for (int def : {Ps_AttName::Instance().GetAttribDef(),
                    ZILKGenericAttUnicodeName::Instance().GetAttribDef()}) {
      ASSERT_EQ(ZILKMILEntityDeleteAttribs(row.entity, def, &deleted), zilkmil::kResultOk);
    }
    if (row.narrow) {
      ASSERT_TRUE(Ps_AttName::Instance().Set(row.entity, ZILKString(row.narrow)));
    }
    // A null pointer skips the attribute, while L"" goes through Set, so a missing name and an
    // empty one are separate cases.
    if (row.unicode) {
      ASSERT_TRUE(ZILKGenericAttUnicodeName::Instance().Set(row.entity, ZILKString(row.unicode)));
    }
    // No row expects "preset", so a read that finds no name fails the comparison.
    ZILKString name("preset");
    EXPECT_TRUE(ZILKGenericAssemblyComponentDefinition::GetNameOf(row.entity, name).IsSuccess());
    EXPECT_EQ(name, ZILKString(row.expected)) << row.expected;
  }

  // An instance's name is read whole, the Unicode one first; without one the text stays.
  ZILKString name("preset");
  Ps_TagPointer<Ps_InstanceTag>(instance)->GetName(name);
  EXPECT_EQ(name, ZILKString("preset"));
  ASSERT_TRUE(Ps_AttName::Instance().Set(instance, ZILKString("leg;1")));
  Ps_TagPointer<Ps_InstanceTag>(instance)->GetName(name);
  EXPECT_EQ(name, ZILKString("leg;1"));
  // The narrow "leg;1" is still attached here, so reading the new text proves that the Unicode
  // name takes precedence.
  ASSERT_TRUE(ZILKGenericAttUnicodeName::Instance().Set(instance, ZILKString(L"B\u00e9in;2")));
  Ps_TagPointer<Ps_InstanceTag>(instance)->GetName(name);
  EXPECT_EQ(name, ZILKString(L"B\u00e9in;2"));

  const ZILKString path(L"C:\\parts\\B\u00e9in.prt");
  ASSERT_TRUE(Ps_AttStoragePath::Instance().Set(assembly, path));
  ZILKString read;
  EXPECT_TRUE(Ps_TagPointer<Ps_AssemblyTag>(assembly)->GetStoragePath(read).IsSuccess());
  EXPECT_EQ(read, path);

  int other = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&other), zilkmil::kResultOk);
  // Both assemblies carry the attribute and differ just in the case of its value, so its presence
  // alone does not make a part definition.
  ASSERT_TRUE(ZILKGenericAttPartDefinition::Instance().Set(assembly, ZILKString("true")));
  ASSERT_TRUE(ZILKGenericAttPartDefinition::Instance().Set(other, ZILKString("True")));
  EXPECT_TRUE(Ps_TagPointer<Ps_AssemblyTag>(assembly)->IsPartDefinition());
  EXPECT_FALSE(Ps_TagPointer<Ps_AssemblyTag>(other)->IsPartDefinition()) << "case counts";
}

}  // namespace
