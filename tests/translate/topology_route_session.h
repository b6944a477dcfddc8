// What the topology-route translation tests share: the connector and the peer started once per
// suite, a temporary folder per test, a source file translated by the peer into a GENERIC part
// file, and that part file read back.
#pragma once

#include <gtest/gtest.h>

#include <BRepTools.hxx>
#include <TopoDS_Shape.hxx>
#include <cstdint>
#include <ios>
#include <string>

#include "ProtectedInterfaces/ps_tag.h"
#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "gk/gk_optiondoc.h"
#include "tplgy/document/ps_documenttag.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilp_result.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/file_test_support.h"

namespace topology_route {

inline ZILKFileHandle FileAt(const std::string& path) {
  return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())));
}

template <class Base = ::testing::Test>
class Session : public Base {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(ConnectorStartup(), 0);
    ASSERT_TRUE(ZILKPeerDocument::Register().IsSuccess());
  }
  static void TearDownTestSuite() { ConnectorShutdown(); }
  zilkmil::testing::TempFolder folder_;
};

// The peer's `kind` of file at `path` translated into the part file `out`, with
// "/XGeneric/ImportSingleFace2DShellAsTopology" as `shellsAsTopology` for the translation; a
// translation that does not give `answer` (success unless said) fails the test with its code.
inline void TranslateToPart(const std::string& path, const char* kind, bool shellsAsTopology,
                            const std::string& out, uint32_t answer = zilk_result::kSuccess) {
  Gk_Option* shells = Gk_OptionDoc::fetchOption(L"/XGeneric/ImportSingleFace2DShellAsTopology");
  ASSERT_NE(shells, nullptr);
  ZILKDocumentHandle source(new ZILKPeerDocument(true, false, kind));
  ASSERT_TRUE(source->SetFileHandle(FileAt(path)).IsSuccess());
  ASSERT_TRUE(source->DoLoad().IsSuccess());
  ZILKDocument* made = nullptr;
  ASSERT_EQ(CreateTargetDocument(&made), 0);
  ZILKDocumentHandle target(made);
  ASSERT_TRUE(target->SetFileHandle(FileAt(out)).IsSuccess());
  ASSERT_TRUE(shells->SetValue(shellsAsTopology).IsSuccess());
  ZILKConverter converter;
  const ZILPResult result = ZILKTranslation::Run(&converter, source, target);
  shells->ResetToDefault();
  ASSERT_EQ(result.Code(), answer)
      << "translation answered code " << std::hex << result.Code() << ".";
}

// The part file at `path` read back into a new GENERIC document (empty handle on a failure,
// which fails the test).
inline ZILKDocumentHandle ReadPart(const std::string& path) {
  ZILKDocument* made = nullptr;
  EXPECT_EQ(CreateSourceDocument(&made), 0);
  ZILKDocumentHandle back(made);
  if (made == nullptr) return back;
  const bool read = back->SetFileHandle(FileAt(path)).IsSuccess() &&
                    back->DoLoadHeader().IsSuccess() && back->DoLoad().IsSuccess();
  EXPECT_TRUE(read) << path;
  return read ? back : ZILKDocumentHandle();
}

// `shape` written as the .brep file `name` in `folder`, translated into a part file there (a shell
// of one face as topology) and read back into `back`: the one body it holds; 0 on a failure, which
// fails the test.
inline int TranslatedBody(const TopoDS_Shape& shape, const zilkmil::testing::TempFolder& folder,
                          const std::string& name, ZILKDocumentHandle& back) {
  const std::string brep = folder.File(name);
  EXPECT_TRUE(BRepTools::Write(shape, brep.c_str()));
  const std::string out = folder.File("out.x_t");
  TranslateToPart(brep, ZILKPeerDocument::kBRep, true, out);
  if (::testing::Test::HasFatalFailure()) return 0;
  back = ReadPart(out);
  if (back.Get() == nullptr) return 0;
  const auto bodies = static_cast<Ps_DocumentTag*>(back.Get())->GetSolids();
  EXPECT_EQ(bodies.Count(), 1);
  if (bodies.Count() != 1) return 0;
  return Ps_TagValue(bodies[0]);
}

}  // namespace topology_route
