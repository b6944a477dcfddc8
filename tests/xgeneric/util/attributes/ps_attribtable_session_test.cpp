// The manufacturing and PMI attributes over the life of the model and the session: through native
// text and binary files read into a new kernel session, through a face split and a milestone
// goto, and through stops and starts of the connector.
#include <string>

#include "ps_attribtable_fixture.h"
#include "zilkmil/zilkmil_algorithms.h"
#include "zilkmil/zilkmil_geometry.h"
#include "zilkmil/zilkmil_partitions.h"
#include "zilktest/file_test_support.h"

namespace {

using AttTableLife = AttTableSession;

constexpr size_t kAttTableFace = 5;

// The text form of a definition record as a text file holds it: name, class, owners, then each
// field's type and stored name.
std::string AttTableStoredText(const Ps_AttribTableEntry& entry) {
  auto bytes = [](const std::string& text) {
    return " " + std::to_string(text.size()) + ":" + text;
  };
  std::string out = bytes(entry.name) + " " + std::to_string(entry.defClass) + " " +
                    std::to_string(entry.nOwners);
  for (int i = 0; i < entry.nOwners; ++i) out += " " + std::to_string(entry.owners[i]);
  out += " " + std::to_string(entry.nFields);
  for (int i = 0; i < entry.nFields; ++i) {
    out += " " + std::to_string(entry.types[i]) + bytes(entry.nNames > 0 ? entry.names[i] : "");
  }
  return out;
}

int AttTableFieldCount(int def) {
  ZILKMILAttribDefnDef stored;
  if (ZILKMILGetAttribDef(def, &stored) != zilkmil::kResultOk) return -1;
  EXPECT_EQ(ZILKMILMemoryRelease(const_cast<char*>(stored.name)), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILMemoryRelease(const_cast<int*>(stored.owner_types)), zilkmil::kResultOk);
  EXPECT_EQ(ZILKMILMemoryRelease(const_cast<int*>(stored.field_types)), zilkmil::kResultOk);
  return stored.n_fields;
}

// Every value written on the sample part comes back from a text and a binary file read into a
// new kernel session, with definitions that carry the table's field names: the text file brings
// its definitions into a session that has none, the binary file meets the ones the classes
// registered first.
TEST_F(AttTableLife, ValuesAndFieldNamesSurviveNativeFilesAndANewSession) {
  using zilkmil::testing::ReadBytes;
  using zilkmil::testing::ReadParts;
  using zilkmil::testing::SaveBody;
  const zilkmil::testing::TempFolder folder;
  Build(Import(AttTableBottomModel()), kAttTableFace);
  const size_t faceCount = List(ZILKMILBodyGetFaces, body_).size();
  const std::vector<AttTableCase> cases = AttTableCases(1);
  ASSERT_TRUE(SetAll(cases));
  struct File {
    int format;
    std::string path;
  } files[] = {{kFormatText, folder.File("attribs.x_t")},
               {kFormatBinary, folder.File("attribs.x_b")}};
  for (const File& f : files) ASSERT_EQ(SaveBody(body_, f.path, f.format), zilkmil::kResultOk);

  for (const File& f : files) {
    SCOPED_TRACE(f.path);
    ASSERT_EQ(ConnectorShutdown(), 0);
    ASSERT_EQ(ConnectorStartup(), 0);
    if (f.format == kFormatBinary) {
      for (const AttTableClass& c : AttTableClasses()) EXPECT_NE(c.def(), 0);
    }
    const std::vector<int> parts = ReadParts(f.path, f.format);
    ASSERT_EQ(parts.size(), 1u);
    body_ = parts[0];
    const std::vector<int> faces = List(ZILKMILBodyGetFaces, body_);
    ASSERT_EQ(faces.size(), faceCount);
    face_ = faces[kAttTableFace];
    const std::vector<int> groups = GroupsOf(body_);
    ASSERT_EQ(groups.size(), 1u);
    group_ = groups[0];
    ExpectAll(cases, "after the read");
    EXPECT_EQ(AttTableFieldCount(Ps_AttPMIText::Instance().GetAttribDef()), 12);

    const std::string again = folder.File("again.x_t");
    ASSERT_EQ(SaveBody(body_, again, kFormatText), zilkmil::kResultOk);
    const std::string text = ReadBytes(again);
    for (const Ps_AttribTableEntry* entry : Ps_AttribTable()) {
      EXPECT_NE(text.find(AttTableStoredText(*entry)), std::string::npos) << entry->singleton;
    }
  }
}

// The face the iso line through the middle of its span cuts in two, else 0. The model is left as
// it was.
int AttTableSplittableFace(int body, int partition) {
  for (int face : zilkmil::testing::ListOf(ZILKMILBodyGetFaces, body)) {
    int milestone = 0;
    EXPECT_EQ(ZILKMILPartitionMakeMilestone(partition, &milestone), zilkmil::kResultOk);
    ZILKMILSpan span{};
    int surface = 0, iso = 0;
    int made = 0;
    if (ZILKMILFaceGetSpan(face, &span) == zilkmil::kResultOk &&
        ZILKMILFaceGetSurface(face, &surface) == zilkmil::kResultOk &&
        ZILKMILSurfaceUIsoparamCurve(surface, 0.5 * (span.u_low + span.u_high), &iso) ==
            zilkmil::kResultOk) {
      int nFaces = 0, nEdges = 0;
      int *faces = nullptr, *edges = nullptr;
      if (ZILKMILFaceImprintCurve(face, iso, ZILKMILDomain{span.v_low, span.v_high}, &nFaces,
                                  &faces, &nEdges, &edges) == zilkmil::kResultOk) {
        made = nFaces;
      }
      if (faces != nullptr) {
        EXPECT_EQ(ZILKMILMemoryRelease(faces), zilkmil::kResultOk);
      }
      if (edges != nullptr) {
        EXPECT_EQ(ZILKMILMemoryRelease(edges), zilkmil::kResultOk);
      }
    }
    int nNew = 0, nDel = 0, nMod = 0;
    int *brought = nullptr, *deleted = nullptr, *modified = nullptr;
    EXPECT_EQ(ZILKMILMilestoneGoto(milestone, &nNew, &brought, &nDel, &deleted, &nMod, &modified),
              zilkmil::kResultOk);
    for (int* list : {brought, deleted, modified}) {
      if (list != nullptr) {
        EXPECT_EQ(ZILKMILMemoryRelease(list), zilkmil::kResultOk);
      }
    }
    if (made > 0) return face;
  }
  return 0;
}

// The group's values stay when an imprinted curve splits its face, and a goto to a milestone made
// before values were changed gives the old values back.
TEST_F(AttTableLife, ValuesSurviveAFaceSplitAndComeBackWithAMilestone) {
  const int body = Import(AttTableBottomModel());
  ASSERT_NE(body, 0);
  const int splittable = AttTableSplittableFace(body, partition_);
  ASSERT_NE(splittable, 0) << "no face of the sample part splits";
  const std::vector<int> faces = List(ZILKMILBodyGetFaces, body);
  Build(body, std::find(faces.begin(), faces.end(), splittable) - faces.begin());
  const std::vector<AttTableCase> cases = AttTableCases(1);
  ASSERT_TRUE(SetAll(cases));

  ZILKMILSpan span{};
  int surface = 0, iso = 0;
  ASSERT_EQ(ZILKMILFaceGetSpan(face_, &span), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILFaceGetSurface(face_, &surface), zilkmil::kResultOk);
  ASSERT_EQ(ZILKMILSurfaceUIsoparamCurve(surface, 0.5 * (span.u_low + span.u_high), &iso),
            zilkmil::kResultOk);
  int nFaces = 0, nEdges = 0;
  int *made = nullptr, *edges = nullptr;
  ASSERT_EQ(ZILKMILFaceImprintCurve(face_, iso, ZILKMILDomain{span.v_low, span.v_high}, &nFaces,
                                    &made, &nEdges, &edges),
            zilkmil::kResultOk);
  if (made != nullptr) {
    EXPECT_EQ(ZILKMILMemoryRelease(made), zilkmil::kResultOk);
  }
  if (edges != nullptr) {
    EXPECT_EQ(ZILKMILMemoryRelease(edges), zilkmil::kResultOk);
  }
  ASSERT_GT(nFaces, 0);
  EXPECT_EQ(List(ZILKMILBodyGetFaces, body_).size(), faces.size() + nFaces);
  ExpectAll(cases, "after the split");

  int milestone = 0;
  ASSERT_EQ(ZILKMILPartitionMakeMilestone(partition_, &milestone), zilkmil::kResultOk);
  const std::vector<AttTableCase> changed = AttTableCases(500);
  int overwritten = 0;
  for (const AttTableCase& c : changed) {
    if (c.Second() != AttTableSecond::kOverwrites) continue;
    ASSERT_TRUE(c.set(OwnerFor(*c.entry))) << c.name;
    EXPECT_TRUE(c.check(OwnerFor(*c.entry))) << c.name;
    ++overwritten;
  }
  EXPECT_GT(overwritten, 0);
  int nNew = 0, nDel = 0, nMod = 0;
  int *brought = nullptr, *deleted = nullptr, *modified = nullptr;
  ASSERT_EQ(ZILKMILMilestoneGoto(milestone, &nNew, &brought, &nDel, &deleted, &nMod, &modified),
            zilkmil::kResultOk);
  for (int* list : {brought, deleted, modified}) {
    if (list != nullptr) {
      EXPECT_EQ(ZILKMILMemoryRelease(list), zilkmil::kResultOk);
    }
  }
  ExpectAll(cases, "after the goto");
}

// Every class, the two that live for the whole process included, writes into the definition of
// the kernel session of the moment, however many sessions came before. Each session registers a
// few definitions of its own first, so that the table's definitions get other tags there.
TEST_F(AttTableLife, EveryClassWritesTheCurrentSessionsDefinitionAfterRestarts) {
  for (int session = 0; session < 3; ++session) {
    SCOPED_TRACE("session " + std::to_string(session));
    for (int i = 0; i <= session * 7; ++i) {
      const int owners[] = {zilkmil::kClassBody};
      const ZILKMILAttbFieldTypeEnm types[] = {zilkmil::kFieldIntegers};
      const std::string name = "ATTRIB_XGENERIC_TEST_SHIFT_" + std::to_string(i);
      ZILKMILAttribDefnDef shift;
      shift.name = name.c_str();
      shift.n_owner_types = 1;
      shift.owner_types = owners;
      shift.n_fields = 1;
      shift.field_types = types;
      int def = 0;
      ASSERT_EQ(ZILKMILCreateAttribDef(&shift, &def), zilkmil::kResultOk);
    }
    Build(MakeBox());
    for (const AttTableClass& c : AttTableClasses()) {
      const int def = c.def();
      EXPECT_EQ(def, Ps_AttribDefUtil::Find(c.entry->name)) << c.entry->singleton;
    }
    const std::vector<AttTableCase> cases = AttTableCases(session * 1000);
    SetAll(cases);
    ExpectAll(cases, "in this session");
    ASSERT_EQ(ConnectorShutdown(), 0);
    ASSERT_EQ(ConnectorStartup(), 0);
  }
}

}  // namespace
