// Open CASCADE writing a shape as STEP the way the peer connector writes it: the shape into an XCAF
// document, written by the XCAF writer with the peer's settings (names, colours, layers, face
// names, curves on surfaces, the file in millimetres unless told otherwise) and its messages kept
// quiet as the peer keeps them. The engine's side of the native -> STEP comparisons, and the
// writer of the import benchmarks' models.
#pragma once

#include <IFSelect_ReturnStatus.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <STEPCAFControl_Controller.hxx>
#include <STEPCAFControl_Writer.hxx>
#include <TDocStd_Document.hxx>
#include <TopoDS_Shape.hxx>
#include <XCAFApp_Application.hxx>
#include <XCAFDoc_DocumentTool.hxx>
#include <XCAFDoc_ShapeTool.hxx>

namespace zilk::bench {

// An XCAF document written as STEP with the peer's settings, its lengths in `unit` (the writer's
// unit name: "MM", "INCH", "M").
inline bool EngineWriteStepDocument(const Handle(TDocStd_Document) & doc, const char* step,
                                    const char* unit = "MM") {
  STEPCAFControl_Controller::Init();
  const Handle(Message_Messenger) messenger = Message::DefaultMessenger();
  const Message_SequenceOfPrinters printers = messenger->Printers();
  messenger->ChangePrinters().Clear();
  Interface_Static::SetCVal("write.step.unit", unit);
  Interface_Static::SetCVal("xstep.cascade.unit", "MM");
  Interface_Static::SetIVal("write.stepcaf.subshapes.name", 1);
  Interface_Static::SetIVal("write.surfacecurve.mode", 1);
  STEPCAFControl_Writer writer;
  writer.SetNameMode(true);
  writer.SetColorMode(true);
  writer.SetLayerMode(true);
  const bool written =
      writer.Transfer(doc, STEPControl_AsIs) && writer.Write(step) == IFSelect_RetDone;
  messenger->ChangePrinters() = printers;
  return written;
}

inline bool EngineWriteStep(const TopoDS_Shape& shape, const char* step, const char* unit = "MM") {
  STEPCAFControl_Controller::Init();
  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  XCAFDoc_DocumentTool::ShapeTool(doc->Main())->AddShape(shape, Standard_False);
  const bool written = EngineWriteStepDocument(doc, step, unit);
  XCAFApp_Application::GetApplication()->Close(doc);
  return written;
}

}  // namespace zilk::bench
