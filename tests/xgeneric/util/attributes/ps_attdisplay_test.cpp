// Display, layer and entity-data attributes: each class writes on the entities that may own it and
// nowhere else, reads leave the caller's output alone when there is nothing to read, and the
// values come back from native files written in both forms.
#include <string>
#include <vector>

#include "tag_pointers.h"
#include "tplgy/tags/ps_bodytag.h"
#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attcolor.h"
#include "util/attributes/ps_attconvunit.h"
#include "util/attributes/ps_attfaceid.h"
#include "util/attributes/ps_attgrouptype.h"
#include "util/attributes/ps_attgs.h"
#include "util/attributes/ps_attlayer.h"
#include "util/attributes/ps_attlinetype.h"
#include "util/attributes/ps_attmockupsolid.h"
#include "util/attributes/ps_attpick.h"
#include "util/attributes/ps_attpointer.h"
#include "util/attributes/ps_attpstag.h"
#include "util/attributes/ps_attribread.h"
#include "util/attributes/ps_attribwrite.h"
#include "util/attributes/ps_attshow.h"
#include "util/attributes/ps_attsuppressed.h"
#include "util/attributes/ps_attthickness.h"
#include "util/attributes/ps_attunboundplane.h"
#include "util/attributes/ps_attwcs.h"
#include "util/attributes/zilkgenericassemblycutattrib.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilktest/file_test_support.h"

namespace {

// The tests share a fixture that builds one box, an assembly placing it and a group over two of
// its faces. A test fetches an attribute class through its singleton, writes to some of these
// entities, reads the values back, and counts the kernel records to see whether a refused write
// left something behind. Classes with an integer value are driven through tables of function
// pointers, so one loop covers many of them. The last test saves a marked assembly in two formats
// and restarts the connector session before each read. AttDispCount answers -1 when the kernel
// query fails, so a failed query cannot pass for zero records.
int AttDispCount(int entity, int def) {
  Ps_KernelArray<int> attribs;
  if (ZILKMILEntityGetAttribs(entity, def, attribs.count(), attribs.out()) != zilkmil::kResultOk) {
    return -1;
  }
  return attribs.Count();
}

// The kinds of entity the cases put their attributes on.
enum class AttDispKind { kBody, kFace, kEdge, kCoedge, kVertex, kAssembly, kInstance, kGroup };

// GoogleTest builds a new fixture for each test, and SetUp makes new entities, so a record left by
// one test is not met by the next. Within one test the entities are shared: a case that expects
// nothing to read must pick an owner that no earlier step gave the same definition.
class AttDisplay : public TopologySession {
 protected:
  // A fatal failure in here makes GoogleTest skip the test body, so the tests use the tags and the
  // six faces without checking them again. The base class goes first because the calls after it
  // already need a running kernel session.
  void SetUp() override {
    TopologySession::SetUp();
    body_ = MakeBox();
    ASSERT_NE(body_, 0);
    faces_ = List(ZILKMILBodyGetFaces, body_);
    ASSERT_EQ(faces_.size(), 6u);
    ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly_), zilkmil::kResultOk);
    ZILKMILInstanceDef def;
    def.part = body_;
    def.assembly = assembly_;
    ASSERT_EQ(ZILKMILInstanceCreate(&def, &instance_), zilkmil::kResultOk);
    // The count 2 takes faces_[0] and faces_[1] from the front of the vector; the size check above
    // makes that read valid.
    ASSERT_EQ(
        ZILKMILGroupCreateFromEntities(body_, zilkmil::kClassGroupClass, 2, faces_.data(), &group_),
        zilkmil::kResultOk);
  }
  void TearDown() override { TopologySession::TearDown(); }

  // Turns a kind into one concrete tag. Edges, coedges and vertices are listed anew on each call
  // and the first is taken, so two calls for the same kind mean the same entity as long as the
  // kernel keeps its listing order. front() needs a list that is not empty, which the box
  // provides.
  int Entity(AttDispKind kind) {
    switch (kind) {
      case AttDispKind::kBody:
        return body_;
      case AttDispKind::kFace:
        return faces_[0];
      case AttDispKind::kEdge:
        return List(ZILKMILBodyGetEdges, body_).front();
      case AttDispKind::kCoedge:
        return List(ZILKMILBodyGetCoedges, body_).front();
      case AttDispKind::kVertex:
        return List(ZILKMILBodyGetVertices, body_).front();
      case AttDispKind::kAssembly:
        return assembly_;
      case AttDispKind::kInstance:
        return instance_;
      case AttDispKind::kGroup:
        return group_;
    }
    // Reached only for a value outside the enumerators. The answer 0 is the null tag, which the
    // integer classes are expected to refuse.
    return 0;
  }

  int body_ = 0, assembly_ = 0, instance_ = 0, group_ = 0;
  // In kernel order. Tests index it directly and take different faces for steps that must not see
  // each other's records.
  std::vector<int> faces_;
};

// ---- The classes of one integer (and the integer reads of the others) ---------------------------

template <class C>
bool AttDispSet(int entity, int value) {
  // Wraps the member call on the singleton in a plain function whose address fits the set pointer
  // of the tables. The int parameter also selects the overload: for Ps_AttThickness, which takes
  // an integer or a double, the integer field is the one written.
  return C::Instance().Set(entity, value);
}
template <class C>
bool AttDispGet(int entity, int& value) {
  // The reference to int selects the integer read in the same way, and passes the caller's
  // variable straight through, so the tests can see whether a failed read touched it.
  return C::Instance().Get(entity, value);
}
template <class C>
int AttDispDef() {
  // Asked at run time, not stored in the tables: the tables are built before main, when no kernel
  // session has registered a definition yet.
  return C::Instance().GetAttribDef();
}
bool AttDispGetFaceId(int face, int& id) {
  // Ps_AttFaceID reads through a pointer that may be null, so the common template does not fit it.
  // This wrapper gives it the table's signature, and is the reason its row is written out by hand
  // instead of through the macro.
  return Ps_AttFaceID::Instance().Get(face, &id);
}

// One row of the integer test: how to reach the class, the kernel name its definition must be
// found under, one kind of entity that must accept the attribute and one that must refuse it.
struct AttDispIntCase {
  const char* name;
  const char* definition;
  bool (*set)(int, int);
  bool (*get)(int, int&);
  int (*def)();
  AttDispKind owner;
  AttDispKind other;  // an entity the definition does not allow
};

// The operator #C turns the class name into the text used in the failure trace, and the two kinds
// are given without their scope: kAssembly in a row becomes AttDispKind::kAssembly.
#define ATT_DISP_CASE(C, definition, owner, other)                                            \
  AttDispIntCase {                                                                            \
#C, definition, &AttDispSet < C>, &AttDispGet < C>, &AttDispDef < C>, AttDispKind::owner, \
        AttDispKind::other                                                                    \
  }

// A class may have several rows to cover more kinds of entity, but rows with the same definition
// need different owners. Ps_AttLayer, for example, takes the assembly and then the vertex; a
// second row on the assembly would fail at the check that there is nothing to read yet.
const AttDispIntCase kAttDispIntCases[] = {
    ATT_DISP_CASE(Ps_AttLayer, "ATTRIB_XGENERIC_LAYER", kAssembly, kCoedge),
    ATT_DISP_CASE(Ps_AttLayer, "ATTRIB_XGENERIC_LAYER", kVertex, kInstance),
    ATT_DISP_CASE(Ps_AttLineType, "ATTRIB_XGENERIC_LINETYPE", kInstance, kCoedge),
    ATT_DISP_CASE(Ps_AttPick, "ATTRIB_XGENERIC_PICK", kEdge, kCoedge),
    ATT_DISP_CASE(Ps_AttShow, "ATTRIB_XGENERIC_SHOW", kGroup, kCoedge),
    ATT_DISP_CASE(Ps_AttSuppressed, "ATTRIB_XGENERIC_SUPPRESSED", kVertex, kCoedge),
    ATT_DISP_CASE(Ps_AttThickness, "ATTRIB_XGENERIC_THICKNESS", kFace, kCoedge),
    ATT_DISP_CASE(Ps_AttMockupSolid, "ATTRIB_XGENERIC_SOLIDM", kBody, kFace),
    ATT_DISP_CASE(Ps_AttGroupType, "ZILATTRIB_GROUP_TYPE", kGroup, kFace),
    ATT_DISP_CASE(Ps_AttGroupType, "ZILATTRIB_GROUP_TYPE", kBody, kAssembly),
    ATT_DISP_CASE(Ps_AttPsTag, "ZILATTRIB_TAG", kEdge, kCoedge),
    ATT_DISP_CASE(Ps_AttGSLayer, "AttGS_PS_Layer", kBody, kCoedge),
    ATT_DISP_CASE(Ps_AttGSLineType, "AttGS_Cat_LineType", kAssembly, kCoedge),
    ATT_DISP_CASE(Ps_AttGSPick, "AttGS_Cat_Pick", kFace, kCoedge),
    ATT_DISP_CASE(Ps_AttGSShow, "AttGS_Cat_Show", kEdge, kCoedge),
    ATT_DISP_CASE(Ps_AttGSThickness, "AttGS_Cat_Thickness", kVertex, kCoedge),
    AttDispIntCase{"Ps_AttFaceID", "ATTRIB_XGENERIC_FACEID", &AttDispSet<Ps_AttFaceID>,
                   &AttDispGetFaceId, &AttDispDef<Ps_AttFaceID>, AttDispKind::kFace,
                   AttDispKind::kBody},
};

TEST_F(AttDisplay, IntegerClassesWriteTheirOwnersAndNothingElse) {
  // Raised by one for each row, so the 17 rows write 101 to 117. A read that reached the attribute
  // of another row would return a number that does not match.
  int value = 100;
  for (const AttDispIntCase& c : kAttDispIntCases) {
    SCOPED_TRACE(c.name);
    const int def = c.def();
    // An ASSERT returns from the whole test, so a missing definition also ends the rows after it;
    // the EXPECT checks let the loop go on.
    ASSERT_NE(def, 0);
    EXPECT_EQ(Ps_AttribDefUtil::Find(c.definition), def) << "registered under its own name";
    const int owner = Entity(c.owner);
    const int other = Entity(c.other);
    ++value;

    // The value -7 is outside the range the rows write, so an output that was touched by a failed
    // read is noticed.
    int read = -7;
    EXPECT_FALSE(c.get(owner, read));
    EXPECT_EQ(read, -7) << "nothing to read leaves the output alone";
    ASSERT_TRUE(c.set(owner, value));
    EXPECT_TRUE(c.get(owner, read));
    EXPECT_EQ(read, value);
    EXPECT_EQ(AttDispCount(owner, def), 1);

    // Counting afterwards matters as much as the refusal: a Set that created the record and then
    // failed to fill it would return false and still leave a count of 1.
    EXPECT_FALSE(c.set(other, value));
    EXPECT_EQ(AttDispCount(other, def), 0) << "a refused owner keeps no attribute";
    read = -7;
    EXPECT_FALSE(c.get(other, read));
    EXPECT_EQ(read, -7);
    EXPECT_FALSE(c.set(0, value));
  }
}

// One attribute per owner: a further Set of the common form is refused and the first value stays
// (the entity is left with its one attribute), where the tag record, which allows several, adds.
TEST_F(AttDisplay, SecondSetOfTheCommonFormKeepsTheFirstValue) {
  const int face = faces_[1];
  ASSERT_TRUE(Ps_AttLayer::Instance().Set(face, 3));
  EXPECT_FALSE(Ps_AttLayer::Instance().Set(face, 4));
  int layer = 0;
  EXPECT_TRUE(Ps_AttLayer::Instance().Get(face, layer));
  EXPECT_EQ(layer, 3);
  EXPECT_EQ(AttDispCount(face, Ps_AttLayer::Instance().GetAttribDef()), 1);

  // The contrast shows in the count: two accepted calls leave two records here, where the layer
  // above was left with one. A caller that wants to replace a tag cannot do so by setting it
  // again, since Get goes on answering 11.
  const Ps_AttPsTag& tags = Ps_AttPsTag::Instance();
  ASSERT_TRUE(tags.Set(face, 11));
  ASSERT_TRUE(tags.Set(face, 12));
  EXPECT_EQ(AttDispCount(face, tags.GetAttribDef()), 2);
  int tag = 0;
  EXPECT_TRUE(tags.Get(face, tag));
  EXPECT_EQ(tag, 11) << "the first record answers";
}

// ---- Colour -------------------------------------------------------------------------------------

TEST_F(AttDisplay, ColourIsOverwrittenAndReadOnlyAsThreeValues) {
  const Ps_AttColor& colour = Ps_AttColor::Instance();
  const int def = colour.GetAttribDef();
  ASSERT_NE(def, 0) << "the kernel session brings the colour definition";
  const int face = faces_[2];
  const double red[3] = {1.0, 0.0, 0.0};
  // Differs from red in each of the three components, so an overwrite that changed only part of
  // the colour would show. The values 0.5 and 0.0 are exact in binary, and the comparisons need no
  // tolerance.
  const double teal[3] = {0.0, 0.5, 0.5};
  ASSERT_TRUE(colour.Set(face, red));
  ASSERT_TRUE(colour.Set(face, teal)) << "the second colour overwrites the first";
  EXPECT_EQ(AttDispCount(face, def), 1);
  double rgb[3] = {-1.0, -1.0, -1.0};
  ASSERT_TRUE(colour.Get(face, rgb));
  EXPECT_EQ(rgb[0], 0.0);
  EXPECT_EQ(rgb[1], 0.5);
  EXPECT_EQ(rgb[2], 0.5);

  // A colour of another system's making with two or four values is no colour here.
  for (int n : {2, 4}) {
    SCOPED_TRACE(n);
    // For n = 2 this is faces_[3] and for n = 4 it is faces_[5]: both exist in the box, and
    // neither is the face coloured above.
    const int other = faces_[n + 1];
    const double values[4] = {0.1, 0.2, 0.3, 0.4};
    {
      // Goes through the general field writer, because Ps_AttColor::Set takes three values and
      // could not produce these records. The inner block ends the writer's life before the colour
      // is read.
      Ps_AttribWrite write(other, def);
      ASSERT_TRUE(write.Doubles(0, n, values));
    }
    // Three different values, so that a read which copied the first components before noticing the
    // wrong count would be caught.
    double out[3] = {9.0, 8.0, 7.0};
    EXPECT_FALSE(colour.Get(other, out));
    EXPECT_EQ(out[0], 9.0);
    EXPECT_EQ(out[1], 8.0);
    EXPECT_EQ(out[2], 7.0);
  }
  double out[3] = {9.0, 8.0, 7.0};
  EXPECT_FALSE(colour.Get(faces_[0], out));
  EXPECT_EQ(out[0], 9.0);
  EXPECT_FALSE(colour.Set(0, red));
}

// ---- Thickness: two fields in one attribute ----------------------------------------------------

TEST_F(AttDisplay, ThicknessHoldsItsIntegerAndItsDoubleWhicheverComesFirst) {
  const Ps_AttThickness& thickness = Ps_AttThickness::Instance();
  // Whichever field comes first has to create the record and the other has to find it and join it.
  // Each order gets a face of its own, so both start without a record.
  for (bool integerFirst : {true, false}) {
    SCOPED_TRACE(integerFirst ? "integer first" : "double first");
    const int face = faces_[integerFirst ? 0 : 1];
    if (integerFirst) {
      // The type of the literal picks the field: 3 goes to the integer overload and 0.35 to the
      // double one. Writing 3.0 here would leave the integer field empty.
      ASSERT_TRUE(thickness.Set(face, 3));
      ASSERT_TRUE(thickness.Set(face, 0.35));
    } else {
      ASSERT_TRUE(thickness.Set(face, 0.35));
      ASSERT_TRUE(thickness.Set(face, 3));
    }
    // A count of 2 would mean that the second Set made a record of its own instead of filling the
    // free field of the first.
    EXPECT_EQ(AttDispCount(face, thickness.GetAttribDef()), 1);
    int whole = 0;
    double exact = 0.0;
    EXPECT_TRUE(thickness.Get(face, whole));
    EXPECT_TRUE(thickness.Get(face, exact));
    EXPECT_EQ(whole, 3);
    EXPECT_EQ(exact, 0.35);
    // A later Set overwrites its own field only.
    ASSERT_TRUE(thickness.Set(face, 0.5));
    EXPECT_TRUE(thickness.Get(face, whole));
    EXPECT_TRUE(thickness.Get(face, exact));
    EXPECT_EQ(whole, 3);
    EXPECT_EQ(exact, 0.5);
  }
  // A field never written reads as absent.
  ASSERT_TRUE(thickness.Set(faces_[2], 2));
  // The record exists on this face by now, so the false answer comes from its empty double field
  // and not from a missing record.
  double exact = -1.0;
  EXPECT_FALSE(thickness.Get(faces_[2], exact));
  EXPECT_EQ(exact, -1.0);
  const int coedge = Entity(AttDispKind::kCoedge);
  EXPECT_FALSE(thickness.Set(coedge, 0.5));
  EXPECT_EQ(AttDispCount(coedge, thickness.GetAttribDef()), 0);
}

// ---- Conversion factor, face ids, unbounded planes ---------------------------------------------

TEST_F(AttDisplay, ConversionFactorReadsOneWhenThereIsNone) {
  const Ps_AttConvUnit& unit = Ps_AttConvUnit::Instance();
  // Starts away from 1.0 to prove that the failed read writes the default. This class differs here
  // from the others, whose failed reads leave the output alone; a caller may use the factor
  // without looking at the result.
  double factor = 25.4;
  EXPECT_FALSE(unit.Get(body_, factor));
  EXPECT_EQ(factor, 1.0);
  for (AttDispKind kind :
       {AttDispKind::kAssembly, AttDispKind::kBody, AttDispKind::kInstance, AttDispKind::kVertex}) {
    const int entity = Entity(kind);
    ASSERT_TRUE(unit.Set(entity, 0.001));
    EXPECT_TRUE(unit.Get(entity, factor));
    EXPECT_EQ(factor, 0.001);
  }
  EXPECT_FALSE(unit.Set(faces_[0], 0.001));
  EXPECT_EQ(AttDispCount(faces_[0], unit.GetAttribDef()), 0);
}

TEST_F(AttDisplay, FaceIdWithoutOutputAnswersWhetherTheFaceHasOne) {
  const Ps_AttFaceID& ids = Ps_AttFaceID::Instance();
  // With a null output the call is a plain presence query, and the return value is the whole
  // answer.
  EXPECT_FALSE(ids.Get(faces_[0], nullptr));
  // The id 0 is deliberate: presence must not be deduced from the value, as a face numbered 0 does
  // have an id.
  ASSERT_TRUE(ids.Set(faces_[0], 0));
  EXPECT_TRUE(ids.Get(faces_[0], nullptr));
  EXPECT_FALSE(ids.Get(faces_[1], nullptr));
  EXPECT_FALSE(ids.Set(faces_[0], 1)) << "a face keeps its one id";
  int id = -1;
  EXPECT_TRUE(ids.Get(faces_[0], &id));
  EXPECT_EQ(id, 0);
}

TEST_F(AttDisplay, UnboundedPlaneFlagSetsTheOutputOnlyWhenItIsOne) {
  const Ps_AttUnboundPlane& plane = Ps_AttUnboundPlane::Instance();
  const int def = plane.GetAttribDef();
  ASSERT_NE(def, 0);
  ASSERT_TRUE(plane.Set(faces_[0]));
  bool unbounded = false;
  EXPECT_TRUE(plane.Get(faces_[0], unbounded));
  EXPECT_TRUE(unbounded);

  {
    // Set takes no value and stores a flag that reads as set, so a record holding 0 has to be made
    // with the general writer.
    Ps_AttribWrite write(faces_[1], def);
    ASSERT_TRUE(write.Integer(0, 0));
  }
  // With the preset true the output stays true although the stored flag is 0. The return value
  // says that a flag was read, not that the plane is unbounded, so a caller has to start from
  // false to get a meaningful output.
  for (bool preset : {false, true}) {
    bool out = preset;
    EXPECT_TRUE(plane.Get(faces_[1], out)) << "the flag 0 is read";
    EXPECT_EQ(out, preset) << "and never clears the caller's value";
  }
  bool out = false;
  EXPECT_FALSE(plane.Get(faces_[2], out));
  EXPECT_FALSE(out);
  EXPECT_FALSE(plane.Set(body_));
  EXPECT_EQ(AttDispCount(body_, def), 0);
}

// ---- Working coordinate system ------------------------------------------------------------------

TEST_F(AttDisplay, WcsStoresTheScaledOriginAndTheAxesAsTheyAre) {
  // A quarter turn about z whose columns differ from its rows, scale 2, translation (1, 2, 3).
  const double linear[9] = {0.0, -1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0};
  // Given by rows, the linear part has the columns (0, 1, 0), (-1, 0, 0) and (0, 0, 1). A
  // symmetric matrix would not reveal swapped rows and columns; this one does.
  const ZILKMorph3D transform(ZILKAffine3D(linear), ZILKPoint3D(1.0, 2.0, 3.0), 2.0);
  const Ps_AttWcs& wcs = Ps_AttWcs::Instance();
  const int def = wcs.GetAttribDef();
  for (int entity : {body_, assembly_}) {
    ASSERT_TRUE(wcs.Set(entity, transform));
    std::vector<ZILKMILVector> vectors;
    ASSERT_TRUE(Ps_AttribRead::Vectors(entity, def, 0, vectors));
    ASSERT_EQ(vectors.size(), 4u);
    // The translation times the scale: 2 * (1, 2, 3) = (2, 4, 6). The three axes follow in the
    // same field, and the scale is not applied to them.
    EXPECT_EQ(vectors[0], (ZILKMILVector{2.0, 4.0, 6.0}));
    EXPECT_EQ(vectors[1], (ZILKMILVector{0.0, 1.0, 0.0})) << "column 0, not row 0";
    EXPECT_EQ(vectors[2], (ZILKMILVector{-1.0, 0.0, 0.0}));
    EXPECT_EQ(vectors[3], (ZILKMILVector{0.0, 0.0, 1.0}));
  }
  // Axes of a stretching linear part keep their lengths.
  const double stretch[9] = {3.0, 0.0, 0.0, 0.0, 0.5, 0.0, 0.0, 0.0, 1.0};
  // A new body, because body_ already carries a coordinate system from the loop above.
  const int other = MakeBox();
  // The scale of 4 must not reach the axes: column 0 is expected back as (3, 0, 0), not as (12, 0,
  // 0), and it is not normalised to (1, 0, 0) either.
  ASSERT_TRUE(wcs.Set(other, ZILKMorph3D(ZILKAffine3D(stretch), ZILKPoint3D(), 4.0)));
  std::vector<ZILKMILVector> vectors;
  ASSERT_TRUE(Ps_AttribRead::Vectors(other, def, 0, vectors));
  ASSERT_EQ(vectors.size(), 4u);
  EXPECT_EQ(vectors[1], (ZILKMILVector{3.0, 0.0, 0.0}));
  EXPECT_EQ(vectors[2], (ZILKMILVector{0.0, 0.5, 0.0}));

  EXPECT_FALSE(wcs.Set(faces_[0], transform));
  EXPECT_EQ(AttDispCount(faces_[0], def), 0);
}

// ---- Layer objects ------------------------------------------------------------------------------

TEST_F(AttDisplay, PointerHoldsTheLayerObjectOfTheProcess) {
  // The name counts only when the singleton is first built. Later calls return the same object
  // whatever name they pass, and the ignored name is not registered with the kernel.
  Ps_AttPointer& named = Ps_AttPointer::Instance("ATTRIB_ZILKGENERICLAYER_POINTER");
  EXPECT_EQ(&named, &Ps_AttPointer::Instance());
  EXPECT_EQ(&named, &Ps_AttPointer::Instance("ATTRIB_SOME_OTHER_NAME")) << "the first name holds";
  EXPECT_EQ(Ps_AttribDefUtil::Find("ATTRIB_SOME_OTHER_NAME"), 0);
  const int def = named.GetAttribDef();
  ASSERT_NE(def, 0);

  // The address of a local integer is enough here, as the test stores and compares the pointer and
  // does not dereference it.
  int anything = 0;
  ZILKGenericLayer* const layer = reinterpret_cast<ZILKGenericLayer*>(&anything);
  for (AttDispKind kind : {AttDispKind::kBody, AttDispKind::kAssembly, AttDispKind::kFace,
                           AttDispKind::kEdge, AttDispKind::kVertex}) {
    const int entity = Entity(kind);
    ZILKGenericLayer* read = nullptr;
    EXPECT_FALSE(named.Get(entity, read));
    ASSERT_TRUE(named.Set(entity, layer));
    EXPECT_TRUE(named.Get(entity, read));
    EXPECT_EQ(read, layer);
  }
  const int coedge = Entity(AttDispKind::kCoedge);
  EXPECT_FALSE(named.Set(coedge, layer));
  EXPECT_EQ(AttDispCount(coedge, def), 0);

  // Built first under another name, the singleton registers that name with the record's owners
  // and its pointer field.
  Ps_AttPointer::Clear();
  // After Clear the next Instance call builds the singleton again and its name counts once more.
  // The earlier definition is still in the kernel, so the new tag has to differ from def, and the
  // assembly can take a record of the new definition beside its old one.
  Ps_AttPointer& other = Ps_AttPointer::Instance("ATTRIB_ZILKGENERICLAYER_POINTER_2");
  EXPECT_EQ(other.GetAttribDef(), Ps_AttribDefUtil::Find("ATTRIB_ZILKGENERICLAYER_POINTER_2"));
  ASSERT_NE(other.GetAttribDef(), def);
  ASSERT_TRUE(other.Set(assembly_, layer));
  ZILKGenericLayer* read = nullptr;
  EXPECT_TRUE(other.Get(assembly_, read));
  EXPECT_EQ(read, layer);
  EXPECT_FALSE(other.Set(coedge, layer));
}

// ---- Assembly cut markers -----------------------------------------------------------------------

TEST_F(AttDisplay, CutMarkersGoOnAssembliesAndToolBodies) {
  const ZILKGenericAssemblyCutFeatureAttrib& feature =
      ZILKGenericAssemblyCutFeatureAttrib::Instance();
  const ZILKGenericAssemblyCutToolAttrib& tool = ZILKGenericAssemblyCutToolAttrib::Instance();
  // Asked before marking, so the true answers further down are known to come from Mark. The two
  // classes mirror each other: the feature marker takes the assembly and refuses the body, the
  // tool marker the reverse.
  EXPECT_FALSE(feature.IsAssemblyCutFeature(assembly_));
  EXPECT_FALSE(tool.IsAssemblyCutTool(body_));
  EXPECT_FALSE(feature.Mark(body_));
  EXPECT_FALSE(tool.Mark(assembly_));
  EXPECT_EQ(AttDispCount(body_, feature.GetAttribDef()), 0);
  EXPECT_EQ(AttDispCount(assembly_, tool.GetAttribDef()), 0);

  ASSERT_TRUE(feature.Mark(assembly_));
  ASSERT_TRUE(tool.Mark(body_));
  EXPECT_TRUE(feature.IsAssemblyCutFeature(assembly_));
  EXPECT_TRUE(tool.IsAssemblyCutTool(body_));
  EXPECT_FALSE(feature.IsAssemblyCutFeature(body_));
  EXPECT_FALSE(tool.IsAssemblyCutTool(assembly_));
  int flag = 0;
  // Reads the record past the class, which pins down what is stored: the integer 1 in field 0.
  EXPECT_TRUE(Ps_AttribRead::Integer(assembly_, feature.GetAttribDef(), 0, flag));
  EXPECT_EQ(flag, 1);
}

// ---- Native files -------------------------------------------------------------------------------

// What is written on the part, the assembly placing it and the part's faces, and read back after a
// new connector session has read the file.
struct AttDispValue {
  const char* name;
  bool (*set)(int, int);
  bool (*get)(int, int&);
  // Selects the entity the row is written on and later read from: the assembly when true,
  // otherwise the body placed in it.
  bool onAssembly;
  int value;
};

// Where a class is written on both entities the values differ, such as layer 5 on the body and 8
// on the assembly, so attributes that changed places in the file are noticed. A stored 0 is a real
// value too: the read starts from -1.
const AttDispValue kAttDispFileValues[] = {
    {"layer", &AttDispSet<Ps_AttLayer>, &AttDispGet<Ps_AttLayer>, false, 5},
    {"layer", &AttDispSet<Ps_AttLayer>, &AttDispGet<Ps_AttLayer>, true, 8},
    {"line type", &AttDispSet<Ps_AttLineType>, &AttDispGet<Ps_AttLineType>, false, 2},
    {"line type", &AttDispSet<Ps_AttLineType>, &AttDispGet<Ps_AttLineType>, true, 3},
    {"pick", &AttDispSet<Ps_AttPick>, &AttDispGet<Ps_AttPick>, false, 0},
    {"show", &AttDispSet<Ps_AttShow>, &AttDispGet<Ps_AttShow>, true, 1},
    {"suppressed", &AttDispSet<Ps_AttSuppressed>, &AttDispGet<Ps_AttSuppressed>, false, 1},
    {"thickness", &AttDispSet<Ps_AttThickness>, &AttDispGet<Ps_AttThickness>, false, 4},
    {"mock-up", &AttDispSet<Ps_AttMockupSolid>, &AttDispGet<Ps_AttMockupSolid>, false, 1},
    {"group type", &AttDispSet<Ps_AttGroupType>, &AttDispGet<Ps_AttGroupType>, false, 9},
    {"tag", &AttDispSet<Ps_AttPsTag>, &AttDispGet<Ps_AttPsTag>, false, 1234},
    {"older layer", &AttDispSet<Ps_AttGSLayer>, &AttDispGet<Ps_AttGSLayer>, false, 6},
    {"older line type", &AttDispSet<Ps_AttGSLineType>, &AttDispGet<Ps_AttGSLineType>, true, 7},
    {"older pick", &AttDispSet<Ps_AttGSPick>, &AttDispGet<Ps_AttGSPick>, false, 1},
    {"older show", &AttDispSet<Ps_AttGSShow>, &AttDispGet<Ps_AttGSShow>, true, 0},
    {"older thickness", &AttDispSet<Ps_AttGSThickness>, &AttDispGet<Ps_AttGSThickness>, false, 3},
};

// Not zero, so that an id differs from the index of its face: face 0 gets 7 and face f gets 7 + f.
constexpr int kAttDispFirstFaceId = 7;

using AttDisplayFiles = TopologySession;

// Marks a body and the assembly that places it, saves the assembly in both formats, and for each
// file starts a new connector session, reads it and compares. The tags from before the restart
// mean nothing afterwards; the comparison goes by position and by the values kept in ordinary
// variables.
TEST_F(AttDisplayFiles, ValuesComeBackFromBothFileFormsInANewSession) {
  const int body = Import(ZILK_OCCT_DATA_DIR "/Bottom.brep");
  ASSERT_NE(body, 0);
  int assembly = 0;
  ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
  ZILKMILInstanceDef placement;
  placement.part = body;
  placement.assembly = assembly;
  int instance = 0;
  ASSERT_EQ(ZILKMILInstanceCreate(&placement, &instance), zilkmil::kResultOk);

  // Faces: numbered in kernel order from the counter, one flagged unbounded, one coloured.
  const std::vector<int> faces = List(ZILKMILBodyGetFaces, body);
  ASSERT_EQ(faces.size(), 323u);
  int counter = kAttDispFirstFaceId;
  ASSERT_TRUE(tag_pointers::Body(body)->AssignFaceIds(&counter).IsSuccess());
  // The counter is moved on by one for each numbered face and ends at the next free id: 7 + 323 =
  // 330.
  EXPECT_EQ(counter, kAttDispFirstFaceId + 323);
  ASSERT_TRUE(Ps_AttUnboundPlane::Instance().Set(faces[4]));
  const double faceColour[3] = {0.25, 0.5, 1.0};
  ASSERT_TRUE(Ps_AttColor::Instance().Set(faces[9], faceColour));

  for (const AttDispValue& v : kAttDispFileValues) {
    ASSERT_TRUE(v.set(v.onAssembly ? assembly : body, v.value)) << v.name;
  }
  const double bodyColour[3] = {0.2, 0.4, 0.6};
  ASSERT_TRUE(Ps_AttColor::Instance().Set(body, bodyColour));
  // The table has already written the integer 4 to this body's thickness, and the double joins the
  // same record. Both are expected from the file: 4 through the table and 0.35 by its own check.
  ASSERT_TRUE(Ps_AttThickness::Instance().Set(body, 0.35));
  ASSERT_TRUE(Ps_AttConvUnit::Instance().Set(body, 25.4));
  ASSERT_TRUE(Ps_AttConvUnit::Instance().Set(assembly, 0.001));
  const double linear[9] = {0.0, -1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 0.0, 1.0};
  ASSERT_TRUE(Ps_AttWcs::Instance().Set(
      body, ZILKMorph3D(ZILKAffine3D(linear), ZILKPoint3D(1.0, 2.0, 3.0), 2.0)));
  // A pure scale without translation: the origin stays (0, 0, 0) and the axes stay unit vectors,
  // so 0.5 appears nowhere in the stored vectors.
  ASSERT_TRUE(Ps_AttWcs::Instance().Set(assembly, ZILKMorph3D(0.5)));
  int anything = 0;
  ZILKGenericLayer* const layer = reinterpret_cast<ZILKGenericLayer*>(&anything);
  ASSERT_TRUE(Ps_AttPointer::Instance().Set(body, layer));
  ASSERT_TRUE(Ps_AttPointer::Instance().Set(assembly, layer));
  ASSERT_TRUE(ZILKGenericAssemblyCutFeatureAttrib::Instance().Mark(assembly));
  ASSERT_TRUE(ZILKGenericAssemblyCutToolAttrib::Instance().Mark(body));

  zilkmil::testing::TempFolder folder;
  const std::string paths[] = {folder.File("marked.x_t"), folder.File("marked.x_b")};
  const int formats[] = {kFormatText, kFormatBinary};
  // Both files are written before the first restart, since the assembly's tag does not outlast the
  // session it was made in.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(zilkmil::testing::SaveBody(assembly, paths[i], formats[i]), zilkmil::kResultOk);
  }

  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(paths[i]);
    // Ending the session removes the entities written above, so the values checked below can only
    // come from the file.
    ASSERT_EQ(ConnectorShutdown(), 0);
    ASSERT_EQ(ConnectorStartup(), 0);
    const std::vector<int> parts = zilkmil::testing::ReadParts(paths[i], formats[i]);
    ASSERT_EQ(parts.size(), 1u);
    const int readAssembly = parts[0];
    const std::vector<int> placed = List(ZILKMILAssemblyGetParts, readAssembly);
    ASSERT_EQ(placed.size(), 1u);
    const int readBody = placed[0];

    for (const AttDispValue& v : kAttDispFileValues) {
      int value = -1;
      EXPECT_TRUE(v.get(v.onAssembly ? readAssembly : readBody, value)) << v.name;
      EXPECT_EQ(value, v.value) << v.name;
    }
    double rgb[3] = {};
    EXPECT_TRUE(Ps_AttColor::Instance().Get(readBody, rgb));
    EXPECT_EQ(rgb[0], 0.2);
    EXPECT_EQ(rgb[1], 0.4);
    EXPECT_EQ(rgb[2], 0.6);
    double thickness = 0.0;
    EXPECT_TRUE(Ps_AttThickness::Instance().Get(readBody, thickness));
    EXPECT_EQ(thickness, 0.35);
    double factor = 0.0;
    EXPECT_TRUE(Ps_AttConvUnit::Instance().Get(readBody, factor));
    EXPECT_EQ(factor, 25.4);
    EXPECT_TRUE(Ps_AttConvUnit::Instance().Get(readAssembly, factor));
    EXPECT_EQ(factor, 0.001);
    std::vector<ZILKMILVector> wcs;
    const int wcsDef = Ps_AttWcs::Instance().GetAttribDef();
    ASSERT_TRUE(Ps_AttribRead::Vectors(readBody, wcsDef, 0, wcs));
    EXPECT_EQ(wcs, (std::vector<ZILKMILVector>{
                       {2.0, 4.0, 6.0}, {0.0, 1.0, 0.0}, {-1.0, 0.0, 0.0}, {0.0, 0.0, 1.0}}));
    // The vector is used a second time without being cleared; the four expected entries also show
    // that the read replaces its contents instead of appending.
    ASSERT_TRUE(Ps_AttribRead::Vectors(readAssembly, wcsDef, 0, wcs));
    EXPECT_EQ(wcs, (std::vector<ZILKMILVector>{
                       {0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}}));
    EXPECT_TRUE(ZILKGenericAssemblyCutFeatureAttrib::Instance().IsAssemblyCutFeature(readAssembly));
    EXPECT_TRUE(ZILKGenericAssemblyCutToolAttrib::Instance().IsAssemblyCutTool(readBody));
    // A process address has no meaning in another process: the layer objects stay behind.
    for (int entity : {readBody, readAssembly}) {
      ZILKGenericLayer* read = nullptr;
      EXPECT_FALSE(Ps_AttPointer::Instance().Get(entity, read));
      EXPECT_EQ(read, nullptr);
    }

    const std::vector<int> readFaces = List(ZILKMILBodyGetFaces, readBody);
    ASSERT_EQ(readFaces.size(), faces.size());
    // Counted, so that numbering shifted by one place gives a single failure instead of 323.
    int mismatches = 0;
    for (size_t f = 0; f < readFaces.size(); ++f) {
      int id = -1;
      // The id is compared only when the read succeeded. The loop relies on the file giving the
      // faces back in their order: the last one, at index 322, must hold 329.
      if (!Ps_AttFaceID::Instance().Get(readFaces[f], &id) ||
          id != kAttDispFirstFaceId + static_cast<int>(f)) {
        ++mismatches;
      }
    }
    EXPECT_EQ(mismatches, 0) << "every face keeps the number of its place";
    bool unbounded = false;
    EXPECT_TRUE(Ps_AttUnboundPlane::Instance().Get(readFaces[4], unbounded));
    EXPECT_TRUE(unbounded);
    EXPECT_FALSE(Ps_AttUnboundPlane::Instance().Get(readFaces[5], unbounded));
    // Blue is 1.0 on this face and 0.6 on the body, so a value left in rgb from the body's colour
    // would not pass.
    EXPECT_TRUE(Ps_AttColor::Instance().Get(readFaces[9], rgb));
    EXPECT_EQ(rgb[2], 1.0);
  }
}

}  // namespace
