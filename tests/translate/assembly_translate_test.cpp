// An assembly made in the kernel (a top assembly placing a sub-assembly that places one box
// twice), saved as a native part file and translated by the connector into the peer's STEP
// document: read back through Open CASCADE's XCAF reader it has the box once, its components and
// the placements composed as the kernel holds them. A placement with a recorded scale comes back
// as a transformed copy, with one warning.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <STEPControl_Reader.hxx>
#include <TCollection_AsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_Tool.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gp_Trsf.hxx>
#include <string>
#include <vector>

#include "dravo/zilk_converter.h"
#include "dravo/zilk_document_factory.h"
#include "dravo/zilk_translation.h"
#include "generic_document_factory.h"
#include "util/attributes/ps_attent.h"
#include "util/attributes/ps_attribtransfer.h"
#include "xgeneric/xgeneric_entrypoints.h"
#include "zilkbase/zilk_dynamic_array.h"
#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_file.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkmil/zilkmil.h"
#include "zilkmil/zilkmil_brep.h"
#include "zilkpeer/zilk_peer_document.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/file_test_support.h"

namespace {

ZILKMILMorphDef AtTurnZ(double angle, double x, double y, double z) {
  ZILKMILMorphDef morph;
  const double c = std::cos(angle), s = std::sin(angle);
  morph.matrix[0][0] = c;
  morph.matrix[0][1] = -s;
  morph.matrix[1][0] = s;
  morph.matrix[1][1] = c;
  morph.matrix[0][3] = x;
  morph.matrix[1][3] = y;
  morph.matrix[2][3] = z;
  return morph;
}

gp_Trsf AtTrsf(const ZILKMILMorphDef& morph) {
  gp_Trsf trsf;
  const auto& m = morph.matrix;
  trsf.SetValues(m[0][0], m[0][1], m[0][2], m[0][3], m[1][0], m[1][1], m[1][2], m[1][3], m[2][0],
                 m[2][1], m[2][2], m[2][3]);
  return trsf;
}

// Places the part in the assembly under the morph; the instance.
int AtPlace(int assembly, int part, const ZILKMILMorphDef& morph) {
  ZILKMILInstanceDef placed;
  placed.part = part;
  placed.assembly = assembly;
  EXPECT_EQ(ZILKMILCreateTransform(&morph, &placed.transform), zilkmil::kResultOk);
  int instance = 0;
  EXPECT_EQ(ZILKMILInstanceCreate(&placed, &instance), zilkmil::kResultOk);
  return instance;
}

// The native file translated by the connector into a peer document of the kind written at `out`;
// whether the translation succeeded. `bodies`, when given, takes the bodies the target received.
bool AtTranslate(const std::string& native, const std::string& out, const char* kind,
                 int* bodies = nullptr) {
  ZILKDocument* made = nullptr;
  EXPECT_EQ(CreateSourceDocument(&made), 0);
  ZILKDocumentHandle source(made);
  EXPECT_TRUE(source->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(native.c_str()))))
                  .IsSuccess());
  EXPECT_TRUE(source->DoLoadHeader().IsSuccess());
  EXPECT_TRUE(source->DoLoad().IsSuccess());
  ZILKDocumentHandle target(new ZILKPeerDocument(false, true, kind));
  EXPECT_TRUE(
      target->SetFileHandle(ZILKFileHandle(new ZILKFile(ZILKFilePath(out.c_str())))).IsSuccess());
  ZILKConverter converter;
  const bool translated = ZILKTranslation::Run(&converter, source, target).IsSuccess();
  if (bodies != nullptr)
    *bodies = static_cast<ZILKPeerDocument*>(target.Get())->GetNumberOfBodies();
  return translated;
}

struct AtLeaf {
  std::string entry;
  TopoDS_Shape shape;
  gp_Trsf location;
};

void AtWalk(const Handle(XCAFDoc_ShapeTool) & tool, const TDF_Label& label, const gp_Trsf& above,
            std::vector<AtLeaf>& leaves) {
  if (tool->IsAssembly(label)) {
    TDF_LabelSequence components;
    tool->GetComponents(label, components);
    for (int i = 1; i <= components.Length(); ++i) {
      TDF_Label referred;
      ASSERT_TRUE(tool->GetReferredShape(components.Value(i), referred));
      AtWalk(tool, referred,
             above.Multiplied(tool->GetLocation(components.Value(i)).Transformation()), leaves);
    }
    return;
  }
  TCollection_AsciiString entry;
  TDF_Tool::Entry(label, entry);
  leaves.push_back(AtLeaf{entry.ToCString(), tool->GetShape(label), above});
}

// A free shape of the file read back: its product name, and for an assembly the placements of
// its components.
struct AtTop {
  std::string name;
  bool assembly = false;
  std::vector<gp_Trsf> components;
};

AtTop AtTopOf(const Handle(XCAFDoc_ShapeTool) & tool, const TDF_Label& label) {
  AtTop top;
  Handle(TDataStd_Name) name;
  if (label.FindAttribute(TDataStd_Name::GetID(), name)) {
    top.name = TCollection_AsciiString(name->Get()).ToCString();
  }
  top.assembly = tool->IsAssembly(label);
  TDF_LabelSequence components;
  if (top.assembly) tool->GetComponents(label, components);
  for (int i = 1; i <= components.Length(); ++i) {
    top.components.push_back(tool->GetLocation(components.Value(i)).Transformation());
  }
  return top;
}

GProp_GProps AtProps(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props, 1e-9);
  return props;
}

class AssemblyTranslate : public GenericDocumentsSuite {
 protected:
  // The assembly in the kernel, saved as a native file; `scale` is recorded on the second
  // placement of the box (a scale its kernel transform cannot carry). With `freeBody`, a second
  // box stands beside the assembly in the file, placed nowhere.
  std::string MakeNative(double scale, bool freeBody = false) {
    int box = 0;
    EXPECT_EQ(zilkmil::ImportBrepFile(
                  (std::string(ZILKTEST_KERNEL_DATA_DIR) + "/box10.brep").c_str(), &box),
              zilkmil::kResultOk);
    int top = 0, sub = 0;
    EXPECT_EQ(ZILKMILCreateEmptyAssembly(&top), zilkmil::kResultOk);
    EXPECT_EQ(ZILKMILCreateEmptyAssembly(&sub), zilkmil::kResultOk);
    EXPECT_TRUE(Ps_AttribTransfer::SetAttName(top, ZILKString("Top")));
    AtPlace(top, sub, sub_);
    AtPlace(sub, box, first_);
    const int second = AtPlace(sub, box, second_);
    if (scale != 1.0) {
      ZILKDynamicArray<double> values;
      values.Add(scale);
      EXPECT_TRUE(Ps_AttEnt::SetDoubles(second, values));
    }
    std::vector<int> parts{top};
    if (freeBody) {
      int free = 0;
      EXPECT_EQ(zilkmil::ImportBrepFile(
                    (std::string(ZILKTEST_KERNEL_DATA_DIR) + "/box10.brep").c_str(), &free),
                zilkmil::kResultOk);
      parts.insert(parts.begin(), free);
    }
    const std::string path = folder_.File("assembly.x_t");
    const std::u16string wide(path.begin(), path.end());
    ZILKMILFileSaveOpt options;
    EXPECT_EQ(ZILKMILSave(static_cast<int>(parts.size()), parts.data(), wide.c_str(), &options),
              zilkmil::kResultOk);
    return path;
  }

  // The native file translated into STEP, read back through the XCAF reader (in millimetres).
  std::vector<AtLeaf> TranslateAndRead(const std::string& native, int& bodies,
                                       std::vector<AtTop>* tops = nullptr) {
    const std::string out = folder_.File("assembly.step");
    EXPECT_TRUE(AtTranslate(native, out, ZILKPeerDocument::kStep, &bodies));

    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    STEPCAFControl_Reader reader;
    std::vector<AtLeaf> leaves;
    EXPECT_EQ(reader.ReadFile(out.c_str()), IFSelect_RetDone);
    EXPECT_TRUE(reader.Transfer(doc));
    Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    TDF_LabelSequence free;
    tool->GetFreeShapes(free);
    if (tops == nullptr) {
      EXPECT_EQ(free.Length(), 1) << "the top assembly";
    }
    for (int i = 1; i <= free.Length(); ++i) {
      if (tops != nullptr) tops->push_back(AtTopOf(tool, free.Value(i)));
      AtWalk(tool, free.Value(i), gp_Trsf(), leaves);
    }
    XCAFApp_Application::GetApplication()->Close(doc);
    return leaves;
  }

  // Where the kernel puts each box, in the reader's millimetres.
  gp_Trsf Expected(const ZILKMILMorphDef& placement) const {
    gp_Trsf composed = AtTrsf(sub_).Multiplied(AtTrsf(placement));
    composed.SetTranslationPart(composed.TranslationPart() * 1000.0);
    return composed;
  }

  static void ExpectNear(const gp_Trsf& got, const gp_Trsf& want) {
    for (int row = 1; row <= 3; ++row) {
      for (int column = 1; column <= 4; ++column) {
        EXPECT_NEAR(got.Value(row, column), want.Value(row, column),
                    column == 4 ? 1e-9 * 1000.0 : 1e-9)
            << "(" << row << ", " << column << ")";
      }
    }
  }

  zilkmil::testing::TempFolder folder_;
  const ZILKMILMorphDef sub_ = AtTurnZ(0.25, 30, -5, 2);
  const ZILKMILMorphDef first_ = AtTurnZ(M_PI / 2, 15, 0, 0);
  const ZILKMILMorphDef second_ = AtTurnZ(-1.0, -20, 4, 6);
};

TEST_F(AssemblyTranslate, StepHasOnePartItsComponentsAndTheKernelsPlacements) {
  const zilktest::EngineAllocations step_allocations;
  int warnings = 0;
  const ZILKEventSubscription listener(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& event) {
    warnings += dynamic_cast<const ZILKWarningEvent*>(&event) != nullptr;
  });
  int bodies = 0;
  const std::vector<AtLeaf> leaves = TranslateAndRead(MakeNative(1.0), bodies);
  EXPECT_EQ(bodies, 1);
  EXPECT_EQ(warnings, 0);
  ASSERT_EQ(leaves.size(), 2u);
  EXPECT_EQ(leaves[0].entry, leaves[1].entry) << "one part, placed twice";
  ExpectNear(leaves[0].location, Expected(first_));
  ExpectNear(leaves[1].location, Expected(second_));
  EXPECT_NEAR(AtProps(leaves[0].shape).Mass(), 1e12, 1e-9 * 1e12);  // 10 m a side, in mm
}

TEST_F(AssemblyTranslate, ARecordedScaleGivesATransformedCopyAndOneWarning) {
  const zilktest::EngineAllocations step_allocations;
  int warnings = 0;
  const ZILKEventSubscription listener(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& event) {
    warnings += dynamic_cast<const ZILKWarningEvent*>(&event) != nullptr;
  });
  int bodies = 0;
  const std::vector<AtLeaf> leaves = TranslateAndRead(MakeNative(0.5), bodies);
  EXPECT_EQ(bodies, 2) << "the box and its scaled copy";
  EXPECT_EQ(warnings, 1);
  ASSERT_EQ(leaves.size(), 2u);
  EXPECT_NE(leaves[0].entry, leaves[1].entry);
  ExpectNear(leaves[0].location, Expected(first_));
  // The copy stands under the sub-assembly; its geometry carries the scaled placement.
  ExpectNear(leaves[1].location, Expected(ZILKMILMorphDef()));
  EXPECT_TRUE(BRepCheck_Analyzer(leaves[1].shape).IsValid());
  const GProp_GProps copy = AtProps(leaves[1].shape);
  EXPECT_NEAR(copy.Mass(), 1e12 / 8.0, 1e-9 * 1e12);
  // The box's centre c goes to 0.5 (R c + t).
  gp_XYZ centre = AtProps(leaves[0].shape).CentreOfMass().XYZ();
  gp_Trsf placement = AtTrsf(second_);
  placement.SetTranslationPart(placement.TranslationPart() * 1000.0);
  placement.Transforms(centre);
  EXPECT_LT(copy.CentreOfMass().Distance(gp_Pnt(centre * 0.5)), 1e-6);
}

// The file's top assembly is the top of the STEP structure, with its name: no product is made to
// hold it where it stands, so its one component carries the sub-assembly's placement.
TEST_F(AssemblyTranslate, TheTopAssemblyIsTheTopOfTheStepStructure) {
  int bodies = 0;
  std::vector<AtTop> tops;
  const std::vector<AtLeaf> leaves = TranslateAndRead(MakeNative(1.0), bodies, &tops);
  ASSERT_EQ(tops.size(), 1u);
  EXPECT_TRUE(tops[0].assembly);
  EXPECT_EQ(tops[0].name, "Top");
  ASSERT_EQ(tops[0].components.size(), 1u) << "the sub-assembly, once";
  gp_Trsf sub = AtTrsf(sub_);
  sub.SetTranslationPart(sub.TranslationPart() * 1000.0);
  ExpectNear(tops[0].components[0], sub);
  ASSERT_EQ(leaves.size(), 2u);
}

// A body the file holds beside an assembly goes out with it: the STEP has the free box and the
// assembly's tree, each where the kernel holds it.
TEST_F(AssemblyTranslate, AFreeBodyBesideAnAssemblyIsWrittenWithIt) {
  int bodies = 0;
  std::vector<AtTop> tops;
  const std::vector<AtLeaf> leaves = TranslateAndRead(MakeNative(1.0, true), bodies, &tops);
  EXPECT_EQ(bodies, 2) << "the free box and the assembly's box";
  ASSERT_EQ(tops.size(), 2u);
  const int assemblies = (tops[0].assembly ? 1 : 0) + (tops[1].assembly ? 1 : 0);
  EXPECT_EQ(assemblies, 1);
  ASSERT_EQ(leaves.size(), 3u) << "the free box and the two placements";
  int placed = 0;
  for (const AtLeaf& leaf : leaves) {
    EXPECT_TRUE(BRepCheck_Analyzer(leaf.shape).IsValid());
    EXPECT_NEAR(AtProps(leaf.shape).Mass(), 1e12, 1e-9 * 1e12);
    if (leaf.location.Form() == gp_Identity) continue;  // the free box
    ++placed;
  }
  EXPECT_EQ(placed, 2);
}

// A chain of assemblies, each placing the one below it a millimetre further along x, the box at
// the bottom, saved as a part file. Made from the top down, each assembly placed while still
// empty.
std::string AtChain(const std::string& path, int depth) {
  int top = 0;
  EXPECT_EQ(ZILKMILCreateEmptyAssembly(&top), zilkmil::kResultOk);
  int above = top;
  for (int level = 1; level < depth; ++level) {
    int assembly = 0;
    EXPECT_EQ(ZILKMILCreateEmptyAssembly(&assembly), zilkmil::kResultOk);
    AtPlace(above, assembly, AtTurnZ(0.0, 0.001, 0, 0));
    above = assembly;
  }
  int box = 0;
  EXPECT_EQ(zilkmil::ImportBrepFile((std::string(ZILKTEST_KERNEL_DATA_DIR) + "/box10.brep").c_str(),
                                    &box),
            zilkmil::kResultOk);
  AtPlace(above, box, AtTurnZ(0.0, 0.001, 0, 0));
  const std::u16string wide(path.begin(), path.end());
  ZILKMILFileSaveOpt options;
  EXPECT_EQ(ZILKMILSave(1, &top, wide.c_str(), &options), zilkmil::kResultOk);
  return path;
}

// As deep as a part file holds it, the chain translates into a .brep with the box where the
// placements compose; a STEP file takes a few hundred levels, and deeper chains are refused with
// one line, the file not written.
TEST_F(AssemblyTranslate, DeepChainsOfAssembliesTranslateOrAreRefusedInOneLine) {
  const struct {
    int depth;
    const char* kind;
    bool written;
  } cases[] = {
      {20000, ZILKPeerDocument::kBRep, true},
      {20000, ZILKPeerDocument::kStep, false},
      {200, ZILKPeerDocument::kStep, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.depth) + " " + c.kind);
    const std::string native = AtChain(folder_.File("chain.x_t"), c.depth);
    const std::string out = folder_.File(std::string("chain.") + c.kind);
    std::vector<std::string> errors;
    const zilk_printer::Sink old =
        zilk_printer::SetSink([&](zilk_printer::Kind kind, const std::string& text) {
          if (kind == zilk_printer::Kind::kError) errors.push_back(text);
        });
    const bool translated = AtTranslate(native, out, c.kind);
    zilk_printer::SetSink(old);
    EXPECT_EQ(translated, c.written);
    EXPECT_EQ(std::filesystem::exists(out), c.written);
    if (!c.written) {
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("20000 levels"), std::string::npos) << errors[0];
      continue;
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
    // The box, found through every level, stands a millimetre further for each.
    TopoDS_Shape read;
    if (std::string(c.kind) == ZILKPeerDocument::kBRep) {
      BRep_Builder builder;
      ASSERT_TRUE(BRepTools::Read(read, out.c_str(), builder));
    } else {
      STEPControl_Reader reader;
      ASSERT_EQ(reader.ReadFile(out.c_str()), IFSelect_RetDone);
      ASSERT_GT(reader.TransferRoots(), 0);
      read = reader.OneShape();
    }
    TopExp_Explorer solids(read, TopAbs_SOLID);
    ASSERT_TRUE(solids.More());
    const TopoDS_Shape& placed = solids.Current();
    const gp_Pnt at = AtProps(placed).CentreOfMass();
    const gp_Pnt own = AtProps(placed.Located(TopLoc_Location())).CentreOfMass();
    EXPECT_NEAR(at.X() - own.X(), c.depth * 1.0, 1e-6 * c.depth);
    EXPECT_NEAR(at.Y() - own.Y(), 0.0, 1e-6 * c.depth);
    solids.Next();
    EXPECT_FALSE(solids.More()) << "one box";
  }
}

// The command run on the native file: its exit code, what it said (the output) and what it
// showed (the error output).
int AtCommand(const std::string& native, const std::string& out, std::string& said,
              std::string& shown) {
  const zilkmil::testing::TempFolder streams;
  const std::string summary = streams.File("stdout.txt"), progress = streams.File("stderr.txt");
#ifdef __SANITIZE_ADDRESS__
  const std::string environment = "ASAN_OPTIONS=detect_leaks=0 ";  // as the command's own tests
#else
  const std::string environment;
#endif
  const int status = std::system((environment + XGENERIC_TRANSLATE + " " + native + " " + out +
                                  " >" + summary + " 2>" + progress)
                                     .c_str());
  said = zilkmil::testing::ReadBytes(summary);
  shown = zilkmil::testing::ReadBytes(progress);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The command takes the assembly too: its summary counts the box at both its places, the two
// assemblies and their three instances; the assembly's import is among its progress lines, the
// part's own translation inside it not shown.
TEST_F(AssemblyTranslate, TheCommandTranslatesTheAssembly) {
  const std::string native = MakeNative(1.0), out = folder_.File("command.step");
  std::string said, shown;
  EXPECT_EQ(AtCommand(native, out, said, shown), 0);
  EXPECT_NE(said.find("2 solids, 2 assemblies, 3 instances, 6 faces, 12 edges, 0 warnings"),
            std::string::npos)
      << said;
  EXPECT_NE(shown.find("start Assembly"), std::string::npos) << shown;
  EXPECT_NE(shown.find("end Assembly: done"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("start Translation"), shown.rfind("start Translation")) << shown;
  EXPECT_EQ(shown.find("warning"), std::string::npos) << shown;
  EXPECT_TRUE(std::filesystem::exists(out));
}

// The placement that only a transformed copy can carry is told to the user: one warning line on
// the error output, counted in the summary, which counts the copy's assembly as well.
TEST_F(AssemblyTranslate, TheCommandShowsTheWarningOfATransformedCopy) {
  const std::string native = MakeNative(0.5), out = folder_.File("command.step");
  std::string said, shown;
  EXPECT_EQ(AtCommand(native, out, said, shown), 0);
  EXPECT_NE(said.find("2 solids"), std::string::npos) << said;
  EXPECT_NE(said.find(", 1 warning, "), std::string::npos) << said;
  const size_t warning = shown.find("xgeneric-translate: warning: The component");
  ASSERT_NE(warning, std::string::npos) << shown;
  EXPECT_EQ(warning, shown.rfind("xgeneric-translate: warning:")) << "one warning\n" << shown;
  EXPECT_NE(shown.find("a copy of", warning), std::string::npos) << shown;
}

}  // namespace
