// The document's utilities: manifold pieces of a general body, faces taken out as sheets by
// surface kind, body and shell caches, face numbering across bodies and assemblies, placement
// normalisation and the attributes carried from one instance to another.
#include <cmath>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/document/ps_documentutilities.h"
#include "tplgy/tag_walk.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodycache.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/tags/ps_shellcache.h"
#include "tplgy/testbodycreator.h"
#include "tplgy/testsolids.h"
#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attpstag.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/ps_morph.h"

namespace {

using AsmUtilities = TopologySession;

// Bodies are summed one after another with no look for coincident faces, so two bodies covering
// the same region count it twice. An empty list gives 0.
double AsmFaceArea(const std::vector<int>& bodies) {
  double area = 0.0;
  for (int body : bodies) {
    for (int face : testbody::List(ZILKMILBodyGetFaces, body)) area += testbody::Amount(face);
  }
  return area;
}

ZILKHashList<int> AsmCodes(std::initializer_list<int> codes) {
  ZILKHashList<int> set;
  for (int code : codes) set.Add(code);
  return set;
}

// A std::vector lets one EXPECT_EQ compare count, order and values together and print the tags
// when they differ.
std::vector<int> AsmVector(const ZILKDynamicArray<int>& tags) {
  std::vector<int> out;
  for (int tag : tags) out.push_back(tag);
  return out;
}

// ASSERT_EQ cannot be used in a function that returns a value, so a refused creation is only
// recorded here and the calling test runs on with whatever instance holds, which starts as 0.
int AsmInstance(int assembly, int part) {
  ZILKMILInstanceDef definition;
  definition.assembly = assembly;
  definition.part = part;
  int instance = 0;
  EXPECT_EQ(ZILKMILInstanceCreate(&definition, &instance), zilkmil::kResultOk);
  return instance;
}

TEST_F(AsmUtilities, PlanarFacesOfBottomComeOutAsOneSheetEach) {
  const int bottom = Import(tag_walk::OcctSample("Bottom.brep"));
  ASSERT_NE(bottom, 0);
  const ZILKHashList<int> planes = AsmCodes({1});
  std::vector<int> planar;
  // The expected faces are picked with the same predicate and code set that the extraction gets,
  // so the test measures the extraction against FaceHasSurfaceType and not against a
  // classification of its own.
  for (int face : List(ZILKMILBodyGetFaces, bottom)) {
    if (Ps_DocumentTag::FaceHasSurfaceType(planes, face)) planar.push_back(face);
  }
  ASSERT_FALSE(planar.empty());
  // Summed before the extraction runs, so the reference does not depend on what the extraction
  // does to the body.
  double planarArea = 0.0;
  for (int face : planar) planarArea += testbody::Amount(face);

  Ps_DocumentTag document(true, false);
  ZILKDynamicArray<int> sheets;
  ASSERT_TRUE(document.ExtractFacesBySurfaceType(bottom, sheets, planes));
  ASSERT_EQ(sheets.Count(), static_cast<int>(planar.size()));
  for (int sheet : sheets) {
    EXPECT_EQ(testbody::BodyType(sheet), zilkmil::kBodyTypeSheet);
    EXPECT_EQ(List(ZILKMILBodyGetFaces, sheet).size(), 1u);
  }
  EXPECT_NEAR(AsmFaceArea(AsmVector(sheets)), planarArea, 1e-6 * planarArea);

  // Code 0 selects the body itself; a kind the body lacks selects nothing.
  ZILKDynamicArray<int> whole;
  ASSERT_TRUE(document.ExtractFacesBySurfaceType(bottom, whole, AsmCodes({0})));
  // The result must be the tag passed in, not a copy of the body.
  EXPECT_EQ(AsmVector(whole), std::vector<int>{bottom});
  const int box = Import(tag_walk::KernelSample("box10.brep"));
  // Code 4 is the sphere's in the table of the next test. Both signs of an empty selection are
  // checked: the false result and the untouched array.
  ZILKDynamicArray<int> none;
  EXPECT_FALSE(document.ExtractFacesBySurfaceType(box, none, AsmCodes({4})));
  EXPECT_EQ(none.Count(), 0);
}

// The importers' selection codes, not the export kinds of the surface tags (which number torus 6,
// spun 7, swept 9, blend 11).
TEST_F(AsmUtilities, SelectionCodesOfSurfaceKinds) {
  const struct {
    const char* name;
    testsolid::Kind kind;
    int code;
    // The number the other table gives this kind, or 0 for a row without that check. For the
    // torus, 5 must match and 6 must not, since 6 selects spun faces here.
    int otherTable;
  } cases[] = {
      {"torus", testsolid::Kind::kTorus, 5, 6},
      {"spun", testsolid::Kind::kSpunSheet, 6, 7},
      {"offset", testsolid::Kind::kOffsetSheet, 8, 0},
      {"sphere", testsolid::Kind::kSphere, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int body = testsolid::MakeSolid(c.kind);
    ASSERT_NE(body, 0);
    // One matching face is enough for found, while a single face answering to the other table's
    // number fails the test.
    bool found = false, other = false;
    for (int face : List(ZILKMILBodyGetFaces, body)) {
      found = found || Ps_DocumentTag::FaceHasSurfaceType(AsmCodes({c.code}), face);
      if (c.otherTable != 0) {
        other = other || Ps_DocumentTag::FaceHasSurfaceType(AsmCodes({c.otherTable}), face);
      }
    }
    EXPECT_TRUE(found);
    EXPECT_FALSE(other);
  }
}

TEST_F(AsmUtilities, AGeneralBodyGivesManifoldPiecesWithAllItsFaceArea) {
  const int box = Import(tag_walk::KernelSample("box10.brep"));
  // A second import supplies the sheet, so the first box keeps its own faces and the donor can
  // serve below as a body that needs no split.
  const int donor = Import(tag_walk::KernelSample("box10.brep"));
  int sheet = 0;
  const int face = List(ZILKMILBodyGetFaces, donor)[2];
  ASSERT_EQ(ZILKMILFaceMakeSheetBody(1, &face, &sheet), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILRegionCombineBodies(List(ZILKMILBodyGetLumps, box)[0], sheet),
            zilkmil::kResultOk);
  ASSERT_EQ(testbody::BodyType(box), zilkmil::kBodyTypeGeneral);
  // Measured after the sheet has joined the box and before any split, so the pieces have to
  // account for the sheet's face as well.
  const double area = AsmFaceArea({box});

  // When the kernel cannot split it, the body stands for itself.
  zilkmil::test::InjectResult("ZILKMILBodyExtractManifoldBodies", zilkmil::kResultBadArgument);
  EXPECT_EQ(AsmVector(Ps_DocumentTag::GetManifoldBodies(box)), std::vector<int>{box});
  // Cleared before the real split, so that no forced result can reach it.
  zilkmil::test::ClearInjections();

  const std::vector<int> pieces = AsmVector(Ps_DocumentTag::GetManifoldBodies(box));
  ASSERT_EQ(pieces.size(), 2u);
  for (int piece : pieces) EXPECT_NE(testbody::BodyType(piece), zilkmil::kBodyTypeGeneral);
  EXPECT_NEAR(AsmFaceArea(pieces), area, 1e-6 * area);

  // A body that is already manifold comes back as itself, and tag 0 gives an empty list.
  EXPECT_EQ(AsmVector(Ps_DocumentTag::GetManifoldBodies(donor)), std::vector<int>{donor});
  EXPECT_TRUE(Ps_DocumentTag::GetManifoldBodies(0).IsEmpty());
}

TEST_F(AsmUtilities, FillingTheCachesTwiceMakesNoNewCache) {
  const int listed = MakeBox();
  const int placed = MakeBox();
  int assembly = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
  // Placed twice on purpose: caches go by body, not by placement, so the listed box and this one
  // make 2 entries and not 3.
  AsmInstance(assembly, placed);
  AsmInstance(assembly, placed);
  Ps_DocumentTag document(true, false);
  ASSERT_TRUE(document.AddEntity(listed));
  ASSERT_TRUE(document.AddEntity(assembly));

  document.FillCache();
  ASSERT_EQ(ZILKPSBodyCache::Map().Count(), 2);
  const int shells = ZILKPSShellCache::Map().Count();
  EXPECT_EQ(shells, 2);
  // Kept to compare the pointer at the end: equal counts alone would not show a cache that was
  // deleted and made anew.
  ZILKPSBodyCache* first = ZILKPSBodyCache::Find(listed);
  ASSERT_NE(first, nullptr);
  document.FillCache();
  // The repeat goes through both overloads, the whole document and an explicit list of bodies.
  ZILKDynamicArray<Ps_BodyTag*> again;
  again.Add(Ps_TagPointer<Ps_BodyTag>(placed));
  document.FillCache(again);
  EXPECT_EQ(ZILKPSBodyCache::Map().Count(), 2);
  EXPECT_EQ(ZILKPSShellCache::Map().Count(), shells);
  EXPECT_EQ(ZILKPSBodyCache::Find(listed), first);
}

TEST_F(AsmUtilities, FaceNumbersStartAgainPerBodyOrRunOnAcrossBodiesAndAssemblies) {
  for (bool runOn : {false, true}) {
    SCOPED_TRACE(runOn ? "running on" : "starting again");
    // New boxes for each mode, so no face carries a number from the previous pass.
    const int a = MakeBox();
    const int b = MakeBox();
    const int placed = MakeBox();
    int sub = 0, top = 0;
    ASSERT_EQ(ZILKMILCreateEmptyAssembly(&sub), zilkmil::kResultOk);
    ASSERT_EQ(ZILKMILCreateEmptyAssembly(&top), zilkmil::kResultOk);
    // The third box sits two levels down, top to sub to body, so the numbering has to descend
    // through nested assemblies.
    AsmInstance(sub, placed);
    AsmInstance(top, sub);
    Ps_DocumentTag document(true, false);
    ASSERT_TRUE(document.AddEntity(a));
    ASSERT_TRUE(document.AddEntity(b));
    ASSERT_TRUE(document.AddEntity(top));
    document.AssignFaceIds(runOn);
    int body = 0;
    // The same order as the AddEntity calls, which the running numbers depend on. With 6 faces to
    // a box, face 3 of the third body gets 3 + 2 * 6 = 15 when running on and 3 when starting
    // again.
    for (int tag : {a, b, placed}) {
      const std::vector<int> faces = List(ZILKMILBodyGetFaces, tag);
      for (size_t i = 0; i < faces.size(); ++i) {
        int id = -1;
        ASSERT_TRUE(Ps_AttribTransfer::GetAttFaceId(faces[i], &id));
        EXPECT_EQ(id, static_cast<int>(i) + (runOn ? body * 6 : 0));
      }
      ++body;
    }
  }
}

TEST(AsmPlacement, OnlyPlacementsThatAreNoRotationAreMadeOrthonormal) {
  // Matrices are given row by row, so the columns here are (0,1,0), (-1,0,0) and (0,0,1), with
  // determinant 1.
  const double turn[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  const ZILKMorph3D rotation(ZILKAffine3D(turn), ZILKPoint3D(1, 2, 3));
  ZILKMorph3D out(0.0);
  // False means that nothing had to be corrected, not that out is unset: it must still equal the
  // input exactly.
  EXPECT_FALSE(OrthonormalizePlacement(rotation, out));
  EXPECT_TRUE(out.isEqual(rotation, 0.0));

  const struct {
    const char* name;
    double linear[9];
  } cases[] = {
      {"scaled by 2", {0, -2, 0, 2, 0, 0, 0, 0, 2}},
      {"mirror", {-1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {"leaning columns", {1, 0.2, 0, 0, 1.5, 0, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The scale of 3 is separate from the matrix and has to come out as 1 as well.
    const ZILKMorph3D in(ZILKAffine3D(c.linear), ZILKPoint3D(4, 5, 6), 3.0);
    ASSERT_TRUE(OrthonormalizePlacement(in, out));
    const ZILKAffine3D& a = out.affine();
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) {
        double dot = 0.0;
        // k runs over the rows, so this is the dot product of columns i and j. For the leaning
        // input, columns 0 and 1 give 0.2 before correction.
        for (int k = 0; k < 3; ++k) dot += a.GetElement(k, i) * a.GetElement(k, j);
        EXPECT_NEAR(dot, i == j ? 1.0 : 0.0, 1e-12) << i << j;
      }
    }
    // Orthonormal columns alone would let a mirror through with determinant -1. As the mirror's
    // first column (-1,0,0) is kept, the correction has to change the other columns.
    EXPECT_NEAR(a.Determinant(), 1.0, 1e-12);
    // The first column keeps its direction; translation kept, scale 1.
    const double length = std::hypot(c.linear[0], c.linear[3], c.linear[6]);
    // Entries 0, 3 and 6 form the first column. Scaled by 2 it is (0,2,0) with length 2, so
    // (0,1,0) is expected.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(a.GetElement(k, 0), c.linear[3 * k] / length, 1e-12);
    EXPECT_EQ(out.translation().x(), 4.0);
    EXPECT_EQ(out.scaleFactor(), 1.0);
  }
}

TEST_F(AsmUtilities, InstanceAttributesAreCopiedWhereTheSourceHasThem) {
  const int body = MakeBox();
  int assembly = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
  const int source = AsmInstance(assembly, body);
  const int target = AsmInstance(assembly, body);
  EXPECT_FALSE(CopyEntityAttributes(0, target));
  EXPECT_FALSE(CopyEntityAttributes(source, 0));
  // Has to run before the attributes are set below: a source without them counts as success,
  // unlike a zero tag on either side.
  EXPECT_TRUE(CopyEntityAttributes(source, target)) << "nothing to copy";

  ASSERT_TRUE(Ps_AttribTransfer::SetAttShow(source, 0));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttSuppressed(source, 1));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttName(source, ZILKString("Wheel")));
  ASSERT_TRUE(Ps_AttPsTag::Instance().Set(source, 4711));
  EXPECT_TRUE(CopyEntityAttributes(source, target));
  // Reused by the getters below. Each expected value differs from the one before it (-1, 0, 1,
  // 4711), so a getter that returned true without writing would be noticed.
  int value = -1;
  EXPECT_TRUE(Ps_AttribTransfer::GetAttShow(target, value));
  EXPECT_EQ(value, 0);
  EXPECT_TRUE(Ps_AttribTransfer::GetAttSuppressed(target, value));
  EXPECT_EQ(value, 1);
  ZILKString name;
  EXPECT_TRUE(Ps_AttribTransfer::GetAttName(target, name));
  EXPECT_EQ(name, ZILKString("Wheel"));
  EXPECT_TRUE(Ps_AttPsTag::Instance().Get(target, value));
  EXPECT_EQ(value, 4711);
}

}  // namespace
