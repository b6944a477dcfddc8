// The manufacturing and PMI attribute table: every accessor of its sixty classes writes its owner
// on a real part and reads the value back, refuses entities outside its owners, and answers a
// second write as its form says; the kernel holds each definition as the table describes it.
#include <cstring>
#include <string>

#include "ps_attribtable_fixture.h"

namespace {

using AttTable = AttTableSession;

const Ps_AttribTableEntry* AttTableFind(const char* name) {
  for (const Ps_AttribTableEntry* entry : Ps_AttribTable()) {
    if (std::strcmp(entry->name, name) == 0) return entry;
  }
  return nullptr;
}

TEST_F(AttTable, RowsHoldTheStoredNamesOwnersAndFields) {
  const auto& table = Ps_AttribTable();
  int mfg = 0, pmi = 0;
  for (const Ps_AttribTableEntry* entry : table) (entry->nNames == 0 ? mfg : pmi)++;
  EXPECT_EQ(mfg, 47);
  EXPECT_EQ(pmi, 14) << "13 classes and the text's height";

  const Ps_AttribTableEntry* text = AttTableFind("ZILATTRIB_PMI_TEXT");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->nFields, 12);
  EXPECT_EQ(text->nNames, 13);
  EXPECT_STREQ(text->names[11], "Height");
  EXPECT_EQ(text->types[11], zilkmil::kFieldDoubles);
  EXPECT_STREQ(text->names[12], "Color");
  struct Named {
    const char* definition;
    int field;
    const char* name;
  } named[] = {{"ZILATTRIB_PMI_DRF", 1, "DatumReferenceFramNote"},
               {"ZILATTRIB_PMI_GEOM_TOL", 11, "AllARound"},
               {"ZILATTRIB_PMI_DISPLAY", 1, "Display Plane Normal"},
               {"ZILATTRIB_PMI_TEXT_HEIGHT", 0, "Height"}};
  for (const Named& n : named) {
    const Ps_AttribTableEntry* entry = AttTableFind(n.definition);
    ASSERT_NE(entry, nullptr) << n.definition;
    EXPECT_STREQ(entry->names[n.field], n.name) << n.definition;
  }
  struct Owned {
    const char* definition;
    std::vector<int> owners;
    int defClass;
  } owned[] = {
      {"ZILATTRIB_HLTOPFACE",
       {zilkmil::kClassBody, zilkmil::kClassFace, zilkmil::kClassSurface},
       zilkmil::kAttribDefClassSingle},
      {"ZILATTRIB_MI_BODY", {zilkmil::kClassBody}, zilkmil::kAttribDefClassSingle},
      {"ZILATTRIB_NOTE", {zilkmil::kClassGroup}, zilkmil::kAttribDefClassMultiple},
      {"ZILATTRIB_PMI_FLAGNOTE", {zilkmil::kClassGroup}, zilkmil::kAttribDefClassMultiple},
      {"ZILATTRIB_MFGENTS",
       {zilkmil::kClassAssembly, zilkmil::kClassInstance, zilkmil::kClassBody,
        zilkmil::kClassRegion, zilkmil::kClassShell, zilkmil::kClassFace, zilkmil::kClassLoop,
        zilkmil::kClassEdge, zilkmil::kClassVertex, zilkmil::kClassGroup, zilkmil::kClassSurface,
        zilkmil::kClassCurve, zilkmil::kClassPoint},
       zilkmil::kAttribDefClassSingle}};
  for (const Owned& o : owned) {
    const Ps_AttribTableEntry* entry = AttTableFind(o.definition);
    ASSERT_NE(entry, nullptr) << o.definition;
    EXPECT_EQ(std::vector<int>(entry->owners, entry->owners + entry->nOwners), o.owners)
        << o.definition;
    EXPECT_EQ(entry->defClass, o.defClass) << o.definition;
  }
  for (const Ps_AttribTableEntry* entry : table) {
    SCOPED_TRACE(entry->singleton);
    EXPECT_TRUE(entry->nNames == 0 || entry->nNames >= entry->nFields);
    EXPECT_EQ(entry->registration == Ps_AttribForm::kAsserting, entry->source != nullptr);
    const bool ownGroup = std::none_of(std::begin(owned), std::end(owned), [&](const Owned& o) {
      return std::strcmp(o.definition, entry->name) == 0;
    });
    if (!ownGroup) continue;
    EXPECT_EQ(std::vector<int>(entry->owners, entry->owners + entry->nOwners),
              std::vector<int>{zilkmil::kClassGroup});
  }
}

// Each class registers its definition as its row says: the kernel's description of it has the
// row's name, class, owners and field types.
TEST_F(AttTable, EveryClassRegistersItsRow) {
  for (const AttTableClass& c : AttTableClasses()) {
    const Ps_AttribTableEntry& entry = *c.entry;
    SCOPED_TRACE(entry.singleton);
    const int def = c.def();
    ASSERT_NE(def, 0);
    EXPECT_EQ(def, Ps_AttribDefUtil::Find(entry.name));
    EXPECT_EQ(c.def(), def) << "one definition per class";
    ZILKMILAttribDefnDef stored;
    ASSERT_EQ(ZILKMILGetAttribDef(def, &stored), zilkmil::kResultOk);
    EXPECT_STREQ(stored.name, entry.name);
    EXPECT_EQ(stored.def_class, entry.defClass);
    EXPECT_EQ(std::vector<int>(stored.owner_types, stored.owner_types + stored.n_owner_types),
              std::vector<int>(entry.owners, entry.owners + entry.nOwners));
    EXPECT_EQ(std::vector<int>(stored.field_types, stored.field_types + stored.n_fields),
              std::vector<int>(entry.types, entry.types + entry.nFields));
    EXPECT_EQ(ZILKMILMemoryRelease(const_cast<char*>(stored.name)), zilkmil::kResultOk);
    EXPECT_EQ(ZILKMILMemoryRelease(const_cast<int*>(stored.owner_types)), zilkmil::kResultOk);
    EXPECT_EQ(ZILKMILMemoryRelease(const_cast<int*>(stored.field_types)), zilkmil::kResultOk);
  }
}

// On a group of the sample part (a face of it, or the part, where the definition wants those):
// every accessor reads back what it wrote, also after all the others wrote theirs; an entity
// outside the owners gets nothing; a second write with another value is refused (one attribute
// per write), overwrites, or adds a note behind the first, as the form says.
TEST_F(AttTable, EveryAccessorReadsBackItsValueAndKeepsToItsOwners) {
  Build(Import(AttTableBottomModel()), 5);
  const std::vector<int> edges = List(ZILKMILBodyGetEdges, body_);
  const std::vector<int> coedges = List(ZILKMILBodyGetCoedges, body_);
  ASSERT_FALSE(edges.empty());
  ASSERT_FALSE(coedges.empty());

  const std::vector<AttTableCase> cases = AttTableCases(1);
  for (const AttTableCase& c : cases) {
    const int owner = OwnerFor(*c.entry);
    EXPECT_TRUE(c.set(owner)) << c.name;
    EXPECT_TRUE(c.check(owner)) << c.name << " right after its write";
  }
  ExpectAll(cases, "after every write");

  for (const AttTableCase& c : cases) {
    int outsider = 0;
    for (int candidate : {face_, edges.front(), coedges.front(), body_}) {
      int entityClass = 0;
      ASSERT_EQ(ZILKMILEntityGetClass(candidate, &entityClass), zilkmil::kResultOk);
      if (!AttTableOwns(*c.entry, entityClass)) {
        outsider = candidate;
        break;
      }
    }
    ASSERT_NE(outsider, 0) << c.name;
    const int before = AttTableCount(outsider, c.def());
    EXPECT_FALSE(c.set(outsider)) << c.name;
    EXPECT_EQ(AttTableCount(outsider, c.def()), before) << c.name;
    EXPECT_FALSE(c.check(outsider)) << c.name;
  }

  const std::vector<AttTableCase> again = AttTableCases(500);
  ASSERT_EQ(again.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const AttTableCase& c = again[i];
    const int owner = OwnerFor(*c.entry);
    const bool set = c.set(owner);
    switch (c.Second()) {
      case AttTableSecond::kRefused:
        EXPECT_FALSE(set) << c.name;
        EXPECT_TRUE(cases[i].check(owner)) << c.name << " keeps the first value";
        EXPECT_EQ(AttTableCount(owner, c.def()), 1) << c.name;
        break;
      case AttTableSecond::kOverwrites:
        EXPECT_TRUE(set) << c.name;
        EXPECT_TRUE(c.check(owner)) << c.name << " reads the second value";
        EXPECT_EQ(AttTableCount(owner, c.def()), 1) << c.name;
        break;
      case AttTableSecond::kAdds:
        EXPECT_TRUE(set) << c.name;
        EXPECT_TRUE(cases[i].check(owner)) << c.name << " reads the first note";
        EXPECT_EQ(AttTableCount(owner, c.def()), 2) << c.name;
        break;
    }
  }
}

// A registration the kernel refuses: an asserting class reports it at its own source and holds
// 0, a silent class holds what the kernel left; either way its accessors fail, and the next
// Instance after Clear registers the definition.
TEST_F(AttTable, RefusedRegistrationLeavesTheClassWithoutADefinition) {
  const int body = MakeBox();
  int group = 0;
  ASSERT_EQ(ZILKMILGroupCreateFromEntities(body, zilkmil::kClassGroupClass, 0, nullptr, &group),
            zilkmil::kResultOk);
  struct Case {
    const char* what;
    const char* creation;
    bool asserts;
    const char* source;
    std::function<int()> def;
    std::function<bool()> set;
    std::function<void()> clear;
  } cases[] = {
      {"asserting, named fields", "ZILKMILCreateAttribDef_2", true, "ps_attdatum.cpp",
       ATT_TABLE_DEF(Ps_AttDatum),
       [group] { return Ps_AttDatum::Instance().SetDatumLabel(group, ZILKString(L"A")); },
       [] { Ps_AttDatum::Clear(); }},
      {"silent, named fields", "ZILKMILCreateAttribDef_2", false, nullptr,
       ATT_TABLE_DEF(Ps_AttPMIDisplay),
       [group] {
         return Ps_AttPMIDisplay::Instance().SetDisplayPoint(group, ZILKMILVector{1, 2, 3});
       },
       [] { Ps_AttPMIDisplay::Clear(); }},
      {"silent, plain", "ZILKMILCreateAttribDef", false, nullptr, ATT_TABLE_DEF(Ps_AttHoleDiameter),
       [group] { return Ps_AttHoleDiameter::Instance().Set(group, 4.5); },
       [] { Ps_AttHoleDiameter::Clear(); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.clear();
    Gk_ErrMgr::resetCounters();
    zilkmil::test::InjectResult(c.creation, zilkmil::kResultFailure);
    EXPECT_EQ(c.def(), 0);
    EXPECT_EQ(Gk_ErrMgr::assertionCount(), c.asserts ? 1 : 0);
    if (c.asserts) {
      EXPECT_EQ(Gk_ErrMgr::lastAssertFile(), c.source);
    }
    EXPECT_FALSE(c.set());
    c.clear();
    EXPECT_NE(c.def(), 0);
    EXPECT_TRUE(c.set());
    c.clear();
  }
}

}  // namespace
