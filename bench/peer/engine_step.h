// Open CASCADE writing a shape as STEP the way the peer connector writes it: the shape into an XCAF
// document, written by the XCAF writer with the peer's settings (names, colours, layers, face
// names, curves on surfaces, the file in millimetres) and its messages kept quiet as the peer
// keeps them. The engine's side of the native -> STEP comparisons.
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

inline bool EngineWriteStep(const TopoDS_Shape& shape, const char* step) {
  STEPCAFControl_Controller::Init();
  const Handle(Message_Messenger) messenger = Message::DefaultMessenger();
  const Message_SequenceOfPrinters printers = messenger->Printers();
  messenger->ChangePrinters().Clear();
  Interface_Static::SetCVal("write.step.unit", "MM");
  Interface_Static::SetCVal("xstep.cascade.unit", "MM");
  Interface_Static::SetIVal("write.stepcaf.subshapes.name", 1);
  Interface_Static::SetIVal("write.surfacecurve.mode", 1);
  Handle(TDocStd_Document) doc;
  XCAFApp_Application::GetApplication()->NewDocument("MDTV-XCAF", doc);
  XCAFDoc_DocumentTool::ShapeTool(doc->Main())->AddShape(shape, Standard_False);
  STEPCAFControl_Writer writer;
  writer.SetNameMode(true);
  writer.SetColorMode(true);
  writer.SetLayerMode(true);
  const bool written =
      writer.Transfer(doc, STEPControl_AsIs) && writer.Write(step) == IFSelect_RetDone;
  XCAFApp_Application::GetApplication()->Close(doc);
  messenger->ChangePrinters() = printers;
  return written;
}

}  // namespace zilk::bench
