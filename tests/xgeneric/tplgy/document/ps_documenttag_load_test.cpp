// The document's native file: sample models saved by a target document in each save mode and
// loaded by a source document (topology and volume kept, version and save type recorded), older
// files through the kernel's retry, files that cannot be read failing without listing anything,
// the translate options filtering what is listed, an empty document's file, and native data
// handed in all or nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "dravo/zilk_converter.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/topology_fixture.h"
#include "util/attributes/ps_attribtransfer.h"
#include "util/attributes/ps_attshow.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_value.h"
#include "zilkmil/zilkmil_files.h"
#include "zilkmil/zilkmil_session.h"
#include "zilkmil_testing/test_hooks.h"
#include "zilktest/file_test_support.h"
#include "zilktest/kernel_queries.h"
#include "zilktest/model_checks.h"

namespace {

using zilkmil::testing::ListOf;

constexpr uint32_t kLoadNothing = 2;

// What a body is made of, and how much of it there is (volume of a solid, area of a sheet).
struct LoadShape {
  size_t faces = 0;
  size_t edges = 0;
  size_t vertices = 0;
  double amount = 0.0;
};

LoadShape LoadShapeOf(int body) {
  LoadShape s;
  s.faces = ListOf(ZILKMILBodyGetFaces, body).size();
  s.edges = ListOf(ZILKMILBodyGetEdges, body).size();
  s.vertices = ListOf(ZILKMILBodyGetVertices, body).size();
  s.amount = zilkmil::testing::Amount(body);
  return s;
}

std::string LoadSessionVersion() {
  ZILKMILNativeSystemVersion v;
  EXPECT_EQ(ZILKMILSessionGetNativeVersion(&v), zilkmil::kResultOk);
  return std::to_string(v.value[0]) + " " + std::to_string(v.value[1]) + " " +
         std::to_string(v.value[2]);
}

int LoadTagOf(const void* tag) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(tag));
}

class LoadDocumentFile : public TopologySession {
 protected:
  void SetUp() override {
    TopologySession::SetUp();
    previous_ = zilk_printer::SetSink([this](zilk_printer::Kind kind, const std::string& text) {
      if (kind == zilk_printer::Kind::kError) errors_ += text + "\n";
    });
  }
  void TearDown() override {
    zilk_printer::SetSink(previous_);
    TopologySession::TearDown();
  }

  static ZILKDocumentHandle Document(bool source, const std::string& path) {
    ZILKDocumentHandle doc(new Ps_DocumentTag(source, !source));
    EXPECT_TRUE(
        doc->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())))).IsSuccess());
    return doc;
  }
  static Ps_DocumentTag* Tag(const ZILKDocumentHandle& doc) {
    return static_cast<Ps_DocumentTag*>(doc.Get());
  }

  // Saves the parts through a target document with the save mode and version asked.
  ZILPResult Save(const std::string& path, const std::vector<int>& parts, int mode,
                  int version = 0) {
    EXPECT_TRUE(Ps_OptionDoc::SaveMode->SetValue(mode).IsSuccess());
    EXPECT_TRUE(Ps_OptionDoc::SaveVersion->SetValue(version).IsSuccess());
    ZILKDocumentHandle target = Document(false, path);
    for (int part : parts) EXPECT_TRUE(Tag(target)->AddEntity(part));
    return target->DoSave();
  }

  std::vector<int> PartitionBodies() const { return ListOf(ZILKMILPartitionAskBodies, partition_); }
  std::vector<int> PartitionAssemblies() const {
    return ListOf(ZILKMILPartitionAskAssemblies, partition_);
  }

  zilkmil::testing::TempFolder folder_;
  std::string errors_;
  zilk_printer::Sink previous_;
};

class LoadRoundTrip : public LoadDocumentFile, public ::testing::WithParamInterface<const char*> {};

TEST_P(LoadRoundTrip, ModelSavedAndLoadedKeepsItsTopologyAndAmount) {
  const int body = Import(std::string("/usr/share/opencascade/data/occ/") + GetParam());
  ASSERT_NE(body, 0);
  const LoadShape before = LoadShapeOf(body);
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    const std::string path = folder_.File("model" + std::to_string(mode));
    ASSERT_TRUE(Save(path, {body}, mode).IsSuccess());

    ZILKDocumentHandle source = Document(true, path);
    ASSERT_TRUE(source->DoLoadHeader().IsSuccess()) << errors_;
    EXPECT_TRUE(source->DoLoad().IsSuccess());
    Ps_DocumentTag* doc = Tag(source);
    ASSERT_EQ(doc->GetNumberOfSolids(), 1);
    EXPECT_EQ(doc->GetNumberOfAssemblies(), 0);
    const int loaded = LoadTagOf(doc->GetSolidAt(0));
    EXPECT_NE(loaded, body);
    const LoadShape after = LoadShapeOf(loaded);
    EXPECT_EQ(after.faces, before.faces);
    EXPECT_EQ(after.edges, before.edges);
    EXPECT_EQ(after.vertices, before.vertices);
    EXPECT_NEAR(after.amount, before.amount, 1e-9 * std::max(1.0, std::fabs(before.amount)));
    EXPECT_EQ(doc->GetDocumentSaveType(), mode);
    EXPECT_EQ(doc->GetVersionString().ToUTF8(), LoadSessionVersion());
    ZILKUnit unit = ZILKUnitUnset;
    EXPECT_TRUE(source->GetUnit(unit).IsSuccess());
    EXPECT_EQ(static_cast<int>(unit), 7);
    EXPECT_TRUE(errors_.empty()) << errors_;
  }
}

INSTANTIATE_TEST_SUITE_P(Models, LoadRoundTrip,
                         ::testing::Values("Bottom.brep", "Motor-c.brep", "shell1.brep"));

TEST_F(LoadDocumentFile, OlderFileLoadsThroughTheRetry) {
  const std::string path = folder_.File("old");
  ASSERT_TRUE(Save(path, {MakeBox()}, 0, 250).IsSuccess());
  ZILKDocumentHandle source = Document(true, path);
  ASSERT_TRUE(source->DoLoadHeader().IsSuccess()) << errors_;
  EXPECT_EQ(Tag(source)->GetNumberOfSolids(), 1);
  EXPECT_EQ(Tag(source)->GetVersionString().ToUTF8(), "25 0 0");
}

// Files that cannot be read: the load fails and names the file, the partition and the
// document's lists are as they were (the document already lists a body).
TEST_F(LoadDocumentFile, UnreadableFilesFailWithoutListingAnything) {
  const std::string good = folder_.File("good");
  ASSERT_TRUE(Save(good, {Import("/usr/share/opencascade/data/occ/Bottom.brep")}, 0).IsSuccess());
  const std::string bytes = zilkmil::testing::ReadBytes(good);
  ASSERT_GT(bytes.size(), 400u);

  struct Case {
    std::string name;
    std::string bytes;
  };
  std::vector<Case> cases;
  for (size_t cut :
       {size_t{10}, size_t{60}, bytes.size() / 3, bytes.size() / 2, bytes.size() - 5}) {
    cases.push_back({"cut" + std::to_string(cut), bytes.substr(0, cut)});
  }
  std::string damaged = bytes;
  for (size_t i = damaged.size() / 2; i < damaged.size() / 2 + 40; ++i) damaged[i] = '#';
  cases.push_back({"damaged", damaged});
  cases.push_back({"empty", ""});
  cases.push_back(
      {"other", zilkmil::testing::ReadBytes("/usr/share/opencascade/data/occ/Bottom.brep")});

  const int listed = MakeBox();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder_.File(c.name + ".xt");
    zilkmil::testing::WriteBytes(path, c.bytes);
    const std::vector<int> bodies = PartitionBodies();
    const std::vector<int> assemblies = PartitionAssemblies();
    ZILKDocumentHandle source = Document(true, path);
    ASSERT_TRUE(Tag(source)->AddEntity(listed));
    errors_.clear();
    EXPECT_EQ(source->DoLoadHeader().Code(), zilk_result::kFailure);
    EXPECT_NE(errors_.find(path), std::string::npos) << errors_;
    EXPECT_EQ(PartitionBodies(), bodies);
    EXPECT_EQ(PartitionAssemblies(), assemblies);
    ASSERT_EQ(Tag(source)->GetNumberOfSolids(), 1);
    EXPECT_EQ(LoadTagOf(Tag(source)->GetSolidAt(0)), listed);
    EXPECT_EQ(Tag(source)->GetNumberOfAssemblies(), 0);
    // Without a header the version string is that of an empty record.
    if (c.name == "empty" || c.name == "other") {
      EXPECT_EQ(Tag(source)->GetVersionString().ToUTF8(), "0 0 0");
    }
  }

  ZILKDocumentHandle missing = Document(true, folder_.File("no such file"));
  EXPECT_EQ(missing->DoLoadHeader().Code(), zilk_result::kFileError);
  ZILKDocumentHandle pathless(new Ps_DocumentTag(true, false));
  EXPECT_EQ(pathless->DoLoadHeader().Code(), zilk_result::kNullArgument);
}

// A read that fails before its header is known leaves nothing behind and keeps the last format.
TEST_F(LoadDocumentFile, AttemptGivenUpLeavesNothingBehind) {
  const std::string path = folder_.File("text");
  ASSERT_TRUE(Save(path, {MakeBox()}, 0).IsSuccess());
  const std::vector<int> bodies = PartitionBodies();
  zilkmil::test::InjectResult("ZILKMILReadWithHeader", zilkmil::kResultFileCorrupt, 1);
  ZILKDocumentHandle source = Document(true, path);
  EXPECT_EQ(source->DoLoadHeader().Code(), zilk_result::kFailure);
  EXPECT_EQ(PartitionBodies(), bodies);
  EXPECT_EQ(Tag(source)->GetNumberOfSolids(), 0);
  EXPECT_EQ(Tag(source)->GetDocumentSaveType(), 3);
  EXPECT_NE(errors_.find(path), std::string::npos) << errors_;

  // A read that asks for the retry is made again and counts.
  zilkmil::test::InjectResult("ZILKMILReadWithHeader", zilkmil::kResultReadRetry, 1);
  ZILKDocumentHandle retried = Document(true, path);
  EXPECT_TRUE(retried->DoLoadHeader().IsSuccess());
  EXPECT_EQ(Tag(retried)->GetNumberOfSolids(), 1);
  EXPECT_EQ(PartitionBodies().size(), bodies.size() + 1);
}

// The file is opened once per load, whatever its format and version: the read answers the
// header's format and version with the parts.
TEST_F(LoadDocumentFile, FileIsOpenedOncePerLoad) {
  const struct {
    int mode;
    int version;
    const char* versionString;
  } cases[] = {{0, 0, nullptr}, {1, 0, nullptr}, {0, 250, "25 0 0"}, {1, 250, "25 0 0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.version));
    const std::string path =
        folder_.File("once" + std::to_string(c.mode) + "_" + std::to_string(c.version));
    ASSERT_TRUE(Save(path, {MakeBox()}, c.mode, c.version).IsSuccess());
    const int opened = zilkmil::test::FilesOpenedForReading();
    ZILKDocumentHandle source = Document(true, path);
    EXPECT_TRUE(source->DoLoadHeader().IsSuccess()) << errors_;
    EXPECT_EQ(zilkmil::test::FilesOpenedForReading() - opened, 1);
    EXPECT_EQ(Tag(source)->GetNumberOfSolids(), 1);
    EXPECT_EQ(Tag(source)->GetDocumentSaveType(), c.mode);
    if (c.versionString != nullptr) {
      EXPECT_EQ(Tag(source)->GetVersionString().ToUTF8(), c.versionString);
    }
  }
}

TEST_F(LoadDocumentFile, TranslateOptionsFilterWhatIsListed) {
  const int solid = MakeBox();
  const int hidden = MakeBox();
  ASSERT_TRUE(Ps_AttShow::Instance().Set(hidden, 0));
  const std::string path = folder_.File("two");
  ASSERT_TRUE(Save(path, {solid, hidden}, 0).IsSuccess());

  struct Case {
    const char* option;
    bool value;
    int listed;
    uint32_t result;
  };
  const Case cases[] = {
      {nullptr, false, 1, 0},                   // the hidden box is left out
      {"TranslateHiddenEntities", true, 2, 0},  // both
      {"TranslateSolidBodies", false, 0, kLoadNothing},
      {"translatesolidbodies", false, 1, 0},  // names compared exactly
      {"TranslateSheetBodies", false, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option ? c.option : "defaults");
    ZILKConverter converter;
    if (c.option != nullptr) {
      ASSERT_TRUE(converter.AddUserOption(c.option, ZILKValue(c.value)).IsSuccess());
    }
    ZILKDocumentHandle source = Document(true, path);
    // A source bound to a file has no unit before its load, which its context set-up reports;
    // the context is set all the same and the load reads the translate options from it.
    EXPECT_EQ(source->SetTranslationContext(&converter).Code(), zilk_result::kFailure);
    ASSERT_EQ(source->GetTranslationContext(), &converter);
    EXPECT_EQ(source->DoLoadHeader().Code(), c.result);
    EXPECT_EQ(Tag(source)->GetNumberOfSolids(), c.listed);
    ZILKUnit unit = ZILKUnitUnset;
    EXPECT_TRUE(source->GetUnit(unit).IsSuccess());
    EXPECT_EQ(static_cast<int>(unit), 7);
    static_cast<void>(source->SetTranslationContext(nullptr));
  }
}

// A save mode outside 0 to 3 leaves the kernel's default (text).
TEST_F(LoadDocumentFile, EmptyDocumentSavesAndLoadsBackEmpty) {
  for (int mode : {0, 1, 7}) {
    const std::string path = folder_.File("empty" + std::to_string(mode));
    ASSERT_TRUE(Save(path, {}, mode).IsSuccess());
    ZILKDocumentHandle source = Document(true, path);
    EXPECT_EQ(source->DoLoadHeader().Code(), kLoadNothing);
    EXPECT_EQ(Tag(source)->GetNumberOfSolids(), 0);
    EXPECT_EQ(Tag(source)->GetDocumentSaveType(), mode == 7 ? 0 : mode);
  }
}

TEST_F(LoadDocumentFile, SaveToATooNewVersionFailsWithItsMessage) {
  const std::string path = folder_.File("future");
  EXPECT_EQ(Save(path, {MakeBox()}, 0, 990).Code(), zilk_result::kFailure);
  EXPECT_NE(errors_.find("Save to PS version 990 failed."), std::string::npos) << errors_;
  errors_.clear();
  // A refused part is no version problem: failure without that message.
  ZILKDocumentHandle target = Document(false, path);
  const int box = MakeBox();
  ASSERT_TRUE(Tag(target)->AddEntity(box));
  ASSERT_TRUE(Tag(target)->AddEntity(box));
  EXPECT_EQ(target->DoSave().Code(), zilk_result::kFailure);
  EXPECT_EQ(errors_.find("Save to PS version"), std::string::npos) << errors_;
}

// Native data comes in whole or not at all.
TEST_F(LoadDocumentFile, NativeDataIsTakenAllOrNothing) {
  const int a = MakeBox();
  const int b = MakeBox();
  const int face = ListOf(ZILKMILBodyGetFaces, b).front();
  ZILKDocumentHandle doc(new Ps_DocumentTag(true, false));
  ZILKDynamicArray<int> refused;
  refused.Add(a);
  refused.Add(999999);
  refused.Add(face);
  const std::vector<int> bodies = PartitionBodies();
  EXPECT_EQ(doc->SetNativeDocument(&refused, ZILKEntities).Code(), zilk_result::kInvalidInput);
  EXPECT_EQ(PartitionBodies(), bodies);
  EXPECT_EQ(Tag(doc)->GetNumberOfSolids(), 0);

  ZILKDynamicArray<int> tags;
  tags.Add(a);
  tags.Add(b);
  EXPECT_EQ(doc->SetNativeDocument(&tags, "Other").Code(), zilk_result::kInvalidInput);
  EXPECT_EQ(doc->SetNativeDocument(nullptr, ZILKEntities).Code(), zilk_result::kInvalidInput);
  ZILKDynamicArray<int> none;
  EXPECT_EQ(doc->SetNativeDocument(&none, ZILKEntities).Code(), zilk_result::kInvalidInput);
  ASSERT_TRUE(doc->SetNativeDocument(&tags, ZILKEntities).IsSuccess());
  ASSERT_EQ(Tag(doc)->GetNumberOfSolids(), 2);
  EXPECT_NE(LoadTagOf(Tag(doc)->GetSolidAt(0)), a);
  EXPECT_EQ(PartitionBodies().size(), bodies.size() + 2);
}

}  // namespace

namespace {

// What a file holds, part by part: the class, and for a body its size and the names, colours and
// layers on its faces; for an assembly the same of each part it places, in order.
std::string LoadDescribe(int entity) {
  int cls = 0;
  EXPECT_EQ(ZILKMILEntityGetClass(entity, &cls), zilkmil::kResultOk);
  std::string text = std::to_string(cls);
  if (cls == zilkmil::kClassAssembly) {
    for (int part : ListOf(ZILKMILAssemblyGetParts, entity))
      text += " [" + LoadDescribe(part) + "]";
    return text;
  }
  const LoadShape shape = LoadShapeOf(entity);
  char amount[64];
  std::snprintf(amount, sizeof amount, "%.9g", shape.amount);
  text += " " + std::to_string(shape.faces) + "/" + std::to_string(shape.edges) + "/" +
          std::to_string(shape.vertices) + " " + amount;
  const std::vector<int> faces = ListOf(ZILKMILBodyGetFaces, entity);
  for (size_t i = 0; i < faces.size(); ++i) {
    ZILKString name;
    double rgb[3] = {-1, -1, -1};
    int layer = -1;
    const bool named = Ps_AttribTransfer::GetAttName(faces[i], name);
    const bool coloured = Ps_AttribTransfer::GetAttColor(faces[i], rgb);
    const bool layered = Ps_AttribTransfer::GetAttLayer(faces[i], layer);
    if (!named && !coloured && !layered) continue;
    text += " f" + std::to_string(i) + ":" + name.ToUTF8() + "," + std::to_string(rgb[0]) + "," +
            std::to_string(rgb[2]) + "," + std::to_string(layer);
  }
  return text;
}

std::string LoadDescribeFile(const std::string& path) {
  std::string text;
  for (int part : zilkmil::testing::ReadParts(path, kFormatText)) {
    text += LoadDescribe(part) + "\n";
  }
  return text;
}

// A document of sample models in an assembly, with names, colours and layers on faces, saved,
// loaded by a source document and saved again from what it lists: both files hold the same.
TEST_F(LoadDocumentFile, SavedLoadedAndSavedAgainGivesAnEquivalentFile) {
  const int bottom = Import("/usr/share/opencascade/data/occ/Bottom.brep");
  const int shell = Import("/usr/share/opencascade/data/occ/shell1.brep");
  ASSERT_NE(bottom, 0);
  ASSERT_NE(shell, 0);
  const double colour[3] = {0.1, 0.2, 0.3};
  int n = 0;
  for (int body : {bottom, shell}) {
    const std::vector<int> faces = ListOf(ZILKMILBodyGetFaces, body);
    for (size_t i : {size_t{0}, faces.size() / 2}) {
      ASSERT_TRUE(Ps_AttribTransfer::SetAttName(
          faces[i], ZILKString(L"Fl\u00e4che ") + ZILKStringFromInteger(++n)));
      ASSERT_TRUE(Ps_AttribTransfer::SetAttColor(faces[i], colour));
      ASSERT_TRUE(Ps_AttribTransfer::SetAttLayer(faces[i], 10 + n));
    }
  }
  const int assembly = zilkmil::testing::AssemblyPlacing({bottom, shell});
  ASSERT_NE(assembly, 0);
  const std::string first = folder_.File("first");
  ASSERT_TRUE(Save(first, {assembly}, 0).IsSuccess());

  ZILKDocumentHandle source = Document(true, first);
  ASSERT_TRUE(source->DoLoadHeader().IsSuccess()) << errors_;
  std::vector<int> listed;
  for (int i = 0; i < Tag(source)->GetNumberOfSolids(); ++i) {
    listed.push_back(LoadTagOf(Tag(source)->GetSolidAt(i)));
  }
  for (int i = 0; i < Tag(source)->GetNumberOfAssemblies(); ++i) {
    listed.push_back(LoadTagOf(Tag(source)->GetAssemblyAt(i)));
  }
  const std::string second = folder_.File("second");
  ASSERT_TRUE(Save(second, listed, 0).IsSuccess());

  const std::string before = LoadDescribeFile(first);
  EXPECT_NE(before.find("Fl\u00e4che 4"), std::string::npos) << before;
  EXPECT_EQ(LoadDescribeFile(second), before);
}

}  // namespace

namespace {

// The framework's order for a file-bound source: its context is set before the load (which answers
// the missing unit and sets the context all the same), and the load reads the translate options
// from that context.
TEST_F(LoadDocumentFile, ContextSetBeforeTheLoadGivesItsOptions) {
  const std::string path = folder_.File("run");
  ASSERT_TRUE(Save(path, {MakeBox(), MakeBox()}, 0).IsSuccess());
  ZILKConverter converter;
  ASSERT_TRUE(converter.AddUserOption("TranslateSolidBodies", ZILKValue(false)).IsSuccess());
  ZILKDocumentHandle source = Document(true, path);
  EXPECT_EQ(source->SetTranslationContext(&converter).Code(), zilk_result::kFailure);
  EXPECT_EQ(source->GetTranslationContext(), &converter);
  EXPECT_EQ(source->DoLoadHeader().Code(), kLoadNothing) << "the context's options filter";
  ASSERT_TRUE(converter.AddUserOption("TranslateSolidBodies", ZILKValue(true)).IsSuccess());
  ASSERT_TRUE(source->DoLoadHeader().IsSuccess()) << errors_;
  EXPECT_EQ(Tag(source)->GetNumberOfSolids(), 2);
}

}  // namespace
