// The facts of a read STEP model that decide how it is transferred.
#include "source/peer_step_model_facts.h"

#include <StepBasic_DocumentFile.hxx>
#include <StepBasic_ProductDefinition.hxx>
#include <StepData_StepModel.hxx>
#include <StepGeom_CartesianPoint.hxx>
#include <StepGeom_Curve.hxx>
#include <StepGeom_Surface.hxx>
#include <StepRepr_HArray1OfRepresentationItem.hxx>
#include <StepRepr_NextAssemblyUsageOccurrence.hxx>
#include <StepRepr_Representation.hxx>
#include <StepRepr_RepresentationItem.hxx>
#include <StepRepr_RepresentationRelationship.hxx>
#include <StepShape_ClosedShell.hxx>
#include <StepShape_ConnectedFaceSet.hxx>
#include <StepShape_Edge.hxx>
#include <StepShape_EdgeLoop.hxx>
#include <StepShape_Face.hxx>
#include <StepShape_FaceBound.hxx>
#include <StepShape_HArray1OfFace.hxx>
#include <StepShape_HArray1OfFaceBound.hxx>
#include <StepShape_HArray1OfOrientedEdge.hxx>
#include <StepShape_HArray1OfShell.hxx>
#include <StepShape_ManifoldSolidBrep.hxx>
#include <StepShape_OpenShell.hxx>
#include <StepShape_OrientedClosedShell.hxx>
#include <StepShape_OrientedEdge.hxx>
#include <StepShape_OrientedFace.hxx>
#include <StepShape_OrientedOpenShell.hxx>
#include <StepShape_ShapeDefinitionRepresentation.hxx>
#include <StepShape_ShapeRepresentation.hxx>
#include <StepShape_ShellBasedSurfaceModel.hxx>
#include <StepShape_Vertex.hxx>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Passes over a STEP model's entities by number and gathers what its transfer depends on: missing
// references, external document files, assembly depth and the amount of naming work.
// PeerStepModelFactsOf tests entities one at a time with the completeness checks and, in the same
// pass, collects links between entities as pairs of numbers. Nesting and NamingItems run
// afterwards, as they need the whole graph, and both walk it with an explicit stack and three
// states. PeerStepHeldKinds is a separate count that words what a model holds. The completeness
// checks take a non-null entity, while both public functions accept a null model.
template <typename Array>
bool AllThere(const Handle(Array) & array) {
  if (array.IsNull()) return false;
  for (int i = array->Lower(); i <= array->Upper(); ++i) {
    if (array->Value(i).IsNull()) return false;
  }
  return true;
}

// An oriented shell takes its faces from the shell it wraps, so that one must be known to be there
// before CfsFaces is called.
bool FaceSetComplete(const Handle(StepShape_ConnectedFaceSet) & set) {
  if (set->IsKind(STANDARD_TYPE(StepShape_OrientedClosedShell)) &&
      Handle(StepShape_OrientedClosedShell)::DownCast(set)->ClosedShellElement().IsNull()) {
    return false;
  }
  if (set->IsKind(STANDARD_TYPE(StepShape_OrientedOpenShell)) &&
      Handle(StepShape_OrientedOpenShell)::DownCast(set)->OpenShellElement().IsNull()) {
    return false;
  }
  return AllThere(set->CfsFaces());
}

// As with shells, an oriented face reads its bounds through the face it wraps, so the wrapped face
// is tested first.
bool FaceComplete(const Handle(StepShape_Face) & face) {
  if (face->IsKind(STANDARD_TYPE(StepShape_OrientedFace)) &&
      Handle(StepShape_OrientedFace)::DownCast(face)->FaceElement().IsNull()) {
    return false;
  }
  // A face without a list of bounds is passed over by both walks.
  const Handle(StepShape_HArray1OfFaceBound) bounds = face->Bounds();
  if (bounds.IsNull()) return true;
  // This must come before the loop, which dereferences each bound to look at the loop it holds.
  if (!AllThere(bounds)) return false;
  for (int i = bounds->Lower(); i <= bounds->Upper(); ++i) {
    if (bounds->Value(i)->Bound().IsNull()) return false;
  }
  return true;
}

// An oriented edge answers its ends through the edge it wraps, so the wrapped edge is tested
// before the ends are asked for.
bool EdgeComplete(const Handle(StepShape_Edge) & edge) {
  if (edge->IsKind(STANDARD_TYPE(StepShape_OrientedEdge)) &&
      Handle(StepShape_OrientedEdge)::DownCast(edge)->EdgeElement().IsNull()) {
    return false;
  }
  return !edge->EdgeStart().IsNull() && !edge->EdgeEnd().IsNull();
}

bool ShellsComplete(const Handle(StepShape_ShellBasedSurfaceModel) & model) {
  const Handle(StepShape_HArray1OfShell) shells = model->SbsmBoundary();
  if (shells.IsNull()) return false;
  for (int i = shells->Lower(); i <= shells->Upper(); ++i) {
    // An entry holds either an open or a closed shell; it counts as missing only when it holds
    // neither.
    if (shells->Value(i).OpenShell().IsNull() && shells->Value(i).ClosedShell().IsNull()) {
      return false;
    }
  }
  return true;
}

// Whether an entity has every entity the naming of sub-shapes reaches through it.
bool Complete(const Handle(Standard_Transient) & entity) {
  if (entity->IsKind(STANDARD_TYPE(StepRepr_Representation))) {
    const Handle(StepRepr_HArray1OfRepresentationItem) items =
        Handle(StepRepr_Representation)::DownCast(entity)->Items();
    // A representation with no item list counts as complete, whereas an edge loop with no edge
    // list does not, because AllThere refuses a null array.
    return items.IsNull() || AllThere(items);
  }
  if (entity->IsKind(STANDARD_TYPE(StepShape_ManifoldSolidBrep))) {
    return !Handle(StepShape_ManifoldSolidBrep)::DownCast(entity)->Outer().IsNull();
  }
  if (entity->IsKind(STANDARD_TYPE(StepShape_ShellBasedSurfaceModel))) {
    return ShellsComplete(Handle(StepShape_ShellBasedSurfaceModel)::DownCast(entity));
  }
  if (entity->IsKind(STANDARD_TYPE(StepShape_ConnectedFaceSet))) {
    return FaceSetComplete(Handle(StepShape_ConnectedFaceSet)::DownCast(entity));
  }
  if (entity->IsKind(STANDARD_TYPE(StepShape_Face))) {
    return FaceComplete(Handle(StepShape_Face)::DownCast(entity));
  }
  if (entity->IsKind(STANDARD_TYPE(StepShape_EdgeLoop))) {
    return AllThere(Handle(StepShape_EdgeLoop)::DownCast(entity)->EdgeList());
  }
  if (entity->IsKind(STANDARD_TYPE(StepShape_Edge))) {
    return EdgeComplete(Handle(StepShape_Edge)::DownCast(entity));
  }
  // Kinds not listed above have none of their references checked here, so they count as complete.
  return true;
}

// The deepest nesting of the assemblies, from the usages that place one product definition in
// another; worked out without recursion (a file may nest many thousands deep). A usage that would
// close a cycle adds nothing.
int Nesting(const Handle(StepData_StepModel) & model,
            const std::vector<std::pair<int, int>>& usages) {
  const int n = model->NbEntities();
  // Entity numbers run from 1 to n, so the arrays have n + 1 places and place 0 stays unused.
  std::vector<std::vector<int>> below(n + 1);
  for (const auto& [parent, child] : usages) below[parent].push_back(child);
  std::vector<int> depth(n + 1, 0);
  std::vector<char> state(n + 1, 0);  // 0 not seen, 1 waiting for those below, 2 done
  int deepest = 0;
  for (const auto& usage : usages) {
    // The walk may start in the middle of an assembly: a parent reached later from above reuses
    // the depth already worked out.
    if (state[usage.first] != 0) continue;
    std::vector<int> stack{usage.first};
    while (!stack.empty()) {
      const int at = stack.back();
      // On the first meeting the entity stays on the stack and those below it go on top, so that
      // when it surfaces again their depths are done.
      if (state[at] == 0) {
        state[at] = 1;
        for (const int child : below[at]) {
          if (state[child] == 0) stack.push_back(child);
        }
        continue;
      }
      stack.pop_back();
      // An entity can be pushed by two parents before it is entered. With A over B and C, and C
      // over B, B is on the stack twice; the first copy to surface is worked out and the other is
      // dropped here.
      if (state[at] == 2) continue;
      int deepestBelow = 0;
      for (const int child : below[at]) {
        // A child still waiting is one the walk came down through, so the usage closes a cycle and
        // the child has no depth to use yet.
        if (state[child] == 2) deepestBelow = std::max(deepestBelow, depth[child]);
      }
      // Depth counts levels below: for A over B over C, C has 0, B has 1 and A has 2.
      depth[at] = below[at].empty() ? 0 : deepestBelow + 1;
      deepest = std::max(deepest, depth[at]);
      state[at] = 2;
    }
  }
  return deepest;
}

// Sums stop at the cap because counts can double at each level: in a chain where each
// representation names the next one twice, some sixty levels would otherwise overflow 64 bits.
int64_t CappedSum(int64_t a, int64_t b) {
  return std::min(kPeerStepNamingItemsCap, a + b);
}

// An entity that is not a representation, or one without an item list, counts as 0 items.
int NbItems(const Handle(StepData_StepModel) & model, int representation) {
  const Handle(StepRepr_Representation) held =
      Handle(StepRepr_Representation)::DownCast(model->Value(representation));
  return held.IsNull() || held->Items().IsNull() ? 0 : held->NbItems();
}

// The items the engine's naming gathers from each representation (see namingItems), summed over
// the representations products use for their shapes; worked out without recursion, each
// representation once. A relationship that would close a cycle adds nothing.
int64_t NamingItems(const Handle(StepData_StepModel) & model,
                    const std::vector<std::pair<int, int>>& relationships,
                    const std::vector<int>& productShapes) {
  const int n = model->NbEntities();
  std::vector<std::vector<int>> seconds(n + 1);
  // Links run from the first representation to the second only. A pair given twice is kept twice
  // and so counts twice in the sum.
  for (const auto& [first, second] : relationships) seconds[first].push_back(second);
  std::vector<int64_t> gathered(n + 1, 0);
  std::vector<char> state(n + 1, 0);  // 0 not seen, 1 waiting for those it names, 2 done
  int64_t total = 0;
  for (const int shape : productShapes) {
    std::vector<int> stack{shape};
    while (!stack.empty()) {
      const int at = stack.back();
      if (state[at] == 0) {
        state[at] = 1;
        for (const int second : seconds[at]) {
          if (state[second] == 0) stack.push_back(second);
        }
        continue;
      }
      stack.pop_back();
      if (state[at] == 2) continue;
      int64_t items = NbItems(model, at);
      for (const int second : seconds[at]) {
        // Items are summed along each route, although each representation is worked out once. If A
        // (2 items) names B and C (1 each), and both name D (10), then B and C gather 11 each and
        // A gathers 24, with D counted twice.
        if (state[second] == 2) items = CappedSum(items, gathered[second]);
      }
      gathered[at] = items;
      state[at] = 2;
    }
    // States and sums are kept between shapes, so a shape already gathered under another one is
    // added again from its stored sum without a new walk.
    total = CappedSum(total, gathered[shape]);
  }
  return total;
}

// The representation a relationship or a product's shape definition refers to, as a shape
// representation (the only kind the engine's naming follows); 0 for none.
int ShapeRepresentation(const Handle(StepData_StepModel) & model,
                        const Handle(StepRepr_Representation) & representation) {
  // Zero is free to mean none because entity numbers start at 1; callers drop a link with a zero
  // end.
  if (representation.IsNull() ||
      !representation->IsKind(STANDARD_TYPE(StepShape_ShapeRepresentation)))
    return 0;
  return model->Number(representation);
}

std::string Counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

PeerStepModelFacts PeerStepModelFactsOf(const Handle(StepData_StepModel) & model) {
  PeerStepModelFacts facts;
  if (model.IsNull()) return facts;
  std::vector<std::pair<int, int>> usages, relationships;
  std::vector<int> productShapes;
  const int n = model->NbEntities();
  for (int i = 1; i <= n; ++i) {
    const Handle(Standard_Transient)& entity = model->Value(i);
    if (entity.IsNull()) continue;
    // Faces are tested apart from Complete, which is no longer called once a gap has been found:
    // if the first gap is in an edge, later faces must still be looked at for facesComplete.
    if (entity->IsKind(STANDARD_TYPE(StepShape_Face)) &&
        !FaceComplete(Handle(StepShape_Face)::DownCast(entity))) {
      facts.facesComplete = false;
    }
    if (facts.complete && !Complete(entity)) facts.complete = false;
    if (entity->IsKind(STANDARD_TYPE(StepBasic_DocumentFile))) facts.externalDocuments = true;
    const Handle(StepRepr_RepresentationRelationship) relationship =
        Handle(StepRepr_RepresentationRelationship)::DownCast(entity);
    if (!relationship.IsNull()) {
      const Handle(StepRepr_Representation) rep1 = relationship->Rep1();
      // The first representation may be of any kind, while the second must be a shape
      // representation.
      const int first = rep1.IsNull() ? 0 : model->Number(rep1);
      const int second = ShapeRepresentation(model, relationship->Rep2());
      if (first > 0 && second > 0) relationships.emplace_back(first, second);
      continue;
    }
    const Handle(StepShape_ShapeDefinitionRepresentation) definition =
        Handle(StepShape_ShapeDefinitionRepresentation)::DownCast(entity);
    if (!definition.IsNull()) {
      const int shape = ShapeRepresentation(model, definition->UsedRepresentation());
      if (shape > 0) productShapes.push_back(shape);
      continue;
    }
    const Handle(StepRepr_NextAssemblyUsageOccurrence) usage =
        Handle(StepRepr_NextAssemblyUsageOccurrence)::DownCast(entity);
    if (usage.IsNull()) continue;
    const int parent = model->Number(usage->RelatingProductDefinition());
    const int child = model->Number(usage->RelatedProductDefinition());
    // A usage with an end that has no number in the model is dropped; zero would otherwise serve
    // as an index in Nesting.
    if (parent > 0 && child > 0) usages.emplace_back(parent, child);
  }
  // These wait for the end of the pass, since a link may refer to entities with higher numbers
  // than its own.
  facts.nesting = Nesting(model, usages);
  facts.namingItems = NamingItems(model, relationships, productShapes);
  return facts;
}

// Each entity falls into exactly one count, a null one into the others, so the counts add up to
// the number of entities. Two points and one curve give "2 points, 1 curve".
std::string PeerStepHeldKinds(const Handle(StepData_StepModel) & model) {
  int points = 0, curves = 0, surfaces = 0, others = 0;
  const int n = model.IsNull() ? 0 : model->NbEntities();
  for (int i = 1; i <= n; ++i) {
    const Handle(Standard_Transient)& entity = model->Value(i);
    if (entity.IsNull()) {
      ++others;
    } else if (entity->IsKind(STANDARD_TYPE(StepGeom_CartesianPoint))) {
      ++points;
    } else if (entity->IsKind(STANDARD_TYPE(StepGeom_Curve))) {
      ++curves;
    } else if (entity->IsKind(STANDARD_TYPE(StepGeom_Surface))) {
      ++surfaces;
    } else {
      ++others;
    }
  }
  std::string text;
  const auto add = [&text](int count, const char* one, const char* many) {
    // Kinds with no entity are left out, so the text stays empty only for a null model or one
    // without entities, which is answered as "nothing".
    if (count == 0) return;
    if (!text.empty()) text += ", ";
    text += Counted(count, one, many);
  };
  add(points, "point", "points");
  add(curves, "curve", "curves");
  add(surfaces, "surface", "surfaces");
  add(others, "other entity", "other entities");
  return text.empty() ? "nothing" : text;
}
