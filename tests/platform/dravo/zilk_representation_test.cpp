// Loading representations by class and factory name, and the values that name things:
// representation types and identifiers.
#include "dravo/zilk_representation.h"

#include <gtest/gtest.h>

#include <cstring>

#include "box_source_exporter.h"
#include "dravo/zilk_import_representation.h"
#include "zilkbase/zilk_hashmap.h"

namespace {

// An importer that refuses every exporter: enough to stand for a sibling library's importer.
class NullImporter : public ZILKImportRepresentation {
 public:
  using ZILKImportRepresentation::ZILKImportRepresentation;
  const ZILKRepType& GetType() const override {
    // The type is returned by reference, so it is a function-local static: it outlives the call
    // and is shared by every NullImporter.
    static const ZILKRepType type(zilk_rep_type::kPMI);
    return type;
  }
  ZILPResult Import(ZILKExportRepresentation*) override { return zilk_result::kUnsupportedRepType; }
};

// Number of Counted objects alive: the constructor adds one and the destructor takes it away, so
// zero after a failed load means that the object the factory made was deleted.
int gLiveFailures = 0;

// Factories write through a reference to the base pointer. The object is allocated with new and
// belongs to whoever receives it, which is why the tests delete what they load.
ZILPResult MakeBoxExporter(ZILKDocument* document, ZILKRepresentation*& rep) {
  rep = new box_source::BoxSourceExporter(document, 1, 1, 1);
  return zilk_result::kSuccess;
}
ZILPResult MakeNullImporter(ZILKDocument* document, ZILKRepresentation*& rep) {
  rep = new NullImporter(document);
  return zilk_result::kSuccess;
}
// A factory that fails after making something: the loader must not leak it or hand it out.
class Counted : public NullImporter {
 public:
  explicit Counted(ZILKDocument* d) : NullImporter(d) { ++gLiveFailures; }
  ~Counted() override { --gLiveFailures; }
};
// Leaves a live object in rep together with a failing result, so the loader has to look at both:
// delete the object and pass the failure on.
ZILPResult MakeAndFail(ZILKDocument* document, ZILKRepresentation*& rep) {
  rep = new Counted(document);
  return zilk_result::kFailure;
}
// Claims success but makes no object. The loader must not take the result at its word, and the
// test below expects kFailure for this pair.
ZILPResult MakeNothing(ZILKDocument*, ZILKRepresentation*& rep) {
  rep = nullptr;
  return zilk_result::kSuccess;
}

class RepresentationRegistryTest : public ::testing::Test {
 protected:
  // Factories are registered through static functions and outlive a single test. Each test
  // therefore registers the four pairs here and removes them in TearDown; a pair left behind would
  // make the next SetUp fail, since registering it again answers kInvalidValue.
  void SetUp() override {
    ASSERT_TRUE(ZILKRepresentation::RegisterFactory("TestBoxExporter", "CreateTestBoxExporter",
                                                    MakeBoxExporter)
                    .IsSuccess());
    ASSERT_TRUE(ZILKRepresentation::RegisterFactory("TestPMIImporter", "CreateTestPMIImporter",
                                                    MakeNullImporter)
                    .IsSuccess());
    ASSERT_TRUE(ZILKRepresentation::RegisterFactory("TestFailing", "CreateFailing", MakeAndFail)
                    .IsSuccess());
    ASSERT_TRUE(
        ZILKRepresentation::RegisterFactory("TestEmpty", "CreateEmpty", MakeNothing).IsSuccess());
  }
  void TearDown() override {
    for (auto [c, f] :
         {std::pair{"TestBoxExporter", "CreateTestBoxExporter"},
          std::pair{"TestPMIImporter", "CreateTestPMIImporter"},
          std::pair{"TestFailing", "CreateFailing"}, std::pair{"TestEmpty", "CreateEmpty"}}) {
      // EXPECT rather than ASSERT, so that one pair that cannot be removed does not keep the rest
      // registered.
      EXPECT_TRUE(ZILKRepresentation::UnregisterFactory(c, f).IsSuccess());
    }
  }
  // Made afresh for each test. Loaded representations point back to it, so they are deleted inside
  // the test, while it is still alive.
  box_source::BoxSourceDocument document;
};

TEST_F(RepresentationRegistryTest, RegisteredPairResolvesToAnObjectOnTheDocument) {
  ZILKExportRepresentation* exporter = nullptr;
  ASSERT_TRUE(ZILKRepresentation::LoadRepresentation("TestBoxExporter", "CreateTestBoxExporter",
                                                     &document, exporter)
                  .IsSuccess());
  ASSERT_NE(exporter, nullptr);
  EXPECT_EQ(exporter->GetDocument(), &document);
  // Types compare by value, so one built here from the name equals the exporter's own.
  EXPECT_EQ(exporter->GetType(), ZILKRepType("BRep"));
  delete exporter;

  ZILKImportRepresentation* importer = nullptr;
  ASSERT_TRUE(ZILKRepresentation::LoadRepresentation("TestPMIImporter", "CreateTestPMIImporter",
                                                     &document, importer)
                  .IsSuccess());
  ASSERT_NE(importer, nullptr);
  EXPECT_FALSE(importer->IsExporter());
  delete importer;
}

// Each row is a class name, a factory name and the code expected. The rows cover pairs that were
// not registered, null or empty names, and factories that ran but gave nothing usable.
TEST_F(RepresentationRegistryTest, FailuresHandOutNothing) {
  struct Case {
    const char* className;
    const char* factoryName;
    uint32_t expected;
  };
  const Case cases[] = {
      {"ZILKDefaultHeaderExporter", "ZILKCreateDefaultHeaderExporter", zilk_result::kNotFound},
      {"TestBoxExporter", "CreateSomethingElse", zilk_result::kNotFound},    // pair, not class
      {"CreateTestBoxExporter", "TestBoxExporter", zilk_result::kNotFound},  // order matters
      {nullptr, "CreateTestBoxExporter", zilk_result::kNullArgument},
      {"TestBoxExporter", "", zilk_result::kNullArgument},
      {"TestFailing", "CreateFailing", zilk_result::kFailure},
      {"TestEmpty", "CreateEmpty", zilk_result::kFailure},
  };
  for (const Case& c : cases) {
    // Starts from a non-null value that is never dereferenced. Finding nullptr afterwards proves
    // that the loader cleared the pointer itself, even when it failed before calling a factory.
    ZILKRepresentation* rep = reinterpret_cast<ZILKRepresentation*>(0x1);
    EXPECT_EQ(
        ZILKRepresentation::LoadRepresentation(c.className, c.factoryName, &document, rep).Code(),
        c.expected)
        << (c.className ? c.className : "(null)") << " / " << c.factoryName;
    EXPECT_EQ(rep, nullptr);
  }
  // Only the TestFailing row builds a Counted: the count goes to 1 in MakeAndFail and must be back
  // at 0 here.
  EXPECT_EQ(gLiveFailures, 0);
}

TEST_F(RepresentationRegistryTest, DirectionIsChecked) {
  // An importer is never handed out where an exporter is asked for, and the other way round.
  ZILKExportRepresentation* exporter = reinterpret_cast<ZILKExportRepresentation*>(0x1);
  // The static type of the last argument tells the loader which direction is wanted. The pair is
  // registered and its factory succeeds, so the answer is kUnsupportedRepType and not kNotFound.
  EXPECT_EQ(ZILKRepresentation::LoadRepresentation("TestPMIImporter", "CreateTestPMIImporter",
                                                   &document, exporter)
                .Code(),
            zilk_result::kUnsupportedRepType);
  EXPECT_EQ(exporter, nullptr);
  ZILKImportRepresentation* importer = reinterpret_cast<ZILKImportRepresentation*>(0x1);
  EXPECT_EQ(ZILKRepresentation::LoadRepresentation("TestBoxExporter", "CreateTestBoxExporter",
                                                   &document, importer)
                .Code(),
            zilk_result::kUnsupportedRepType);
  EXPECT_EQ(importer, nullptr);
}

TEST_F(RepresentationRegistryTest, RegistrationRules) {
  EXPECT_EQ(ZILKRepresentation::RegisterFactory("TestBoxExporter", "CreateTestBoxExporter",
                                                MakeNullImporter)
                .Code(),
            zilk_result::kInvalidValue);  // the first registration stays
  // The refused null factory leaves no entry behind, so unregistering the same pair next answers
  // kNotFound.
  EXPECT_EQ(ZILKRepresentation::RegisterFactory("X", "Y", nullptr).Code(),
            zilk_result::kNullArgument);
  EXPECT_EQ(ZILKRepresentation::UnregisterFactory("X", "Y").Code(), zilk_result::kNotFound);
}

TEST(RepTypesTest, OrderedSetOfNames) {
  ZILKRepTypes types;
  // Adding a name twice succeeds but changes nothing: four calls leave three types, and "BRep"
  // keeps its first position.
  for (const char* name : {"BRep", "PMI", "BRep", "Assembly"}) {
    EXPECT_TRUE(types.Add(ZILKRepType(name)).IsSuccess());
  }
  EXPECT_EQ(types.Add(ZILKRepType("")).Code(), zilk_result::kInvalidValue);
  ASSERT_EQ(types.Count(), 3);
  EXPECT_STREQ(types.At(0).GetName(), "BRep");
  EXPECT_STREQ(types.At(1).GetName(), "PMI");
  EXPECT_STREQ(types.At(2).GetName(), "Assembly");
  // With three types the last index is 2. Index 3 gives an empty type instead of an error, so
  // callers can test IsEmpty().
  EXPECT_TRUE(types.At(3).IsEmpty());
  EXPECT_TRUE(types.Contains(ZILKRepType(zilk_rep_type::kAssembly)));
  EXPECT_FALSE(types.Contains(ZILKRepType(zilk_rep_type::kMesh)));
}

TEST(IdentifierTest, EqualityAndHashFollowTheEntityOnly) {
  // Only the addresses of these variables matter: each stands for a source entity.
  int a = 0, b = 0;
  const ZILKIdentifier face(&a, "ZILKBRepTypeFace", nullptr, "Ps_FaceTag");
  const ZILKIdentifier sameEntity(&a, "ZILKBRepTypeShell", nullptr, "Ps_ShellTag");
  const ZILKIdentifier other(&b, "ZILKBRepTypeFace", nullptr, "Ps_FaceTag");
  EXPECT_EQ(face, sameEntity);
  // Equal identifiers must hash alike, or a hash table could miss an entry that compares equal.
  EXPECT_EQ(face.Hash(), sameEntity.Hash());
  EXPECT_NE(face, other);
  EXPECT_TRUE(face.IsValid());
  EXPECT_FALSE(ZILKIdentifier().IsValid());
  // A type and a class name do not make an identifier valid; the entity must be non-null.
  EXPECT_FALSE(ZILKIdentifier(nullptr, "ZILKBRepTypeFace", nullptr, "Ps_FaceTag").IsValid());
  EXPECT_TRUE(face.HasType("ZILKBRepTypeFace"));
  // One letter short of the real name: HasType compares whole names, not prefixes.
  EXPECT_FALSE(face.HasType("ZILKBRepTypeFac"));
  // A default identifier gives empty strings and not null, so the result can go straight to string
  // functions.
  EXPECT_STREQ(ZILKIdentifier().GetClassName(), "");
  EXPECT_STREQ(ZILKIdentifier().GetType(), "");
}

TEST(IdentifierTest, TablesKeyOnTheEntityOnly) {
  // A cache keyed by identifiers finds an entry whatever type, representation or class name the
  // asking identifier carries, and keeps its entries through growth.
  ZILKHashMap<ZILKIdentifier, int> cache;
  // The elements are never read, so they stay uninitialized; their 40 distinct addresses are the
  // keys.
  int entities[40];
  for (int i = 0; i < 40; ++i) {
    ASSERT_TRUE(
        cache.Insert(ZILKIdentifier(&entities[i], "ZILKBRepTypeFace", nullptr, "Ps_FaceTag"), i));
  }
  // Same entity as entry 3 under another type and class name, so it counts as a duplicate. Insert
  // answers false, the count stays 40, and the loop below still finds 3 there, not 99.
  EXPECT_FALSE(
      cache.Insert(ZILKIdentifier(&entities[3], "ZILKBRepTypeShell", nullptr, "Other"), 99));
  EXPECT_EQ(cache.Count(), 40);
  for (int i = 0; i < 40; ++i) {
    // No entry holds -1, so a Get that reported success without writing a value would be noticed.
    int value = -1;
    ASSERT_TRUE(cache.Get(ZILKIdentifier(&entities[i], "", nullptr, "x"), value)) << i;
    EXPECT_EQ(value, i);
  }
  // The documented mix of the entity's two halves.
  const ZILKIdentifier id(reinterpret_cast<void*>(uintptr_t(0x1234567887654321ull)), "", nullptr,
                          "");
  EXPECT_EQ(int32_t(id.Hash()), zilk_hash::MixInt64(0x1234567887654321ull));
}

TEST(IdentifierTest, ClassNameIsCopiedAndBounded) {
  char name[] = "Ps_FaceTag";
  const ZILKIdentifier id(nullptr, "", nullptr, name);
  name[0] = 'X';  // the caller's buffer may change or go away
  EXPECT_STREQ(id.GetClassName(), "Ps_FaceTag");
  // At 100 characters the name is over the limit and is cut. kMaxClassName counts characters
  // without the terminator, as strlen does.
  const std::string longName(100, 'n');
  const ZILKIdentifier cut(nullptr, "", nullptr, longName.c_str());
  EXPECT_EQ(std::strlen(cut.GetClassName()), size_t(ZILKIdentifier::kMaxClassName));
}

}  // namespace
