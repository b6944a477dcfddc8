// The B-rep exporter's topology answers on small bodies: the identifiers it makes, solids walked
// through lumps and sheets through shells, identifiers that name nothing, entities the kernel no
// longer knows (a failure with every output left as it was), exactness, boxes and copies.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "brep_exporter_fixture.h"
#include "brep_exporter_shapes.h"
#include "representation/exchange/zilkgenericbrepexporter.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"
#include "zilktest/file_test_support.h"
#include "zilktest/kernel_queries.h"

namespace {

using zilkmil::testing::ListOf;

// Stores the integer kernel tag in the identifier's entity pointer, with no representation set.
// Type and class name default to empty strings, so the calls given a bare TvId have only the tag
// to work from; the bounding box calls on faces, shells and bodies below pass both names as well.
ZILKIdentifier TvId(int tag, const char* type = "", const char* className = "") {
  return ZILKIdentifier(reinterpret_cast<const void*>(static_cast<uintptr_t>(tag)), type, nullptr,
                        className);
}

// A preset identifier, to see that nothing was written.
ZILKIdentifier TvSentinel() {
  // Serves only as a preset for output arguments, so 4242 need not be the tag of a living entity.
  return TvId(4242, "sentinel", "Sentinel");
}

// Compares the type as well as the number, because a kernel tag could happen to be 4242 while a
// written identifier would not carry the type "sentinel".
bool TvIsSentinel(const ZILKIdentifier& id) {
  return id.GetEntityValue() == 4242 && std::strcmp(id.GetType(), "sentinel") == 0;
}

// The way back from TvId: turns the entity pointer into the integer that the kernel query helpers
// take.
int TvTag(const ZILKIdentifier& id) {
  return Ps_TagValue(id.GetEntity());
}

// Adds nothing to the session fixture; it gives these tests a suite name of their own.
class BRepExporterTraversalTest : public BRepExporterSession {};

// Every identifier carries the kernel tag, the type constant, the exporter and the class name of
// its kind; a lump's volume is the lump itself.
TEST_F(BRepExporterTraversalTest, IdentifiersNameTheirKindAndExporter) {
  const int box = brep_shapes::Box(1, 2, 3);
  // A tag of 0 means that no shape was built, so the test stops here rather than asking the
  // exporter about nothing.
  ASSERT_NE(box, 0);
  // The handle is declared before the exporter, so it is destroyed after it and the document
  // outlasts the exporter built on it. The other tests keep the same order.
  ZILKDocumentHandle doc = ListedDocument({box});
  ZILKGenericBRepExporter x(Tag(doc));
  ZILKIdentifier body, lump, volume, shell, face, loop, coedge, edge, vertex;
  // Each answer is the input of the next call, from body down to vertex, so every step is an
  // ASSERT: after one failure the rest would test an empty identifier.
  ASSERT_TRUE(x.GetBodyAt(0, body).IsSuccess());
  ASSERT_TRUE(x.GetLumpFromBodyAt(body, 0, lump).IsSuccess());
  // Index 7 is deliberately far beyond the single volume of a lump: the call still succeeds, and
  // the comparison with the lump below shows that the index made no difference.
  ASSERT_TRUE(x.GetVolumeFromLumpAt(lump, 7, volume).IsSuccess());
  ASSERT_TRUE(x.GetShellFromVolumeAt(volume, 0, shell).IsSuccess());
  ASSERT_TRUE(x.GetFaceFromShellAt(shell, 0, face).IsSuccess());
  int zero = 0;
  ASSERT_TRUE(x.GetLoopFromFaceAt(face, zero, loop).IsSuccess());
  ASSERT_TRUE(x.GetCoedgeFromLoopAt(loop, zero, coedge).IsSuccess());
  ASSERT_TRUE(x.GetEdgeFromCoedge(coedge, edge).IsSuccess());
  ASSERT_TRUE(x.GetEdgeStartVertex(edge, vertex).IsSuccess());
  // The expected strings and kernel class for one identifier. Lump and volume share the class name
  // and the region class, so the type string is what tells them apart.
  struct Row {
    const ZILKIdentifier* id;
    const char* type;
    const char* className;
    int entityClass;
  };
  const Row rows[] = {
      {&body, "ZILKBRepTypeBody", "Ps_BodyTag", zilkmil::kClassBody},
      {&lump, "ZILKBRepTypeLump", "Ps_LumpTag", zilkmil::kClassRegion},
      {&volume, "ZILKBRepTypeVolume", "Ps_LumpTag", zilkmil::kClassRegion},
      {&shell, "ZILKBRepTypeShell", "Ps_ShellTag", zilkmil::kClassShell},
      {&face, "ZILKBRepTypeFace", "Ps_FaceTag", zilkmil::kClassFace},
      {&loop, "ZILKBRepTypeLoop", "Ps_LoopTag", zilkmil::kClassLoop},
      {&coedge, "ZILKBRepTypeCoedge", "Ps_CoedgeTag", zilkmil::kClassCoedge},
      {&edge, "ZILKBRepTypeEdge", "Ps_EdgeTag", zilkmil::kClassEdge},
      {&vertex, "ZILKBRepTypeVertex", "Ps_VertexTag", zilkmil::kClassVertex},
  };
  // Besides the strings, each identifier must point back to this very exporter and hold no cast
  // handle, and the kernel itself is asked for the class of the tag, so a right name on a wrong
  // entity is caught.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.className);
    EXPECT_STREQ(r.id->GetType(), r.type);
    EXPECT_STREQ(r.id->GetClassName(), r.className);
    EXPECT_EQ(r.id->GetRepresentation(), &x);
    EXPECT_TRUE(r.id->GetCastHandle().IsNull());
    EXPECT_EQ(zilkmil::testing::ClassOf(TvTag(*r.id)), r.entityClass);
  }
  // Equal although their type strings differ, as the rows above have just checked: the comparison
  // of identifiers does not take the type into account.
  EXPECT_EQ(volume, lump);
  EXPECT_EQ(TvTag(body), box);
  // Past the end of a list: an identifier of no entity, and success.
  ZILKIdentifier past = TvSentinel();
  // The box has six faces, numbered 0 to 5, so 6 is the first index past the end. Unlike a
  // failure, this success does overwrite the preset, with an identifier that is not valid.
  EXPECT_TRUE(x.GetFaceFromShellAt(shell, 6, past).IsSuccess());
  EXPECT_FALSE(past.IsValid());
  // Preset again, since the call before left an invalid identifier that would satisfy the next
  // check even if nothing were written.
  past = TvSentinel();
  // The document lists one body, so index 1 is already past the end.
  EXPECT_TRUE(x.GetBodyAt(1, past).IsSuccess());
  EXPECT_FALSE(past.IsValid());
}

// Solids (and general bodies) are walked through lumps, sheets through shells; the other entry
// fails and leaves the count alone. Faces are never reached from the body directly.
TEST_F(BRepExporterTraversalTest, SolidsThroughLumpsSheetsThroughShells) {
  const int box = brep_shapes::Box(1, 1, 1);
  const int sheet = brep_shapes::Sheet();
  ASSERT_NE(box, 0);
  ASSERT_NE(sheet, 0);
  ZILKDocumentHandle doc = ListedDocument({box, sheet});
  ZILKGenericBRepExporter x(Tag(doc));
  // The expected counts for one body, where -1 stands for an entry that must fail. The sheet, for
  // example, has lumps -1 and shells 1: its lump call must answer a failure, and its shell call a
  // count of 1.
  struct Case {
    int body;
    int lumps;  // -1: refused
    int shells;
  };
  for (const Case& c : {Case{box, 1, -1}, Case{sheet, -1, 1}}) {
    SCOPED_TRACE(c.body);
    const ZILKIdentifier body = TvId(c.body);
    // The preset -7 is neither an expected count nor the -1 marker, so a refused call that wrote
    // anything would show. For the sheet, the lump count must still be -7 after the failure.
    int lumps = -7, shells = -7, acorns = -7, faces = -7, wires = -7;
    EXPECT_EQ(x.GetNumberOfLumpsFromBody(body, lumps).Code(),
              c.lumps < 0 ? zilk_result::kFailure : zilk_result::kSuccess);
    EXPECT_EQ(lumps, c.lumps < 0 ? -7 : c.lumps);
    EXPECT_EQ(x.GetNumberOfShellsFromBody(body, shells).Code(),
              c.shells < 0 ? zilk_result::kFailure : zilk_result::kSuccess);
    EXPECT_EQ(shells, c.shells < 0 ? -7 : c.shells);
    // Acorns, faces and wires are not refused for these bodies: the calls succeed and write 0 over
    // the preset.
    EXPECT_TRUE(x.GetNumberOfAcornsFromBody(body, acorns).IsSuccess());
    EXPECT_EQ(acorns, 0);
    EXPECT_TRUE(x.GetNumberOfFacesFromBody(body, faces).IsSuccess());
    EXPECT_EQ(faces, 0);
    EXPECT_TRUE(x.GetNumberOfWiresFromBody(body, wires).IsSuccess());
    EXPECT_EQ(wires, 0);
    ZILKIdentifier face = TvSentinel();
    // The count of faces from a body is a success with 0, but asking for one by index is a
    // failure, even at index 0, and leaves the output alone.
    EXPECT_EQ(x.GetFaceFromBodyAt(body, 0, face).Code(), zilk_result::kFailure);
    EXPECT_TRUE(TvIsSentinel(face));
    EXPECT_FALSE(x.IsWireBody(body));
    EXPECT_FALSE(x.IsAcornBody(body));
  }
}

// An identifier that names nothing: a failure with the outputs untouched, except where the
// answer is fixed whatever the identifier.
TEST_F(BRepExporterTraversalTest, IdentifierOfNothingFailsWithOutputsUntouched) {
  // The document is empty because the failures must come from the identifier alone, whatever the
  // document lists.
  ZILKDocumentHandle doc = ListedDocument({});
  ZILKGenericBRepExporter x(Tag(doc));
  using Call = std::function<ZILPResult(const ZILKIdentifier&, int&, ZILKIdentifier&)>;
  // Gives calls with different signatures one shape, so that a single loop can run them. A call
  // uses either the count or the output identifier; the one it does not use keeps its preset and
  // passes its check unchanged.
  struct Row {
    const char* name;
    Call call;
  };
  // Captured by reference in the table, so it has to be declared before the rows and live as long
  // as they are called.
  int index = 0;
  const Row rows[] = {
      {"lumps", [&](auto& id, int& n, auto&) { return x.GetNumberOfLumpsFromBody(id, n); }},
      {"lump at", [&](auto& id, int&, auto& out) { return x.GetLumpFromBodyAt(id, 0, out); }},
      {"shells", [&](auto& id, int& n, auto&) { return x.GetNumberOfShellsFromBody(id, n); }},
      {"shell at", [&](auto& id, int&, auto& out) { return x.GetShellFromBodyAt(id, 0, out); }},
      {"wires", [&](auto& id, int& n, auto&) { return x.GetNumberOfWiresFromBody(id, n); }},
      {"wire at", [&](auto& id, int&, auto& out) { return x.GetWireFromBodyAt(id, 0, out); }},
      {"acorns", [&](auto& id, int& n, auto&) { return x.GetNumberOfAcornsFromBody(id, n); }},
      {"acorn at", [&](auto& id, int&, auto& out) { return x.GetAcornFromBodyAt(id, 0, out); }},
      {"volume at", [&](auto& id, int&, auto& out) { return x.GetVolumeFromLumpAt(id, 0, out); }},
      {"volume shells",
       [&](auto& id, int& n, auto&) { return x.GetNumberOfShellsFromVolume(id, n); }},
      {"shell faces", [&](auto& id, int& n, auto&) { return x.GetNumberOfFacesFromShell(id, n); }},
      {"face at", [&](auto& id, int&, auto& out) { return x.GetFaceFromShellAt(id, 0, out); }},
      {"wire edges", [&](auto& id, int& n, auto&) { return x.GetNumberOfEdgesFromWire(id, n); }},
      {"acorn vertices",
       [&](auto& id, int& n, auto&) { return x.GetNumberOfVerticesFromAcorn(id, n); }},
      {"loops", [&](auto& id, int& n, auto&) { return x.GetNumberOfLoopsFromFace(id, n); }},
      {"loop at", [&](auto& id, int&, auto& out) { return x.GetLoopFromFaceAt(id, index, out); }},
      {"coedges", [&](auto& id, int& n, auto&) { return x.GetNumberOfCoedgesFromLoop(id, n); }},
      {"face of loop", [&](auto& id, int&, auto& out) { return x.GetFaceFromLoop(id, out); }},
      {"loop vertex",
       [&](auto& id, int&, auto& out) { return x.GetVertexFromDegenerateLoop(id, out); }},
      {"edge of coedge", [&](auto& id, int&, auto& out) { return x.GetEdgeFromCoedge(id, out); }},
      {"loop of coedge", [&](auto& id, int&, auto& out) { return x.GetLoopFromCoedge(id, out); }},
      {"partner", [&](auto& id, int&, auto& out) { return x.GetCoedgePartner(id, out); }},
      {"edge coedges",
       [&](auto& id, int& n, auto&) { return x.GetNumberOfCoedgesFromEdge(id, n); }},
      {"start", [&](auto& id, int&, auto& out) { return x.GetEdgeStartVertex(id, out); }},
      {"end", [&](auto& id, int&, auto& out) { return x.GetEdgeEndVertex(id, out); }},
      {"vertex edges",
       [&](auto& id, int& n, auto&) { return x.GetNumberOfEdgesFromVertex(id, n); }},
      {"copy", [&](auto& id, int&, auto& out) { return x.Copy(id, out); }},
      {"surface", [&](auto& id, int&, auto& out) { return x.GetFaceSurface(id, out); }},
      {"analytic", [&](auto& id, int&, auto& out) { return x.GetFaceSurfaceAnalytic(id, out); }},
      {"curve", [&](auto& id, int&, auto& out) { return x.GetEdgeCurve(id, out); }},
      {"pcurve", [&](auto& id, int&, auto& out) { return x.GetCoedgePCurve(id, out); }},
      {"point", [&](auto& id, int&, auto& out) { return x.GetVertexPoint(id, out); }},
  };
  // Tries a default identifier and one with a body's type string but entity 0, which shows that a
  // plausible type does not make up for a missing entity.
  for (const ZILKIdentifier& nothing : {ZILKIdentifier(), TvId(0, "ZILKBRepTypeBody")}) {
    for (const Row& r : rows) {
      // Preset afresh for each row, so a call that wrongly writes is reported under its own name
      // and does not disturb the rows after it.
      int count = -3;
      ZILKIdentifier out = TvSentinel();
      EXPECT_EQ(r.call(nothing, count, out).Code(), zilk_result::kFailure) << r.name;
      EXPECT_EQ(count, -3) << r.name;
      EXPECT_TRUE(TvIsSentinel(out)) << r.name;
    }
    // These presets are shared by the calls down to the exactness query and checked once after
    // them, so a write by an earlier call shows up there, unless a later call puts the preset
    // value back.
    bool flag = true;
    double d[3] = {7, 7, 7}, e[3] = {7, 7, 7};
    EXPECT_EQ(x.GetFaceSurfaceOrientation(nothing, flag).Code(), zilk_result::kFailure);
    EXPECT_EQ(x.GetEdgeCurveOrientation(nothing, flag).Code(), zilk_result::kFailure);
    EXPECT_EQ(x.GetFaceSpan(nothing, d, e).Code(), zilk_result::kFailure);
    EXPECT_EQ(x.GetEdgeDomain(nothing, d).Code(), zilk_result::kFailure);
    EXPECT_EQ(x.GetBoundingBox(nothing, d, e).Code(), zilk_result::kFailure);
    double tolerance = 7;
    EXPECT_EQ(x.IsVertexExact(nothing, flag, tolerance).Code(), zilk_result::kFailure);
    EXPECT_TRUE(flag);
    EXPECT_EQ(tolerance, 7);
    EXPECT_EQ(d[0], 7);
    EXPECT_EQ(e[2], 7);

    // The fixed answers.
    int count = -3;
    // Differs from the calls above in both respects: the code is invalid input rather than
    // failure, and the count is written as 0.
    EXPECT_EQ(x.GetNumberOfFacesFromBody(nothing, count).Code(), zilk_result::kInvalidInput);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(x.GetNumberOfVolumesFromLump(nothing, count).IsSuccess());
    EXPECT_EQ(count, 1);
    // Starts from the 2D preference because this call writes its output even though it fails: the
    // value must have changed to no preference afterwards.
    ZILKBRepExporter::ZILKEdgeGeometryPreference preference = ZILKBRepExporter::ZILKEdgeGeometry2D;
    EXPECT_EQ(x.GetEdgeGeometryPreferenceFromFace(nothing, preference).Code(),
              zilk_result::kFailure);
    EXPECT_EQ(preference, ZILKBRepExporter::ZILKEdgeGeometryNoPreference);
    // Both questions answer true for an identifier of nothing, whereas the box and the sheet above
    // get false, so a true answer alone does not prove that there is a wire or acorn body.
    EXPECT_TRUE(x.IsWireBody(nothing));
    EXPECT_TRUE(x.IsAcornBody(nothing));
    EXPECT_TRUE(x.ReleaseGeometry(nothing, 4).IsSuccess());
  }
}

// Entities the kernel no longer knows: the tolerance, box, point and copy queries fail and leave
// every output as it was; nothing is cached.
TEST_F(BRepExporterTraversalTest, DeadEntitiesFailWithOutputsUntouched) {
  const int box = brep_shapes::Box(1, 1, 1);
  ASSERT_NE(box, 0);
  // The tags are collected while the box is alive, because its lists cannot be asked for after the
  // deletion below.
  const int face = ListOf(ZILKMILBodyGetFaces, box).front();
  const int edge = ListOf(ZILKMILBodyGetEdges, box).front();
  const int vertex = ListOf(ZILKMILBodyGetVertices, box).front();
  const int shell = ListOf(ZILKMILBodyGetShells, box).front();
  // The box is left out of the document, so deleting it does not leave the document listing a dead
  // body.
  ZILKDocumentHandle doc = ListedDocument({});
  ZILKGenericBRepExporter x(Tag(doc));
  ASSERT_EQ(ZILKMILDeleteEntity(1, &box), zilkmil::kResultOk);
  ASSERT_FALSE(zilkmil::testing::Alive(box));

  // Starts as true, so that a failing call that answered "not exact" would be noticed.
  bool exact = true;
  double tolerance = 7;
  EXPECT_EQ(x.IsVertexExact(TvId(vertex), exact, tolerance).Code(), zilk_result::kFailure);
  EXPECT_EQ(x.IsEdgeExact(TvId(edge), exact, tolerance).Code(), zilk_result::kFailure);
  EXPECT_TRUE(exact);
  EXPECT_EQ(tolerance, 7);

  // The three kinds are tried separately, each with its type and class name; a shell's box may
  // come from its body or from its faces, as the box test below shows, so it needs a check of its
  // own.
  for (const ZILKIdentifier& id : {TvId(face, "ZILKBRepTypeFace", "Ps_FaceTag"),
                                   TvId(shell, "ZILKBRepTypeShell", "Ps_ShellTag"),
                                   TvId(box, "ZILKBRepTypeBody", "Ps_BodyTag")}) {
    double low[3] = {7, 7, 7}, high[3] = {7, 7, 7};
    EXPECT_EQ(x.GetBoundingBox(id, low, high).Code(), zilk_result::kFailure) << id.GetClassName();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(low[i], 7);
      EXPECT_EQ(high[i], 7);
    }
  }

  // One output serves all the calls below without a new preset: each must leave it alone, so a
  // write by any of them makes the next sentinel check fail.
  ZILKIdentifier out = TvSentinel();
  EXPECT_EQ(x.GetVertexPoint(TvId(vertex), out).Code(), zilk_result::kFailure);
  EXPECT_TRUE(TvIsSentinel(out));
  // The exporter is new and this was its first point query, so a count of 0 shows that the failed
  // call left no entry behind.
  EXPECT_EQ(x.GetPointCache().Count(), 0);
  EXPECT_EQ(x.Copy(TvId(box), out).Code(), zilk_result::kFailure);
  EXPECT_TRUE(TvIsSentinel(out));
  EXPECT_EQ(x.GetFaceSurface(TvId(face), out).Code(), zilk_result::kFailure);
  EXPECT_EQ(x.GetEdgeCurve(TvId(edge), out).Code(), zilk_result::kFailure);
  EXPECT_TRUE(TvIsSentinel(out));
  EXPECT_EQ(x.GetSurfaceCache().Count(), 0);
  EXPECT_EQ(x.GetCurveCache().Count(), 0);
}

// Exact means a tolerance of at most 5e-9; the tolerance answered is the kernel's (0 for an
// accurate entity).
TEST_F(BRepExporterTraversalTest, ExactUpToFiveNanometres) {
  const int box = brep_shapes::Box(1, 1, 1);
  ASSERT_NE(box, 0);
  const int vertex = ListOf(ZILKMILBodyGetVertices, box).front();
  const int edge = ListOf(ZILKMILBodyGetEdges, box).front();
  ZILKDocumentHandle doc = ListedDocument({box});
  ZILKGenericBRepExporter x(Tag(doc));
  // The presets are the opposite of the expected answers, so a success that wrote nothing would
  // fail the checks.
  bool exact = false;
  double tolerance = -1;
  EXPECT_TRUE(x.IsEdgeExact(TvId(edge), exact, tolerance).IsSuccess());
  EXPECT_TRUE(exact);
  EXPECT_EQ(tolerance, 0.0);
  exact = false;
  tolerance = -1;
  EXPECT_TRUE(x.IsVertexExact(TvId(vertex), exact, tolerance).IsSuccess());
  EXPECT_TRUE(exact);
  EXPECT_EQ(tolerance, 0.0);
  int n = 0;
  int* changed = nullptr;
  // The kernel hands back an array of changed entities that the caller must release; it may be
  // null, hence the test before the release. 1e-6 is 200 times the limit of 5e-9, so the edge
  // stops being exact.
  ASSERT_EQ(ZILKMILEdgeSetTolerance(edge, 1e-6, &n, &changed), zilkmil::kResultOk);
  if (changed != nullptr) {
    ASSERT_EQ(ZILKMILMemoryRelease(changed), zilkmil::kResultOk);
  }
  EXPECT_TRUE(x.IsEdgeExact(TvId(edge), exact, tolerance).IsSuccess());
  EXPECT_FALSE(exact);
  EXPECT_DOUBLE_EQ(tolerance, 1e-6);
  // Just above the limit is not exact either.
  const int other = ListOf(ZILKMILBodyGetEdges, box).back();
  // A different edge is used because the first already has its tolerance of 1e-6. Here 1e-8 is
  // twice the limit, so the answer is again not exact. The earlier array has been released, so its
  // pointer can be reused.
  ASSERT_EQ(ZILKMILEdgeSetTolerance(other, 1e-8, &n, &changed), zilkmil::kResultOk);
  if (changed != nullptr) {
    ASSERT_EQ(ZILKMILMemoryRelease(changed), zilkmil::kResultOk);
  }
  // Set back to true, as the previous query left it false and the check below would pass without a
  // write.
  exact = true;
  EXPECT_TRUE(x.IsEdgeExact(TvId(other), exact, tolerance).IsSuccess());
  EXPECT_FALSE(exact);
  EXPECT_DOUBLE_EQ(tolerance, 1e-8);
}

// A face's box is the kernel's; a shell of a single-shell body has the body's box, a shell of a
// body with two shells the box of its own faces.
TEST_F(BRepExporterTraversalTest, BoxesOfFacesAndShells) {
  const int sheet = brep_shapes::Sheet();
  const int two = brep_shapes::TwoSquareSheet();
  ASSERT_NE(sheet, 0);
  ASSERT_NE(two, 0);
  ZILKDocumentHandle doc = ListedDocument({sheet, two});
  ZILKGenericBRepExporter x(Tag(doc));

  const int face = ListOf(ZILKMILBodyGetFaces, sheet).front();
  ZILKMILBox bounds;
  ASSERT_EQ(ZILKMILBounds(face, &bounds), zilkmil::kResultOk);
  double low[3], high[3];
  ASSERT_TRUE(
      x.GetBoundingBox(TvId(face, "ZILKBRepTypeFace", "Ps_FaceTag"), low, high).IsSuccess());
  // Compared exactly, without an allowance, since the exporter should hand on the kernel's own
  // numbers.
  EXPECT_EQ(low[0], bounds.x_low);
  EXPECT_EQ(high[1], bounds.y_high);

  int shells = 0;
  ASSERT_TRUE(x.GetNumberOfShellsFromBody(TvId(sheet), shells).IsSuccess());
  ASSERT_EQ(shells, 1);
  ZILKIdentifier shell;
  ASSERT_TRUE(x.GetShellFromBodyAt(TvId(sheet), 0, shell).IsSuccess());
  // From here the bounds are those of the whole sheet body, no longer of its face.
  ASSERT_EQ(ZILKMILBounds(sheet, &bounds), zilkmil::kResultOk);
  ASSERT_TRUE(x.GetBoundingBox(shell, low, high).IsSuccess());
  EXPECT_EQ(low[0], bounds.x_low);
  EXPECT_EQ(high[0], bounds.x_high);

  ASSERT_TRUE(x.GetNumberOfShellsFromBody(TvId(two), shells).IsSuccess());
  ASSERT_EQ(shells, 2);
  ASSERT_EQ(ZILKMILBounds(two, &bounds), zilkmil::kResultOk);
  // Holds the lower x of each shell's box, not its width.
  double spans[2] = {};
  for (int s = 0; s < 2; ++s) {
    ASSERT_TRUE(x.GetShellFromBodyAt(TvId(two), s, shell).IsSuccess());
    ASSERT_TRUE(x.GetBoundingBox(shell, low, high).IsSuccess());
    EXPECT_NEAR(high[0] - low[0], 1.0, 1e-6) << "one square, not the body";
    spans[s] = low[0];
  }
  // The order of the shells is not assumed, hence the minimum and maximum. With squares from 0 to
  // 1 and from 3 to 4, say, the lower ends are 0 and 3, which match the body's low of 0 and its
  // high of 4 less one width. The allowance covers rounding in the computed differences.
  EXPECT_NEAR(std::min(spans[0], spans[1]), bounds.x_low, 1e-6);
  EXPECT_NEAR(std::max(spans[0], spans[1]), bounds.x_high - 1.0, 1e-6);
}

// A copy is a new kernel body that the document does not list.
TEST_F(BRepExporterTraversalTest, CopyIsNotListed) {
  const int box = brep_shapes::Box(1, 2, 3);
  ASSERT_NE(box, 0);
  ZILKDocumentHandle doc = ListedDocument({box});
  ZILKGenericBRepExporter x(Tag(doc));
  ZILKIdentifier copy;
  ASSERT_TRUE(x.Copy(TvId(box), copy).IsSuccess());
  const int made = TvTag(copy);
  EXPECT_NE(made, box);
  EXPECT_EQ(zilkmil::testing::ClassOf(made), zilkmil::kClassBody);
  EXPECT_STREQ(copy.GetType(), "ZILKBRepTypeBody");
  EXPECT_EQ(ListOf(ZILKMILBodyGetFaces, made).size(), 6u);
  // The document must still list one solid, and it must be the original rather than the copy.
  EXPECT_EQ(Tag(doc)->GetNumberOfSolids(), 1);
  EXPECT_EQ(Ps_TagValue(Tag(doc)->GetSolidAt(0)), box);
  // As the document does not list the copy, the test deletes it itself.
  ASSERT_EQ(ZILKMILDeleteEntity(1, &made), zilkmil::kResultOk);
}

}  // namespace
