// A STEP file written by the peer is the same whatever the process's setting for naming the
// shapes of the engine's assembly documents (a host's, or one an earlier job left), and the
// writer leaves that setting as it found it.
#include <gtest/gtest.h>

#include <BRepPrimAPI_MakeBox.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <fstream>
#include <sstream>
#include <string>

#include "peer_shapes.h"
#include "peer_writers.h"
#include "peer_xcaf_fixture.h"

namespace {

std::string PwBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(PeerWritersNaming, AStepFileDoesNotDependOnTheProcesssShapeNaming) {
  ZILKPeerShapes shapes;
  shapes.bodies.push_back(BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape());
  const peer_xcaf::StepAllocations allocations;
  const peer_xcaf::Folder folder;
  const bool before = XCAFDoc_ShapeTool::AutoNaming();
  std::string first;
  int written = 0;
  for (const bool naming : {true, false, false}) {
    SCOPED_TRACE(naming ? "naming on" : "naming off");
    XCAFDoc_ShapeTool::SetAutoNaming(naming);
    const std::string path = folder.File("box" + std::to_string(written++) + ".step");
    const bool ok = PeerWriteStep(shapes, 0.001, path).IsSuccess();
    const bool after = XCAFDoc_ShapeTool::AutoNaming();
    XCAFDoc_ShapeTool::SetAutoNaming(before);
    ASSERT_TRUE(ok);
    EXPECT_EQ(after, naming) << "the writer puts the setting back";
    const std::string bytes = PwBytes(path);
    const size_t data = bytes.find("DATA;");
    ASSERT_NE(data, std::string::npos);
    if (first.empty()) {
      first = bytes.substr(data);
      continue;
    }
    EXPECT_EQ(bytes.substr(data), first);
  }
}

}  // namespace
