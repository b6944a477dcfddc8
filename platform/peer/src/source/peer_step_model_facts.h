// What a STEP model read from its file asks of its transfer, found before the transfer begins:
// how deep its assemblies nest, whether the engine's naming of sub-shapes can walk it, and what it
// holds when it has nothing to transfer.
#pragma once

#include <Standard_Handle.hxx>
#include <cstdint>
#include <string>

class StepData_StepModel;

struct PeerStepModelFacts {
  // Assembly levels at the deepest (0 for a model without assemblies).
  int nesting = 0;
  // False when a representation, solid, shell, face, loop or edge lacks an entity it refers to
  // (one of a kind the engine does not read leaves such a hole): the engine's naming of
  // sub-shapes walks these without looking and ends the process there.
  bool complete = true;
  // False when a face lacks one of its bounds or a bound its loop: the engine's translation of
  // the face itself ends the process there.
  bool facesComplete = true;
  // The representation items the engine's naming of sub-shapes gathers on its way to the solids
  // and shells it names: a product's shape representation's own and, through every relationship
  // naming it first, again those of the representation named second. A part placed in an
  // assembly names the assembly's representation so, once for each placement: the count grows
  // with the placements times the assembly's items (held at once for each part), and with the
  // nesting of repeated assemblies by powers. Capped at kPeerStepNamingItemsCap.
  int64_t namingItems = 0;
  // Whether the model refers to documents of its own (parts in files of their own, which the
  // engine reads with readers of their own).
  bool externalDocuments = false;
};

constexpr int64_t kPeerStepNamingItemsCap = int64_t{1} << 50;

PeerStepModelFacts PeerStepModelFactsOf(const Handle(StepData_StepModel) & model);

// What the model holds, by kind: "1 point", "2 points, 3 curves", "4 other entities"; "nothing"
// for an empty model.
std::string PeerStepHeldKinds(const Handle(StepData_StepModel) & model);
