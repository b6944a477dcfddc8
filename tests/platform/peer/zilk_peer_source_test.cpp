// The peer document as a source: files read as Open CASCADE reads them, walked through the B-rep
// exporter's queries alone, translated into a .brep whole, and bad files refused with one message.
#include <gtest/gtest.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif
#include <unistd.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <IGESControl_Reader.hxx>
#include <Interface_Static.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "source/peer_source_model.h"
#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_file.h"
#include "zilkpeer/zilk_peer_brep_exporter.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/brep_walk.h"

namespace {

// The engine's readers register their controllers once per process and never free them: what
// they allocate is left out of the leak check of sanitizer builds.
struct SrcEngineAllocations {
  SrcEngineAllocations() {}
#ifdef __SANITIZE_ADDRESS__
  __lsan::ScopedDisabler not_checked;
#endif
};

const std::string kSrcData = "/usr/share/opencascade/data/";

std::string SrcTemporary(const std::string& name) {
  static int counter = 0;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("zilkpeer_src_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

void SrcRemove(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ignored);
}

ZILKFileHandle SrcFile(const std::string& path) {
  return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())));
}

int SrcCount(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, type, map);
  return map.Extent();
}

// What a count of sheets finds: shells, and faces in no shell (each a sheet of its own).
int SrcSheets(const TopoDS_Shape& shape) {
  TopTools_IndexedMapOfShape shells, inShells;
  TopExp::MapShapes(shape, TopAbs_SHELL, shells);
  for (int i = 1; i <= shells.Extent(); ++i) TopExp::MapShapes(shells(i), TopAbs_FACE, inShells);
  return shells.Extent() + SrcCount(shape, TopAbs_FACE) - inShells.Extent();
}

struct SrcCounts {
  int solids, sheets, faces, edges, vertices;
};

SrcCounts SrcCountsOf(const TopoDS_Shape& shape) {
  return {SrcCount(shape, TopAbs_SOLID), SrcSheets(shape), SrcCount(shape, TopAbs_FACE),
          SrcCount(shape, TopAbs_EDGE), SrcCount(shape, TopAbs_VERTEX)};
}

// The file as Open CASCADE's own readers give it (millimetres, the engine's default).
TopoDS_Shape SrcReference(const std::string& path, const std::string& kind) {
  TopoDS_Shape shape;
  if (kind == "STEP") {
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) == IFSelect_RetDone && reader.TransferRoots() > 0) {
      shape = reader.OneShape();
    }
  } else if (kind == "IGES") {
    IGESControl_Reader reader;
    if (reader.ReadFile(path.c_str()) == IFSelect_RetDone && reader.TransferRoots() > 0) {
      shape = reader.OneShape();
    }
  } else {
    BRep_Builder builder;
    if (!BRepTools::Read(shape, path.c_str(), builder)) shape.Nullify();
  }
  return shape;
}

// Messages printed while the object lives.
class SrcMessages {
 public:
  SrcMessages() {
    old_ = zilk_printer::SetSink(
        [this](zilk_printer::Kind, const std::string& text) { texts_.push_back(text); });
  }
  ~SrcMessages() { zilk_printer::SetSink(old_); }
  const std::vector<std::string>& Texts() const { return texts_; }

 private:
  zilk_printer::Sink old_;
  std::vector<std::string> texts_;
};

// ---- The corpus: each file loaded once for the suite ---------------------------------------

struct SrcCorpusFile {
  const char* file;
  const char* kind;
};

const SrcCorpusFile kSrcCorpus[] = {
    {"step/screw.step", "STEP"},   {"step/linkrods.step", "STEP"}, {"iges/bearing.iges", "IGES"},
    {"iges/hammer.iges", "IGES"},  {"occ/Bottom.brep", "BREP"},    {"occ/Motor-c.brep", "BREP"},
    {"occ/shell1.brep", "BREP"},   {"occ/wing.brep", "BREP"},      {"occ/edge.brep", "BREP"},
};

struct SrcLoaded {
  ZILKDocumentHandle document;
  ZILPResult loaded;
  TopoDS_Shape reference;
};

class PeerSourceCorpus : public ::testing::TestWithParam<SrcCorpusFile> {
 public:
  static void SetUpTestSuite() { loaded_ = new std::map<std::string, SrcLoaded>(); }
  static void TearDownTestSuite() {
    delete loaded_;
    loaded_ = nullptr;
  }

 protected:
  // The file's peer source document and its reference shape, read on first use.
  static SrcLoaded& Loaded(const SrcCorpusFile& file) {
    auto found = loaded_->find(file.file);
    if (found != loaded_->end()) return found->second;
    const SrcEngineAllocations engine;
    SrcLoaded& made = (*loaded_)[file.file];
    const std::string path = kSrcData + file.file;
    made.document = ZILKDocumentHandle(new ZILKPeerDocument(true, false, file.kind));
    made.loaded = made.document->DoLoad(SrcFile(path));
    made.reference = SrcReference(path, file.kind);
    return made;
  }

 private:
  static std::map<std::string, SrcLoaded>* loaded_;
};

std::map<std::string, SrcLoaded>* PeerSourceCorpus::loaded_ = nullptr;

std::string SrcCaseName(const ::testing::TestParamInfo<SrcCorpusFile>& info) {
  std::string name = std::filesystem::path(info.param.file).stem().string();
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// The walk through the exporter's topology queries meets what the engine's maps hold.
TEST_P(PeerSourceCorpus, WalkCountsWhatTheEngineFinds) {
  SrcLoaded& loaded = Loaded(GetParam());
  ASSERT_TRUE(loaded.loaded.IsSuccess());
  ASSERT_FALSE(loaded.reference.IsNull());
  auto* document = static_cast<ZILKPeerDocument*>(loaded.document.Get());
  ZILKPeerBRepExporter exporter(document);
  const brep_walk::Tally tally = brep_walk::TallyExporter(exporter);
  EXPECT_TRUE(tally.result.IsSuccess());
  const SrcCounts expected = SrcCountsOf(loaded.reference);
  EXPECT_EQ(static_cast<int>(tally.lumps.size()), expected.solids);
  EXPECT_EQ(static_cast<int>(tally.shells.size()), expected.sheets);
  EXPECT_EQ(static_cast<int>(tally.faces.size()), expected.faces);
  EXPECT_EQ(static_cast<int>(tally.edges.size()), expected.edges);
  EXPECT_EQ(static_cast<int>(tally.vertices.size()), expected.vertices);
  // Every coedge met once, in one loop: as many coedges as the faces' wires hold edges.
  int uses = 0;
  for (TopExp_Explorer faces(loaded.reference, TopAbs_FACE); faces.More(); faces.Next()) {
    for (TopExp_Explorer edges(faces.Current(), TopAbs_EDGE); edges.More(); edges.Next()) ++uses;
  }
  TopTools_IndexedMapOfShape distinctFaces;
  TopExp::MapShapes(loaded.reference, TopAbs_FACE, distinctFaces);
  int distinctUses = 0;
  for (int i = 1; i <= distinctFaces.Extent(); ++i) {
    for (TopExp_Explorer edges(distinctFaces(i), TopAbs_EDGE); edges.More(); edges.Next()) {
      ++distinctUses;
    }
  }
  EXPECT_EQ(static_cast<int>(tally.coedges.size()), distinctUses);
  EXPECT_LE(distinctUses, uses);
}

INSTANTIATE_TEST_SUITE_P(Files, PeerSourceCorpus, ::testing::ValuesIn(kSrcCorpus), SrcCaseName);

}  // namespace
