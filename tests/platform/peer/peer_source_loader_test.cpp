// Reading STEP files that trip the engine: a part with semantic PMI whose representation holds an
// item the engine does not read (its naming of sub-shapes would end the process there), a file
// with no shape, files cut short, and what the loader finds in a file before its transfer.
#include "source/peer_source_loader.h"

#include <gtest/gtest.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <STEPControl_Reader.hxx>
#include <StepData_StepModel.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "peer_step_fixtures.h"
#include "peer_xcaf_fixture.h"
#include "source/peer_source_model.h"
#include "source/peer_step_model_facts.h"
#include "xcaf/peer_xcaf_model.h"
#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_file.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/engine_allocations.h"

namespace {

// Messages printed while the object lives.
class PslMessages {
 public:
  PslMessages() {
    old_ = zilk_printer::SetSink(
        [this](zilk_printer::Kind, const std::string& text) { texts_.push_back(text); });
  }
  ~PslMessages() { zilk_printer::SetSink(old_); }
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  zilk_printer::Sink old_;
  std::vector<std::string> texts_;
};

ZILKFileHandle PslFile(const std::string& path) {
  return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())));
}

// A STEP file's load into a new peer document, with the messages it printed.
struct PslLoad {
  ZILKDocumentHandle document{new ZILKPeerDocument(true, false, ZILKPeerDocument::kStep)};
  ZILPResult result;
  std::vector<std::string> texts;
  ZILKPeerDocument* Peer() const { return static_cast<ZILKPeerDocument*>(document.Get()); }
};

PslLoad PslLoadStep(const std::string& path) {
  PslLoad load;
  const PslMessages messages;
  load.result = load.document->DoLoad(PslFile(path));
  load.texts = messages.Texts();
  return load;
}

// What the loader finds in a file before its transfer.
PeerStepModelFacts PslFacts(const std::string& path) {
  STEPControl_Reader reader;
  EXPECT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone) << path;
  return PeerStepModelFactsOf(reader.StepModel());
}

// A part with semantic PMI and coloured faces comes in whole, as written and with an item the
// engine does not read among its representation's items (which would end the process in the
// engine's naming of sub-shapes): one valid solid of the source's volume, its face colours kept;
// the faces' own names come too where the file can be walked for them.
TEST(PeerSourceLoader, APmiPartComesInWithItsSolidAndColoursWhateverItsItems) {
  const zilktest::EngineAllocations engine;
  const peer_xcaf::StepAllocations writing;
  const struct {
    const char* what;
    bool unreadItem;
    bool named;
  } cases[] = {{"as written", false, true}, {"with an item the engine does not read", true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const peer_xcaf::Folder folder;
    const std::string path = folder.File("bracket.step");
    ASSERT_TRUE(peer_step::WritePmiPart(path));
    if (c.unreadItem) {
      ASSERT_TRUE(peer_step::AddUnreadItem(path));
    }
    EXPECT_EQ(PslFacts(path).complete, c.named);

    ZILKDocumentHandle document(new ZILKPeerDocument(true, false, ZILKPeerDocument::kStep));
    ASSERT_TRUE(document->DoLoad(PslFile(path)).IsSuccess());
    auto* peer = static_cast<ZILKPeerDocument*>(document.Get());
    ASSERT_EQ(peer->SourceModel().Bodies().size(), 1u);
    const TopoDS_Shape& solid = peer->SourceModel().Bodies()[0].shape;
    TopTools_IndexedMapOfShape solids, faces;
    TopExp::MapShapes(solid, TopAbs_SOLID, solids);
    TopExp::MapShapes(solid, TopAbs_FACE, faces);
    ASSERT_EQ(solids.Extent(), 1);
    EXPECT_TRUE(BRepCheck_Analyzer(solid).IsValid());
    GProp_GProps volume;
    BRepGProp::VolumeProperties(solid, volume);
    EXPECT_NEAR(volume.Mass(), peer_step::kPmiVolume, 1e-6 * peer_step::kPmiVolume);

    const std::shared_ptr<const ZILKPeerXcafModel> xcaf = peer->XcafModel();
    ASSERT_TRUE(xcaf != nullptr);
    int coloured = 0, named = 0;
    for (int i = 1; i <= faces.Extent(); ++i) {
      const ZILKPeerXcafRecord* record = xcaf->attributes.Find(faces(i));
      if (record == nullptr) continue;
      coloured += record->hasColour;
      named += record->hasName && peer_xcaf::Utf8(record->name) == "Datum face";
    }
    EXPECT_EQ(coloured, 2);
    EXPECT_EQ(named, c.named ? 1 : 0);
  }
}

// A solid with an entity the engine does not read in place of a face's bound or a bound's loop
// (which would end the process in the engine's translation of the face) is refused before its
// transfer; one in place of an edge's start (which would end it in the naming of sub-shapes)
// leaves the engine no shape. Each fails with one message that says so, and nothing is kept.
TEST(PeerSourceLoader, ASolidTheEngineCannotReadWholeFailsWithOneMessage) {
  const zilktest::EngineAllocations engine;
  const peer_xcaf::StepAllocations writing;
  const struct {
    const char* kind;  // the entity whose first reference is replaced
    bool facesComplete;
    const char* says;
  } cases[] = {
      {"ADVANCED_FACE", false, "a face's bound refers to an entity the reader does not know"},
      {"FACE_BOUND", false, "a face's bound refers to an entity the reader does not know"},
      {"EDGE_CURVE", true, "the reader made no shape of it"},
  };
  for (const auto& c : cases) {
    const char* kind = c.kind;
    SCOPED_TRACE(kind);
    const peer_xcaf::Folder folder;
    const std::string path = folder.File("bracket.step");
    ASSERT_TRUE(peer_step::WritePmiPart(path));
    ASSERT_TRUE(peer_step::PointAtUnreadItem(path, kind, 0));
    EXPECT_EQ(PslFacts(path).facesComplete, c.facesComplete);
    const PslLoad load = PslLoadStep(path);
    EXPECT_EQ(load.result.Code(), zilk_result::kFailure);
    EXPECT_EQ(load.Peer()->GetLoadFailure(), c.says);
    EXPECT_EQ(load.texts.size(), 1u);
    EXPECT_TRUE(load.Peer()->SourceModel().Empty());
  }
}

// A file read whole that holds no shape fails as such (not as an unreadable file), with one
// message that says what it holds.
TEST(PeerSourceLoader, AFileWithoutAShapeSaysWhatItHolds) {
  const zilktest::EngineAllocations engine;
  const peer_xcaf::Folder folder;
  const std::string path = folder.File("point.step");
  peer_step::WritePointOnly(path);
  const PslLoad load = PslLoadStep(path);
  EXPECT_EQ(load.result.Code(), zilk_result::kNothingToImport);
  EXPECT_EQ(load.Peer()->GetLoadFailure(), "it holds no shape: 1 point");
  ASSERT_EQ(load.texts.size(), 1u);
  EXPECT_NE(load.texts[0].find("it holds no shape: 1 point"), std::string::npos) << load.texts[0];
  EXPECT_TRUE(load.Peer()->SourceModel().Empty());
}

// A file cut short: the document says what its reader could not read. An IGES file cut in its
// parameter data loads what came through, its damage named; one of which nothing comes through
// fails with those words, and so does a STEP file without its closing line; a whole file and a
// text file that is no STEP file have no damage to name.
TEST(PeerSourceLoader, AFileCutShortNamesWhatItsReaderCouldNotRead) {
  const zilktest::EngineAllocations engine;
  const peer_xcaf::Folder folder;
  const std::string data = std::string(ZILKTEST_OCCT_DATA_DIR) + "/..";
  const auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string hammer = read(data + "/iges/hammer.iges");
  const std::string screw = read(data + "/step/screw.step");
  const auto write = [&](const char* name, const std::string& bytes) {
    const std::string path = folder.File(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  };
  size_t lines = 0;  // the directory and the first parameter line of hammer.iges
  for (int i = 0; i < 1309; ++i) lines = hammer.find('\n', lines) + 1;
  const struct {
    const char* what;
    const char* kind;
    std::string path;
    bool loads;
    const char* damage;
  } cases[] = {
      {"a whole IGES file", ZILKPeerDocument::kIges, data + "/iges/hammer.iges", true, ""},
      {"an IGES file cut in its parameter data", ZILKPeerDocument::kIges,
       write("half.igs", hammer.substr(0, hammer.size() / 2 + 17)), true,
       "it is truncated: it ends without its Terminate section, and 363 of its 651 entities "
       "could not be read"},
      {"an IGES file cut after its first parameter line", ZILKPeerDocument::kIges,
       write("directory.igs", hammer.substr(0, lines)), false,
       "it is truncated: it ends without its Terminate section, and 650 of its 651 entities "
       "could not be read"},
      {"a STEP file cut in its data", ZILKPeerDocument::kStep,
       write("half.step", screw.substr(0, screw.size() / 2)), false,
       "it is truncated: it ends before its closing END-ISO-10303-21 line"},
      {"a text file named .step", ZILKPeerDocument::kStep,
       write("notes.step", "not a STEP file at all\n"), false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ZILKDocumentHandle document(new ZILKPeerDocument(true, false, c.kind));
    const PslMessages messages;
    const ZILPResult result = document->DoLoad(PslFile(c.path));
    auto* peer = static_cast<ZILKPeerDocument*>(document.Get());
    EXPECT_EQ(result.IsSuccess(), c.loads) << result.Code();
    EXPECT_EQ(peer->GetLoadDamage(), c.damage);
    EXPECT_EQ(peer->SourceModel().Empty(), !c.loads);
    // A refused damaged file says what was lost in its one message.
    if (!c.loads && *c.damage != '\0') {
      EXPECT_EQ(peer->GetLoadFailure().rfind(c.damage, 0), 0u) << peer->GetLoadFailure();
      EXPECT_EQ(messages.Texts().size(), 1u);
    }
  }
}

// The depth of a chain of assemblies, counted without recursion, as the loader finds it.
TEST(PeerSourceLoader, FindsHowDeepAssembliesNest) {
  const zilktest::EngineAllocations engine;
  const peer_xcaf::StepAllocations writing;
  for (const int levels : {1, 3, 300}) {
    SCOPED_TRACE(levels);
    const peer_xcaf::Folder folder;
    const std::string path = folder.File("chain.step");
    ASSERT_TRUE(peer_step::WriteChain(path, levels));
    const PeerStepModelFacts facts = PslFacts(path);
    EXPECT_EQ(facts.nesting, levels);
    EXPECT_TRUE(facts.complete);
  }
}

// The faces a loaded file holds count the parts at every depth of its assemblies, each part once:
// the leaf box of a chain 100 levels deep and the sphere beside it (the count stopped at 64
// levels, and a lost face of a deep part passed for none lost).
TEST(PeerSourceLoader, SourceFacesCountThePartsAtEveryDepth) {
  const zilktest::EngineAllocations engine;
  const peer_xcaf::StepAllocations writing;
  const peer_xcaf::Folder folder;
  const std::string path = folder.File("chain.step");
  ASSERT_TRUE(peer_step::WriteChain(path, 100));
  ZILKDocumentHandle document(new ZILKPeerDocument(true, false, ZILKPeerDocument::kStep));
  ASSERT_TRUE(document->DoLoad(PslFile(path)).IsSuccess());
  EXPECT_EQ(static_cast<ZILKPeerDocument*>(document.Get())->GetNumberOfSourceFaces(), 6 + 1);
}

}  // namespace
