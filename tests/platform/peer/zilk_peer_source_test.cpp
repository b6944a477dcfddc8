// The peer document as a source: files read as Open CASCADE reads them, walked through the B-rep
// exporter's queries alone, translated into a .brep whole, and bad files refused with one message.
#include <gtest/gtest.h>
#include <unistd.h>

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_Controller.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_translation.h"
#include "source/peer_source_geometry.h"
#include "source/peer_source_model.h"
#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_file.h"
#include "zilkpeer/zilk_peer_brep_exporter.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilkpeer/zilk_peer_geometry_exporter.h"
#include "zilktest/brep_walk.h"
#include "zilktest/engine_allocations.h"

namespace {

// Keeps the engine's own reports (transfer statistics) out of the test's output while it lives.
class SrcQuiet {
 public:
  // The printer list is copied into saved_ before it is cleared; the other order would save an
  // empty list and silence the messenger for the rest of the run. DefaultMessenger is shared by
  // the whole process, so anything that reports through it is quiet while this object lives.
  SrcQuiet() : messenger_(Message::DefaultMessenger()), saved_(messenger_->Printers()) {
    messenger_->ChangePrinters().Clear();
  }
  // Puts the copied printers back, so quiet scopes may nest as long as they end in reverse order
  // of their start, which block scope gives.
  ~SrcQuiet() { messenger_->ChangePrinters() = saved_; }
  SrcQuiet(const SrcQuiet&) = delete;
  SrcQuiet& operator=(const SrcQuiet&) = delete;

 private:
  Handle(Message_Messenger) messenger_;
  Message_SequenceOfPrinters saved_;
};

// Folder of the sample files installed with Open CASCADE. Corpus names are appended to it as they
// are, so the closing slash has to stay.
const std::string kSrcData = "/usr/share/opencascade/data/";

// Makes a new folder for each call from the process id and a running counter, so two test
// processes, or two calls asking for the same name, don't meet. The first call in process 412 for
// "back.brep" gives zilkpeer_src_412_0/back.brep. The folder is created but the file is not, which
// is what the missing-file cases rely on.
std::string SrcTemporary(const std::string& name) {
  static int counter = 0;
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      ("zilkpeer_src_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

// Deletes the parent folder of the path with all it holds, so pass it nothing but a path from
// SrcTemporary. The error code overload keeps a failed removal from throwing and failing a test
// that has otherwise passed.
void SrcRemove(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(path).parent_path(), ignored);
}

// Gives a path the form the document takes, both for loading and as a target. The file need not
// exist: the missing-file cases pass through here too.
ZILKFileHandle SrcFile(const std::string& path) {
  return ZILKFileHandle(new ZILKFile(ZILKFilePath(path.c_str())));
}

// Counts distinct shapes. The map treats two shapes as one when they share geometry and location,
// whatever their orientation. A box therefore has 12 edges here although its faces use 24, while a
// box placed at two locations counts twice.
int SrcCount(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, type, map);
  return map.Extent();
}

// What a count of sheets finds: shells, and faces in no shell (each a sheet of its own).
int SrcSheets(const TopoDS_Shape& shape) {
  TopTools_IndexedMapOfShape shells, inShells;
  TopExp::MapShapes(shape, TopAbs_SHELL, shells);
  // MapShapes adds to the map it is given, so inShells gathers the faces of all shells and holds a
  // shared face once. With 4 shells, 20 faces and 19 of them in shells, the answer is 4 + 20 - 19
  // = 5 sheets.
  for (int i = 1; i <= shells.Extent(); ++i) TopExp::MapShapes(shells(i), TopAbs_FACE, inShells);
  return shells.Extent() + SrcCount(shape, TopAbs_FACE) - inShells.Extent();
}

// Distinct shapes of one model by kind. SrcCountsOf fills it by position, so the order of the
// fields must match the order of its initialisers.
struct SrcCounts {
  int solids, sheets, faces, edges, vertices;
};

SrcCounts SrcCountsOf(const TopoDS_Shape& shape) {
  return {SrcCount(shape, TopAbs_SOLID), SrcSheets(shape), SrcCount(shape, TopAbs_FACE),
          SrcCount(shape, TopAbs_EDGE), SrcCount(shape, TopAbs_VERTEX)};
}

// The file as Open CASCADE's own readers give it (millimetres, the engine's default).
TopoDS_Shape SrcReference(const std::string& path, const std::string& kind) {
  // Holds for the whole read, as the transfer prints its statistics while it runs. A null shape is
  // the sign of failure for all three kinds, and the tests assert on it before they compare
  // anything.
  const SrcQuiet quiet;
  TopoDS_Shape shape;
  if (kind == "STEP") {
    STEPControl_Reader reader;
    if (reader.ReadFile(path.c_str()) == IFSelect_RetDone && reader.TransferRoots() > 0) {
      // OneShape gives a single transferred root as it is and puts several into a compound, so the
      // counts see the whole file either way.
      shape = reader.OneShape();
    }
  } else if (kind == "IGES") {
    IGESControl_Reader reader;
    if (reader.ReadFile(path.c_str()) == IFSelect_RetDone && reader.TransferRoots() > 0) {
      shape = reader.OneShape();
    }
  } else {
    BRep_Builder builder;
    // Whatever a failed read left in the shape is dropped, so that failure looks the same here as
    // for the other two readers.
    if (!BRepTools::Read(shape, path.c_str(), builder)) shape.Nullify();
  }
  return shape;
}

// Messages printed while the object lives.
class SrcMessages {
 public:
  // SetSink hands back the sink it replaces, and that one is kept for the destructor. The new sink
  // holds a pointer to this object, so the destructor has to put the old one back before texts_
  // goes away. The kind of the message is ignored: warnings and errors count alike.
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

// The loops, met through the faces of every shell, whose coedges do not run end to start in turn
// (each coedge starting where the one before it ends, the last closing on the first).
int SrcUnchainedLoops(ZILKBRepExporter& x) {
  // A failure on a body, lump, volume or while fetching a shell ends the walk with -1, while a
  // failure inside a shell adds to the count. Callers compare with 0, so neither can pass for a
  // good answer.
  int unchained = 0;
  int bodies = 0;
  if (x.GetNumberOfBodies(bodies).IsFailure()) return -1;
  // Gives the vertices a coedge runs from and to in its own direction. For an edge from A to B, a
  // forward coedge runs A to B and a reversed one B to A, so without the swap a loop holding a
  // reversed coedge would look broken.
  auto Ends = [&x](const ZILKIdentifier& coedge, uintptr_t& from, uintptr_t& to) {
    ZILKIdentifier edge, start, end;
    bool forward = true;
    const bool answered = x.GetEdgeFromCoedge(coedge, edge).IsSuccess() &&
                          x.GetCoedgeEdgeOrientation(coedge, forward).IsSuccess() &&
                          x.GetEdgeStartVertex(edge, start).IsSuccess() &&
                          x.GetEdgeEndVertex(edge, end).IsSuccess();
    from = (forward ? start : end).GetEntityValue();
    to = (forward ? end : start).GetEntityValue();
    return answered;
  };
  auto Shell = [&](const ZILKIdentifier& shell) {
    int faces = 0;
    if (x.GetNumberOfFacesFromShell(shell, faces).IsFailure()) ++unchained;
    for (int f = 0; f < faces; ++f) {
      ZILKIdentifier face;
      int loops = 0;
      if (x.GetFaceFromShellAt(shell, f, face).IsFailure() ||
          x.GetNumberOfLoopsFromFace(face, loops).IsFailure()) {
        ++unchained;
        continue;
      }
      for (int l = 0; l < loops; ++l) {
        ZILKIdentifier loop;
        int coedges = 0;
        if (x.GetLoopFromFaceAt(face, l, loop).IsFailure() ||
            x.GetNumberOfCoedgesFromLoop(loop, coedges).IsFailure()) {
          ++unchained;
          continue;
        }
        // The ends are gathered first and compared afterwards, since the last coedge has to be
        // matched with the first. After one failed query, the test on chained skips the queries
        // for the rest of the loop.
        std::vector<std::pair<uintptr_t, uintptr_t>> ends(coedges);
        bool chained = true;
        for (int c = 0; c < coedges; ++c) {
          ZILKIdentifier coedge;
          chained = chained && x.GetCoedgeFromLoopAt(loop, c, coedge).IsSuccess() &&
                    Ends(coedge, ends[c].first, ends[c].second);
        }
        // The modulo closes the ring: with 4 coedges, the end of number 3 is compared with the
        // start of number 0. A loop of one coedge must end where it starts, as a full circle does.
        // A loop with no coedges passes, and the division by zero is never reached.
        for (int c = 0; c < coedges && chained; ++c) {
          chained = ends[c].second == ends[(c + 1) % coedges].first;
        }
        if (!chained) ++unchained;
      }
    }
  };
  for (int b = 0; b < bodies; ++b) {
    ZILKIdentifier body;
    int lumps = 0, shells = 0;
    if (x.GetBodyAt(b, body).IsFailure()) return -1;
    if (x.GetNumberOfLumpsFromBody(body, lumps).IsSuccess()) {
      // Solids come as lumps, and their shells are reached through the lump's first volume; sheets
      // have their shells on the body itself, read further down. Both ways are tried for each
      // body, so the walk needs no test of the body's kind.
      for (int l = 0; l < lumps; ++l) {
        ZILKIdentifier lump, volume, shell;
        int count = 0;
        if (x.GetLumpFromBodyAt(body, l, lump).IsFailure() ||
            x.GetVolumeFromLumpAt(lump, 0, volume).IsFailure() ||
            x.GetNumberOfShellsFromVolume(volume, count).IsFailure()) {
          return -1;
        }
        for (int s = 0; s < count; ++s) {
          if (x.GetShellFromVolumeAt(volume, s, shell).IsFailure()) return -1;
          Shell(shell);
        }
      }
    }
    if (x.GetNumberOfShellsFromBody(body, shells).IsSuccess()) {
      for (int s = 0; s < shells; ++s) {
        ZILKIdentifier shell;
        if (x.GetShellFromBodyAt(body, s, shell).IsFailure()) return -1;
        Shell(shell);
      }
    }
  }
  return unchained;
}

// ---- The corpus: each file loaded once for the suite ---------------------------------------

struct SrcCorpusFile {
  // The file's path below kSrcData. The kind goes both to the peer document and to SrcReference,
  // where anything other than STEP or IGES is read as a .brep.
  const char* file;
  const char* kind;
};

const SrcCorpusFile kSrcCorpus[] = {
    {"step/screw.step", "STEP"},  {"step/linkrods.step", "STEP"}, {"iges/bearing.iges", "IGES"},
    {"iges/hammer.iges", "IGES"}, {"occ/Bottom.brep", "BREP"},    {"occ/Motor-c.brep", "BREP"},
    {"occ/shell1.brep", "BREP"},  {"occ/wing.brep", "BREP"},      {"occ/edge.brep", "BREP"},
};

// GoogleTest finds this by its name and argument type and prints the file name for a case, instead
// of the raw bytes of the struct.
void PrintTo(const SrcCorpusFile& file, std::ostream* out) {
  *out << file.file;
}

// The load's result is kept beside the document, so that each test can assert on it even when an
// earlier test made the load.
struct SrcLoaded {
  ZILKDocumentHandle document;
  ZILPResult loaded;
  TopoDS_Shape reference;
};

// Both corpus tests work on the same cached document and reference shape, whichever runs first, so
// a test must not change either of them.
class PeerSourceCorpus : public ::testing::TestWithParam<SrcCorpusFile> {
 public:
  // The map is made and deleted by the suite's own hooks, so the documents and shapes are released
  // while the program still runs and not during static destruction.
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
    const zilktest::EngineAllocations engine;
    // The entry is made before the load, so a load that fails is remembered too and isn't tried
    // again by the next test. References into a std::map stay valid when other files are added,
    // which lets callers hold on to the one returned.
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

// Test names may hold letters, digits and underscores alone, so "occ/Motor-c.brep" becomes
// Motor_c. Folder and extension are dropped, so two corpus files with the same stem would get the
// same name, which GoogleTest refuses.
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
  // Every file of the corpus is in millimetres, and says so.
  ZILKUnit unit = ZILKUnitUnset;
  EXPECT_TRUE(document->GetUnit(unit).IsSuccess());
  EXPECT_EQ(unit, ZILKUnitMillimeter);
  ZILKPeerBRepExporter exporter(document);
  // The tally gathers entity values, so the sizes compared below are counts of distinct entities,
  // to match the engine's maps of distinct shapes.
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
  // This explorer meets a face again for each place that holds it, so a face shared by two shells
  // adds its edges twice to uses.
  for (TopExp_Explorer faces(loaded.reference, TopAbs_FACE); faces.More(); faces.Next()) {
    for (TopExp_Explorer edges(faces.Current(), TopAbs_EDGE); edges.More(); edges.Next()) ++uses;
  }
  TopTools_IndexedMapOfShape distinctFaces;
  TopExp::MapShapes(loaded.reference, TopAbs_FACE, distinctFaces);
  // Here each distinct face is explored once, which is how coedges are counted: they belong to the
  // face, not to the shell it was reached through. A seam still counts twice, as the wire holds
  // its edge twice. Hence distinctUses can equal uses but not exceed it.
  int distinctUses = 0;
  for (int i = 1; i <= distinctFaces.Extent(); ++i) {
    for (TopExp_Explorer edges(distinctFaces(i), TopAbs_EDGE); edges.More(); edges.Next()) {
      ++distinctUses;
    }
  }
  EXPECT_EQ(static_cast<int>(tally.coedges.size()), distinctUses);
  EXPECT_LE(distinctUses, uses);
  // Loops run round: files list a wire's edges in any order.
  EXPECT_EQ(SrcUnchainedLoops(exporter), 0);

  // An edge runs along its curve over its domain, from its start vertex to its end vertex; a
  // degenerate edge alone has no curve. Every array read is handed back.
  ZILKGeometryExporter* reader = nullptr;
  ASSERT_TRUE(exporter.GetGeometryExporter(reader).IsSuccess());
  ASSERT_NE(reader, nullptr);
  int curveless = 0, offEnds = 0;
  for (uintptr_t value : tally.edges) {
    // The tally keeps bare entity values, so the identifier is put together again with its type
    // and exporter before the exporter is asked about it.
    const ZILKIdentifier edge(reinterpret_cast<const void*>(value),
                              ZILKBRepExporter::ZILKBRepTypeEdge, &exporter, "");
    ZILKIdentifier curve, start, end, at;
    // A failed call and a success with an invalid curve both count as no curve. A curve missing by
    // mistake still shows, because the total is compared with the number of degenerate edges
    // below.
    if (exporter.GetEdgeCurve(edge, curve).IsFailure() || !curve.IsValid()) {
      ++curveless;
      continue;
    }
    double domain[2] = {0, 0};
    bool forward = false, exact = false;
    double tolerance = 0.0, startTolerance = 0.0, endTolerance = 0.0;
    // Results are joined with &=, so one failed query is enough to fail the single check after
    // them.
    ZILPResult read = exporter.GetEdgeDomain(edge, domain);
    read &= exporter.GetEdgeCurveOrientation(edge, forward);
    read &= exporter.GetEdgeStartVertex(edge, start);
    read &= exporter.GetEdgeEndVertex(edge, end);
    read &= exporter.IsEdgeExact(edge, exact, tolerance);
    read &= exporter.IsVertexExact(start, exact, startTolerance);
    read &= exporter.IsVertexExact(end, exact, endTolerance);
    const brep_walk::CurveForm form = brep_walk::ReadCurve(*reader, curve, read);
    double p[2][3] = {};
    for (int k = 0; k < 2; ++k) {
      read &= exporter.GetVertexPoint(k == 0 ? start : end, at);
      read &= reader->GetCartesianPointData(at, p[k][0], p[k][1], p[k][2]);
    }
    EXPECT_TRUE(read.IsSuccess());
    EXPECT_TRUE(forward);
    const ZILKPoint3D a = form(domain[0]), b = form(domain[1]);
    // The distance allowed at each end is the sum of a small constant, the edge's tolerance and
    // that vertex's tolerance. With 1e-5 on the edge and 2e-5 on the vertex, the curve's end may
    // lie 3.01e-5 from the vertex.
    const double slack = 1e-7 + tolerance;
    if (a.Distance(ZILKPoint3D(p[0][0], p[0][1], p[0][2])) > slack + startTolerance ||
        b.Distance(ZILKPoint3D(p[1][0], p[1][1], p[1][2])) > slack + endTolerance) {
      ++offEnds;
    }
  }
  EXPECT_EQ(offEnds, 0);
  // The explorer meets an edge once for each use, so the degenerate ones go through a map;
  // tally.edges holds each edge once, and the two counts must be of the same thing.
  TopTools_IndexedMapOfShape degenerateEdges;
  for (TopExp_Explorer edges(loaded.reference, TopAbs_EDGE); edges.More(); edges.Next()) {
    if (BRep_Tool::Degenerated(TopoDS::Edge(edges.Current()))) degenerateEdges.Add(edges.Current());
  }
  EXPECT_EQ(curveless, degenerateEdges.Extent());
  ZILPResult read;
  for (uintptr_t value : tally.faces) {
    const ZILKIdentifier face(reinterpret_cast<const void*>(value),
                              ZILKBRepExporter::ZILKBRepTypeFace, &exporter, "");
    ZILKIdentifier surface;
    read &= exporter.GetFaceSurface(face, surface);
    brep_walk::ReadSurface(*reader, surface, read);
  }
  for (uintptr_t value : tally.coedges) {
    const ZILKIdentifier coedge(reinterpret_cast<const void*>(value),
                                ZILKBRepExporter::ZILKBRepTypeCoedge, &exporter, "");
    ZILKIdentifier pcurve;
    if (exporter.GetCoedgePCurve(coedge, pcurve).IsSuccess() && pcurve.IsValid()) {
      brep_walk::ReadPCurve(*reader, pcurve, read);
    }
  }
  EXPECT_TRUE(read.IsSuccess());
  // The count is taken after the last read, when the curves, surfaces and 2D curves have all been
  // through the same geometry exporter, so an array kept by any of those reads shows here.
  EXPECT_EQ(static_cast<ZILKPeerGeometryExporter*>(reader)->GetNumberOfLiveArrays(), 0);
}

// A translation into a .brep gives the file back: the same counts (a face in no shell comes back
// as a sheet of one face), the same volume or area, and a valid shape wherever the file's is.
TEST_P(PeerSourceCorpus, TranslatesIntoABRepWhole) {
  SrcLoaded& loaded = Loaded(GetParam());
  ASSERT_TRUE(loaded.loaded.IsSuccess());
  ASSERT_FALSE(loaded.reference.IsNull());
  const zilktest::EngineAllocations engine;
  const std::string path = SrcTemporary("back.brep");
  // A target is made with the two flags the other way round from a source, and gets its file
  // through SetFileHandle before the translation runs.
  ZILKDocumentHandle target(new ZILKPeerDocument(false, true, ZILKPeerDocument::kBRep));
  ASSERT_TRUE(target->SetFileHandle(SrcFile(path)).IsSuccess());
  ZILKConverter converter;
  const ZILPResult run = ZILKTranslation::Run(&converter, loaded.document, target);
  TopoDS_Shape back;
  BRep_Builder builder;
  // The result is read by the engine itself and not by a peer document, so a mistake made alike in
  // writing and reading cannot cancel out.
  if (!BRepTools::Read(back, path.c_str(), builder)) back.Nullify();
  // Removed before the first assertion, since a failing ASSERT leaves the test at once and would
  // leave the folder behind. The shape is in memory by now.
  SrcRemove(path);
  EXPECT_TRUE(run.IsSuccess());
  ASSERT_FALSE(back.IsNull());

  const SrcCounts expected = SrcCountsOf(loaded.reference);
  const SrcCounts got = SrcCountsOf(back);
  EXPECT_EQ(got.solids, expected.solids);
  EXPECT_EQ(got.sheets, expected.sheets);
  // Stricter than the comparison of sheets above, which a loose face would also satisfy: in the
  // file written, each sheet has to be a real shell.
  EXPECT_EQ(SrcCount(back, TopAbs_SHELL), expected.sheets) << "each sheet a shell";
  EXPECT_EQ(got.faces, expected.faces);
  EXPECT_EQ(got.edges, expected.edges);
  EXPECT_EQ(got.vertices, expected.vertices);

  GProp_GProps was, is;
  // Measures by the highest dimension the file has: volume with solids, area with faces alone,
  // length otherwise. In a file with solids, faces outside them are checked by the counts and not
  // by this measure.
  if (expected.solids > 0) {
    BRepGProp::VolumeProperties(loaded.reference, was, 1e-9);
    BRepGProp::VolumeProperties(back, is, 1e-9);
  } else if (expected.faces > 0) {
    BRepGProp::SurfaceProperties(loaded.reference, was, 1e-9);
    BRepGProp::SurfaceProperties(back, is, 1e-9);
  } else {
    BRepGProp::LinearProperties(loaded.reference, was);
    BRepGProp::LinearProperties(back, is);
  }
  // The tolerance is relative to the size of the original: a volume of 5000 may come back off by
  // 0.005.
  EXPECT_NEAR(is.Mass(), was.Mass(), 1e-6 * std::fabs(was.Mass()));
  // Validity is asked for only where the engine finds the original valid, so a file that has flaws
  // of its own doesn't fail the translation.
  if (BRepCheck_Analyzer(loaded.reference).IsValid()) {
    EXPECT_TRUE(BRepCheck_Analyzer(back).IsValid());
  }
}

INSTANTIATE_TEST_SUITE_P(Files, PeerSourceCorpus, ::testing::ValuesIn(kSrcCorpus), SrcCaseName);

// ---- Bodies and identifiers of a file made in code -----------------------------------------

// A .brep holding one of each kind of body: a box placed twice (one shape under two locations),
// a sphere (a seam and two degenerate edges), a free face, a free shell, a wire, a lone edge and
// a lone vertex.
class PeerSourceKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    const zilktest::EngineAllocations engine;
    // The order of the Add calls fixes the body indices used by the tests: 0 and 1 the boxes, 2
    // the sphere, 3 the free face, 4 the free shell, 5 the wire, 6 the edge, 7 the vertex. A new
    // member belongs at the end, and the expected tables and counts have to follow it.
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(1.0, 2.0, 3.0).Shape();
    gp_Trsf moved;
    moved.SetTranslation(gp_Vec(10.0, 0.0, 0.0));
    builder.Add(all, box);
    // Moved gives a shape that shares the first box's geometry and differs in location alone,
    // which is the case the identifier and placement tests need.
    builder.Add(all, box.Moved(TopLoc_Location(moved)));
    builder.Add(all, BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, 20), 2.0).Shape());
    const TopoDS_Shape other = BRepPrimAPI_MakeBox(gp_Pnt(0, 30, 0), 1.0, 1.0, 1.0).Shape();
    TopExp_Explorer faces(other, TopAbs_FACE);
    builder.Add(all, faces.Current());
    // The box and the explorer are temporaries that live to the end of this statement; by then the
    // compound holds the shell.
    builder.Add(all, TopExp_Explorer(BRepPrimAPI_MakeBox(gp_Pnt(0, 40, 0), 1.0, 1.0, 1.0).Shape(),
                                     TopAbs_SHELL)
                         .Current());
    builder.Add(
        all,
        BRepBuilderAPI_MakePolygon(gp_Pnt(0, 50, 0), gp_Pnt(1, 50, 0), gp_Pnt(1, 51, 0)).Wire());
    builder.Add(all, BRepBuilderAPI_MakeEdge(gp_Pnt(0, 60, 0), gp_Pnt(1, 60, 0)).Edge());
    builder.Add(all, BRepBuilderAPI_MakeVertex(gp_Pnt(0, 70, 0)).Vertex());
    shape_ = all;
    path_ = SrcTemporary("kinds.brep");
    // A fatal failure here keeps the test body from running, but TearDown still runs, and path_ is
    // already set for it.
    ASSERT_TRUE(BRepTools::Write(shape_, path_.c_str()));
    document_ = ZILKDocumentHandle(new ZILKPeerDocument(true, false, ZILKPeerDocument::kBRep));
    ASSERT_TRUE(document_->DoLoad(SrcFile(path_)).IsSuccess());
    // Borrowed from document_, which owns the object, so it is good for as long as that handle is
    // held.
    peer_ = static_cast<ZILKPeerDocument*>(document_.Get());
  }
  // The file stays until the end of the test because the reload test loads it a second time.
  void TearDown() override { SrcRemove(path_); }

  // The shell of one of the first five bodies: through the lump of a solid (the boxes, the
  // sphere), of the body itself for a sheet (the free face, the free shell).
  static ZILKIdentifier ShellOf(ZILKPeerBRepExporter& x, int b) {
    ZILKIdentifier body, shell;
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and this function
    // has to return an identifier. After a failure the caller gets an unset shell, which its own
    // assertions then meet.
    EXPECT_TRUE(x.GetBodyAt(b, body).IsSuccess());
    if (b < 3) {
      ZILKIdentifier lump, volume;
      EXPECT_TRUE(x.GetLumpFromBodyAt(body, 0, lump).IsSuccess());
      EXPECT_TRUE(x.GetVolumeFromLumpAt(lump, 0, volume).IsSuccess());
      EXPECT_TRUE(x.GetShellFromVolumeAt(volume, 0, shell).IsSuccess());
    } else {
      EXPECT_TRUE(x.GetShellFromBodyAt(body, 0, shell).IsSuccess());
    }
    return shell;
  }

  TopoDS_Shape shape_;
  std::string path_;
  ZILKDocumentHandle document_;
  ZILKPeerDocument* peer_ = nullptr;
};

TEST_F(PeerSourceKinds, EachMemberIsABodyOfItsKind) {
  ZILKPeerBRepExporter x(peer_);
  int bodies = 0;
  ASSERT_TRUE(x.GetNumberOfBodies(bodies).IsSuccess());
  ASSERT_EQ(bodies, 8);
  // Lumps, shells, wires, acorns of each body, in the compound's order.
  const int expected[8][4] = {{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 0, 0}, {0, 1, 0, 0},
                              {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  for (int b = 0; b < bodies; ++b) {
    SCOPED_TRACE(b);
    ZILKIdentifier body;
    ASSERT_TRUE(x.GetBodyAt(b, body).IsSuccess());
    EXPECT_TRUE(body.HasType(ZILKBRepExporter::ZILKBRepTypeBody));
    // Starting at -1 tells a query that writes 0 from one that succeeds without writing, as 0 is
    // the right answer for three of the four counts of each body.
    int counts[4] = {-1, -1, -1, -1};
    EXPECT_TRUE(x.GetNumberOfLumpsFromBody(body, counts[0]).IsSuccess());
    EXPECT_TRUE(x.GetNumberOfShellsFromBody(body, counts[1]).IsSuccess());
    EXPECT_TRUE(x.GetNumberOfWiresFromBody(body, counts[2]).IsSuccess());
    EXPECT_TRUE(x.GetNumberOfAcornsFromBody(body, counts[3]).IsSuccess());
    for (int k = 0; k < 4; ++k) EXPECT_EQ(counts[k], expected[b][k]) << k;
  }
  ZILKIdentifier body;
  // Valid indices run from 0 to 7, so the count itself and -1 are the nearest values outside on
  // either side.
  EXPECT_TRUE(x.GetBodyAt(bodies, body).IsFailure());
  EXPECT_TRUE(x.GetBodyAt(-1, body).IsFailure());

  // The free face's sheet is open; the solids' shells closed, the sphere's too (its degenerate
  // edges have one use each); the box's free shell closed.
  const bool open[] = {false, false, false, true, false};
  for (int b = 0; b < 5; ++b) {
    SCOPED_TRACE(b);
    const ZILKIdentifier shell = ShellOf(x, b);
    // Set to the opposite of the expected answer, so a query that succeeds without writing fails
    // the comparison.
    bool isOpen = !open[b];
    ASSERT_TRUE(x.IsShellOpen(shell, isOpen).IsSuccess());
    EXPECT_EQ(isOpen, open[b]);
  }
}

// A face that meets no other face (the free face, the sphere's one face, seam and poles its own)
// prefers the 2D curves that bound it in the engine; a face sharing an edge with another (the
// boxes', the free shell's) has no preference, its edges' 3D curves being what the faces share.
TEST_F(PeerSourceKinds, AFaceMeetingNoOtherPrefersIts2DCurves) {
  ZILKPeerBRepExporter x(peer_);
  const ZILKBRepExporter::ZILKEdgeGeometryPreference expected[5] = {
      ZILKBRepExporter::ZILKEdgeGeometryNoPreference,
      ZILKBRepExporter::ZILKEdgeGeometryNoPreference, ZILKBRepExporter::ZILKEdgeGeometry2D,
      ZILKBRepExporter::ZILKEdgeGeometry2D, ZILKBRepExporter::ZILKEdgeGeometryNoPreference};
  for (int b = 0; b < 5; ++b) {
    SCOPED_TRACE(b);
    const ZILKIdentifier shell = ShellOf(x, b);
    int faces = 0;
    ASSERT_TRUE(x.GetNumberOfFacesFromShell(shell, faces).IsSuccess());
    ASSERT_GT(faces, 0);
    for (int f = 0; f < faces; ++f) {
      ZILKIdentifier face;
      ASSERT_TRUE(x.GetFaceFromShellAt(shell, f, face).IsSuccess());
      // Starts at a value that none of the five bodies expects, so an answer that was never
      // written can't pass.
      ZILKBRepExporter::ZILKEdgeGeometryPreference preference =
          ZILKBRepExporter::ZILKEdgeGeometry3D;
      ASSERT_TRUE(x.GetEdgeGeometryPreferenceFromFace(face, preference).IsSuccess());
      EXPECT_EQ(preference, expected[b]) << f;
    }
  }
  // Asked of no face: a failure, and no preference.
  ZILKIdentifier body;
  ASSERT_TRUE(x.GetBodyAt(3, body).IsSuccess());
  // Starts at 2D to show that the failing call resets the preference and doesn't merely leave it
  // alone.
  ZILKBRepExporter::ZILKEdgeGeometryPreference preference = ZILKBRepExporter::ZILKEdgeGeometry2D;
  EXPECT_TRUE(x.GetEdgeGeometryPreferenceFromFace(body, preference).IsFailure());
  EXPECT_EQ(preference, ZILKBRepExporter::ZILKEdgeGeometryNoPreference);
}

// A second load gives new exporters the new model; one handed out before still reads its own.
TEST_F(PeerSourceKinds, ExporterOfAnEarlierLoadOutlivesAReload) {
  // Made before the reload and used again after it, so it has to keep its model alive without the
  // document's help. The comparisons are of counts, not of identifiers, between the two loads.
  ZILKPeerBRepExporter before(peer_);
  const brep_walk::Tally first = brep_walk::TallyExporter(before);
  ASSERT_TRUE(document_->DoLoad(SrcFile(path_)).IsSuccess());
  const brep_walk::Tally again = brep_walk::TallyExporter(before);
  EXPECT_TRUE(again.result.IsSuccess());
  EXPECT_EQ(again.faces.size(), first.faces.size());
  EXPECT_EQ(again.edges.size(), first.edges.size());
  ZILKPeerBRepExporter after(peer_);
  EXPECT_EQ(brep_walk::TallyExporter(after).faces.size(), first.faces.size());
}

TEST_F(PeerSourceKinds, IdentifiersAreStableAndOneShapeUnderTwoPlacesIsTwoEntities) {
  ZILKPeerBRepExporter x(peer_);
  const brep_walk::Tally first = brep_walk::TallyExporter(x);
  ASSERT_TRUE(first.result.IsSuccess());
  const SrcCounts expected = SrcCountsOf(shape_);
  EXPECT_EQ(static_cast<int>(first.lumps.size()), 3);
  EXPECT_EQ(static_cast<int>(first.shells.size()), expected.sheets);
  EXPECT_EQ(static_cast<int>(first.faces.size()), expected.faces);
  EXPECT_EQ(static_cast<int>(first.edges.size()), expected.edges);
  EXPECT_EQ(static_cast<int>(first.vertices.size()), expected.vertices);
  // The two placed boxes are six faces each.
  EXPECT_EQ(expected.faces, 6 + 6 + 1 + 1 + 6);
  // A second exporter over the same load. The sets themselves are compared and not just their
  // sizes, so the entity values have to come from the loaded model rather than from the exporter
  // that hands them out.
  ZILKPeerBRepExporter again(peer_);
  const brep_walk::Tally second = brep_walk::TallyExporter(again);
  EXPECT_EQ(second.faces, first.faces);
  EXPECT_EQ(second.coedges, first.coedges);
  EXPECT_EQ(second.edges, first.edges);
  EXPECT_EQ(second.vertices, first.vertices);
  // An identifier of one kind is refused where another kind is asked for.
  ZILKIdentifier body, lump;
  int count = 0;
  ASSERT_TRUE(x.GetBodyAt(0, body).IsSuccess());
  ASSERT_TRUE(x.GetLumpFromBodyAt(body, 0, lump).IsSuccess());
  // A body passed as a shell, a lump passed as a body and an empty identifier: each must be turned
  // down by its type, before it is taken for an entity of the wrong kind.
  EXPECT_TRUE(x.GetNumberOfFacesFromShell(body, count).IsFailure());
  EXPECT_TRUE(x.GetNumberOfLumpsFromBody(lump, count).IsFailure());
  EXPECT_TRUE(x.GetNumberOfLumpsFromBody(ZILKIdentifier(), count).IsFailure());
}

// The sphere's seam is two coedges of one edge in one face, running opposite ways, each the
// other's partner; a degenerate edge starts and ends at its pole.
TEST_F(PeerSourceKinds, SeamIsTwoCoedgesPartneringEachOther) {
  ZILKPeerBRepExporter x(peer_);
  ZILKIdentifier body, lump, volume, shell, face, loop;
  ASSERT_TRUE(x.GetBodyAt(2, body).IsSuccess());
  ASSERT_TRUE(x.GetLumpFromBodyAt(body, 0, lump).IsSuccess());
  ASSERT_TRUE(x.GetVolumeFromLumpAt(lump, 0, volume).IsSuccess());
  ASSERT_TRUE(x.GetShellFromVolumeAt(volume, 0, shell).IsSuccess());
  ASSERT_TRUE(x.GetFaceFromShellAt(shell, 0, face).IsSuccess());
  int loops = 0, coedges = 0;
  ASSERT_TRUE(x.GetNumberOfLoopsFromFace(face, loops).IsSuccess());
  ASSERT_EQ(loops, 1);
  int zero = 0;
  ASSERT_TRUE(x.GetLoopFromFaceAt(face, zero, loop).IsSuccess());
  ASSERT_TRUE(x.GetNumberOfCoedgesFromLoop(loop, coedges).IsSuccess());
  // The one wire runs along the seam, round one pole, back along the seam and round the other
  // pole: four coedges over three edges.
  ASSERT_EQ(coedges, 4);
  // Groups coedges by the edge they use. The seam's entry ends with two coedges and each
  // degenerate edge's with one, which is how the seam is picked out below.
  std::map<uintptr_t, std::vector<ZILKIdentifier>> byEdge;
  int degenerate = 0;
  for (int c = 0; c < coedges; ++c) {
    ZILKIdentifier coedge, edge, start, end, back;
    ASSERT_TRUE(x.GetCoedgeFromLoopAt(loop, c, coedge).IsSuccess());
    ASSERT_TRUE(x.GetEdgeFromCoedge(coedge, edge).IsSuccess());
    ASSERT_TRUE(x.GetLoopFromCoedge(coedge, back).IsSuccess());
    EXPECT_EQ(back, loop);
    byEdge[edge.GetEntityValue()].push_back(coedge);
    ASSERT_TRUE(x.GetEdgeStartVertex(edge, start).IsSuccess());
    ASSERT_TRUE(x.GetEdgeEndVertex(edge, end).IsSuccess());
    ZILKIdentifier curve;
    const ZILPResult answered = x.GetEdgeCurve(edge, curve);
    // Equal end vertices mark a degenerate edge here because the sphere's seam runs from pole to
    // pole. It is no general test, as a full circle also starts and ends at one vertex yet has a
    // curve.
    if (start == end) {
      ++degenerate;
      EXPECT_FALSE(curve.IsValid()) << "a degenerate edge has no curve";
    } else {
      EXPECT_TRUE(answered.IsSuccess());
      EXPECT_TRUE(curve.IsValid());
    }
  }
  EXPECT_EQ(degenerate, 2);
  ASSERT_EQ(byEdge.size(), 3u);
  int seams = 0;
  for (const auto& uses : byEdge) {
    if (uses.second.size() != 2) continue;
    ++seams;
    const ZILKIdentifier& a = uses.second[0];
    const ZILKIdentifier& b = uses.second[1];
    EXPECT_NE(a, b);
    ZILKIdentifier partnerOfA, partnerOfB;
    ASSERT_TRUE(x.GetCoedgePartner(a, partnerOfA).IsSuccess());
    ASSERT_TRUE(x.GetCoedgePartner(b, partnerOfB).IsSuccess());
    EXPECT_EQ(partnerOfA, b);
    EXPECT_EQ(partnerOfB, a);
    // Both start the same, so the two calls have to give different answers for the check below to
    // pass.
    bool alongA = false, alongB = false;
    ASSERT_TRUE(x.GetCoedgeEdgeOrientation(a, alongA).IsSuccess());
    ASSERT_TRUE(x.GetCoedgeEdgeOrientation(b, alongB).IsSuccess());
    EXPECT_NE(alongA, alongB);
  }
  EXPECT_EQ(seams, 1);
}

// The box placed twice: the same vertex of the shape is two vertices, ten apart along x, each
// answered where its placement puts it.
TEST_F(PeerSourceKinds, PlacementsAreAppliedToPoints) {
  ZILKPeerBRepExporter x(peer_);
  // Starts far above any x in the model, so the first point found replaces it.
  double lowest[2] = {1e9, 1e9};
  for (int b = 0; b < 2; ++b) {
    ZILKIdentifier body, lump, volume, shell, face, loop, coedge, edge, vertex, point;
    int zero = 0;
    ASSERT_TRUE(x.GetBodyAt(b, body).IsSuccess());
    ASSERT_TRUE(x.GetLumpFromBodyAt(body, 0, lump).IsSuccess());
    ASSERT_TRUE(x.GetVolumeFromLumpAt(lump, 0, volume).IsSuccess());
    ASSERT_TRUE(x.GetShellFromVolumeAt(volume, 0, shell).IsSuccess());
    int faces = 0;
    ASSERT_TRUE(x.GetNumberOfFacesFromShell(shell, faces).IsSuccess());
    // One start vertex is taken from each face. That is enough to find the lowest x whatever order
    // the edges come in, because all vertices of the face at the box's low x side lie at that x.
    for (int f = 0; f < faces; ++f) {
      ASSERT_TRUE(x.GetFaceFromShellAt(shell, f, face).IsSuccess());
      ASSERT_TRUE(x.GetLoopFromFaceAt(face, zero, loop).IsSuccess());
      ASSERT_TRUE(x.GetCoedgeFromLoopAt(loop, zero, coedge).IsSuccess());
      ASSERT_TRUE(x.GetEdgeFromCoedge(coedge, edge).IsSuccess());
      ASSERT_TRUE(x.GetEdgeStartVertex(edge, vertex).IsSuccess());
      ASSERT_TRUE(x.GetVertexPoint(vertex, point).IsSuccess());
      // Reads the stored point straight from the exporter's geometry; a null pointer means the
      // identifier isn't known there.
      const PeerSourcePoint* found = x.Geometry().FindPoint(point);
      ASSERT_NE(found, nullptr);
      lowest[b] = std::min(lowest[b], found->point.X());
    }
  }
  EXPECT_NEAR(lowest[0], 0.0, 1e-12);
  EXPECT_NEAR(lowest[1], 10.0, 1e-12);
}

// A STEP file in inches is read in inches and says so; translated into a .brep (millimetres) its
// lengths are scaled there, not on the way in.
TEST(PeerSource, StepIsReadInItsOwnUnit) {
  const zilktest::EngineAllocations engine;
  const std::string path = SrcTemporary("inches.step");
  {
    const SrcQuiet quiet;
    // Init declares the static parameters, so it has to run before they are read and set below.
    STEPControl_Controller::Init();
    // Copied into strings because CVal returns a pointer to text the engine holds, which the
    // SetCVal calls below replace.
    const std::string fileUnit = Interface_Static::CVal("write.step.unit");
    const std::string shapeUnit = Interface_Static::CVal("xstep.cascade.unit");
    // With the shape's unit and the file's unit both inches, the writer has nothing to scale, and
    // the box goes out as 1 by 2 by 3 inches. With the shape's unit left at millimetres, its side
    // of 1 would be written as 1/25.4 inch.
    Interface_Static::SetCVal("write.step.unit", "INCH");
    Interface_Static::SetCVal("xstep.cascade.unit", "INCH");
    STEPControl_Writer writer;
    // The outcome is kept and asserted after the settings are restored. They belong to the whole
    // process, so leaving the test here on a failure would pass inches on to the tests that
    // follow.
    const bool written = writer.Transfer(BRepPrimAPI_MakeBox(1.0, 2.0, 3.0).Shape(),
                                         STEPControl_AsIs) == IFSelect_RetDone &&
                         writer.Write(path.c_str()) == IFSelect_RetDone;
    Interface_Static::SetCVal("write.step.unit", fileUnit.c_str());
    Interface_Static::SetCVal("xstep.cascade.unit", shapeUnit.c_str());
    ASSERT_TRUE(written);
  }
  ZILKDocumentHandle source(new ZILKPeerDocument(true, false, ZILKPeerDocument::kStep));
  ASSERT_TRUE(source->DoLoad(SrcFile(path)).IsSuccess());
  ZILKUnit unit = ZILKUnitUnset;
  ASSERT_TRUE(source->GetUnit(unit).IsSuccess());
  EXPECT_EQ(unit, ZILKUnitInch);
  EXPECT_STREQ(Interface_Static::CVal("xstep.cascade.unit"), "MM") << "the engine's unit restored";
  {
    ZILKPeerBRepExporter x(static_cast<ZILKPeerDocument*>(source.Get()));
    ZILKIdentifier body;
    double low[3], high[3];
    ASSERT_TRUE(x.GetBodyAt(0, body).IsSuccess());
    ASSERT_TRUE(x.GetBoundingBox(body, low, high).IsSuccess());
    // Sides of 1, 2 and 3 show that nothing was scaled on loading; in millimetres the first would
    // be 25.4. The slack leaves room for a bounding box widened by tolerances.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(high[i] - low[i], i + 1.0, 1e-3) << i;
  }
  const std::string out = SrcTemporary("millimetres.brep");
  ZILKDocumentHandle target(new ZILKPeerDocument(false, true, ZILKPeerDocument::kBRep));
  ASSERT_TRUE(target->SetFileHandle(SrcFile(out)).IsSuccess());
  ZILKConverter converter;
  EXPECT_TRUE(ZILKTranslation::Run(&converter, source, target).IsSuccess());
  TopoDS_Shape back;
  BRep_Builder builder;
  const bool read = BRepTools::Read(back, out.c_str(), builder);
  SrcRemove(out);
  SrcRemove(path);
  ASSERT_TRUE(read);
  GProp_GProps props;
  BRepGProp::VolumeProperties(back, props, 1e-9);
  // One cubic inch is 16387.064 cubic millimetres, so the box of 6 cubic inches must come back as
  // 98322.384.
  const double inch3 = 25.4 * 25.4 * 25.4;
  EXPECT_NEAR(props.Mass(), 6.0 * inch3, 1e-9 * 6.0 * inch3);
}

// An IGES file says its unit by a flag of its global section; each unit is read as the file gives
// it, lengths unscaled.
TEST(PeerSource, IgesIsReadInItsOwnUnit) {
  const zilktest::EngineAllocations engine;
  // The writer takes the box in millimetres and writes it in the file's unit.
  const struct {
    const char* written;
    ZILKUnit unit;
    // Length of one file unit in millimetres. The expected side is divided by it: 1 mm in a file
    // in MIL is 1 / 0.0254, about 39.37.
    double millimetres;
  } cases[] = {{"IN", ZILKUnitInch, 25.4},       {"MM", ZILKUnitMillimeter, 1.0},
               {"FT", ZILKUnitFoot, 304.8},      {"M", ZILKUnitMeter, 1e3},
               {"KM", ZILKUnitKilometer, 1e6},   {"MIL", ZILKUnitMil, 0.0254},
               {"UM", ZILKUnitMicrometer, 1e-3}, {"CM", ZILKUnitCentimeter, 10.0},
               {"MI", ZILKUnitMile, 1609344.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    const std::string path = SrcTemporary(std::string("unit_") + c.written + ".igs");
    {
      const SrcQuiet quiet;
      IGESControl_Controller::Init();
      // Mode 0 writes the box as separate faces and not as a B-rep solid, so it can load as
      // several bodies, and the bounding box below is joined over all of them.
      IGESControl_Writer writer(c.written, 0);
      ASSERT_TRUE(writer.AddShape(BRepPrimAPI_MakeBox(1.0, 2.0, 3.0).Shape()));
      writer.ComputeModel();
      ASSERT_TRUE(writer.Write(path.c_str()));
    }
    ZILKDocumentHandle source(new ZILKPeerDocument(true, false, ZILKPeerDocument::kIges));
    ASSERT_TRUE(source->DoLoad(SrcFile(path)).IsSuccess());
    // The queries that follow run without the file, so the load must have read all they need.
    SrcRemove(path);
    ZILKUnit unit = ZILKUnitUnset;
    ASSERT_TRUE(source->GetUnit(unit).IsSuccess());
    EXPECT_EQ(unit, c.unit);
    ZILKPeerBRepExporter x(static_cast<ZILKPeerDocument*>(source.Get()));
    int bodies = 0;
    ASSERT_TRUE(x.GetNumberOfBodies(bodies).IsSuccess());
    // Starts inside out, so the first body sets both ends. If there were no bodies, high - low
    // would be hugely negative and the comparison would fail.
    double low[3] = {1e300, 1e300, 1e300}, high[3] = {-1e300, -1e300, -1e300};
    for (int b = 0; b < bodies; ++b) {
      ZILKIdentifier body;
      double bodyLow[3], bodyHigh[3];
      ASSERT_TRUE(x.GetBodyAt(b, body).IsSuccess());
      ASSERT_TRUE(x.GetBoundingBox(body, bodyLow, bodyHigh).IsSuccess());
      for (int i = 0; i < 3; ++i) {
        low[i] = std::min(low[i], bodyLow[i]);
        high[i] = std::max(high[i], bodyHigh[i]);
      }
    }
    // The box grows by the file's tolerance, 1e-7 in its own unit, on each side.
    for (int i = 0; i < 3; ++i) {
      const double expected = (i + 1.0) / c.millimetres;
      // The fixed part covers the growth of 1e-7 on both sides with a little to spare. It matters
      // most for miles, where a side of 1 mm is about 6.2e-7 and the growth of 2e-7 is a third of
      // it; for small units the relative part is the larger.
      EXPECT_NEAR(high[i] - low[i], expected, 1e-6 * expected + 3e-7) << i;
    }
  }
}

// Parts placed in an assembly are not bodies of the document: the assembly is kept for its own
// exporter, and only the free part is a body.
TEST(PeerSource, PartsOfAnAssemblyAreNotBodies) {
  const zilktest::EngineAllocations engine;
  const std::string path = SrcTemporary("assembly.step");
  {
    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    // The false keeps the tool from splitting the shape into an assembly of its own; the assembly
    // is built by hand from this one part.
    const TDF_Label part = tool->AddShape(BRepPrimAPI_MakeBox(1.0, 1.0, 1.0).Shape(), false);
    const TDF_Label assembly = tool->NewShape();
    gp_Trsf moved;
    moved.SetTranslation(gp_Vec(5.0, 0.0, 0.0));
    tool->AddComponent(assembly, part, TopLoc_Location());
    tool->AddComponent(assembly, part, TopLoc_Location(moved));
    // Brings the assembly's own shape up to date with the components just added, and so has to
    // come before the transfer.
    tool->UpdateAssemblies();
    tool->AddShape(BRepPrimAPI_MakeBox(gp_Pnt(0, 10, 0), 2.0, 2.0, 2.0).Shape(), false);
    STEPCAFControl_Writer writer;
    // Kept in a variable so that the document is closed before the assertion can leave the test.
    const bool written =
        writer.Transfer(doc, STEPControl_AsIs) && writer.Write(path.c_str()) == IFSelect_RetDone;
    XCAFApp_Application::GetApplication()->Close(doc);
    ASSERT_TRUE(written);
  }
  ZILKDocumentHandle source(new ZILKPeerDocument(true, false, ZILKPeerDocument::kStep));
  const ZILPResult loaded = source->DoLoad(SrcFile(path));
  SrcRemove(path);
  ASSERT_TRUE(loaded.IsSuccess());
  auto* peer = static_cast<ZILKPeerDocument*>(source.Get());
  // One assembly although it holds two components: the placements of the part belong to it and are
  // not counted apart.
  EXPECT_EQ(peer->SourceModel().Assemblies().size(), 1u);
  ASSERT_EQ(peer->SourceModel().Bodies().size(), 1u);
  EXPECT_FALSE(peer->SourceModel().Bodies()[0].label.IsNull());
  ZILKPeerBRepExporter x(peer);
  const brep_walk::Tally tally = brep_walk::TallyExporter(x);
  EXPECT_TRUE(tally.result.IsSuccess());
  EXPECT_EQ(tally.bodies, 1);
  // Six faces are those of the free box alone. A placed part let through as a body would add six
  // more.
  EXPECT_EQ(tally.faces.size(), 6u);
}

// ---- Bad files
// -----------------------------------------------------------------------------------

std::string SrcIgesLine(const std::string& text, char section, int number) {
  // Builds one fixed-form IGES line of 80 columns: 72 of text, one for the section letter and
  // seven for the line number set to the right, so number 1 is six spaces and a 1. Text beyond 72
  // characters is cut, and the number must fit in seven digits.
  std::string line = text;
  line.resize(72, ' ');
  std::string count = std::to_string(number);
  return line + section + std::string(7 - count.size(), ' ') + count + "\n";
}

// Each bad file ends in a failure and one message, and leaves the document without a body.
TEST(PeerSource, BadFilesFailWithOneMessageAndLeaveNothing) {
  const zilktest::EngineAllocations engine;
  std::string screw;
  {
    std::ifstream in(kSrcData + "step/screw.step", std::ios::binary);
    screw.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // If the sample file can't be read, the cut-down cases below would all be empty files and would
  // still fail to load as expected, proving nothing about truncation.
  ASSERT_GT(screw.size(), 1000u);
  std::string binary;
  // Fixed arithmetic gives the same bytes on every run, starting 13, 252, 235. As 7919 is odd,
  // each stretch of 256 bytes holds every value once, zero and line breaks included.
  for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 7919 + 13) % 256));
  // Laid out as a proper IGES file whose last line counts one start line, one global line and no
  // directory or parameter lines. It tests a file that has nothing in it, as against one that
  // can't be parsed.
  const std::string noEntities = SrcIgesLine("no entities", 'S', 1) +
                                 SrcIgesLine("1H,,1H;,4Hnone,4Hnone;", 'G', 1) +
                                 SrcIgesLine("S      1G      1D      0P      0", 'T', 1);
  const struct {
    const char* name;
    const char* kind;
    bool write;  // false: the file does not exist
    std::string content;
    // The exact code expected: a file that isn't there is a file error, while one that opens but
    // gives no model is a plain failure.
    uint32_t code;
  } cases[] = {
      {"missing.step", "STEP", false, "", zilk_result::kFileError},
      {"empty.step", "STEP", true, "", zilk_result::kFailure},
      {"truncated.step", "STEP", true, screw.substr(0, screw.size() * 2 / 5),
       zilk_result::kFailure},
      {"cut_at_a_line.step", "STEP", true,
       screw.substr(0, screw.find('\n', screw.size() * 3 / 5) + 1), zilk_result::kFailure},
      {"header_only.step", "STEP", true, screw.substr(0, screw.find("DATA;") + 5),
       zilk_result::kFailure},
      {"binary.step", "STEP", true, binary, zilk_result::kFailure},
      {"empty.iges", "IGES", true, noEntities, zilk_result::kFailure},
      {"binary.iges", "IGES", true, binary, zilk_result::kFailure},
      {"missing.brep", "BREP", false, "", zilk_result::kFileError},
      {"empty.brep", "BREP", true, "", zilk_result::kFailure},
      {"binary.brep", "BREP", true, binary, zilk_result::kFailure},
  };
  // The cut STEP files end at different places: at two fifths of the bytes, which may fall inside
  // a line; just after the first line break from three fifths on, so that the last line is whole;
  // and right after "DATA;", with no entity at all.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = SrcTemporary(c.name);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the load opens it.
    if (c.write) std::ofstream(path, std::ios::binary) << c.content;
    ZILKDocumentHandle document(new ZILKPeerDocument(true, false, c.kind));
    ZILPResult loaded;
    std::vector<std::string> texts;
    {
      // The sink covers the load alone, and the texts are copied out before it is taken down, so
      // messages from the checks below aren't counted.
      const SrcMessages messages;
      loaded = document->DoLoad(SrcFile(path));
      texts = messages.Texts();
    }
    SrcRemove(path);
    EXPECT_EQ(loaded.Code(), c.code);
    EXPECT_EQ(texts.size(), 1u);
    auto* peer = static_cast<ZILKPeerDocument*>(document.Get());
    // After a failed load the document still answers: it offers no representation types, and an
    // exporter made over it succeeds with zero bodies. Callers can tell nothing was loaded without
    // meeting an error in each query.
    EXPECT_TRUE(peer->SourceModel().Empty());
    ZILKRepTypes types;
    EXPECT_TRUE(peer->GetSupportedExportRepTypes(types).IsSuccess());
    EXPECT_EQ(types.Count(), 0);
    ZILKPeerBRepExporter exporter(peer);
    int bodies = -1;
    EXPECT_TRUE(exporter.GetNumberOfBodies(bodies).IsSuccess());
    EXPECT_EQ(bodies, 0);
  }
}

}  // namespace
