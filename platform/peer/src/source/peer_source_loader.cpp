// Reading STEP, IGES and .brep files into a peer source model.
#include "source/peer_source_loader.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESCAFControl_Reader.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESData_IGESModel.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Reader.hxx>
#include <Standard_Failure.hxx>
#include <StepData_StepModel.hxx>
#include <TColStd_SequenceOfAsciiString.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TDF_LabelSequence.hxx>
#include <TDocStd_Document.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <utility>

#include "peer_engine_scopes.h"
#include "peer_large_stack.h"
#include "source/peer_source_model.h"
#include "source/peer_step_model_facts.h"
#include "source/peer_step_reader.h"
#include "zilkbase/zilk_error.h"

namespace {

// A length unit: the toolkit's, and the name the engine's readers take for it.
struct SourceLengthUnit {
  ZILKUnit unit;
  const char* engine;
};

constexpr SourceLengthUnit kMillimetres = {ZILKUnitMillimeter, "MM"};

// STEP's SI and conversion-based length names.
bool StepLengthUnit(std::string name, SourceLengthUnit& unit) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  struct Named {
    const char* name;
    SourceLengthUnit unit;
  };
  static const Named names[] = {{"millimetre", {ZILKUnitMillimeter, "MM"}},
                                {"millimeter", {ZILKUnitMillimeter, "MM"}},
                                {"centimetre", {ZILKUnitCentimeter, "CM"}},
                                {"centimeter", {ZILKUnitCentimeter, "CM"}},
                                {"metre", {ZILKUnitMeter, "M"}},
                                {"meter", {ZILKUnitMeter, "M"}},
                                {"kilometre", {ZILKUnitKilometer, "KM"}},
                                {"kilometer", {ZILKUnitKilometer, "KM"}},
                                {"micrometre", {ZILKUnitMicrometer, "UM"}},
                                {"micrometer", {ZILKUnitMicrometer, "UM"}},
                                {"inch", {ZILKUnitInch, "INCH"}},
                                {"foot", {ZILKUnitFoot, "FT"}},
                                {"mile", {ZILKUnitMile, "MI"}}};
  for (const Named& named : names) {
    if (name == named.name) {
      unit = named.unit;
      return true;
    }
  }
  return false;
}

// IGES's length units by the unit flag of the global section, with the unit names the section
// may carry; flag 3 names the unit only through the name (an inch may be "IN" or "INCH").
struct IgesUnitEntry {
  int flag;
  const char* name;
  ZILKUnit unit;
};
constexpr IgesUnitEntry kIgesUnits[] = {
    {1, "INCH", ZILKUnitInch},     {1, "IN", ZILKUnitInch}, {2, "MM", ZILKUnitMillimeter},
    {4, "FT", ZILKUnitFoot},       {5, "MI", ZILKUnitMile}, {6, "M", ZILKUnitMeter},
    {7, "KM", ZILKUnitKilometer},  {8, "MIL", ZILKUnitMil}, {9, "UM", ZILKUnitMicrometer},
    {10, "CM", ZILKUnitCentimeter}};

bool IgesLengthUnit(int flag, std::string name, SourceLengthUnit& unit) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const IgesUnitEntry& entry : kIgesUnits) {
    if (flag == 3 ? name == entry.name : flag == entry.flag) {
      // The unit keeps the first name its flag lists, whichever name the file used.
      for (const IgesUnitEntry& first : kIgesUnits) {
        if (first.flag == entry.flag) {
          unit = {first.unit, first.name};
          return true;
        }
      }
    }
  }
  return false;
}

// A new XCAF document, closed again unless handed on.
class SourceDocument {
 public:
  SourceDocument() { XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document_); }
  ~SourceDocument() {
    if (!document_.IsNull()) XCAFApp_Application::GetApplication()->Close(document_);
  }
  SourceDocument(const SourceDocument&) = delete;
  SourceDocument& operator=(const SourceDocument&) = delete;

  Handle(TDocStd_Document) & Get() { return document_; }
  Handle(TDocStd_Document) Release() {
    Handle(TDocStd_Document) released = document_;
    document_.Nullify();
    return released;
  }

 private:
  Handle(TDocStd_Document) document_;
};

// The free shapes of a transferred document into the model: assemblies as such, the others as
// bodies. False when there is no shape at all.
bool SourceTakeShapes(const Handle(TDocStd_Document) & document, ZILKPeerSourceModel& model) {
  const Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(document->Main());
  TDF_LabelSequence free;
  tool->GetFreeShapes(free);
  for (int i = 1; i <= free.Length(); ++i) {
    const TDF_Label& label = free.Value(i);
    if (tool->IsAssembly(label)) {
      model.AddAssembly(label);
    } else {
      model.AddShape(tool->GetShape(label), label);
    }
  }
  return !model.Empty();
}

// Why the load in progress failed: the words of its one message.
thread_local std::string* failureWords = nullptr;
// What of the file the load in progress could not read: the reader's word on a truncated or
// damaged file.
thread_local std::string* damageWords = nullptr;

void SetDamage(const std::string& what) {
  if (damageWords != nullptr) *damageWords = what;
}

// Fails with the message of a read that went wrong; one message per failed load.
ZILPResult SourceFailure(ZILPResult code, const std::string& path, const std::string& what) {
  ZILKError::Printf("Could not read \"%s\": %s.", path.c_str(), what.c_str());
  if (failureWords != nullptr) *failureWords = what;
  return code;
}

// Up to this many assembly levels the engine's transfer fits the caller's stack (measured: 4,000
// levels pass with the system's 8 MB, 6,000 do not).
constexpr int kPeerStepCallerStackNesting = 1000;

// The sub-shapes' names cost the engine time in proportion to the square of the assembly depth:
// a deeper file is read without them.
constexpr int kNamedSubShapesNesting = 256;

const char kStepCutShort[] = "it is truncated: it ends before its closing END-ISO-10303-21 line";

// Whether the file starts as a STEP file does ("ISO-10303-21;") but its last words are not STEP's
// closing "END-ISO-10303-21;" (blanks after it allowed): a STEP file cut short. Another file that
// the reader refuses is no STEP file at all.
bool StepFileCutShort(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;  // not for this check to say
  const std::string opening = "ISO-10303-21;", closing = "END-ISO-10303-21;";
  std::string start(64, '\0');
  file.read(&start[0], static_cast<std::streamsize>(start.size()));
  start.resize(static_cast<size_t>(file.gcount()));
  const size_t first = start.find_first_not_of(" \t\r\n");
  if (first == std::string::npos || start.compare(first, opening.size(), opening) != 0)
    return false;
  file.clear();
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  const std::streamoff tail = std::min<std::streamoff>(size, 256);
  std::string end(static_cast<size_t>(tail), '\0');
  file.seekg(size - tail);
  if (!file.read(&end[0], tail)) return false;
  while (!end.empty() && std::isspace(static_cast<unsigned char>(end.back()))) end.pop_back();
  return end.size() < closing.size() ||
         end.compare(end.size() - closing.size(), closing.size(), closing) != 0;
}

// Whether the IGES file's last line belongs to its Terminate section ('T' in column 73), as the
// last line of a whole file does.
bool IgesFileTerminated(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return true;  // not for this check to say
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  const std::streamoff tail = std::min<std::streamoff>(size, 256);
  std::string end(static_cast<size_t>(tail), '\0');
  file.seekg(size - tail);
  if (!file.read(&end[0], tail)) return true;
  while (!end.empty() && (end.back() == '\n' || end.back() == '\r')) end.pop_back();
  const size_t start = end.find_last_of("\r\n");
  const std::string last = start == std::string::npos ? end : end.substr(start + 1);
  return last.size() >= 73 && last[72] == 'T';
}

// What the IGES reader could not read of the file, in words: the entities whose data it could not
// load (a data section cut short leaves those after the cut without their parameters), and a file
// cut short (its Terminate section missing); empty for a file read whole.
std::string IgesDamage(const IGESData_IGESModel& iges, const std::string& path) {
  int unread = 0;
  for (int i = 1; i <= iges.NbEntities(); ++i) unread += iges.IsErrorEntity(i) ? 1 : 0;
  const bool unterminated = !IgesFileTerminated(path);
  if (unread == 0 && !unterminated) return "";
  std::string words =
      unterminated ? "it is truncated: it ends without its Terminate section" : "it is damaged";
  if (unread > 0) {
    words += std::string(unterminated ? ", and " : ": ") + std::to_string(unread) + " of its " +
             std::to_string(iges.NbEntities()) + " entities could not be read";
  }
  return words;
}

ZILPResult LoadStep(const std::string& path, ZILKPeerSourceModel& model, ZILKUnit& unit) {
  // The reader's parameters exist only once the controller is set up: set before, they would
  // be silently ignored.
  STEPCAFControl_Controller::Init();
  PeerStepReader reader;
  reader.SetNameMode(true);
  reader.SetColorMode(true);
  reader.SetLayerMode(true);
  // The file's PMI is not handed on: the engine's reading of it would only cost time and leave
  // its objects holding each other after the document is closed.
  reader.SetGDTMode(false);
  // The reader finds the files an assembly refers to beside the file only when it is given a
  // whole path: from a relative one with a folder in it, it looks for them in the working folder.
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(path, error);
  const std::string located = error ? path : whole.string();
  if (reader.ReadFile(located.c_str()) != IFSelect_RetDone) {
    // The reader's parser stops at the end of a file cut short ("unexpected end of file"): a file
    // without its closing line is named as what it is.
    if (StepFileCutShort(located)) {
      SetDamage(kStepCutShort);
      return SourceFailure(zilk_result::kFailure, path, kStepCutShort);
    }
    return SourceFailure(zilk_result::kFailure, path, "not a readable STEP file");
  }
  const Handle(StepData_StepModel) read = reader.ChangeReader().StepModel();
  if (reader.ChangeReader().NbRootsForTransfer() == 0) {
    return SourceFailure(zilk_result::kNothingToImport, path,
                         "it holds no shape: " + PeerStepHeldKinds(read));
  }
  const PeerStepModelFacts facts = PeerStepModelFactsOf(read);
  if (facts.nesting > kPeerStepReadMaxNesting) {
    return SourceFailure(zilk_result::kInvalidInput, path,
                         "its assemblies nest " + std::to_string(facts.nesting) +
                             " levels deep; STEP files are read with at most " +
                             std::to_string(kPeerStepReadMaxNesting));
  }
  if (!facts.facesComplete) {
    return SourceFailure(zilk_result::kFailure, path,
                         "a face's bound refers to an entity the reader does not know");
  }
  // The faces' and edges' own names come with the shapes only where the engine can walk the
  // file for them: it ends the process on an entity missing from a solid's structure.
  const bool subShapeNames = facts.complete && facts.nesting <= kNamedSubShapesNesting;
  // Where the engine's naming would gather more items than the file holds (a part placed many
  // times, assemblies repeated in assemblies), the peer names the sub-shapes itself, each
  // representation once. A file whose parts are in files of their own keeps the engine's: the
  // engine's readers of those files name their parts by the same switch.
  const bool ownNaming = subShapeNames && !facts.externalDocuments &&
                         facts.namingItems > static_cast<int64_t>(read->NbEntities());
  const PeerStaticScope names("read.stepcaf.subshapes.name",
                              subShapeNames && !ownNaming ? "1" : "0");
  SourceLengthUnit length = kMillimetres;
  TColStd_SequenceOfAsciiString lengths, angles, solidAngles;
  reader.ChangeReader().FileUnits(lengths, angles, solidAngles);
  if (lengths.Length() > 0 && !StepLengthUnit(lengths.Value(1).ToCString(), length)) {
    length = kMillimetres;
  }
  const PeerStaticScope cascade("xstep.cascade.unit", length.engine);
  SourceDocument document;
  // The engine's transfer recurses once per assembly level: a deep file is transferred where the
  // stack is large. Others stay on the caller's thread, where the engine's process-wide tables
  // they set up stay in sight of the caller's tools (a thread's own storage ends with it).
  bool transferred = false;
  const auto transfer = [&] { transferred = reader.Transfer(document.Get()); };
  if (facts.nesting <= kPeerStepCallerStackNesting) {
    transfer();
  } else if (!PeerRunWithStack(kPeerReaderStackBytes, transfer)) {
    return SourceFailure(zilk_result::kFailure, path, "no thread to read it on");
  }
  if (!transferred) {
    return SourceFailure(zilk_result::kFailure, path, "its shapes could not be transferred");
  }
  if (ownNaming) reader.NameSubShapes(document.Get());
  if (!SourceTakeShapes(document.Get(), model)) {
    return SourceFailure(zilk_result::kFailure, path, "the reader made no shape of it");
  }
  model.SetDocument(document.Release());
  unit = length.unit;
  return zilk_result::kSuccess;
}

ZILPResult LoadIges(const std::string& path, ZILKPeerSourceModel& model, ZILKUnit& unit) {
  IGESControl_Controller::Init();
  IGESCAFControl_Reader reader;
  reader.SetNameMode(true);
  reader.SetColorMode(true);
  reader.SetLayerMode(true);
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone) {
    return SourceFailure(zilk_result::kFailure, path, "not a readable IGES file");
  }
  const Handle(IGESData_IGESModel) iges = Handle(IGESData_IGESModel)::DownCast(reader.Model());
  const std::string damage = iges.IsNull() ? "" : IgesDamage(*iges, path);
  SetDamage(damage);
  // A damaged file of which nothing comes through is refused with what the reader said of it.
  const auto failure = [&](const char* what) {
    return SourceFailure(zilk_result::kFailure, path,
                         damage.empty() ? what : damage + "; nothing of it could be transferred");
  };
  if (iges.IsNull() || iges->NbEntities() == 0 || reader.NbRootsForTransfer() == 0) {
    return failure("it holds no entity");
  }
  SourceLengthUnit length = kMillimetres;
  const Handle(TCollection_HAsciiString) unitName = iges->GlobalSection().UnitName();
  if (!IgesLengthUnit(iges->GlobalSection().UnitFlag(),
                      unitName.IsNull() ? "" : unitName->ToCString(), length)) {
    length = kMillimetres;
  }
  const PeerStaticScope cascade("xstep.cascade.unit", length.engine);
  SourceDocument document;
  if (!reader.Transfer(document.Get())) return failure("its shapes could not be transferred");
  if (!SourceTakeShapes(document.Get(), model)) return failure("the reader made no shape of it");
  model.SetDocument(document.Release());
  unit = length.unit;
  return zilk_result::kSuccess;
}

ZILPResult LoadBRep(const std::string& path, ZILKPeerSourceModel& model, ZILKUnit& unit) {
  TopoDS_Shape shape;
  BRep_Builder builder;
  if (!BRepTools::Read(shape, path.c_str(), builder)) {
    return SourceFailure(zilk_result::kFailure, path, "not a readable .brep file");
  }
  model.AddShape(shape);
  if (model.Empty()) return SourceFailure(zilk_result::kFailure, path, "it holds no shape");
  unit = ZILKUnitMillimeter;
  return zilk_result::kSuccess;
}

ZILPResult LoadOnce(const std::string& path, const std::string& kind, ZILKPeerSourceModel& model,
                    ZILKUnit& unit) {
  ZILPResult (*load)(const std::string&, ZILKPeerSourceModel&, ZILKUnit&) = nullptr;
  if (kind == "STEP") load = LoadStep;
  if (kind == "IGES") load = LoadIges;
  if (kind == "BREP") load = LoadBRep;
  if (load == nullptr) return SourceFailure(zilk_result::kInvalidValue, path, "unknown kind");
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) || !std::ifstream(path).good()) {
    return SourceFailure(zilk_result::kFileError, path, "the file cannot be opened");
  }
  try {
    const PeerQuietScope quiet;
    return load(path, model, unit);
  } catch (const Standard_Failure& failure) {
    const char* text = failure.GetMessageString();
    return SourceFailure(zilk_result::kFailure, path,
                         text != nullptr && *text != '\0' ? text : "the reader failed");
  } catch (const std::exception& failure) {
    return SourceFailure(zilk_result::kFailure, path, failure.what());
  }
}

}  // namespace

ZILPResult PeerSourceLoad(const std::string& path, const std::string& kind,
                          ZILKPeerSourceModel& model, ZILKUnit& unit, std::string* why,
                          std::string* damage) {
  std::string words, damaged;
  failureWords = &words;
  damageWords = &damaged;
  const ZILPResult result = LoadOnce(path, kind, model, unit);
  failureWords = nullptr;
  damageWords = nullptr;
  if (why != nullptr) *why = words;
  if (damage != nullptr) *damage = damaged;
  return result;
}
