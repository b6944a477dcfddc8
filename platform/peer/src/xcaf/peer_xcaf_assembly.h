// ZILKPeerXcafAssembly: the assembly structure of an XCAF document as the assembly exporter
// answers it. Every free shape that is an assembly is placed once, as it stands, by a root
// instance; each component of an assembly is an instance of the shape it refers to. Definitions
// and instances are numbered from 0 in the order the walk meets them, so that their numbers are
// the same for every reading of the same document.
#pragma once

#include <NCollection_DataMap.hxx>
#include <TDF_Label.hxx>
#include <TDF_LabelMapHasher.hxx>
#include <TDocStd_Document.hxx>
#include <gp_Trsf.hxx>
#include <vector>

#include "zilkbase/zilk_string.h"

struct ZILKPeerXcafDefinition {
  TDF_Label label;
  bool hasName = false;
  ZILKString name;
  bool assembly = false;
  std::vector<int> components;  // instance numbers, in the order of the label's components
};

struct ZILKPeerXcafInstance {
  TDF_Label label;  // the component's label; the free shape's own label for a root
  int definition = -1;
  gp_Trsf placement;
  bool hasName = false;
  ZILKString name;
  ZILKString id;  // the label's entry, unique in the document
};

class ZILKPeerXcafAssembly {
 public:
  // Walks the document's free assemblies. A null document gives no roots. The engine's
  // exceptions are the caller's to catch.
  void Read(const Handle(TDocStd_Document) & document);

  const std::vector<int>& Roots() const { return roots_; }
  const std::vector<ZILKPeerXcafDefinition>& Definitions() const { return definitions_; }
  const std::vector<ZILKPeerXcafInstance>& Instances() const { return instances_; }

 private:
  // The definition's number, the definitions below it walked first when it is new: from a stack
  // of the walk's own, so that structures nest as deep as the document holds them.
  int DefinitionOf(const TDF_Label& label);
  // A new definition of the label, numbered and recorded; its components are not walked yet.
  int NewDefinition(const TDF_Label& label);

  std::vector<int> roots_;
  std::vector<ZILKPeerXcafDefinition> definitions_;
  std::vector<ZILKPeerXcafInstance> instances_;
  NCollection_DataMap<TDF_Label, int, TDF_LabelMapHasher> numbers_;  // label -> definition
};
