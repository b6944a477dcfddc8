// Names, colours and layers set in code on the bodies and faces of an XCAF document, written to
// STEP, imported by the translation command into a part file and translated back to STEP: Open
// CASCADE's XCAF reader finds every one of them on the same shapes as in the file written, and
// nothing on the shapes left bare. Turned off by the user (`-o TranslateAttributes=false`), no
// name and no colour comes back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../platform/peer/peer_xcaf_fixture.h"
#include "import_corpus_support.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/xcaf_marks.h"

namespace {

using zilktest::XcafMark;

struct ArCase {
  const char* name;
  const char* options;  // the command's -o options
  bool attributes;      // names and colours come back
  bool layers;          // layers come back
};

const ArCase kArCases[] = {
    {"Kept", "", true, true},
    {"TurnedOff", "-o TranslateAttributes=false", false, false},
};

// Whether the face's colour is that of a body written with a colour, the face lying near the
// body (the two bodies lie far apart).
bool ArBodyColour(const std::vector<XcafMark>& written, const XcafMark& face) {
  for (const XcafMark& body : written) {
    if (body.kind != TopAbs_SOLID || !body.coloured) continue;
    bool same = true;
    for (int i = 0; i < 3; ++i) same = same && std::abs(body.rgb[i] - face.rgb[i]) <= 1e-6;
    const double reach = 2.0 * std::cbrt(body.amount);
    for (int i = 0; i < 3; ++i) same = same && std::abs(body.centre[i] - face.centre[i]) <= reach;
    if (same) return true;
  }
  return false;
}

// The dressed document written to STEP once per case, and the command's two runs on it.
class AttributeRoundTrip : public ::testing::TestWithParam<ArCase> {
 protected:
  void SetUp() override {
    const zilktest::EngineAllocations engine;
    const peer_xcaf::StepAllocations writing;
    peer_xcaf::AttributeCase made = peer_xcaf::MakeAttributeCase();
    ASSERT_TRUE(peer_xcaf::WriteStep(made.document, source_));
    peer_xcaf::Close(made.document);
    written_ = zilktest::MarksOfStepFile(source_);
  }

  // The source through the part file and back to STEP, with the case's options.
  void RoundTrip(const ArCase& k) {
    const std::string options = std::string(k.options) + (k.options[0] ? " " : "");
    const translate_command::TcRun in =
        translate_command::TcCommand(options + source_ + " " + native_);
    ASSERT_EQ(in.exit, 0) << in.err;
    const translate_command::TcRun out = translate_command::TcCommand(native_ + " " + back_);
    ASSERT_EQ(out.exit, 0) << out.err;
  }

  peer_xcaf::Folder folder_;
  const std::string source_ = folder_.File("dressed.step");
  const std::string native_ = folder_.File("dressed.x_t");
  const std::string back_ = folder_.File("back.step");
  std::vector<XcafMark> written_;
};

TEST_P(AttributeRoundTrip, ComeBackOnTheSameShapes) {
  const ArCase& k = GetParam();
  // The file written carries what the document was given: the names of both bodies and of the
  // lid, the colours of the block, the lid and the pin's side, the layers of the block, the lid,
  // the bottom and the pin.
  int names = 0, colours = 0, layers = 0;
  for (const XcafMark& mark : written_) {
    names += !mark.name.empty();
    colours += mark.coloured;
    layers += !mark.layers.empty();
  }
  ASSERT_EQ(names, 3);
  ASSERT_EQ(colours, 3);
  ASSERT_EQ(layers, 4);

  ASSERT_NO_FATAL_FAILURE(RoundTrip(k));
  const zilktest::EngineAllocations engine;
  const std::vector<XcafMark> back = zilktest::MarksOfStepFile(back_);
  if (k.attributes) {
    for (const std::string& missing : zilktest::MissingMarks(written_, back, k.layers))
      ADD_FAILURE() << "lost: " << missing;
  }
  // Nothing comes back that was not written, and nothing at all of what is turned off. Two
  // things are no attribute of the source: the name the STEP writer gives a product that has
  // none (its kind, "SOLID"), and the colour of a body on its bare faces (the faces of a
  // coloured body show in its colour, and the export writes it on each).
  for (const XcafMark& mark : back) {
    XcafMark own = mark;
    if (own.name == TopAbs::ShapeTypeToString(own.kind)) own.name.clear();
    if (own.kind == TopAbs_FACE && own.coloured && ArBodyColour(written_, own))
      own.coloured = false;
    if (!k.attributes) {
      EXPECT_TRUE(own.name.empty() && !own.coloured) << "came back: " << mark.Describe();
    }
    if (!k.layers) {
      EXPECT_TRUE(own.layers.empty()) << "came back: " << mark.Describe();
    }
    if (k.attributes && (!own.name.empty() || own.coloured || !own.layers.empty())) {
      const std::vector<XcafMark> one{own};
      EXPECT_TRUE(zilktest::MissingMarks(one, written_, k.layers).empty())
          << "not written: " << mark.Describe();
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Transfer, AttributeRoundTrip, ::testing::ValuesIn(kArCases),
                         [](const ::testing::TestParamInfo<ArCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
