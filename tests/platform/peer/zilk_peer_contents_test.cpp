// What a peer document says its file holds: solids, sheets and free edges at every place the
// assembly structure puts them, assemblies and their instances, faces and edges once; and the
// engine's messages sent to the error output, off the standard output.
#include <gtest/gtest.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shell.hxx>
#include <gp_Pnt.hxx>
#include <limits>
#include <string>

#include "peer_shapes.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilkpeer/zilk_peer_messages.h"

namespace {

TopoDS_Shape PcBox() {
  return BRepPrimAPI_MakeBox(1.0, 2.0, 3.0).Solid();
}

// A body of a sheet (a box's shell taken out of its solid) and one free edge.
TopoDS_Shape PcSheetAndEdge() {
  BRep_Builder builder;
  TopoDS_Compound body;
  builder.MakeCompound(body);
  TopExp_Explorer shells(PcBox(), TopAbs_SHELL);
  builder.Add(body, shells.Current());
  builder.Add(body, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 0, 0), gp_Pnt(5, 0, 0)).Edge());
  return body;
}

ZILKPeerComponent PcPlace(int definition) {
  ZILKPeerComponent component;
  component.definition = definition;
  return component;
}

TEST(PeerContents, SolidsAreCountedAtEveryPlaceAndFacesOnce) {
  ZILKPeerDocument document(false, true, ZILKPeerDocument::kStep);
  ZILKPeerShapes& shapes = document.Shapes();
  shapes.bodies = {PcBox(), PcSheetAndEdge()};
  ZILKPeerAssembly& assembly = shapes.assembly;
  assembly.definitions.resize(3);
  assembly.definitions[0].bodies = {PcBox()};  // the part
  assembly.definitions[1].assembly = true;     // three of the part
  assembly.definitions[1].components = {PcPlace(0), PcPlace(0), PcPlace(0)};
  assembly.definitions[2].assembly = true;  // two of those
  assembly.definitions[2].components = {PcPlace(1), PcPlace(1)};
  assembly.roots = {PcPlace(2), PcPlace(0)};

  const ZILKPeerContents contents = document.GetContents();
  EXPECT_EQ(contents.solids, 1 + 2 * 3 + 1);
  EXPECT_EQ(contents.sheets, 1);
  EXPECT_EQ(contents.freeEdges, 1);
  EXPECT_EQ(contents.assemblies, 2);
  EXPECT_EQ(contents.instances, 5);
  EXPECT_EQ(contents.faces, document.GetNumberOfFaces());
  EXPECT_EQ(contents.faces, 6 + 6 + 6) << "the free box, the sheet, the part once";
  EXPECT_EQ(contents.edges, 12 + 12 + 1 + 12);
}

// A chain of assemblies many thousands deep is counted without running out of stack; one that
// places itself is counted without end, its own place left out; counts past the range stay at
// its end.
TEST(PeerContents, DeepChainsCyclesAndHugeCounts) {
  constexpr int kDepth = 20000;
  ZILKPeerDocument document(false, true, ZILKPeerDocument::kStep);
  ZILKPeerAssembly& assembly = document.Shapes().assembly;
  assembly.definitions.resize(kDepth + 1);
  assembly.definitions[kDepth].bodies = {PcBox()};
  for (int i = 0; i < kDepth; ++i) {
    assembly.definitions[i].assembly = true;
    assembly.definitions[i].components = {PcPlace(i + 1)};
  }
  assembly.roots = {PcPlace(0)};
  ZILKPeerContents contents = document.GetContents();
  EXPECT_EQ(contents.solids, 1);
  EXPECT_EQ(contents.assemblies, kDepth);
  EXPECT_EQ(contents.instances, kDepth);

  assembly.definitions[kDepth - 1].components.push_back(PcPlace(0));  // places its own top
  contents = document.GetContents();
  EXPECT_EQ(contents.solids, 1);

  // 64 levels placing the one below twice: 2^64 boxes.
  ZILKPeerDocument doubling(false, true, ZILKPeerDocument::kStep);
  ZILKPeerAssembly& levels = doubling.Shapes().assembly;
  levels.definitions.resize(65);
  levels.definitions[64].bodies = {PcBox()};
  for (int i = 0; i < 64; ++i) {
    levels.definitions[i].assembly = true;
    levels.definitions[i].components = {PcPlace(i + 1), PcPlace(i + 1)};
  }
  levels.roots = {PcPlace(0)};
  EXPECT_EQ(doubling.GetContents().solids, std::numeric_limits<long long>::max());
}

TEST(PeerContents, EngineMessagesGoToTheErrorOutput) {
  ZILKPeerSendEngineMessagesToErrorOutput();
  ZILKPeerSendEngineMessagesToErrorOutput();  // harmless twice
  ::testing::internal::CaptureStdout();
  ::testing::internal::CaptureStderr();
  Message::DefaultMessenger()->Send("a message of the engine", Message_Fail);
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(out.empty()) << out;
  EXPECT_NE(err.find("a message of the engine"), std::string::npos) << err;
  EXPECT_EQ(Message::DefaultMessenger()->Printers().Length(), 1);
}

}  // namespace
