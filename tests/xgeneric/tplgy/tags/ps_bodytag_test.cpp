// Body tag: the export walk over real models against Open CASCADE's explorer, with and without
// the caches; type tests, lumps, copies, dumps and transforms.
#include "tplgy/tags/ps_bodytag.h"

#include <cstdio>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_kernelcall.h"
#include "connector_fixture.h"
#include "tag_pointers.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tag_walk.h"
#include "tplgy/tags/ps_bodycache.h"
#include "tplgy/tags/ps_bodytaghealer.h"
#include "tplgy/tags/ps_shellcache.h"
#include "util/attributes/ps_attent.h"
#include "util/attributes/ps_attfaceid.h"
#include "util/attributes/ps_attlayer.h"
#include "util/attributes/ps_attribtransfer.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilktest/file_test_support.h"
#include "zilktest/topology_description.h"

namespace {

using tag_pointers::Body;
using tag_walk::Counts;

// Gives 0 for a file that cannot be imported. Callers test for that before they wrap the tag.
int Import(const std::string& path) {
  int body = 0;
  return zilkmil::ImportBrepFile(path.c_str(), &body) == zilkmil::kResultOk ? body : 0;
}

// The create function picks the kind of body. The sheet and solid creators share one signature, so
// the pointer type is taken from the solid one. A failed make gives 0, as Import does.
int MakeFromDescription(zilkmil::testing::TopologyDescription description,
                        decltype(&ZILKMILCreateSolidTplgy) create) {
  int body = 0;
  return description.Make(create, &body, nullptr, nullptr) == zilkmil::kResultOk ? body : 0;
}

// ---- Real models against Open CASCADE --------------------------------------------------------

struct ModelCase {
  // The sample's name with its extension. The test name generator cuts it at the first dot.
  const char* file;
  bool cached;
};

// One fixture serves both routes: the cached flag decides whether the same walk is answered from
// the caches or by the kernel.
class RealModelWalk : public ConnectorSession, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(RealModelWalk, CountsMatchOpenCascadeExplorer) {
  const std::string path = tag_walk::OcctSample(GetParam().file);
  const Counts expected = tag_walk::OcctCounts(path);
  // Counts of zero would mean the reference reader got nothing, and the comparisons below would
  // then prove nothing about the walk.
  ASSERT_GT(expected.edges, 0) << "Open CASCADE could not read " << path;
  const int tag = Import(path);
  ASSERT_NE(tag, 0) << path;
  Ps_BodyTag* body = Body(tag);

  Ps_DocumentTag document(true, false);
  document.SetNativeDocumentCaptive(false);
  // The body joins the document in both variants, so the cached and uncached runs differ only in
  // the FillCache call.
  ASSERT_TRUE(document.AppendBody(body));
  if (GetParam().cached) {
    document.FillCache();
    // Confirms which route is under test. Without this check and its counterpart below, a fill
    // that did nothing, or a cache left over from earlier, would let one variant silently repeat
    // the other.
    ASSERT_NE(ZILKPSBodyCache::Find(tag), nullptr);
  } else {
    ASSERT_EQ(ZILKPSBodyCache::Find(tag), nullptr);
  }

  const Counts walked = tag_walk::Walk(body);
  const int type = body->GetBodyType();
  // What a lump means depends on the body type, so the comparison does too: sheets are held to
  // exactly one, wires are not compared, and the remaining types must match the solids Open
  // CASCADE counts.
  if (type == zilkmil::kBodyTypeSheet) {
    // A sheet's one lump is its region; Open CASCADE has no solid for it.
    EXPECT_EQ(expected.lumps, 0);
    EXPECT_EQ(walked.lumps, 1);
  } else if (type != zilkmil::kBodyTypeWire) {
    EXPECT_EQ(walked.lumps, expected.lumps);
  }
  // For a wire body only the edge and vertex counts below are compared.
  if (type != zilkmil::kBodyTypeWire) {
    EXPECT_EQ(walked.shells, expected.shells);
    EXPECT_EQ(walked.faces, expected.faces);
    // The body's own count is checked beside the walk's, since the walk reaches the faces by going
    // down through the topology.
    EXPECT_EQ(body->GetNumberOfFaces(), expected.faces);
  }
  EXPECT_EQ(walked.edges, expected.edges);
  EXPECT_EQ(walked.vertices, expected.vertices);

  if (GetParam().cached) {
    // Wire shells are known from the cache: their wire edges are the body's.
    int wireEdges = 0;
    for (int i = 0; i < body->GetNumberOfWires(); ++i) {
      const Ps_ShellTag* wire = body->GetWireAt(i);
      ASSERT_NE(wire, nullptr);
      wireEdges += wire->GetNumberOfWireEdges();
    }
    // Adds up over the wires: the wire edges of the separate wire shells must together equal the
    // body's total, so an edge missed or listed under two wires shows up.
    if (body->HasWires()) {
      EXPECT_EQ(wireEdges, body->GetNumberOfWireEdges());
    }
  }
}

// Each of the four samples runs once without and once with caches, giving eight tests.
INSTANTIATE_TEST_SUITE_P(
    SampleModels, RealModelWalk,
    ::testing::Values(ModelCase{"Bottom.brep", false}, ModelCase{"Bottom.brep", true},
                      ModelCase{"Motor-c.brep", false}, ModelCase{"Motor-c.brep", true},
                      ModelCase{"shell1.brep", false}, ModelCase{"shell1.brep", true},
                      ModelCase{"edge.brep", false}, ModelCase{"edge.brep", true}),
    [](const ::testing::TestParamInfo<ModelCase>& info) {
      // GoogleTest accepts only letters, digits and underscores here, and the names must differ.
      // "Motor-c.brep" with caches becomes "Motor_c_cached"; the suffix keeps the two runs of one
      // file apart.
      std::string name = info.param.file;
      name = name.substr(0, name.find('.'));
      for (char& c : name) {
        if (c == '-') c = '_';
      }
      return name + (info.param.cached ? "_cached" : "_uncached");
    });

// ---- Cache and kernel answer alike, and the cache is what answers ------------------------------

using BodyTagCache = ConnectorSession;

TEST_F(BodyTagCache, CachedAnswersEqualKernelAnswersIndexByIndex) {
  const int tag = Import(tag_walk::KernelSample("cylinder_r3_h20.brep"));
  ASSERT_NE(tag, 0);
  Ps_BodyTag* body = Body(tag);
  // Filled before any document caches the body, so these tags are the kernel's answers and serve
  // as the reference for the cached round.
  std::vector<int> faces, edges, lumps;
  for (int i = 0; i < body->GetNumberOfFaces(); ++i)
    faces.push_back(Ps_TagValue(body->GetFaceAt(i)));
  for (int i = 0; i < body->GetNumberOfEdges(); ++i)
    edges.push_back(Ps_TagValue(body->GetEdgeAt(i)));
  for (int i = 0; i < body->GetNumberOfLumps(); ++i)
    lumps.push_back(Ps_TagValue(body->GetLumpAt(i)));

  ZILKDynamicArray<Ps_BodyTag*> list;
  list.Add(body);
  // Empties the caches first, so that what Find returns below was made by the FillCache call that
  // follows.
  Ps_DocumentTag::ClearCaches();
  Ps_DocumentTag document;
  document.FillCache(list);
  ASSERT_NE(ZILKPSBodyCache::Find(tag), nullptr);
  // The counts are asserted before the tags, because the loop takes its bounds from the kernel
  // round and would otherwise ask the cache for indexes it may not have.
  ASSERT_EQ(body->GetNumberOfFaces(), static_cast<int>(faces.size()));
  for (size_t i = 0; i < faces.size(); ++i)
    EXPECT_EQ(Ps_TagValue(body->GetFaceAt(int(i))), faces[i]);
  ASSERT_EQ(body->GetNumberOfEdges(), static_cast<int>(edges.size()));
  for (size_t i = 0; i < edges.size(); ++i)
    EXPECT_EQ(Ps_TagValue(body->GetEdgeAt(int(i))), edges[i]);
  ASSERT_EQ(body->GetNumberOfLumps(), static_cast<int>(lumps.size()));
  for (size_t i = 0; i < lumps.size(); ++i)
    EXPECT_EQ(Ps_TagValue(body->GetLumpAt(int(i))), lumps[i]);
  // With the cache in place, the index just below the range and the one just past it both give
  // null, for faces, edges and lumps alike.
  EXPECT_EQ(body->GetFaceAt(-1), nullptr);
  EXPECT_EQ(body->GetFaceAt(body->GetNumberOfFaces()), nullptr);
  EXPECT_EQ(body->GetEdgeAt(-1), nullptr);
  EXPECT_EQ(body->GetEdgeAt(body->GetNumberOfEdges()), nullptr);
  EXPECT_EQ(body->GetLumpAt(-1), nullptr);
  EXPECT_EQ(body->GetLumpAt(body->GetNumberOfLumps()), nullptr);
}

// A cached body answers from its cache: a face deleted after the filling is still counted until
// the caches go.
TEST_F(BodyTagCache, ChangesAfterFillingAreSeenOnlyOnceTheCachesGo) {
  const int sheet =
      MakeFromDescription(zilkmil::testing::GridDescription(2, 1), ZILKMILCreateSheetTplgy);
  ASSERT_NE(sheet, 0);
  ZILKDynamicArray<Ps_BodyTag*> list;
  list.Add(Body(sheet));
  Ps_DocumentTag document;
  document.FillCache(list);
  // The tag is noted while the face still exists, to be compared with the cache's answer after the
  // deletion.
  const int face = Ps_TagValue(Body(sheet)->GetFaceAt(1));
  ASSERT_EQ(ZILKMILFaceDeleteFromSheetBody(face), zilkmil::kResultOk);
  EXPECT_EQ(Body(sheet)->GetNumberOfFaces(), 2);
  // Compares tag values only. The face behind this pointer is already deleted in the kernel, so it
  // must not be asked for anything more.
  EXPECT_EQ(Ps_TagValue(Body(sheet)->GetFaceAt(1)), face);
  Ps_DocumentTag::ClearCaches();
  // With the caches gone the kernel is asked again: two faces less the deleted one leaves 1.
  EXPECT_EQ(Body(sheet)->GetNumberOfFaces(), 1);
}

// The debug dump writes the body without making a document: it must leave every cache in place
// and the body whole (a dump through a throw-away document emptied the caches of all documents).
TEST_F(BodyTagCache, DumpKeepsEveryCacheAndTheBody) {
  const int tag = Import(tag_walk::OcctSample("Bottom.brep"));
  // The file writer does not hold every curve kind of an imported model yet: the dumped body is
  // one of topology alone.
  const int other =
      MakeFromDescription(zilkmil::testing::BoxDescription(), ZILKMILCreateSolidTplgy);
  ASSERT_NE(tag, 0);
  ASSERT_NE(other, 0);
  Ps_DocumentTag document(true, false);
  document.SetNativeDocumentCaptive(false);
  ASSERT_TRUE(document.AppendBody(Body(tag)));
  ASSERT_TRUE(document.AppendBody(Body(other)));
  document.FillCache();
  // Taken after the fill and before the dump. The check that it is above zero matters, since an
  // empty map would also be "unchanged" afterwards.
  const int shellCaches = ZILKPSShellCache::Map().Count();
  ASSERT_GT(shellCaches, 0);

  const std::string path = ::testing::TempDir() + "bodytag_dump.x_t";
  ASSERT_TRUE(Body(other)->Dump(path.c_str()));
  // Both bodies are looked up: the one being dumped and the bystander, whose cache a dump could
  // empty just as well.
  EXPECT_NE(ZILKPSBodyCache::Find(tag), nullptr);
  EXPECT_NE(ZILKPSBodyCache::Find(other), nullptr);
  EXPECT_EQ(ZILKPSShellCache::Map().Count(), shellCaches);
  int type = 0;
  EXPECT_EQ(ZILKMILBodyGetType(other, &type), zilkmil::kResultOk) << "the dumped body survives";

  // The file holds the body: read back, it has the same faces.
  std::u16string wide(path.begin(), path.end());
  ZILKMILFileReadOpt options;
  int n = 0;
  int* parts = nullptr;
  // The kernel wants a char16_t path. The wide copy above turns each char into one unit, which is
  // faithful for ASCII paths.
  ASSERT_EQ(ZILKMILRead(wide.c_str(), &options, &n, &parts), zilkmil::kResultOk);
  ASSERT_EQ(n, 1);
  int faces = 0;
  ASSERT_EQ(ZILKMILBodyGetFaces(parts[0], &faces, nullptr), zilkmil::kResultOk);
  // The left side is counted by the kernel on the body read back, the right side comes from the
  // dumped body's tag, whose cache is still in place.
  EXPECT_EQ(faces, Body(other)->GetNumberOfFaces());
  // The array of parts was allocated by the kernel, so it goes back through the kernel's own
  // release. The bodies it lists are not deleted by that.
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, parts);
  std::remove(path.c_str());

  // A null path is refused with false.
  EXPECT_FALSE(Body(tag)->Dump(nullptr));
}

// ---- Type tests and lumps of made bodies -------------------------------------------------------

using BodyTagKinds = ConnectorSession;

TEST_F(BodyTagKinds, SheetWireAndSolidAnswerTheirKinds) {
  const int solid =
      MakeFromDescription(zilkmil::testing::BoxDescription(), ZILKMILCreateSolidTplgy);
  const int sheet =
      MakeFromDescription(zilkmil::testing::GridDescription(2, 1), ZILKMILCreateSheetTplgy);
  ASSERT_NE(solid, 0);
  ASSERT_NE(sheet, 0);

  // The expected answers for one body. The counts checked in the loop are zero for both rows and
  // so are not part of it.
  struct Row {
    int body;
    int type;
    bool faces, wires, acorn;
  };
  for (const Row& row : {Row{solid, zilkmil::kBodyTypeSolid, true, false, false},
                         Row{sheet, zilkmil::kBodyTypeSheet, true, false, false}}) {
    SCOPED_TRACE(row.type);
    EXPECT_EQ(Body(row.body)->GetBodyType(), row.type);
    EXPECT_EQ(Body(row.body)->HasFaces(), row.faces);
    EXPECT_EQ(Body(row.body)->HasWires(), row.wires);
    EXPECT_EQ(Body(row.body)->IsAcornBody(), row.acorn);
    EXPECT_EQ(Body(row.body)->GetNumberOfAcornVertices(), 0);
    EXPECT_EQ(Body(row.body)->GetNumberOfWires(), 0);
    // With no wires even index 0 is out of range, and the answer is null.
    EXPECT_EQ(Body(row.body)->GetWireAt(0), nullptr);
  }

  // A solid: one lump, its solid region, never the exterior region the kernel lists first.
  int n = 0;
  int* regions = nullptr;
  ASSERT_EQ(ZILKMILBodyGetLumps(solid, &n, &regions), zilkmil::kResultOk);
  // A solid box has two kernel regions, the exterior at index 0 and the solid one at index 1. The
  // tag's lump index leaves out the exterior, so lump 0 must be regions[1].
  ASSERT_EQ(n, 2);
  const int exterior = regions[0], inside = regions[1];
  // Released only after both tags have been copied out of the array.
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, regions);
  EXPECT_EQ(Body(solid)->GetNumberOfLumps(), 1);
  EXPECT_EQ(Ps_TagValue(Body(solid)->GetLumpAt(0)), inside);
  EXPECT_TRUE(Body(solid)->GetLumpAt(0)->IsSolid());
  // Shells and sheet faces asked of the body itself are a sheet's business. A solid answers none,
  // although it has faces and shells below its lump.
  EXPECT_EQ(Body(solid)->GetNumberOfShells(), 0);
  EXPECT_EQ(Body(solid)->GetShellAt(0), nullptr);
  EXPECT_EQ(Body(solid)->GetNumberOfSheetFaces(), 0);
  EXPECT_EQ(Body(solid)->GetSheetFaces().Count(), 0);

  // Past the solid regions: reported, null.
  Gk_ErrMgr::resetCounters();
  EXPECT_EQ(Body(solid)->GetLumpAt(1), nullptr);
  // The counters were reset just above, so exactly one report must come from the call past the
  // last solid region.
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), 1);
  (void)exterior;

  // A sheet: one lump, its first region, whatever the index; its shells and faces.
  EXPECT_EQ(Body(sheet)->GetNumberOfLumps(), 1);
  ASSERT_EQ(ZILKMILBodyGetLumps(sheet, &n, &regions), zilkmil::kResultOk);
  const int first = regions[0];
  PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, regions);
  // Index 3 lies well past the single lump, and a sheet still answers with its first region. A
  // solid would give null and a report, as checked above.
  for (int index : {0, 3}) EXPECT_EQ(Ps_TagValue(Body(sheet)->GetLumpAt(index)), first);
  EXPECT_GE(Body(sheet)->GetNumberOfShells(), 1);
  EXPECT_EQ(Body(sheet)->GetNumberOfSheetFaces(), 2);
  EXPECT_EQ(Body(sheet)->GetSheetFaces().Count(), 2);
  EXPECT_EQ(Body(sheet)->GetSheetFaceAt(1), Body(sheet)->GetFaceAt(1));
  // Unlike the lump index, the sheet face index is bounded: the 2 by 1 grid has faces 0 and 1, so
  // 2 gives null.
  EXPECT_EQ(Body(sheet)->GetSheetFaceAt(2), nullptr);
}

TEST_F(BodyTagKinds, WireBodyHasWireEdgesAndNoLumps) {
  const int wire = Import(tag_walk::OcctSample("edge.brep"));
  ASSERT_NE(wire, 0);
  ASSERT_TRUE(Body(wire)->HasWires());
  // Wire edges are kept apart from ordinary edges: GetNumberOfEdges says 0 here while the wire
  // edge count is positive. Code that wants all edges of a body has to ask for both.
  EXPECT_EQ(Body(wire)->GetNumberOfEdges(), 0);
  EXPECT_GT(Body(wire)->GetNumberOfWireEdges(), 0);
  EXPECT_EQ(Body(wire)->GetWireEdges().Count(), Body(wire)->GetNumberOfWireEdges());
  // The count itself is the first index out of range, and it gives null.
  EXPECT_EQ(Body(wire)->GetWireEdgeAt(Body(wire)->GetNumberOfWireEdges()), nullptr);
  // The lump check applies only if the import typed the body as a wire, because the report and the
  // zero belong to that type.
  if (Body(wire)->GetBodyType() == zilkmil::kBodyTypeWire) {
    Gk_ErrMgr::resetCounters();
    EXPECT_EQ(Body(wire)->GetNumberOfLumps(), 0);
    EXPECT_EQ(Gk_ErrMgr::assertionCount(), 1) << "a wire has no lump to count";
  }
}

TEST_F(BodyTagKinds, MinimumBodyIsAcornButListsNoAcornVertices) {
  ZILKMILPointDef at;
  int point = 0, body = 0;
  ASSERT_EQ(ZILKMILCreatePoint(&at, &point), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILCreatePointMinimumBody(point, &body), zilkmil::kResultOk);
  EXPECT_TRUE(Body(body)->IsAcornBody());
  // The acorn test and the acorn listing disagree by design of the interface: IsAcornBody is true
  // while count, list and index access all come back empty. A caller cannot use the list to find
  // out whether a body is an acorn.
  EXPECT_EQ(Body(body)->GetNumberOfAcornVertices(), 0);
  EXPECT_EQ(Body(body)->GetAcornVertices().Count(), 0);
  EXPECT_EQ(Body(body)->GetAcornVertexAt(0), nullptr);
}

// ---- Whole-body operations ---------------------------------------------------------------------

using BodyTagOperations = ConnectorSession;

TEST_F(BodyTagOperations, CopyRemoveBoxAndTolerance) {
  const int tag = Import(tag_walk::KernelSample("box10.brep"));
  ASSERT_NE(tag, 0);
  Ps_BodyTag* copy = Body(tag)->Copy();
  ASSERT_NE(copy, nullptr);
  // The copy has a tag object of its own, so removing it below must leave the source alone.
  EXPECT_NE(copy, Body(tag));
  EXPECT_EQ(copy->GetNumberOfFaces(), Body(tag)->GetNumberOfFaces());

  ZILKBox3D box;
  ASSERT_TRUE(copy->GetBoundingBox(box).IsSuccess());
  // Only the extent along x is measured. It equals the box's edge length wherever the box stands.
  EXPECT_NEAR(box.high()[0] - box.low()[0], 10.0, 1e-6);
  // The plain value for a body without closed edges. The next test shows the same figure reduced
  // to a tenth.
  EXPECT_DOUBLE_EQ(copy->GetTolerance(), 1.0e-5);

  copy->Remove();
  int type = 0;
  // The tag object outlives the kernel body: its value can still be read, but the kernel no longer
  // knows it.
  EXPECT_EQ(ZILKMILBodyGetType(Ps_TagValue(copy), &type), zilkmil::kResultNotAnEntity);
  ZILKBox3D none;
  // The source still has its box after the copy is gone.
  EXPECT_TRUE(Body(tag)->GetBoundingBox(none).IsSuccess());
  Gk_ErrMgr::resetCounters();
  EXPECT_TRUE(copy->GetBoundingBox(none).IsFailure()) << "a dead body has no box";
}

TEST_F(BodyTagOperations, ClosedEdgeMakesTheToleranceATenth) {
  const int tag = Import(tag_walk::KernelSample("cylinder_r3_h20.brep"));
  // An exact comparison, so the expected value is written as the product. The literal 1.0e-6 could
  // differ from it in the last bit.
  ASSERT_NE(tag, 0);
  // A cylinder's circular edges start and end at one vertex: a chord of 0.
  EXPECT_EQ(Body(tag)->GetTolerance(), 1.0e-5 * 0.1);
}

TEST_F(BodyTagOperations, ExplodeGivesOneSheetPerFaceInFaceOrder) {
  const int tag = Import(tag_walk::KernelSample("box10.brep"));
  ASSERT_NE(tag, 0);
  const ZILKDynamicArray<Ps_BodyTag*> sheets = Body(tag)->ExplodeFacesToSheets();
  ASSERT_EQ(sheets.Count(), 6);
  // Six faces must give six sheets of one face each. A null entry would mean a face that could not
  // be turned into a sheet, and the ASSERT stops before it is used.
  for (Ps_BodyTag* sheet : sheets) {
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->GetBodyType(), zilkmil::kBodyTypeSheet);
    EXPECT_EQ(sheet->GetNumberOfFaces(), 1);
  }
  EXPECT_EQ(Body(tag)->GetNumberOfFaces(), 6) << "the source keeps its faces";
}

// The connector installs the healer at start: the healing and the check after a transform run,
// and a valid box comes out of them a success. Without a healer the body operations that need it
// say so rather than succeed.
TEST_F(BodyTagOperations, HealerCallsAnswerNotImplementedOnlyWithoutAHealer) {
  ASSERT_NE(Ps_BodyTagHealer::Installed(), nullptr);
  const int tag = Import(tag_walk::KernelSample("box10.brep"));
  ASSERT_NE(tag, 0);
  EXPECT_EQ(Body(tag)->DoHealing().Code(), zilk_result::kSuccess);

  // A shift of 5 along x, applied four times in this test. The body therefore travels 20 in all,
  // which the last check measures.
  ZILKMorph3D shift(ZILKAffine3D(), ZILKPoint3D(5.0, 0.0, 0.0));
  ZILPResult repair;
  ASSERT_TRUE(Body(tag)->Apply(shift, &repair).IsSuccess());
  EXPECT_TRUE(repair.IsSuccess());
  EXPECT_TRUE(Body(tag)->Apply(shift).IsSuccess());

  // The three calls without a healer store their results instead of asserting at once. The healer
  // is put back before any ASSERT can leave the test, otherwise the tests that follow would run
  // without one.
  Ps_BodyTagHealer* const installed = Ps_BodyTagHealer::Install(nullptr);
  const ZILPResult moved = Body(tag)->Apply(shift, &repair);
  const ZILPResult movedAgain = Body(tag)->Apply(shift);
  const ZILPResult healed = Body(tag)->DoHealing();
  // Install hands back what was there before, so null confirms that no healer was present during
  // the three calls.
  EXPECT_EQ(Ps_BodyTagHealer::Install(installed), nullptr);
  EXPECT_EQ(healed.Code(), zilk_result::kNotImplemented);
  // Where the missing healer shows depends on the form of Apply. With a repair argument the
  // transform itself succeeds and repair carries the not-implemented code; without one, that code
  // is the return value.
  ASSERT_TRUE(moved.IsSuccess());
  EXPECT_EQ(repair.Code(), zilk_result::kNotImplemented);
  EXPECT_EQ(movedAgain.Code(), zilk_result::kNotImplemented);
  ZILKBox3D box;
  ASSERT_TRUE(Body(tag)->GetBoundingBox(box).IsSuccess());
  // All four shifts took effect, 4 * 5 = 20 from a low corner at x = 0. So a not-implemented
  // answer from Apply does not mean that the body stayed where it was.
  EXPECT_NEAR(box.low()[0], 20.0, 1e-6);
}

// Bodies made from a body (the pieces of a repair, say) take all its attributes; the copy
// replaces what they had of the same kinds.
TEST_F(BodyTagOperations, TransferAttributesCopiesOntoEachBodyOfTheList) {
  const int tag = Import(tag_walk::KernelSample("box10.brep"));
  ASSERT_NE(tag, 0);
  ASSERT_TRUE(Ps_AttribTransfer::SetAttName(tag, ZILKString("bracket;4")));
  ASSERT_TRUE(Ps_AttribTransfer::SetAttLayer(tag, 3));
  // An empty list is a success with nothing to do.
  EXPECT_TRUE(Body(tag)->TransferAttributes(ZILKDynamicArray<Ps_BodyTag*>()).IsSuccess());

  ZILKDynamicArray<Ps_BodyTag*> pieces;
  pieces.Add(Body(tag)->Copy());
  pieces.Add(Body(tag)->Copy());
  ASSERT_NE(pieces[0], nullptr);
  ASSERT_NE(pieces[1], nullptr);
  // Gives the second piece a different name, so the check below tells a replaced attribute from
  // one that was merely kept.
  ASSERT_TRUE(Ps_AttribTransfer::SetAttName(Ps_TagValue(pieces[1]), ZILKString("old")));
  int deleted = 0;
  for (Ps_BodyTag* piece : pieces) {
    // Strips the layer from each copy first. A layer of 3 found afterwards must then come from the
    // transfer and not from the copying.
    ASSERT_EQ(ZILKMILEntityDeleteAttribs(Ps_TagValue(piece), Ps_AttLayer::Instance().GetAttribDef(),
                                         &deleted),
              zilkmil::kResultOk);
  }
  EXPECT_TRUE(Body(tag)->TransferAttributes(pieces).IsSuccess());
  for (Ps_BodyTag* piece : pieces) {
    ZILKString name;
    int layer = 0;
    EXPECT_TRUE(Ps_AttribTransfer::GetAttName(Ps_TagValue(piece), name));
    EXPECT_EQ(name, ZILKString("bracket;4"));
    EXPECT_TRUE(Ps_AttribTransfer::GetAttLayer(Ps_TagValue(piece), layer));
    EXPECT_EQ(layer, 3);
  }

  // A body that is gone cannot take them: a failure, and the others still get theirs.
  Ps_BodyTag* gone = Body(tag)->Copy();
  ASSERT_NE(gone, nullptr);
  gone->Remove();
  Ps_BodyTag* fresh = Body(tag)->Copy();
  ASSERT_NE(fresh, nullptr);
  ASSERT_EQ(ZILKMILEntityDeleteAttribs(Ps_TagValue(fresh), Ps_AttLayer::Instance().GetAttribDef(),
                                       &deleted),
            zilkmil::kResultOk);
  ZILKDynamicArray<Ps_BodyTag*> mixed;
  // The dead body goes first on purpose of the check: if the transfer stopped at its first
  // failure, the fresh body behind it would never get its layer.
  mixed.Add(gone);
  mixed.Add(fresh);
  Gk_ErrMgr::resetCounters();
  // The overall result is a failure although one of the two bodies was served, so a caller cannot
  // take failure to mean that nothing was changed.
  EXPECT_TRUE(Body(tag)->TransferAttributes(mixed).IsFailure());
  int layer = 0;
  EXPECT_TRUE(Ps_AttribTransfer::GetAttLayer(Ps_TagValue(fresh), layer));
  EXPECT_EQ(layer, 3);
}

// A one-face sheet stands for an unbounded plane when its face is marked so; the answer needs the
// body's cache (the export walk's view of it).
TEST_F(BodyTagOperations, AMarkedOneFaceSheetIsAnUnboundedPlane) {
  const int tag = Import(tag_walk::KernelSample("box10.brep"));
  ASSERT_NE(tag, 0);
  const ZILKDynamicArray<Ps_BodyTag*> sheets = Body(tag)->ExplodeFacesToSheets();
  ASSERT_EQ(sheets.Count(), 6);
  Ps_BodyTag* marked = sheets[0];
  Ps_BodyTag* plain = sheets[1];
  // The mark is put on the face, not on the sheet body that holds it.
  ASSERT_TRUE(Ps_AttribTransfer::SetPlaneUnboundedness(Ps_TagValue(marked->GetFaceAt(0))));

  EXPECT_FALSE(marked->IsUnboundedPlane()) << "not cached yet";
  Ps_DocumentTag document(true, false);
  document.SetNativeDocumentCaptive(false);
  // The unmarked sheet and the solid are cached along with the marked one, so their answer of
  // false comes from what they are and not from a missing cache.
  for (Ps_BodyTag* body : {marked, plain, Body(tag)}) ASSERT_TRUE(document.AppendBody(body));
  document.FillCache();
  EXPECT_TRUE(marked->IsUnboundedPlane());
  EXPECT_FALSE(plain->IsUnboundedPlane());
  EXPECT_FALSE(Body(tag)->IsUnboundedPlane()) << "a solid is no plane";

  bool unbounded = false;
  // The mark was set on the face, yet it is read here with the body's tag. This query needs no
  // cache, unlike IsUnboundedPlane.
  EXPECT_TRUE(Ps_AttribTransfer::GetPlaneUnboundedness(Ps_TagValue(marked), unbounded));
  EXPECT_TRUE(unbounded);
}

// Faces are numbered in kernel order from the running counter. Numbering a body again cannot
// give a face a second id: that is a failure, and the first numbers stay.
TEST_F(BodyTagOperations, AssignFaceIdsNumbersTheFacesInKernelOrder) {
  const int tag = Import(tag_walk::KernelSample("box10.brep"));
  ASSERT_NE(tag, 0);
  int counter = 7;
  ASSERT_TRUE(Body(tag)->AssignFaceIds(&counter).IsSuccess());
  // The counter is left at the next free number: starting at 7, six faces take 7 to 12 and 13
  // remains. A second body could go on from there without a clash.
  EXPECT_EQ(counter, 13);
  const std::vector<int> faces = zilkmil::testing::ListOf(ZILKMILBodyGetFaces, tag);
  ASSERT_EQ(faces.size(), 6u);
  // Reads the ids afresh on each call, in the kernel's face order. A face without an id is
  // reported and stands as -1, so the list keeps one entry per face.
  auto ids = [&faces] {
    std::vector<int> out;
    for (int face : faces) {
      int id = -1;
      EXPECT_TRUE(Ps_AttFaceID::Instance().Get(face, &id));
      out.push_back(id);
    }
    return out;
  };
  EXPECT_EQ(ids(), (std::vector<int>{7, 8, 9, 10, 11, 12}));

  EXPECT_EQ(Body(tag)->AssignFaceIds(&counter).Code(), zilk_result::kFailure);
  // The failed second numbering started from 13, so any overwritten face would show an id above
  // 12.
  EXPECT_EQ(ids(), (std::vector<int>{7, 8, 9, 10, 11, 12}));
  // The counter is required, and null is refused with a code of its own.
  EXPECT_EQ(Body(tag)->AssignFaceIds(nullptr).Code(), zilk_result::kNullArgument);
  Ps_AttFaceID::Clear();
}

TEST_F(BodyTagOperations, RemoveEntityAttribsClearsEveryFaceRecord) {
  const int tag = Import(tag_walk::KernelSample("box10.brep"));
  ASSERT_NE(tag, 0);
  const ZILKDynamicArray<Ps_FaceTag*> faces = Body(tag)->GetFaces();
  ASSERT_EQ(faces.Count(), 6);
  // A substitute-surface record (sense, surface) on two faces.
  int surface = 0;
  // One surface serves for both records. Its value is of no account, since only the presence of a
  // record is tested later.
  ASSERT_EQ(ZILKMILFaceGetSurface(Ps_TagValue(faces[0]), &surface), zilkmil::kResultOk);
  // One record on the first face and one further on, so that a removal that stops after the first
  // face is caught.
  for (int i : {0, 3}) {
    ZILKDynamicArray<int> record;
    record.Add(1);
    record.Add(surface);
    ASSERT_TRUE(Ps_AttEnt::SetIntegers(Ps_TagValue(faces[i]), record));
  }
  ASSERT_TRUE(Body(tag)->RemoveEntityAttribs().IsSuccess());
  for (Ps_FaceTag* face : faces) {
    ZILKDynamicArray<int> left;
    // GetIntegers answers false when a face has no record. Four of the six faces never had one, so
    // the test's weight lies on faces 0 and 3.
    EXPECT_FALSE(Ps_AttEnt::GetIntegers(Ps_TagValue(face), left));
  }
}

}  // namespace
