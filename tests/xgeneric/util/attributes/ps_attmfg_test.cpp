// The manufacturing attributes' own members: the hole position's field, the flags' reader, the
// top-face counter and the list of manufacturing entities.
#include "ps_attribtable_fixture.h"

namespace {

class AttMfg : public AttTableSession {
 protected:
  void SetUp() override {
    AttTableSession::SetUp();
    Build(MakeBox());
  }
};

// The position lives in field 1 of its three; fields 0 and 2 stay empty.
TEST_F(AttMfg, HolePositionUsesTheMiddleField) {
  const Ps_AttHolePosition& position = Ps_AttHolePosition::Instance();
  ASSERT_TRUE(position.Set(group_, ZILKMILVector{1.0, 2.0, 3.0}));
  std::vector<ZILKMILVector> field;
  EXPECT_FALSE(Ps_AttribRead::Vectors(group_, position.GetAttribDef(), 0, field));
  EXPECT_FALSE(Ps_AttribRead::Vectors(group_, position.GetAttribDef(), 2, field));
  ASSERT_TRUE(Ps_AttribRead::Vectors(group_, position.GetAttribDef(), 1, field));
  ASSERT_EQ(field.size(), 1u);
  EXPECT_TRUE(AttTableSame(field[0], ZILKMILVector{1.0, 2.0, 3.0}));
}

// A flag's reader never sets false: without the attribute it fails and leaves the flag; an
// attribute whose integer cannot be read still marks the owner, though the read fails.
TEST_F(AttMfg, FlagReaderOnlyEverSetsTrue) {
  struct Case {
    const char* what;
    int owner;
    int def;
    std::function<bool(int)> set;
    std::function<bool(int, bool&)> get;
  } cases[] = {{"threaded", group_, Ps_AttHoleThreaded::Instance().GetAttribDef(),
                [](int e) { return Ps_AttHoleThreaded::Instance().Set(e); },
                [](int e, bool& f) { return Ps_AttHoleThreaded::Instance().Get(e, f); }},
               {"point body", body_, Ps_AttMIPointBody::Instance().GetAttribDef(),
                [](int e) { return Ps_AttMIPointBody::Instance().Set(e); },
                [](int e, bool& f) { return Ps_AttMIPointBody::Instance().Get(e, f); }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    bool flag = false;
    EXPECT_FALSE(c.get(c.owner, flag));
    EXPECT_FALSE(flag);
    {
      Ps_AttribWrite empty(c.owner, c.def);
      ASSERT_TRUE(empty.Keep());
    }
    EXPECT_FALSE(c.get(c.owner, flag));
    EXPECT_TRUE(flag) << "the attribute is there";
    EXPECT_FALSE(c.set(c.owner)) << "the owner has its one attribute already";
    int n = 0;
    EXPECT_EQ(ZILKMILEntityDeleteAttribs(c.owner, c.def, &n), zilkmil::kResultOk);
    ASSERT_TRUE(c.set(c.owner));
    flag = false;
    EXPECT_TRUE(c.get(c.owner, flag));
    EXPECT_TRUE(flag);
  }
}

// The counter overwrites its value; an attribute without a value reads as no count.
TEST_F(AttMfg, TopFaceCounterOverwritesAndNeedsAValue) {
  const Ps_AttHoleTopFace& counter = Ps_AttHoleTopFace::Instance();
  int count = -1;
  {
    Ps_AttribWrite empty(face_, counter.GetAttribDef());
    ASSERT_TRUE(empty.Keep());
  }
  EXPECT_FALSE(counter.Get(face_, count));
  EXPECT_EQ(count, -1);
  for (int value : {1, 2, 7}) {
    ASSERT_TRUE(counter.Set(face_, value));
    EXPECT_TRUE(counter.Get(face_, count));
    EXPECT_EQ(count, value);
  }
  EXPECT_EQ(AttTableCount(face_, counter.GetAttribDef()), 1);
}

// Each Set replaces the whole list (an empty one too); Get hands out exactly the stored count.
TEST_F(AttMfg, ManufacturingListIsReplacedWhole) {
  const Ps_AttManfEntity& list = Ps_AttManfEntity::Instance();
  const std::vector<std::vector<int>> lists = {{7, 8, 9, 7}, {4}, {}};
  for (const std::vector<int>& values : lists) {
    ASSERT_TRUE(list.Set(body_, static_cast<int>(values.size()), values.data()));
    int count = -1;
    int* read = nullptr;
    ASSERT_TRUE(list.Get(body_, count, read)) << "an empty list is a list too";
    EXPECT_EQ(count, static_cast<int>(values.size()));
    EXPECT_EQ(std::vector<int>(read, read + count), values);
    if (read != nullptr) {
      EXPECT_EQ(ZILKMILMemoryRelease(read), zilkmil::kResultOk);
    }
  }
  EXPECT_EQ(AttTableCount(body_, list.GetAttribDef()), 1);
}

}  // namespace
