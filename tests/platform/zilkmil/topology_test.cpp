// Bodies made from topology descriptions, walked through every navigation query.
#include <algorithm>
#include <set>

#include "zilktest/kernel_queries.h"
#include "zilktest/session_fixture.h"
#include "zilktest/topology_description.h"

using namespace zilkmil;
using zilkmil::testing::BoxDescription;
using zilkmil::testing::FacesDescription;
using zilkmil::testing::TopologyDescription;

namespace {

using zilkmil::testing::ClassOf;

}  // namespace

class ZilkmilTopology : public ZilkmilSession {
 protected:
  // Fills the caller's description with a box and builds it. Afterwards the tags in the
  // description run parallel to its classes, so a test can go from an entry to the entity made for
  // it. The presets -1 and 99 differ from the expected answers, so both outputs must really be
  // written on success.
  int MakeBox(TopologyDescription* d) {
    *d = BoxDescription();
    int body = 0;
    ZILKMILBodyFaultsEnm fault = -1;
    int index = 99;
    EXPECT_EQ(d->Make(ZILKMILCreateSolidTplgy, &body, &fault, &index), kResultOk);
    EXPECT_EQ(fault, kTplgyFaultNone);
    EXPECT_EQ(index, -1);
    return body;
  }
};

// The counts agree with each other: 8 - 12 + 6 = 2 as for any simple closed box, and 24 coedges
// are 6 loops of 4 or 12 edges used twice. The two shells are the two sides of the boundary, one
// facing the outer void and one the solid.
TEST_F(ZilkmilTopology, BoxFromDescriptionHasTheCountsOfABox) {
  TopologyDescription d;
  const int body = MakeBox(&d);
  ASSERT_GT(body, 0);
  EXPECT_EQ(ClassOf(body), kClassBody);
  EXPECT_EQ(OneTag(ZILKMILBodyGetType, body), kBodyTypeSolid);
  EXPECT_EQ(TagList(ZILKMILBodyGetFaces, body).size(), 6u);
  EXPECT_EQ(TagList(ZILKMILBodyGetEdges, body).size(), 12u);
  EXPECT_EQ(TagList(ZILKMILBodyGetVertices, body).size(), 8u);
  EXPECT_EQ(TagList(ZILKMILBodyGetLoops, body).size(), 6u);
  EXPECT_EQ(TagList(ZILKMILBodyGetCoedges, body).size(), 24u);
  EXPECT_EQ(TagList(ZILKMILBodyGetShells, body).size(), 2u);

  // Every entry got an entity of its own class.
  std::set<int> distinct;
  for (size_t i = 0; i < d.classes.size(); ++i) {
    ASSERT_GT(d.tags[i], 0) << "entry " << i;
    EXPECT_EQ(ClassOf(d.tags[i]), d.classes[i]) << "entry " << i;
    distinct.insert(d.tags[i]);
  }
  // A set drops repeats, so equal sizes mean no two entries were given the same entity.
  EXPECT_EQ(distinct.size(), d.classes.size());

  // Regions: the exterior void first, then the solid.
  const std::vector<int> lumps = TagList(ZILKMILBodyGetLumps, body);
  ASSERT_EQ(lumps.size(), 2u);
  // Preset to 9, which is neither answer, so a query that leaves the output alone fails the
  // comparison.
  ZILKMILLogical solid = 9;
  ASSERT_EQ(ZILKMILRegionIsSolid(lumps[0], &solid), kResultOk);
  EXPECT_EQ(solid, 0);
  ASSERT_EQ(ZILKMILRegionIsSolid(lumps[1], &solid), kResultOk);
  EXPECT_EQ(solid, 1);
  const std::vector<int> solid_shells = TagList(ZILKMILRegionGetShells, lumps[1]);
  ASSERT_EQ(solid_shells.size(), 1u);
  // Entry 0 of the description is the shell. The shell on the void side has no entry and is made
  // by the call itself.
  EXPECT_EQ(solid_shells[0], d.tags[0]) << "the description's shell is the solid's shell";
  EXPECT_EQ(OneTag(ZILKMILShellGetRegion, solid_shells[0]), lumps[1]);
  EXPECT_EQ(OneTag(ZILKMILRegionGetBody, lumps[0]), body);
}

TEST_F(ZilkmilTopology, BoxNavigationIsConsistent) {
  TopologyDescription d;
  const int body = MakeBox(&d);
  for (int face : TagList(ZILKMILBodyGetFaces, body)) {
    EXPECT_EQ(OneTag(ZILKMILFaceGetBody, face), body);
    EXPECT_EQ(TagList(ZILKMILFaceGetEdges, face).size(), 4u);
    EXPECT_EQ(TagList(ZILKMILFaceGetVertices, face).size(), 4u);
    int shells[2] = {0, 0};
    ASSERT_EQ(ZILKMILFaceGetShells(face, shells), kResultOk);
    EXPECT_NE(shells[0], shells[1]) << "a solid's face separates two shells";
    const std::vector<int> loops = TagList(ZILKMILFaceGetLoops, face);
    ASSERT_EQ(loops.size(), 1u);
    ZILKMILLoopTypeEnm type = -1;
    ASSERT_EQ(ZILKMILLoopGetType(loops[0], &type), kResultOk);
    EXPECT_EQ(type, kLoopTypeOuter);
    const std::vector<int> coedges = TagList(ZILKMILLoopGetCoedges, loops[0]);
    ASSERT_EQ(coedges.size(), 4u);
    for (size_t i = 0; i < coedges.size(); ++i) {
      const int c = coedges[i];
      // The index wraps round, so the coedge after number 3 is number 0 and the loop is checked as
      // a closed ring in both directions.
      EXPECT_EQ(OneTag(ZILKMILCoedgeGetNext, c), coedges[(i + 1) % 4]);
      EXPECT_EQ(OneTag(ZILKMILCoedgeGetPrevious, coedges[(i + 1) % 4]), c);
      EXPECT_EQ(OneTag(ZILKMILCoedgeGetFace, c), face);
      EXPECT_EQ(OneTag(ZILKMILCoedgeGetLoop, c), loops[0]);
      // The partner runs the other way along the same edge.
      const int partner = OneTag(ZILKMILCoedgeGetOutPartner, c);
      EXPECT_NE(partner, c);
      // An edge of the box has just two coedges, so the partner reached one way round the edge is
      // also the one reached the other way.
      EXPECT_EQ(OneTag(ZILKMILCoedgeGetInPartner, c), partner);
      EXPECT_EQ(OneTag(ZILKMILCoedgeGetEdge, partner), OneTag(ZILKMILCoedgeGetEdge, c));
      ZILKMILLogical f1 = 0, f2 = 0;
      ASSERT_EQ(ZILKMILCoedgeIsForward(c, &f1), kResultOk);
      ASSERT_EQ(ZILKMILCoedgeIsForward(partner, &f2), kResultOk);
      EXPECT_NE(f1, f2);
      // Consecutive coedges meet at a vertex.
      int v1[2], v2[2];
      ASSERT_EQ(ZILKMILEdgeGetVertices(OneTag(ZILKMILCoedgeGetEdge, c), v1), kResultOk);
      ASSERT_EQ(ZILKMILEdgeGetVertices(OneTag(ZILKMILCoedgeGetEdge, coedges[(i + 1) % 4]), v2),
                kResultOk);
      ZILKMILLogical g = 0;
      ASSERT_EQ(ZILKMILCoedgeIsForward(coedges[(i + 1) % 4], &g), kResultOk);
      // A forward coedge ends at its edge's second vertex and a reversed one at the first; the
      // start is the other way about. The end of this coedge must be the start of the next.
      EXPECT_EQ(f1 ? v1[1] : v1[0], g ? v2[0] : v2[1]);
    }
  }
  for (int edge : TagList(ZILKMILBodyGetEdges, body)) {
    EXPECT_EQ(TagList(ZILKMILEdgeGetFaces, edge).size(), 2u);
    EXPECT_EQ(TagList(ZILKMILEdgeGetCoedges, edge).size(), 2u);
    ZILKMILEdgeTypeDef type;
    ASSERT_EQ(ZILKMILEdgeGetType(edge, &type), kResultOk);
    EXPECT_EQ(type.kind, kEdgeKindOpen);
    EXPECT_EQ(type.n_faces, 2);
    ZILKMILEdgeTypeDef same;
    // A second query for the same information, which has to agree with the first on the kind of
    // edge.
    ASSERT_EQ(ZILKMILGetEdgeType(edge, &same), kResultOk);
    EXPECT_EQ(same.kind, type.kind);
  }
  for (int vertex : TagList(ZILKMILBodyGetVertices, body)) {
    int n = 0;
    int* edges = nullptr;
    ZILKMILLogical* senses = nullptr;
    ASSERT_EQ(ZILKMILVertexGetOrientedEdges(vertex, &n, &edges, &senses), kResultOk);
    // Three edges meet at a box corner. The test stops on any other count, before the arrays are
    // read.
    ASSERT_EQ(n, 3);
    for (int i = 0; i < n; ++i) {
      int v[2];
      ASSERT_EQ(ZILKMILEdgeGetVertices(edges[i], v), kResultOk);
      // Comparing the two truths checks both directions: sense 1 needs the vertex at the start of
      // the edge, and any other sense needs it not to be there.
      EXPECT_EQ(senses[i] == 1, v[0] == vertex) << "sense 1: the edge starts at the vertex";
    }
    EXPECT_EQ(ZILKMILMemoryRelease(edges), kResultOk);
    EXPECT_EQ(ZILKMILArrayDelete(senses), kResultOk);
    EXPECT_EQ(TagList(ZILKMILVertexGetFaces, vertex).size(), 3u);
    EXPECT_EQ(OneTag(ZILKMILVertexGetBody, vertex), body);
  }
  // Walking the edges one by one visits the same list.
  std::vector<int> walked;
  // The walk ends when the next-edge query answers 0, which is no entity. Comparing whole vectors
  // checks the order as well as the members.
  for (int e = OneTag(ZILKMILBodyGetFirstEdge, body); e; e = OneTag(ZILKMILEdgeGetNextInBody, e))
    walked.push_back(e);
  EXPECT_EQ(walked, TagList(ZILKMILBodyGetEdges, body));
}

// The description that gives a solid elsewhere is built here as a sheet. Although its faces close
// up, the body has one region and one shell, and that shell uses both sides of each face.
TEST_F(ZilkmilTopology, SheetShellHoldsBothSidesOfEachFace) {
  TopologyDescription d = BoxDescription();
  int body = 0;
  ASSERT_EQ(d.Make(ZILKMILCreateSheetTplgy, &body, nullptr, nullptr), kResultOk);
  EXPECT_EQ(OneTag(ZILKMILBodyGetType, body), kBodyTypeSheet);
  const std::vector<int> lumps = TagList(ZILKMILBodyGetLumps, body);
  ASSERT_EQ(lumps.size(), 1u);
  const std::vector<int> shells = TagList(ZILKMILBodyGetShells, body);
  ASSERT_EQ(shells.size(), 1u);
  EXPECT_EQ(OneTag(ZILKMILShellGetSign, shells[0]), kShellSignBothSides);
  EXPECT_EQ(OneTag(ZILKMILShellGetType, shells[0]), kShellTypeFaces);
  int n = 0;
  int* faces = nullptr;
  ZILKMILLogical* front = nullptr;
  ASSERT_EQ(ZILKMILGetFacesFromShell(shells[0], &n, &faces, &front), kResultOk);
  EXPECT_EQ(n, 12) << "each face twice, once per side";
  // Twelve entries reduce to six different faces, so each face is listed for its two sides.
  EXPECT_EQ(std::set<int>(faces, faces + n).size(), 6u);
  EXPECT_EQ(ZILKMILMemoryRelease(faces), kResultOk);
  EXPECT_EQ(ZILKMILDelete(front), kResultOk);

  // An open sheet is a sheet, not a solid.
  TopologyDescription quad = FacesDescription({{0, 1, 2, 3}});
  int sheet = 0;
  ASSERT_EQ(quad.Make(ZILKMILCreateSheetTplgy, &sheet, nullptr, nullptr), kResultOk);
  // A lone quadrilateral has no neighbour, so each of its edges bounds one face, against two on
  // the closed box.
  for (int e : TagList(ZILKMILBodyGetEdges, sheet)) {
    ZILKMILEdgeTypeDef type;
    ASSERT_EQ(ZILKMILEdgeGetType(e, &type), kResultOk);
    EXPECT_EQ(type.n_faces, 1);
  }
}

TEST_F(ZilkmilTopology, WireDescriptionMakesAWireBody) {
  // One edge as the per-edge route describes it: a face whose loop runs there and back.
  TopologyDescription d;
  // Entries by index: 0 the body, 1 the shell, 2 the face, 3 the loop, 4 the edge, 5 and 6 its
  // vertices.
  d.classes = {kClassBody, kClassShell,  kClassFace,  kClassLoop,
               kClassEdge, kClassVertex, kClassVertex};
  // Relation r joins parents[r] to children[r] with senses[r]. Relations 3 and 4 both join loop 3
  // to edge 4, once with sense 0 and once with sense 1, which is the run there and back.
  d.parents = {0, 1, 2, 3, 3, 4, 4};
  d.children = {1, 2, 3, 4, 4, 5, 6};
  d.senses = {2, 2, 2, 0, 1, 2, 2};
  int body = 0;
  ZILKMILBodyFaultsEnm fault = -1;
  ASSERT_EQ(d.Make(ZILKMILBodyCreateWireTplgy, &body, &fault, nullptr), kResultOk);
  EXPECT_EQ(fault, kTplgyFaultNone);
  EXPECT_EQ(OneTag(ZILKMILBodyGetType, body), kBodyTypeWire);
  EXPECT_EQ(d.tags[0], body);
  // The face and the loop only carry the edge uses in the description. Their entries get 0 in
  // place of a tag, so the tags cannot all be taken as entities here.
  EXPECT_EQ(d.tags[2], 0) << "no face is made";
  EXPECT_EQ(d.tags[3], 0) << "no loop is made";
  EXPECT_EQ(TagList(ZILKMILBodyGetFaces, body).size(), 0u);
  EXPECT_EQ(TagList(ZILKMILBodyGetEdges, body), std::vector<int>{d.tags[4]});
  EXPECT_EQ(TagList(ZILKMILShellGetWireEdges, d.tags[1]), std::vector<int>{d.tags[4]});
  EXPECT_EQ(OneTag(ZILKMILShellGetType, d.tags[1]), kShellTypeWire);
  ZILKMILEdgeTypeDef type;
  ASSERT_EQ(ZILKMILEdgeGetType(d.tags[4], &type), kResultOk);
  EXPECT_EQ(type.n_faces, 0) << "a wire edge";
  EXPECT_EQ(TagList(ZILKMILBodyGetVertices, body).size(), 2u);
}

TEST_F(ZilkmilTopology, OpenWireOfTwoEdgesRunsThereAndBack) {
  // The per-wire route's description of an open wire of two edges.
  TopologyDescription d;
  // This description has no body entry: 0 is the shell, 1 the face, 2 the loop, 3 and 4 the edges,
  // 5 to 7 the vertices.
  d.classes = {kClassShell, kClassFace,   kClassLoop,   kClassEdge,
               kClassEdge,  kClassVertex, kClassVertex, kClassVertex};
  // Relations 2 to 5 take the loop over edge 3, edge 4, then edge 4 and edge 3 again with the
  // other sense. Edge 3 has vertices 5 and 6 and edge 4 has 6 and 7, so vertex 6 is the shared
  // one.
  d.parents = {0, 1, 2, 2, 2, 2, 3, 3, 4, 4};
  d.children = {1, 2, 3, 4, 4, 3, 5, 6, 6, 7};
  d.senses = {2, 2, 0, 0, 1, 1, 2, 2, 2, 2};
  int body = 0;
  ASSERT_EQ(d.Make(ZILKMILBodyCreateWireTplgy, &body, nullptr, nullptr), kResultOk);
  EXPECT_EQ(OneTag(ZILKMILBodyGetType, body), kBodyTypeWire);
  EXPECT_EQ(TagList(ZILKMILBodyGetEdges, body), (std::vector<int>{d.tags[3], d.tags[4]}));
  EXPECT_EQ(TagList(ZILKMILBodyGetVertices, body).size(), 3u);
  // The middle vertex joins both edges.
  EXPECT_EQ(TagList([](int v, int* n,
                       int** e) { return ZILKMILVertexGetOrientedEdges(v, n, e, nullptr); },
                    d.tags[6])
                .size(),
            2u);
}

TEST_F(ZilkmilTopology, EdgeOrderCoedgesJoinWhateverTheRelationOrder) {
  // A cap loop whose edges are listed along the chain but used against it.
  TopologyDescription d = FacesDescription({{0, 1, 2}});
  // Entry 2 is the loop, after the shell at 0 and the face at 1.
  const int loop = 2;
  std::vector<size_t> loop_relations;
  for (size_t r = 0; r < d.parents.size(); ++r)
    if (d.parents[r] == loop) loop_relations.push_back(r);
  // Swaps senses 0 and 1, which reverses each edge use while the list keeps its order. Relations
  // listed as 0, 1, 2 now join end to start as 0, 2, 1, so the maker has to chain them by their
  // vertices.
  for (size_t r : loop_relations) d.senses[r] = 1 - d.senses[r];
  int body = 0;
  ASSERT_EQ(d.Make(ZILKMILCreateSheetTplgy, &body, nullptr, nullptr), kResultOk);
  const std::vector<int> coedges = TagList(ZILKMILLoopGetCoedges, d.tags[loop]);
  ASSERT_EQ(coedges.size(), 3u);
  EXPECT_EQ(OneTag(ZILKMILCoedgeGetEdge, coedges[0]), d.tags[d.children[loop_relations[0]]])
      << "the loop starts with its first relation";
}

// One way of spoiling a good box, with the answer expected for it. The spoiler is a plain function
// pointer, so the lambdas given for it cannot capture anything.
struct BadDescription {
  const char* name;
  void (*spoil)(TopologyDescription&);
  ZILKMILBodyFaultsEnm fault;
  int index;  // -2: not checked
};

class ZilkmilBadDescription : public ZilkmilSession,
                              public ::testing::WithParamInterface<BadDescription> {};

TEST_P(ZilkmilBadDescription, GivesItsFaultAndLeavesNothing) {
  const BadDescription& c = GetParam();
  TopologyDescription d = BoxDescription();
  // Spoils the description before the tags are sized, because some cases add entries or replace
  // the whole description.
  c.spoil(d);
  const std::string before = test::DumpPartition(partition_);
  // The presets -5, -7 and -3 are not tags the kernel hands out, so an output that was written to
  // can be told from one left alone. The fault starts at the no-fault value and must change.
  int body = -5;
  ZILKMILBodyFaultsEnm fault = kTplgyFaultNone;
  int index = -7;
  d.tags.assign(d.classes.size(), -3);
  EXPECT_EQ(ZILKMILCreateSolidTplgy(static_cast<int>(d.classes.size()), d.classes.data(),
                                    static_cast<int>(d.parents.size()), d.parents.data(),
                                    d.children.data(), d.senses.data(), &body, d.tags.data(),
                                    &fault, &index),
            kResultTopologyFault);
  EXPECT_EQ(fault, c.fault);
  if (c.index != -2) {
    EXPECT_EQ(index, c.index);
  }
  EXPECT_EQ(body, -5) << "the body output stays as preset";
  EXPECT_TRUE(std::all_of(d.tags.begin(), d.tags.end(), [](int t) { return t == -3; }));
  // Compares the partition's dump with the one taken before the call, so entities left from a
  // half-built body would show.
  EXPECT_EQ(test::DumpPartition(partition_), before) << "nothing is left in the session";
}

// What the index counts depends on the fault. For a bad index or sense it is the relation:
// spoiling children[3] gives 3 and senses[2] gives 2. For a bad class or an open loop it is the
// entry: classes[1] gives 1, and the loop at entry 2 gives 2. An empty description has nothing to
// point at and gives -1.
INSTANTIATE_TEST_SUITE_P(
    Faults, ZilkmilBadDescription,
    ::testing::Values(
        BadDescription{"IndexOutOfRange", [](TopologyDescription& d) { d.children[3] = 999; },
                       kTplgyFaultBadIndex, 3},
        BadDescription{"NegativeIndex", [](TopologyDescription& d) { d.parents[0] = -1; },
                       kTplgyFaultBadIndex, 0},
        BadDescription{"WrongClass", [](TopologyDescription& d) { d.classes[1] = kClassCoedge; },
                       kTplgyFaultBadClass, 1},
        BadDescription{"BadSense", [](TopologyDescription& d) { d.senses[2] = 7; },
                       kTplgyFaultBadSense, 2},
        BadDescription{"Cycle",
                       [](TopologyDescription& d) { d.Relate(2, 1, kSenseNone); },  // loop->face
                       kTplgyFaultCycle, -2},
        BadDescription{"WrongRelation",
                       [](TopologyDescription& d) { d.Relate(0, 3, kSenseNone); },  // shell->edge
                       kTplgyFaultBadRelation, -2},
        BadDescription{"OrphanFace", [](TopologyDescription& d) { d.Add(kClassFace); },
                       kTplgyFaultOrphan, -2},
        BadDescription{
            "OpenShellAsSolid",
            [](TopologyDescription& d) {
              // Drop the last face's relation to the shell and the face itself.
              d = FacesDescription(
                  {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}});
            },
            kTplgyFaultEdgeUse, -2},
        BadDescription{"LoopNotClosed",
                       [](TopologyDescription& d) {
                         // The first loop loses one of its four edges.
                         for (size_t r = 0; r < d.parents.size(); ++r)
                           if (d.parents[r] == 2) {
                             // The three lists are read by one relation number, so the same
                             // position must go from each or later relations would pair the wrong
                             // parent, child and sense.
                             d.parents.erase(d.parents.begin() + static_cast<long>(r));
                             d.children.erase(d.children.begin() + static_cast<long>(r));
                             d.senses.erase(d.senses.begin() + static_cast<long>(r));
                             // One edge is enough to open the loop, and the positions after the
                             // erased one have shifted, so the search stops here.
                             break;
                           }
                       },
                       kTplgyFaultLoopNotClosed, 2},
        BadDescription{"TwoBodies",
                       [](TopologyDescription& d) {
                         d.Add(kClassBody);
                         d.Add(kClassBody);
                       },
                       kTplgyFaultBadClass, -2},
        BadDescription{"NoShell", [](TopologyDescription& d) { d = TopologyDescription(); },
                       kTplgyFaultEmptyShell, -1}),
    [](const ::testing::TestParamInfo<BadDescription>& info) { return info.param.name; });

TEST_F(ZilkmilTopology, DeadTagsAnswerNotAnEntity) {
  TopologyDescription d;
  const int body = MakeBox(&d);
  const int face = d.tags[1];
  // A refused deletion leaves the body whole, which the deletion on the next line relies on.
  EXPECT_EQ(ZILKMILDeleteEntity(1, &face), kResultWrongEntityType) << "faces go with Euler calls";
  ASSERT_EQ(ZILKMILDeleteEntity(1, &body), kResultOk);
  // Deleting the body takes its shells, faces, loops, edges and vertices with it, so each tag of
  // the description must be dead.
  for (int tag : d.tags) {
    int c = kClassNone;
    EXPECT_EQ(ZILKMILEntityGetClass(tag, &c), kResultNotAnEntity);
    EXPECT_EQ(c, kClassNone);
    ZILKMILLogical alive = 1;
    // Asking whether a dead tag is an entity is a valid question: the call succeeds and answers 0,
    // unlike the class query above, which returns an error.
    ASSERT_EQ(ZILKMILIsEntity(tag, &alive), kResultOk);
    EXPECT_EQ(alive, 0);
  }
  int n = -1;
  int* list = nullptr;
  EXPECT_EQ(ZILKMILBodyGetFaces(body, &n, &list), kResultNotAnEntity);
  // The count keeps its preset when the query is refused, so callers cannot rely on it being set
  // to 0.
  EXPECT_EQ(n, -1);
  EXPECT_EQ(ZILKMILFaceGetLoops(face, &n, &list), kResultNotAnEntity);
  EXPECT_EQ(ZILKMILDeleteEntity(1, &body), kResultNotAnEntity);
  EXPECT_EQ(ZILKMILEntityGetClass(0, &n), kResultNotAnEntity) << "0 is no entity";
  // A new body never reuses a dead tag.
  TopologyDescription again;
  MakeBox(&again);
  // Stronger than being different: each new tag is above the highest tag of the deleted body, so a
  // stale tag cannot come to name a new entity.
  for (int tag : again.tags) EXPECT_GT(tag, *std::max_element(d.tags.begin(), d.tags.end()));
}

TEST_F(ZilkmilTopology, CopyIsAnEqualBodyWithItsOwnTags) {
  TopologyDescription d;
  const int body = MakeBox(&d);
  int copy = 0;
  ASSERT_EQ(ZILKMILCopyEntity(body, &copy), kResultOk);
  ASSERT_NE(copy, body);
  EXPECT_EQ(OneTag(ZILKMILBodyGetType, copy), kBodyTypeSolid);
  const std::vector<int> faces = TagList(ZILKMILBodyGetFaces, copy);
  EXPECT_EQ(faces.size(), 6u);
  EXPECT_EQ(TagList(ZILKMILBodyGetEdges, copy).size(), 12u);
  // None of the copy's faces may appear among the original's tags, so the two bodies share no
  // face.
  for (int f : faces) EXPECT_EQ(std::count(d.tags.begin(), d.tags.end(), f), 0);
  // Deletes the original first, so the vertex query below succeeds only if the copy owns its
  // topology.
  ASSERT_EQ(ZILKMILDeleteEntity(1, &body), kResultOk);
  EXPECT_EQ(TagList(ZILKMILBodyGetVertices, copy).size(), 8u) << "the copy stands alone";
}

TEST_F(ZilkmilTopology, InjectedFailureOfAQueryLeavesItsOutputs) {
  TopologyDescription d;
  const int body = MakeBox(&d);
  test::InjectResult("ZILKMILBodyGetFaces", kResultFailure);
  int n = -1;
  // A marker address that is only compared and never read through. It shows that the failing call
  // did not even set the pointer to null.
  int* faces = reinterpret_cast<int*>(0x1);
  EXPECT_EQ(ZILKMILBodyGetFaces(body, &n, &faces), kResultFailure);
  EXPECT_EQ(n, -1);
  EXPECT_EQ(faces, reinterpret_cast<int*>(0x1));
  // The injected result is used up by the one failing call. The same query then works again, and
  // the body is unharmed.
  EXPECT_EQ(TagList(ZILKMILBodyGetFaces, body).size(), 6u);
}
