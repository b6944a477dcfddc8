// The engine's STEP reader with a naming of sub-shapes that goes through each representation once:
// the engine's own gathers a part's representation items again through every relationship that
// names the part's representation first, which an assembly's placements do (each placement
// gathers all of the assembly's items again: a part placed 2,000 times gathers four million
// items for the one solid it names, and holds them at once).
#pragma once

#include <STEPCAFControl_Reader.hxx>
#include <TDocStd_Document.hxx>

class PeerStepReader : public STEPCAFControl_Reader {
 public:
  // After a Transfer into `document` with the engine's naming of sub-shapes off
  // ("read.stepcaf.subshapes.name" 0): each part's named solids, shells, faces, edges and
  // vertices get their labels and names, through the engine's own expansion of the solids and
  // shell models the part's representations hold (each representation and item once). Parts of
  // documents read by readers of their own are left to those readers.
  void NameSubShapes(const Handle(TDocStd_Document) & document) const;
};
