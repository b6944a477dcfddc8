// .brep and STEP writers of the peer document.
#include "peer_writers.h"

#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_StepModelType.hxx>
#include <Standard_Failure.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Compound.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_ColorType.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>

#include "peer_shapes.h"

namespace {

// The temporary file beside the target, and the rename over it.
std::string TemporaryOf(const std::string& path) {
  return path + ".part";
}

ZILPResult Publish(bool written, const std::string& path) {
  const std::string temporary = TemporaryOf(path);
  std::error_code error;
  if (written) {
    std::filesystem::rename(temporary, path, error);
    if (!error) return zilk_result::kSuccess;
  }
  std::filesystem::remove(temporary, error);
  return zilk_result::kFileError;
}

// The STEP unit name of a length in metres; empty when STEP has none for it.
const char* StepUnit(double metres) {
  struct Unit {
    double metres;
    const char* name;
  };
  static const Unit units[] = {{1e-3, "MM"}, {1e-2, "CM"},     {1.0, "M"},     {1e3, "KM"},
                               {1e-6, "UM"}, {0.0254, "INCH"}, {0.3048, "FT"}, {1609.344, "MI"}};
  for (const Unit& unit : units) {
    if (std::fabs(unit.metres - metres) <= 1e-9 * metres) return unit.name;
  }
  return "";
}

// Puts a body's or a face's name, colour and layer on its label.
void Label(const TDF_Label& label, const ZILKPeerAttributes& attributes, XCAFDoc_ColorType type,
           const Handle(XCAFDoc_ColorTool) & colours, const Handle(XCAFDoc_LayerTool) & layers) {
  if (!attributes.name.empty()) {
    TDataStd_Name::Set(label, TCollection_ExtendedString(attributes.name.c_str(), true));
  }
  if (attributes.hasColour) {
    const Quantity_Color colour(attributes.rgb[0], attributes.rgb[1], attributes.rgb[2],
                                Quantity_TOC_RGB);
    colours->SetColor(label, colour, type);
  }
  if (!attributes.layer.empty()) {
    layers->SetLayer(label, TCollection_ExtendedString(attributes.layer.c_str(), true));
  }
}

}  // namespace

ZILPResult PeerWriteBRep(const ZILKPeerShapes& shapes, const std::string& path) {
  bool written = false;
  try {
    BRep_Builder builder;
    TopoDS_Compound all;
    builder.MakeCompound(all);
    for (const TopoDS_Shape& body : shapes.bodies) builder.Add(all, body);
    const TopoDS_Shape& out = shapes.bodies.size() == 1 ? shapes.bodies.front() : all;
    written = BRepTools::Write(out, TemporaryOf(path).c_str());
  } catch (const Standard_Failure&) {
    written = false;
  }
  return Publish(written, path);
}

// Sets a text parameter of the engine's data exchange for the life of the object, then puts the
// old value back: the parameters are the whole process's, and a reader run later must not find
// the writer's unit.
class ScopedStatic {
 public:
  ScopedStatic(const char* name, const char* value) : name_(name) {
    const char* old = Interface_Static::CVal(name);
    old_ = old ? old : "";
    Interface_Static::SetCVal(name, value);
  }
  ~ScopedStatic() {
    if (!old_.empty()) Interface_Static::SetCVal(name_, old_.c_str());
  }
  ScopedStatic(const ScopedStatic&) = delete;
  ScopedStatic& operator=(const ScopedStatic&) = delete;

 private:
  const char* name_;
  std::string old_;
};

// Keeps the engine's messages (transfer statistics printed on standard output) out of the
// command's output for the life of the object: the toolkit reports through its own results.
class QuietMessages {
 public:
  QuietMessages() : messenger_(Message::DefaultMessenger()), saved_(messenger_->Printers()) {
    messenger_->ChangePrinters().Clear();
  }
  ~QuietMessages() { messenger_->ChangePrinters() = saved_; }
  QuietMessages(const QuietMessages&) = delete;
  QuietMessages& operator=(const QuietMessages&) = delete;

 private:
  Handle(Message_Messenger) messenger_;
  Message_SequenceOfPrinters saved_;
};

ZILPResult PeerWriteStep(const ZILKPeerShapes& shapes, double metres, const std::string& path) {
  const char* unit = StepUnit(metres);
  if (*unit == '\0') return zilk_result::kInvalidValue;
  bool written = false;
  try {
    // The writer's parameters exist only once the controller is set up: set before, they would
    // be silently ignored.
    STEPCAFControl_Controller::Init();
    const QuietMessages quiet;
    const ScopedStatic fileUnit("write.step.unit", unit);
    const ScopedStatic shapeUnit("xstep.cascade.unit", unit);
    Interface_Static::SetIVal("write.stepcaf.subshapes.name", 1);
    Interface_Static::SetIVal("write.surfacecurve.mode", 1);

    Handle(TDocStd_Document) doc;
    XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
    Handle(XCAFDoc_ShapeTool) tool = XCAFDoc_DocumentTool::ShapeTool(doc->Main());
    Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(doc->Main());
    Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(doc->Main());
    for (size_t i = 0; i < shapes.bodies.size(); ++i) {
      const TDF_Label label = tool->AddShape(shapes.bodies[i], Standard_False);
      if (i < shapes.attributes.size()) {
        Label(label, shapes.attributes[i], XCAFDoc_ColorGen, colours, layers);
      }
      if (i >= shapes.faceAttributes.size()) continue;
      for (const auto& face : shapes.faceAttributes[i]) {
        const TDF_Label sub = tool->AddSubShape(label, face.first);
        if (!sub.IsNull()) Label(sub, face.second, XCAFDoc_ColorSurf, colours, layers);
      }
    }
    STEPCAFControl_Writer writer;
    writer.SetNameMode(true);
    writer.SetColorMode(true);
    writer.SetLayerMode(true);
    written = writer.Transfer(doc, STEPControl_AsIs) &&
              writer.Write(TemporaryOf(path).c_str()) == IFSelect_RetDone;
    XCAFApp_Application::GetApplication()->Close(doc);
  } catch (const Standard_Failure&) {
    written = false;
  }
  return Publish(written, path);
}
