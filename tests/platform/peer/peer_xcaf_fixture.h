// XCAF documents made in code for the peer's source-side tests: a box and a pin with names,
// colours and layers on the bodies and on some faces; an assembly with a part placed twice under
// a sub-assembly, a part placed beside it and a loose part outside; writing them to STEP.
#pragma once

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif
#include <unistd.h>

#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Quantity_Color.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <STEPControl_StepModelType.hxx>
#include <TCollection_ExtendedString.hxx>
#include <TDataStd_Name.hxx>
#include <TDocStd_Document.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_ColorTool.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_LayerTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>
#include <filesystem>
#include <string>
#include <vector>

#include "zilkbase/zilk_string.h"

namespace peer_xcaf {

// The engine's STEP and IGES writers and readers register their controllers, and the XCAF
// application its drivers, once per process and never free them: what they allocate is left out
// of the leak check of sanitizer builds.
struct StepAllocations {
  StepAllocations() {}
#ifdef __SANITIZE_ADDRESS__
  __lsan::ScopedDisabler not_checked;
#endif
};

// A folder of its own for one case, removed with its contents.
class Folder {
 public:
  Folder() {
    static int counter = 0;
    path_ = std::filesystem::temp_directory_path() /
            ("zilkpeer_xcaf_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline Handle(TDocStd_Document) NewDocument() {
  Handle(TDocStd_Document) document;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", document);
  XCAFDoc_ShapeTool::SetAutoNaming(Standard_False);
  return document;
}

inline void Close(const Handle(TDocStd_Document) & document) {
  if (!document.IsNull() && document->IsOpened()) {
    XCAFApp_Application::GetApplication()->Close(document);
  }
}

inline void Name(const TDF_Label& label, const char* name) {
  TDataStd_Name::Set(label, TCollection_ExtendedString(name, true));
}

inline std::string Utf8(const ZILKString& text) {
  return text.ToUTF8();
}

// What a shape is expected to carry; empty texts and a negative red mean none.
struct Expected {
  std::string name;
  double rgb[3] = {-1, 0, 0};
  std::string layer;
};

// A face told apart from the others of its body by its centre and area.
struct FaceKey {
  double centre[3] = {0, 0, 0};
  double area = 0;
};

inline FaceKey KeyOf(const TopoDS_Shape& face) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(face, props);
  FaceKey key;
  const gp_Pnt centre = props.CentreOfMass();
  key.centre[0] = centre.X();
  key.centre[1] = centre.Y();
  key.centre[2] = centre.Z();
  key.area = props.Mass();
  return key;
}

inline bool SameKey(const FaceKey& a, const FaceKey& b) {
  const double tolerance = 1e-6 * (1.0 + a.area);
  for (int i = 0; i < 3; ++i) {
    if (std::abs(a.centre[i] - b.centre[i]) > 1e-6) return false;
  }
  return std::abs(a.area - b.area) <= tolerance;
}

// The attribute document: a box "Block" (red, layer "Structure") whose top face is "Lid" (blue,
// layer "Paint") and whose bottom face is on layer "7" only; a pin "Pin" on layer "7" whose side
// is green. The expected values per body and per face (by key) come with it.
struct AttributeCase {
  Handle(TDocStd_Document) document;
  struct Body {
    Expected expected;
    std::vector<std::pair<FaceKey, Expected>> faces;
  };
  std::vector<Body> bodies;
};

inline void Colour(const Handle(XCAFDoc_ColorTool) & colours, const TDF_Label& label, double r,
                   double g, double b, XCAFDoc_ColorType type) {
  colours->SetColor(label, Quantity_Color(r, g, b, Quantity_TOC_RGB), type);
}

inline AttributeCase MakeAttributeCase() {
  AttributeCase made;
  made.document = NewDocument();
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(made.document->Main());
  const Handle(XCAFDoc_ColorTool) colours = XCAFDoc_DocumentTool::ColorTool(made.document->Main());
  const Handle(XCAFDoc_LayerTool) layers = XCAFDoc_DocumentTool::LayerTool(made.document->Main());

  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(0, 0, 0), 20, 30, 40).Shape();
  const TDF_Label block = shapes->AddShape(box, Standard_False);
  Name(block, "Block");
  Colour(colours, block, 1, 0, 0, XCAFDoc_ColorGen);
  layers->SetLayer(block, TCollection_ExtendedString("Structure"));
  AttributeCase::Body blockBody;
  blockBody.expected.name = "Block";
  blockBody.expected.rgb[0] = 1;
  blockBody.expected.rgb[1] = blockBody.expected.rgb[2] = 0;
  blockBody.expected.layer = "Structure";
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(box, TopAbs_FACE, faces);
  for (int i = 1; i <= faces.Extent(); ++i) {
    const FaceKey key = KeyOf(faces(i));
    if (std::abs(key.centre[2] - 40) < 1e-9) {
      const TDF_Label lid = shapes->AddSubShape(block, faces(i));
      Name(lid, "Lid");
      Colour(colours, lid, 0, 0.5, 1, XCAFDoc_ColorSurf);
      layers->SetLayer(lid, TCollection_ExtendedString("Paint"));
      Expected expected;
      expected.name = "Lid";
      expected.rgb[0] = 0;
      expected.rgb[1] = 0.5;
      expected.rgb[2] = 1;
      expected.layer = "Paint";
      blockBody.faces.emplace_back(key, expected);
    } else if (std::abs(key.centre[2]) < 1e-9) {
      const TDF_Label bottom = shapes->AddSubShape(block, faces(i));
      layers->SetLayer(bottom, TCollection_ExtendedString("7"));
      Expected expected;
      expected.layer = "7";
      blockBody.faces.emplace_back(key, expected);
    } else {
      blockBody.faces.emplace_back(key, Expected());
    }
  }
  made.bodies.push_back(blockBody);

  const TopoDS_Shape cylinder =
      BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(100, 0, 0), gp::DZ()), 5, 25).Shape();
  const TDF_Label pin = shapes->AddShape(cylinder, Standard_False);
  Name(pin, "Pin");
  layers->SetLayer(pin, TCollection_ExtendedString("7"));
  AttributeCase::Body pinBody;
  pinBody.expected.name = "Pin";
  pinBody.expected.layer = "7";
  TopTools_IndexedMapOfShape pinFaces;
  TopExp::MapShapes(cylinder, TopAbs_FACE, pinFaces);
  for (int i = 1; i <= pinFaces.Extent(); ++i) {
    const TopoDS_Face face = TopoDS::Face(pinFaces(i));
    const FaceKey key = KeyOf(face);
    Expected expected;
    if (std::abs(key.centre[2] - 12.5) < 1e-9) {
      const TDF_Label side = shapes->AddSubShape(pin, face);
      Colour(colours, side, 0, 1, 0, XCAFDoc_ColorSurf);
      expected.rgb[0] = 0;
      expected.rgb[1] = 1;
      expected.rgb[2] = 0;
    }
    pinBody.faces.emplace_back(key, expected);
  }
  made.bodies.push_back(pinBody);
  return made;
}

// The assembly document: "Top" places "Sub" (which places "Bolt" twice) and "Plate"; "Loose" is
// a free part outside the assembly. Instances are named after their place. The plate is grey on
// layer "Sheet"; the bolt's head (its face at z = 12) is named "Head".
struct Placement {
  std::string name;
  gp_Trsf trsf;
};

inline gp_Trsf Move(double angle, const gp_Dir& axis, const gp_Vec& translation) {
  gp_Trsf rotation;
  rotation.SetRotation(gp_Ax1(gp::Origin(), axis), angle);
  gp_Trsf move;
  move.SetTranslation(translation);
  return move * rotation;
}

struct AssemblyCase {
  Handle(TDocStd_Document) document;
  Placement bolt1, bolt2, sub, plate;
  TopoDS_Shape boltShape, plateShape;
  FaceKey headKey;
};

inline AssemblyCase MakeAssemblyCase() {
  AssemblyCase made;
  made.document = NewDocument();
  const Handle(XCAFDoc_ShapeTool) shapes = XCAFDoc_DocumentTool::ShapeTool(made.document->Main());
  made.boltShape = BRepPrimAPI_MakeCylinder(gp_Ax2(gp::Origin(), gp::DZ()), 3, 12).Shape();
  made.plateShape = BRepPrimAPI_MakeBox(gp_Pnt(-10, -10, -2), 60, 20, 2).Shape();
  const TDF_Label bolt = shapes->AddShape(made.boltShape, Standard_False);
  Name(bolt, "Bolt");
  const TDF_Label plate = shapes->AddShape(made.plateShape, Standard_False);
  Name(plate, "Plate");
  Colour(XCAFDoc_DocumentTool::ColorTool(made.document->Main()), plate, 0.25, 0.5, 0.75,
         XCAFDoc_ColorGen);
  XCAFDoc_DocumentTool::LayerTool(made.document->Main())
      ->SetLayer(plate, TCollection_ExtendedString("Sheet"));
  TopTools_IndexedMapOfShape boltFaces;
  TopExp::MapShapes(made.boltShape, TopAbs_FACE, boltFaces);
  for (int i = 1; i <= boltFaces.Extent(); ++i) {
    made.headKey = KeyOf(boltFaces(i));
    if (std::abs(made.headKey.centre[2] - 12) > 1e-9) continue;
    Name(shapes->AddSubShape(bolt, boltFaces(i)), "Head");
    break;
  }

  made.bolt1 = {"Bolt-1", Move(0.3, gp_Dir(1, 1, 0), gp_Vec(0, 0, 0.5))};
  made.bolt2 = {"Bolt-2", Move(-1.1, gp_Dir(0, 1, 2), gp_Vec(40, 0.25, 0.5))};
  made.sub = {"Sub-1", Move(0.7, gp::DZ(), gp_Vec(5, -3, 2))};
  made.plate = {"Plate-1", Move(2.0, gp::DX(), gp_Vec(-7.5, 1e3, 3))};

  const TDF_Label sub = shapes->NewShape();
  Name(sub, "Sub");
  Name(shapes->AddComponent(sub, bolt, TopLoc_Location(made.bolt1.trsf)), "Bolt-1");
  Name(shapes->AddComponent(sub, bolt, TopLoc_Location(made.bolt2.trsf)), "Bolt-2");
  const TDF_Label top = shapes->NewShape();
  Name(top, "Top");
  Name(shapes->AddComponent(top, sub, TopLoc_Location(made.sub.trsf)), "Sub-1");
  Name(shapes->AddComponent(top, plate, TopLoc_Location(made.plate.trsf)), "Plate-1");
  shapes->UpdateAssemblies();

  const TDF_Label loose =
      shapes->AddShape(BRepPrimAPI_MakeSphere(gp_Pnt(0, 0, -50), 4).Shape(), Standard_False);
  Name(loose, "Loose");
  return made;
}

// Writes the document to STEP with names, colours and layers (sub-shapes named too), in the
// writer's unit ("MM" millimetres, "INCH", "M"). With a prefix for part files, each part goes to
// a file of its own beside the path, named after the prefix and the part, which the file at the
// path refers to.
inline bool WriteStep(const Handle(TDocStd_Document) & document, const std::string& path,
                      const char* unit = "MM", const char* partFiles = nullptr) {
  // The writer's statistics stay out of the test's output.
  const Handle(Message_Messenger) messenger = Message::DefaultMessenger();
  const Message_SequenceOfPrinters printers = messenger->Printers();
  messenger->ChangePrinters().Clear();
  struct Restore {
    const Handle(Message_Messenger) & messenger;
    const Message_SequenceOfPrinters& printers;
    ~Restore() { messenger->ChangePrinters() = printers; }
  } restore{messenger, printers};
  STEPCAFControl_Controller::Init();
  Interface_Static::SetIVal("write.stepcaf.subshapes.name", 1);
  Interface_Static::SetCVal("write.step.unit", unit);
  STEPCAFControl_Writer writer;
  writer.SetNameMode(true);
  writer.SetColorMode(true);
  writer.SetLayerMode(true);
  return writer.Transfer(document, STEPControl_AsIs, partFiles) &&
         writer.Write(path.c_str()) == IFSelect_RetDone;
}

}  // namespace peer_xcaf
