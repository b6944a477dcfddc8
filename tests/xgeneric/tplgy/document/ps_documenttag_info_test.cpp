// What a document tells the framework about itself: the kernel text, the representation types it
// gives and takes, and its header summary.
#include <cstdio>
#include <string>
#include <vector>

#include "ProtectedInterfaces/ps_tag.h"
#include "connector_fixture.h"
#include "dravo/zilk_rep_type.h"
#include "tplgy/document/ps_documenttag.h"
#include "tplgy/tags/ps_assemblytag.h"
#include "tplgy/tags/ps_bodytag.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_file_header.h"
#include "zilkmil/zilkmil_assemblies.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_session.h"
#include "zilktest/file_test_support.h"
#include "zilktest/topology_description.h"

namespace {

using DocumentInfo = ConnectorSession;

std::vector<std::string> InfoNames(const ZILKRepTypes& types) {
  std::vector<std::string> names;
  for (int i = 0; i < types.Count(); ++i) names.emplace_back(types.At(i).GetName());
  return names;
}

// The kernel's own name for itself, read once outside the document.
std::string InfoKernelName() {
  char* name = nullptr;
  EXPECT_EQ(ZILKMILGetCADSystemName(&name), zilkmil::kResultOk);
  std::string text = name != nullptr ? name : "";
  if (name != nullptr) {
    EXPECT_EQ(ZILKMILMemoryRelease(name), zilkmil::kResultOk);
  }
  return text;
}

// The session reports the version record 7, 1, 20, 15, 6, 3 for the test's duration.
class InfoVersionedSession : public DocumentInfo {
 protected:
  void SetUp() override {
    DocumentInfo::SetUp();
    ASSERT_EQ(ZILKMILSessionGetNativeVersion(&saved_), zilkmil::kResultOk);
    ZILKMILNativeSystemVersion version;
    const int values[6] = {7, 1, 20, 15, 6, 3};
    for (int i = 0; i < 6; ++i) version.value[i] = values[i];
    ASSERT_EQ(ZILKMILSessionSetNativeVersion(&version), zilkmil::kResultOk);
  }
  void TearDown() override {
    EXPECT_EQ(ZILKMILSessionSetNativeVersion(&saved_), zilkmil::kResultOk);
    DocumentInfo::TearDown();
  }
  ZILKMILNativeSystemVersion saved_;
};

// Each kernel query may fail on its own; the text keeps what could be read and the operation
// fails only when nothing could. The kernel's name string is released on every path (the
// fixture checks that no kernel memory is left).
TEST_F(InfoVersionedSession, KernelTextNamesTheSystemAndOrdersTheVersion) {
  const std::string name = InfoKernelName();
  ASSERT_FALSE(name.empty());
  const struct {
    bool nameFails;
    bool versionFails;
    uint32_t result;
    std::string text;
  } cases[] = {
      {false, false, zilk_result::kSuccess, name + " 7.1.20 6-3-15"},
      {true, false, zilk_result::kSuccess, "7.1.20 6-3-15"},
      {false, true, zilk_result::kSuccess, name + " "},
      {true, true, zilk_result::kFailure, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    zilkmil::test::ClearInjections();
    if (c.nameFails) zilkmil::test::InjectResult("ZILKMILGetCADSystemName", 1);
    if (c.versionFails) zilkmil::test::InjectResult("ZILKMILSessionGetNativeVersion", 1);
    Ps_DocumentTag document(true, false);
    ZILKString info("stale");
    EXPECT_EQ(document.GetCADSystemKernelAndToolkitInfo(info).Code(), c.result);
    EXPECT_EQ(info, ZILKString(c.text.c_str()));
  }
}

// A name longer than any fixed buffer comes back whole: the kernel's own string is used.
TEST_F(DocumentInfo, KernelTextKeepsTheWholeName) {
  Ps_DocumentTag document(true, false);
  ZILKString info;
  ASSERT_TRUE(document.GetCADSystemKernelAndToolkitInfo(info).IsSuccess());
  const std::string name = InfoKernelName();
  EXPECT_EQ(info.ToUTF8().substr(0, name.size() + 1), name + " ");
}

TEST(DocumentInfoTypes, ExportAndImportTypesFollowTheFixedOrder) {
  Ps_DocumentTag document(true, false);
  ZILKRepTypes exported;
  ASSERT_TRUE(document.GetSupportedExportRepTypes(exported).IsSuccess());
  EXPECT_EQ(InfoNames(exported),
            (std::vector<std::string>{"BRep", "Assembly", "Header", "DocumentFeature"}));

  const struct {
    std::vector<const char*> requested;
    std::vector<std::string> answered;
  } cases[] = {
      {{"PMI", "BRep"}, {"BRep", "PMI"}},
      {{"Mesh", "Manufacturing", "Assembly", "DocumentFeature"},
       {"DocumentFeature", "Assembly", "Manufacturing"}},
      {{"Mesh"}, {}},
  };
  for (const auto& c : cases) {
    ZILKRepTypes requested;
    for (const char* name : c.requested) ASSERT_TRUE(requested.Add(ZILKRepType(name)).IsSuccess());
    ZILKRepTypes answered;
    ASSERT_TRUE(document.GetSupportedImportRepTypes(requested, answered).IsSuccess());
    EXPECT_EQ(InfoNames(answered), c.answered);
  }
}

// Preferred types and the header's document type both follow the list sizes.
TEST_F(DocumentInfo, PreferredTypesAndDocumentTypeFollowTheLists) {
  const struct {
    int bodies;
    int assemblies;
    std::vector<std::string> preferred;
    const char* documentType;
  } cases[] = {
      {0, 1, {"Assembly", "BRep"}, "Assembly"},
      {1, 1, {"Assembly", "BRep"}, "Part+Assembly"},
      {1, 0, {"BRep"}, "Part"},
      {0, 0, {"BRep"}, "Undetermined"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.documentType);
    Ps_DocumentTag document(true, false);
    for (int i = 0; i < c.bodies; ++i) ASSERT_TRUE(document.AddEntity(zilkmil::testing::MakeBox()));
    for (int i = 0; i < c.assemblies; ++i) {
      int assembly = 0;
      ASSERT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
      ASSERT_TRUE(document.AddEntity(assembly));
    }
    ZILKRepTypes preferred;
    ASSERT_TRUE(document.GetPreferredExportRepTypes(preferred).IsSuccess());
    EXPECT_EQ(InfoNames(preferred), c.preferred);

    ASSERT_TRUE(document.UpdateFileHeader().IsSuccess());
    ZILKFileHeader* header = nullptr;
    ASSERT_TRUE(document.GetFileHeader(header).IsSuccess());
    ZILKString type;
    ASSERT_TRUE(header->GetText(ZILKString("Document Type"), type).IsSuccess());
    EXPECT_EQ(type, ZILKString(c.documentType));
  }
}

// The file name is set whenever the path is; the date only when the file can be inspected.
TEST(DocumentInfoHeader, FileEntriesFollowWhatTheFileGives) {
  const std::string existing = ::testing::TempDir() + "info_header_existing.bin";
  zilkmil::testing::WriteBytes(existing, "x");
  const std::string missing = ::testing::TempDir() + "info_header_missing.bin";
  std::remove(missing.c_str());
  const struct {
    std::string path;
    bool dated;
  } cases[] = {{existing, true}, {missing, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Ps_DocumentTag document(true, false);
    document.SetVersionString(ZILKString("35.1"));
    ASSERT_TRUE(document.SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(c.path.c_str()))))
                    .IsSuccess());
    ASSERT_TRUE(document.UpdateFileHeader().IsSuccess());
    ZILKFileHeader* header = nullptr;
    ASSERT_TRUE(document.GetFileHeader(header).IsSuccess());
    ZILKValue name;
    ASSERT_TRUE(header->GetValue(ZILKFileHeader::FILE_NAME, name).IsSuccess());
    EXPECT_EQ(name, ZILKValue(ZILKString(c.path.c_str())));
    ZILKString text;
    EXPECT_EQ(header->GetText(ZILKFileHeader::MODIFICATION_DATE, text).IsSuccess(), c.dated);
    ASSERT_TRUE(header->GetText(ZILKFileHeader::VERSION, text).IsSuccess());
    EXPECT_EQ(text, ZILKString("35.1"));
  }
  std::remove(existing.c_str());
}

// A document without a file gets no file entries, and its other entries all the same.
TEST(DocumentInfoHeader, ADocumentWithoutFileHasOnlyItsType) {
  Ps_DocumentTag document(false, true);
  ASSERT_TRUE(document.UpdateFileHeader().IsSuccess());
  ZILKFileHeader* header = nullptr;
  ASSERT_TRUE(document.GetFileHeader(header).IsSuccess());
  ZILKValue value;
  EXPECT_EQ(header->GetValue(ZILKFileHeader::FILE_NAME, value).Code(), zilk_result::kNotFound);
  EXPECT_EQ(header->GetValue(ZILKFileHeader::MODIFICATION_DATE, value).Code(),
            zilk_result::kNotFound);
  ZILKString type;
  ASSERT_TRUE(header->GetText(ZILKString("Document Type"), type).IsSuccess());
  EXPECT_EQ(type, ZILKString("Undetermined"));
}

}  // namespace
