// The wire repair of the parts of a document's assemblies, shared by the IGES assembly and
// document post-processing.
#pragma once

class Ps_DocumentTag;

class Ps_PostprocessWires {
 public:
  // Unless "/XGeneric/AbsolutelyNoHealing" is on: every assembly of the list with a part has its
  // wire parts repaired (a part body by itself, an assembly part by part, sub-assemblies
  // followed), the pieces taking the parts' places; then the parts replaced and deleted leave the
  // body list. Nothing for a null document.
  static void RepairAssemblies(Ps_DocumentTag* document);
};
