// Translations one after another in one process, the connector stopped and started between them:
// a part file read back and dropped without its end leaves its translation partition counted when
// the session stops; the next session's translation still runs in a partition of its own, writes
// the solid the first session's did and leaves the caller's partition current.
#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepTools.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <string>

#include "peer_brep_translation.h"
#include "topology_route_session.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkmil/zilkmil.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/file_test_support.h"

namespace {

int RestartCurrentPartition() {
  int partition = 0;
  EXPECT_EQ(ZILKMILSessionGetCurrentPartition(&partition), zilkmil::kResultOk);
  return partition;
}

TEST(TranslationSessionRestart, ADocumentLeftOpenDoesNotSpoilTheNextSessionsTranslation) {
  const zilkmil::testing::TempFolder folder;
  const std::string brep = folder.File("box.brep"), part = folder.File("box.x_t");
  ASSERT_TRUE(BRepTools::Write(BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape(), brep.c_str()));

  ASSERT_EQ(ConnectorStartup(), 0);
  ASSERT_TRUE(ZILKPeerDocument::Register().IsSuccess());
  topology_route::TranslateToPart(brep, ZILKPeerDocument::kBRep, false, part);
  const TopoDS_Shape first = TranslateToPeerBRep(part, folder.File("first.brep"));
  // Read back and dropped: the document's end never comes.
  EXPECT_NE(topology_route::ReadPart(part).Get(), nullptr);
  ASSERT_EQ(ConnectorShutdown(), 0);
  ASSERT_FALSE(HasFatalFailure());

  ASSERT_EQ(ConnectorStartup(), 0);
  ASSERT_TRUE(ZILKPeerDocument::Register().IsSuccess());
  const int caller = RestartCurrentPartition();
  const TopoDS_Shape back = TranslateToPeerBRep(part, folder.File("back.brep"));
  EXPECT_EQ(RestartCurrentPartition(), caller);
  ASSERT_EQ(ConnectorShutdown(), 0);

  // The same solid as the first session's translation of the same part file.
  ASSERT_FALSE(first.IsNull());
  ASSERT_FALSE(back.IsNull());
  EXPECT_TRUE(BRepCheck_Analyzer(back).IsValid());
  int solids = 0;
  for (TopExp_Explorer solid(back, TopAbs_SOLID); solid.More(); solid.Next()) ++solids;
  EXPECT_EQ(solids, 1);
  GProp_GProps firstProps, backProps;
  BRepGProp::VolumeProperties(first, firstProps);
  BRepGProp::VolumeProperties(back, backProps);
  EXPECT_GT(firstProps.Mass(), 0.0);
  EXPECT_NEAR(backProps.Mass(), firstProps.Mass(), 1e-9 * firstProps.Mass());
}

}  // namespace
