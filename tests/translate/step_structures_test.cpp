// The product structures other CAD systems write in STEP, through the translation command into a
// part file and back to STEP: a part whose shape is in a related representation, one-component
// assembly wrappers, assemblies at the root alone and nested, a part placed many times, several
// roots, a free part beside an assembly, files in inch and metres. Each comes back as Open
// CASCADE's XCAF reader reads the source: the tree with its names and placements, each solid's
// volume, the names, colours and layers of parts and faces; the part file holds each part of a
// root once.
#include <gtest/gtest.h>

#include <TDF_ChildIterator.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDF_Tool.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../platform/peer/peer_xcaf_fixture.h"
#include "translate_command.h"
#include "translate_command_runs.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_task_event.h"
#include "zilktest/engine_allocations.h"
#include "zilktest/file_test_support.h"
#include "zilktest/kernel_script.h"
#include "zilktest/session_fixture.h"
#include "zilktest/shape_facts.h"
#include "zilktest/xcaf_marks.h"

namespace {

using translate_command::TcCommand;
using translate_command::TcRun;

// ---- The structure as the XCAF reader finds it

// A face that carries something of its own: a name, layers, or a colour other than its part's.
struct SsFace {
  peer_xcaf::FaceKey key;
  std::string marks;
};

struct SsComponent {
  std::string name;
  gp_Trsf placement;
  int definition = -1;
};

// A part or an assembly, once however often it is placed.
struct SsDefinition {
  std::string name;
  std::string marks;  // its colour and layers
  bool assembly = false;
  std::vector<double> volumes;  // each solid's, in ascending order (parts only)
  std::vector<SsFace> faces;
  std::vector<SsComponent> components;
};

struct SsModel {
  std::vector<SsDefinition> definitions;
  std::vector<int> roots;  // the free shapes, by name
};

class SsReader {
 public:
  explicit SsReader(const Handle(TDocStd_Document) & document)
      : colours_(XCAFDoc_DocumentTool::ColorTool(document->Main())),
        layers_(XCAFDoc_DocumentTool::LayerTool(document->Main())) {}

  int Definition(const TDF_Label& label, SsModel& model) {
    const auto known = numbers_.find(Key(label));
    if (known != numbers_.end()) return known->second;
    const int number = static_cast<int>(model.definitions.size());
    numbers_[Key(label)] = number;
    model.definitions.emplace_back();
    SsDefinition made;
    made.name = zilktest::LabelName(label);
    const std::string colour = Colour(label);
    made.marks = colour + Layers(label);
    made.assembly = XCAFDoc_ShapeTool::IsAssembly(label);
    if (!made.assembly) {
      TopTools_IndexedMapOfShape solids;
      TopExp::MapShapes(XCAFDoc_ShapeTool::GetShape(label), TopAbs_SOLID, solids);
      for (int i = 1; i <= solids.Extent(); ++i) {
        made.volumes.push_back(zilktest::ShapeAmount(solids(i), 3));
      }
      std::sort(made.volumes.begin(), made.volumes.end());
    }
    for (TDF_ChildIterator child(label); child.More(); child.Next()) {
      const TDF_Label& sub = child.Value();
      if (XCAFDoc_ShapeTool::IsComponent(sub)) {
        TDF_Label referred;
        if (!XCAFDoc_ShapeTool::GetReferredShape(sub, referred)) continue;
        SsComponent component;
        component.name = zilktest::LabelName(sub);
        component.placement = XCAFDoc_ShapeTool::GetLocation(sub).Transformation();
        component.definition = Definition(referred, model);
        made.components.push_back(component);
      } else if (XCAFDoc_ShapeTool::IsSubShape(sub)) {
        // A face's own colour counts where it is not its part's (a writer may repeat the part's
        // colour on every face).
        std::string faceColour = Colour(sub);
        if (faceColour == colour) faceColour.clear();
        const std::string name = zilktest::LabelName(sub);
        const std::string marks =
            (name.empty() ? "" : "\"" + name + "\"") + faceColour + Layers(sub);
        if (!marks.empty())
          made.faces.push_back({peer_xcaf::KeyOf(XCAFDoc_ShapeTool::GetShape(sub)), marks});
      }
    }
    model.definitions[number] = made;
    return number;
  }

 private:
  static std::string Key(const TDF_Label& label) {
    TCollection_AsciiString entry;
    TDF_Tool::Entry(label, entry);
    return entry.ToCString();
  }

  std::string Colour(const TDF_Label& label) const {
    Quantity_Color colour;
    if (!colours_->GetColor(label, XCAFDoc_ColorSurf, colour) &&
        !colours_->GetColor(label, XCAFDoc_ColorGen, colour)) {
      return "";
    }
    char text[64];
    std::snprintf(text, sizeof text, " colour(%.3f %.3f %.3f)", colour.Red(), colour.Green(),
                  colour.Blue());
    return text;
  }

  std::string Layers(const TDF_Label& label) const {
    const std::vector<std::string> names = zilktest::LabelLayers(layers_, label);
    std::string text;
    for (const std::string& name : std::set<std::string>(names.begin(), names.end())) {
      text += " layer(" + name + ")";
    }
    return text;
  }

  Handle(XCAFDoc_ColorTool) colours_;
  Handle(XCAFDoc_LayerTool) layers_;
  std::map<std::string, int> numbers_;
};

// The STEP file as the XCAF reader reads it, lengths in millimetres whatever the file's unit.
SsModel SsRead(const std::string& path) {
  SsModel model;
  const Handle(TDocStd_Document) document = zilktest::ReadXcaf(path);
  EXPECT_FALSE(document.IsNull()) << path;
  if (document.IsNull()) return model;
  SsReader walk(document);
  TDF_LabelSequence free;
  XCAFDoc_DocumentTool::ShapeTool(document->Main())->GetFreeShapes(free);
  for (const TDF_Label& label : free) model.roots.push_back(walk.Definition(label, model));
  std::stable_sort(model.roots.begin(), model.roots.end(), [&model](int a, int b) {
    return model.definitions[a].name < model.definitions[b].name;
  });
  zilktest::CloseXcaf(document);
  return model;
}

bool SsSamePlacement(const gp_Trsf& a, const gp_Trsf& b) {
  for (int row = 1; row <= 3; ++row) {
    for (int column = 1; column <= 3; ++column) {
      if (std::abs(a.Value(row, column) - b.Value(row, column)) > 1e-9) return false;
    }
    const double size = 1.0 + std::abs(a.Value(row, 4));
    if (std::abs(a.Value(row, 4) - b.Value(row, 4)) > 1e-6 * size) return false;
  }
  return true;
}

// Compares what the two files hold from a pair of definitions down; each pair once.
class SsComparison {
 public:
  SsComparison(const SsModel& source, const SsModel& back) : source_(source), back_(back) {}

  void Roots() {
    ASSERT_EQ(back_.roots.size(), source_.roots.size()) << "free shapes";
    for (size_t i = 0; i < source_.roots.size(); ++i) {
      Compare(source_.roots[i], back_.roots[i], source_.definitions[source_.roots[i]].name);
    }
  }

 private:
  void Compare(int a, int b, const std::string& path) {
    if (!compared_.insert({a, b}).second) return;
    const SsDefinition& s = source_.definitions[a];
    const SsDefinition& r = back_.definitions[b];
    SCOPED_TRACE(path);
    EXPECT_EQ(r.name, s.name);
    EXPECT_EQ(r.marks, s.marks);
    EXPECT_EQ(r.assembly, s.assembly);
    ASSERT_EQ(r.volumes.size(), s.volumes.size());
    for (size_t i = 0; i < s.volumes.size(); ++i) {
      EXPECT_NEAR(r.volumes[i], s.volumes[i], 1e-6 * s.volumes[i]) << "solid " << i;
    }
    EXPECT_EQ(r.faces.size(), s.faces.size()) << "faces that carry something";
    for (const SsFace& face : s.faces) {
      const auto found = std::find_if(r.faces.begin(), r.faces.end(), [&face](const SsFace& f) {
        return peer_xcaf::SameKey(f.key, face.key);
      });
      if (found == r.faces.end()) {
        ADD_FAILURE() << "no face comes back for" << face.marks;
      } else {
        EXPECT_EQ(found->marks, face.marks);
      }
    }
    ASSERT_EQ(r.components.size(), s.components.size());
    // Components come back in any order: each is found by its name and placement.
    std::vector<bool> taken(r.components.size(), false);
    for (const SsComponent& component : s.components) {
      size_t match = r.components.size();
      for (size_t i = 0; i < r.components.size() && match == r.components.size(); ++i) {
        if (!taken[i] && r.components[i].name == component.name &&
            SsSamePlacement(r.components[i].placement, component.placement)) {
          match = i;
        }
      }
      if (match == r.components.size()) {
        ADD_FAILURE() << "component \"" << component.name << "\" does not come back in place";
        continue;
      }
      taken[match] = true;
      Compare(component.definition, r.components[match].definition, path + "/" + component.name);
    }
  }

  const SsModel& source_;
  const SsModel& back_;
  std::set<std::pair<int, int>> compared_;
};

// What the part file must hold: each root's parts once (roots own their parts), and each
// assembly once with its instances.
struct SsCounts {
  int parts = 0, assemblies = 0, instances = 0;
};

SsCounts SsExpectedCounts(const SsModel& model) {
  SsCounts counts;
  std::set<int> assemblies;
  for (int root : model.roots) {
    std::set<int> parts;
    std::vector<int> pending{root};
    while (!pending.empty()) {
      const int at = pending.back();
      pending.pop_back();
      const SsDefinition& definition = model.definitions[at];
      if (!definition.assembly) {
        parts.insert(at);
        continue;
      }
      if (!assemblies.insert(at).second) continue;
      counts.instances += static_cast<int>(definition.components.size());
      for (const SsComponent& component : definition.components) {
        pending.push_back(component.definition);
      }
    }
    counts.parts += static_cast<int>(parts.size());
  }
  counts.assemblies = static_cast<int>(assemblies.size());
  return counts;
}

std::string SsCounted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// ---- The structures, made with the XCAF writer

class SsBuilder {
 public:
  SsBuilder()
      : document_(peer_xcaf::NewDocument()),
        shapes_(XCAFDoc_DocumentTool::ShapeTool(document_->Main())),
        colours_(XCAFDoc_DocumentTool::ColorTool(document_->Main())),
        layers_(XCAFDoc_DocumentTool::LayerTool(document_->Main())) {}
  ~SsBuilder() { peer_xcaf::Close(document_); }
  SsBuilder(const SsBuilder&) = delete;
  SsBuilder& operator=(const SsBuilder&) = delete;

  // A box part in a colour, on a layer, its top face named and coloured and its bottom face on a
  // layer of its own.
  TDF_Label Part(const char* name, double x, double y, double z, double red) {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), x, y, z).Shape();
    const TDF_Label part = shapes_->AddShape(box, Standard_False);
    peer_xcaf::Name(part, name);
    peer_xcaf::Colour(colours_, part, red, 0.5, 0.25, XCAFDoc_ColorGen);
    layers_->SetLayer(part, TCollection_ExtendedString("Parts"));
    TopTools_IndexedMapOfShape faces;
    TopExp::MapShapes(box, TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); ++i) {
      const double height = peer_xcaf::KeyOf(faces(i)).centre[2];
      if (std::abs(height - z) < 1e-9) {
        const TDF_Label top = shapes_->AddSubShape(part, faces(i));
        peer_xcaf::Name(top, (std::string(name) + " top").c_str());
        peer_xcaf::Colour(colours_, top, 0, 0.25, 1, XCAFDoc_ColorSurf);
      } else if (std::abs(height) < 1e-9) {
        layers_->SetLayer(shapes_->AddSubShape(part, faces(i)),
                          TCollection_ExtendedString("Bottoms"));
      }
    }
    return part;
  }

  TDF_Label Assembly(const char* name) {
    const TDF_Label assembly = shapes_->NewShape();
    peer_xcaf::Name(assembly, name);
    return assembly;
  }

  void Place(const TDF_Label& assembly, const TDF_Label& part, const std::string& name,
             const gp_Trsf& placement) {
    peer_xcaf::Name(shapes_->AddComponent(assembly, part, TopLoc_Location(placement)),
                    name.c_str());
  }

  bool Write(const std::string& path, const char* unit, const char* partFiles = nullptr) {
    shapes_->UpdateAssemblies();
    return peer_xcaf::WriteStep(document_, path, unit, partFiles);
  }

 private:
  Handle(TDocStd_Document) document_;
  Handle(XCAFDoc_ShapeTool) shapes_;
  Handle(XCAFDoc_ColorTool) colours_;
  Handle(XCAFDoc_LayerTool) layers_;
};

gp_Trsf SsMove(double x, double y, double z, double angle) {
  return peer_xcaf::Move(angle, gp_Dir(1, 2, 3), gp_Vec(x, y, z));
}

void SsWrapper(SsBuilder& made) {
  made.Place(made.Assembly("Wrapper"), made.Part("Block", 10, 20, 30, 1), "Block-1",
             SsMove(1, 2, 3, 0.5));
}

// An assembly at the root alone, `levels` deep: each level places the one below twice.
void SsLevels(SsBuilder& made, int levels) {
  TDF_Label below = made.Part("Block", 10, 20, 30, 1);
  for (int level = 1; level <= levels; ++level) {
    const std::string name = "Level" + std::to_string(level);
    const TDF_Label assembly = made.Assembly(name.c_str());
    made.Place(assembly, below, name + "-a", SsMove(level, 0, 0, 0.25 * level));
    made.Place(assembly, below, name + "-b", SsMove(0, 40.0 * level, -5, -0.5));
    below = assembly;
  }
}

void SsPlacedMany(SsBuilder& made, int count) {
  const TDF_Label assembly = made.Assembly("Grid");
  const TDF_Label part = made.Part("Peg", 2, 3, 4, 0.75);
  for (int i = 0; i < count; ++i) {
    made.Place(assembly, part, "Peg-" + std::to_string(i + 1),
               SsMove(5.0 * (i % 50), 5.0 * (i / 50), 0, 0.01 * i));
  }
}

struct SsCase {
  const char* what;
  const char* unit;  // the file's length unit as the writer takes it
  std::function<void(SsBuilder&)> build;
};

const SsCase kSsCases[] = {
    {"a part wrapped in a one-component assembly", "MM", SsWrapper},
    {"the wrapper in inch", "INCH", SsWrapper},
    {"the wrapper in metres", "M", SsWrapper},
    {"an assembly alone at the root", "MM", [](SsBuilder& made) { SsLevels(made, 1); }},
    {"two levels", "MM", [](SsBuilder& made) { SsLevels(made, 2); }},
    {"three levels", "MM", [](SsBuilder& made) { SsLevels(made, 3); }},
    {"a part placed three times", "MM", [](SsBuilder& made) { SsPlacedMany(made, 3); }},
    {"two roots of their own parts", "MM",
     [](SsBuilder& made) {
       made.Place(made.Assembly("Left"), made.Part("Block", 10, 20, 30, 1), "Block-1",
                  SsMove(1, 2, 3, 0.5));
       made.Place(made.Assembly("Right"), made.Part("Plate", 50, 40, 2, 0.5), "Plate-1",
                  SsMove(-3, 0, 9, 1.5));
     }},
    {"two roots sharing a part", "MM",
     [](SsBuilder& made) {
       const TDF_Label part = made.Part("Block", 10, 20, 30, 1);
       made.Place(made.Assembly("Left"), part, "Block-L", SsMove(1, 2, 3, 0.5));
       made.Place(made.Assembly("Right"), part, "Block-R", SsMove(0, 50, 0, -0.5));
     }},
    {"a free part beside an assembly", "MM",
     [](SsBuilder& made) {
       SsLevels(made, 2);
       made.Part("Loose", 7, 7, 7, 0.25);
     }},
};

// STEP to part file to STEP through the command (given the STEP file as `given`, when not as
// `step`): both runs exit 0, the import's summary counts what the source holds, and the STEP
// written back reads as the source does.
void SsRoundTrip(const std::string& step, const zilkmil::testing::TempFolder& folder,
                 const std::string& given = "") {
  const std::string native = folder.File("model.x_b"), back = folder.File("back.step");
  const SsModel source = SsRead(step);
  ASSERT_FALSE(source.roots.empty());
  const TcRun in = TcCommand((given.empty() ? step : given) + " " + native);
  ASSERT_EQ(in.exit, kExitDone) << in.err;
  // A representation with nothing of its own to import (the bodies of a file whose parts all sit
  // under assemblies) is no failure.
  EXPECT_EQ(in.err.find("failed"), std::string::npos) << in.err;
  EXPECT_NE(in.err.find("end Translation: done"), std::string::npos) << in.err;
  const SsCounts counts = SsExpectedCounts(source);
  std::string summary = SsCounted(counts.parts, "Solid Body", "Solid Bodies");
  if (counts.assemblies > 0) {
    summary += ", " + SsCounted(counts.assemblies, "assembly", "assemblies") + ", " +
               SsCounted(counts.instances, "instance", "instances");
  }
  EXPECT_NE(in.out.find(": " + summary + ", "), std::string::npos) << summary << "\n" << in.out;
  EXPECT_NE(in.out.find("0 bodies unhealed, 0 faces not translated"), std::string::npos) << in.out;
  const TcRun out = TcCommand(native + " " + back);
  ASSERT_EQ(out.exit, kExitDone) << out.err;
  SsComparison(source, SsRead(back)).Roots();
}

TEST(StepStructures, EveryStructureComesThroughNativeAndBackAsTheReaderReadsIt) {
  const zilktest::EngineAllocations reading;
  const peer_xcaf::StepAllocations writing;
  for (const SsCase& c : kSsCases) {
    SCOPED_TRACE(c.what);
    zilkmil::testing::TempFolder folder;
    const std::string step = folder.File("source.step");
    {
      SsBuilder made;
      c.build(made);
      ASSERT_TRUE(made.Write(step, c.unit));
    }
    SsRoundTrip(step, folder);
  }
}

// A part whose product's shape representation holds no geometry but points to an advanced B-rep
// representation through a representation relationship, as the writers of several CAD systems
// lay a part out; the solid is coloured.
TEST(StepStructures, APartInARelatedRepresentationComesThrough) {
  const zilktest::EngineAllocations reading;
  const peer_xcaf::StepAllocations writing;
  zilkmil::testing::TempFolder folder;
  SsRoundTrip(std::string(SS_FIXTURES) + "/related_representation.step", folder);
}

// An assembly whose parts are in files of their own, which the file refers to, given to the
// command by a path relative to the working folder: the parts are found beside the file.
TEST(StepStructures, AnAssemblyOfPartFilesComesThroughFromARelativePath) {
  const zilktest::EngineAllocations reading;
  const peer_xcaf::StepAllocations writing;
  zilkmil::testing::TempFolder folder;
  const std::string step = folder.File("assembly.step");
  {
    SsBuilder made;
    SsLevels(made, 2);
    ASSERT_TRUE(made.Write(step, "MM", "part_"));
  }
  ASSERT_TRUE(std::filesystem::exists(folder.File("part_Block.stp")));
  const std::string relative = std::filesystem::relative(step).string();
  ASSERT_NE(relative.find('/'), std::string::npos) << relative;
  SsRoundTrip(step, folder, relative);
}

// An assembly the kernel cannot build fails the import, and the failure line names the assembly
// step and its cause, not the bodies' step that had nothing of its own to import before it.
TEST(StepStructures, AFailedAssemblyIsNamedThoughTheBodiesHadNothingToImport) {
  const zilktest::EngineAllocations reading;
  const peer_xcaf::StepAllocations writing;
  zilkmil::testing::TempFolder folder;
  const std::string step = folder.File("source.step"), native = folder.File("model.x_t");
  {
    SsBuilder made;
    SsLevels(made, 1);
    ASSERT_TRUE(made.Write(step, "MM"));
  }
  zilktest::KernelScript script;
  const ZILKEventSubscription fault(ZILKEventBus::GetEventBus(), [&](const ZILKEvent& event) {
    const auto* start = dynamic_cast<const ZILKStartTaskEvent*>(&event);
    if (start != nullptr && start->GetTaskIdentifier() == ZILKString("Assembly")) {
      script.Answer("ZILKMILCreateEmptyAssembly", zilkmil::kResultFailure, 100);
    }
  });
  const TcRun run = translate_command::TcInProcess({step, native});
  EXPECT_EQ(run.exit, kExitFailed) << run.err;
  EXPECT_NE(run.err.find("end BRep: nothing to import (0x2)"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("failed in the transfer of the assembly structure: not every component "
                         "could be placed (0x1000001)"),
            std::string::npos)
      << run.err;
  EXPECT_FALSE(std::filesystem::exists(native));
}

// One part placed 2,000 times: the part file holds it once, with an instance per placement. Most
// of its time is the engine's: its XCAF reader takes about 4 s on the 2,000 placements, and a
// STEP file is read three times (the command reads the source, the test the source and the
// STEP file back).
TEST(StepStructuresAtScale, APartPlacedTwoThousandTimesIsHeldOnce) {
  const zilktest::EngineAllocations reading;
  const peer_xcaf::StepAllocations writing;
  zilkmil::testing::TempFolder folder;
  const std::string step = folder.File("source.step");
  {
    SsBuilder made;
    SsPlacedMany(made, 2000);
    ASSERT_TRUE(made.Write(step, "MM"));
  }
  SsRoundTrip(step, folder);
}

// A part placed a few hundred times, read into the kernel from the part file the command wrote:
// one assembly whose instances all place one and the same body (the part is not copied for its
// placements), and the round trip keeps the part's named and coloured top face (at this count
// the peer names the sub-shapes itself instead of through the engine's naming).
class StepStructuresHeldOnce : public ZilkmilSession {};

TEST_F(StepStructuresHeldOnce, APartPlacedManyTimesIsOneBodyInThePartFile) {
  const zilktest::EngineAllocations reading;
  const peer_xcaf::StepAllocations writing;
  constexpr int kPlacements = 300;
  zilkmil::testing::TempFolder folder;
  const std::string step = folder.File("source.step");
  {
    SsBuilder made;
    SsPlacedMany(made, kPlacements);
    ASSERT_TRUE(made.Write(step, "MM"));
  }
  SsRoundTrip(step, folder);
  ZILKMILResult read = zilkmil::kResultFailure;
  const std::vector<int> roots =
      zilkmil::testing::ReadParts(folder.File("model.x_b"), kFormatBinary, &read);
  ASSERT_EQ(read, zilkmil::kResultOk);
  int assemblies = 0, instances = 0;
  std::set<int> placed, bodies;
  for (int root : roots) {
    int kind = zilkmil::kClassNone;
    ASSERT_EQ(ZILKMILEntityGetClass(root, &kind), zilkmil::kResultOk);
    if (kind == zilkmil::kClassBody) bodies.insert(root);
    if (kind != zilkmil::kClassAssembly) continue;
    ++assemblies;
    for (int instance : zilkmil::testing::ListOf(ZILKMILAssemblyGetInstances, root)) {
      ZILKMILInstanceDef def;
      ASSERT_EQ(ZILKMILInstanceGetData(instance, &def), zilkmil::kResultOk);
      ++instances;
      placed.insert(def.part);
    }
    for (int part : zilkmil::testing::ListOf(ZILKMILAssemblyGetParts, root)) bodies.insert(part);
  }
  EXPECT_EQ(assemblies, 1);
  EXPECT_EQ(instances, kPlacements);
  EXPECT_EQ(placed.size(), 1u) << "distinct parts the instances place";
  EXPECT_EQ(bodies.size(), 1u) << "bodies the part file holds";
}

}  // namespace
