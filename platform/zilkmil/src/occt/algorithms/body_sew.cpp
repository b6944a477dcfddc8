// Stepped-tolerance sewing with the engine's sewing algorithm; tags kept through a composed
// history of the steps.
#include "occt/algorithms/body_sew.h"

#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepTools_ReShape.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Surface.hxx>
#include <NCollection_DataMap.hxx>
#include <TColStd_ListOfInteger.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeListOfInteger.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <algorithm>
#include <map>
#include <set>

#include "occt/algorithms/body_sew_orient.h"
#include "occt/base/guard.h"
#include "occt/convert/shape_convert.h"
#include "occt/convert/shape_walk.h"
#include "occt/convert/tag_history.h"

namespace zilkmil {
namespace occt {
namespace {

// The replacements a sewing step made for sub-shapes of its pieces, as the sewing answers them
// (ModifiedSubShape). The sewing finds an answer by walking the sub-shape and making an empty
// copy of every shape on the way before it looks whether anything under it changed: for an edge
// it replaced, that copies every curve of the new edge only to drop the copy. Here a shape that
// was not replaced, and nothing under it, is known to come back as itself, and a shape replaced
// by such a shape (directly or through a chain of replacements, as the sewing replaces a vertex
// it merged and then the merged one) comes back as that shape; every other shape is left to the
// sewing.
class SewnReplacements {
 public:
  explicit SewnReplacements(const BRepBuilderAPI_Sewing& sewing)
      : sewing_(sewing), context_(sewing.GetContext()) {}

  TopoDS_Shape Of(const TopoDS_Shape& shape) {
    if (!context_->IsRecorded(shape)) {
      return Unchanged(shape) ? shape : sewing_.ModifiedSubShape(shape);
    }
    // A replacement may have been replaced in turn: the last of the chain is the answer.
    TopoDS_Shape replacement = shape;
    for (int link = 0; link < kLongestChain && context_->IsRecorded(replacement); ++link) {
      const TopoDS_Shape next = context_->Value(replacement);
      if (next.IsNull() || next.IsSame(replacement)) break;
      replacement = next;
    }
    if (!replacement.IsSame(shape) && Unchanged(replacement)) return replacement;
    return sewing_.ModifiedSubShape(shape);
  }

 private:
  // Neither the shape nor anything under it was replaced (a shape with nothing under it but a
  // vertex is left to the sewing). Sub-shapes are walked as the sewing walks them: locations
  // composed, orientations not.
  bool Unchanged(const TopoDS_Shape& shape) {
    if (const bool* known = known_.Seek(shape)) return *known;
    bool unchanged = !context_->IsRecorded(shape);
    if (unchanged && shape.ShapeType() != TopAbs_VERTEX) {
      TopoDS_Iterator it(shape, Standard_False);
      unchanged = it.More();
      for (; unchanged && it.More(); it.Next()) unchanged = Unchanged(it.Value());
    }
    known_.Bind(shape, unchanged);
    return unchanged;
  }

  // Longer chains of replacements are left to the sewing.
  static constexpr int kLongestChain = 64;
  const BRepBuilderAPI_Sewing& sewing_;
  Handle(BRepTools_ReShape) context_;
  NCollection_DataMap<TopoDS_Shape, bool, TopTools_ShapeMapHasher> known_;
};

// Records what one sewing step did to the sub-shapes of the pieces it was given.
Handle(BRepTools_History)
    StepHistory(const BRepBuilderAPI_Sewing& sewing, const std::vector<TopoDS_Shape>& pieces) {
  Handle(BRepTools_History) history = new BRepTools_History();
  SewnReplacements replacements(sewing);
  const TopAbs_ShapeEnum kinds[] = {TopAbs_FACE, TopAbs_EDGE, TopAbs_VERTEX};
  for (const TopoDS_Shape& piece : pieces) {
    SubShapeMaps maps;
    MapSubShapes(piece, maps);
    for (TopAbs_ShapeEnum kind : kinds) {
      const TopTools_IndexedMapOfShape& map = maps.Of(kind);
      for (int i = 1; i <= map.Extent(); ++i) {
        const TopoDS_Shape& s = map(i);
        // One look-up per sub-shape: a sub-shape left alone comes back as itself.
        const TopoDS_Shape m = replacements.Of(s);
        if (m.IsNull()) {
          history->Remove(s);
        } else if (m.IsSame(s)) {
          continue;
        } else if (m.ShapeType() == kind) {
          history->AddModified(s, m);
        } else {
          for (TopExp_Explorer ex(m, kind); ex.More(); ex.Next())
            history->AddModified(s, ex.Current());
        }
      }
    }
  }
  return history;
}

// The engine's sewing with its cutting held back where a later step would undo it. The sewing cuts
// a free edge where the vertex of another edge lies on it, unless that vertex lies nearer to a
// vertex of the edge than its minimal tolerance (or a tenth of the vertex's distance from the
// edge). A step that cuts within the next step's width of an end leaves a short edge the next step
// takes for a gap between two vertices and collapses into a degenerate edge where the surface has
// no pole: a face whose boundary the checks reject, or whose parameter range is too narrow for the
// engine to examine at all. Here such a vertex is bound to the edge's vertex instead, as the next
// step merges them; the last step keeps its own width clear of cuts, which would leave edges no
// longer than the gap it closes.
class SteppedSewing : public BRepBuilderAPI_Sewing {
 public:
  SteppedSewing(double width, bool cutting, double kept_gap)
      : BRepBuilderAPI_Sewing(width, Standard_True, Standard_True, cutting, Standard_False),
        kept_gap_(kept_gap) {}

 protected:
  void CreateCuttingNodes(const TopTools_IndexedMapOfShape& vertices, const TopoDS_Shape& bound,
                          const TopoDS_Shape& first, const TopoDS_Shape& last,
                          const TColStd_Array1OfReal& distances,
                          const TColStd_Array1OfReal& parameters, const TColgp_Array1OfPnt& points,
                          TopTools_SequenceOfShape& nodes,
                          TColStd_SequenceOfReal& node_parameters) override {
    // The engine binds a vertex to a near one within its minimal tolerance: for the cutting
    // alone, that is the kept gap.
    const double own = MinTolerance();
    SetMinTolerance(std::max(own, kept_gap_));
    try {
      BRepBuilderAPI_Sewing::CreateCuttingNodes(vertices, bound, first, last, distances, parameters,
                                                points, nodes, node_parameters);
    } catch (...) {
      SetMinTolerance(own);
      throw;
    }
    SetMinTolerance(own);
  }

 private:
  double kept_gap_;  // no cut nearer than this to a vertex of the cut edge
};

struct Piece {
  TopoDS_Shape shape;  // a shell, or a lone face
  bool closed = false;
  double width = 0.0;
};

// The edges of the shapes that are degenerate already (poles): the sewing lists them among the
// degenerate shapes it finds, though it made nothing degenerate of them.
TopTools_MapOfShape DegenerateEdges(const std::vector<TopoDS_Shape>& shapes) {
  TopTools_MapOfShape poles;
  for (const TopoDS_Shape& shape : shapes)
    for (TopExp_Explorer ex(shape, TopAbs_EDGE); ex.More(); ex.Next())
      if (BRep_Tool::Degenerated(TopoDS::Edge(ex.Current()))) poles.Add(ex.Current());
  return poles;
}

// True when `degenerate` is an edge the sewing collapsed (not a pole) that lies wholly inside the
// tolerance of its one vertex, on every surface it has a 2D curve on: a stretch no longer than its
// vertex is wide (as the sewing leaves where it cut an edge near a vertex, or found an edge shorter
// than its minimal tolerance), which the sewn body holds as a point. Whether the body is sound is
// judged by its check, as for any sewn body. False for anything else, and for an edge with no 2D
// curve to measure.
bool CollapsedInsideItsVertex(const TopoDS_Shape& degenerate) {
  if (degenerate.ShapeType() != TopAbs_EDGE) return false;
  const TopoDS_Edge& edge = TopoDS::Edge(degenerate);
  TopoDS_Vertex first, last;
  TopExp::Vertices(edge, first, last);
  if (first.IsNull() || !first.IsSame(last)) return false;
  const gp_Pnt at = BRep_Tool::Pnt(first);
  const double reach = BRep_Tool::Tolerance(first);
  constexpr int kSamples = 16;
  bool measured = false;
  for (int index = 1;; ++index) {
    Handle(Geom2d_Curve) c2d;
    Handle(Geom_Surface) surface;
    TopLoc_Location location;
    double low = 0.0, high = 0.0;
    BRep_Tool::CurveOnSurface(edge, c2d, surface, location, low, high, index);
    if (c2d.IsNull() || surface.IsNull()) break;
    const gp_Trsf place = location.Transformation();  // the edge's own location included
    for (int k = 0; k <= kSamples; ++k) {
      const gp_Pnt2d uv = c2d->Value(low + (high - low) * k / kSamples);
      if (surface->Value(uv.X(), uv.Y()).Transformed(place).Distance(at) > reach) return false;
    }
    measured = true;
  }
  return measured;
}

// The problems one sewing step found, as groups of input tags, but for those about shapes that
// `goes_on` to a later step, for the step's input edges that were degenerate already, and for
// edges it collapsed that lay inside their vertex's tolerance.
template <class GoesOn>
void GatherProblems(const BRepBuilderAPI_Sewing& sewing, const std::vector<TaggedInput>& inputs,
                    const BRepTools_History& history, const GoesOn& goes_on,
                    const TopTools_MapOfShape& poles, std::vector<SewProblemGroup>& problems) {
  for (int i = 1; i <= sewing.NbMultipleEdges(); ++i) {
    // The group names the input edges that went into this edge.
    const TopoDS_Shape& edge = sewing.MultipleEdge(i);
    if (goes_on(edge)) continue;
    problems.push_back({SewProblemKind::kMultipleEdges, {}});
    for (const TaggedInput& input : inputs) {
      TopTools_IndexedMapOfShape edges;
      TopExp::MapShapes(input.shape, TopAbs_EDGE, edges);
      for (int k = 1; k <= edges.Extent(); ++k) {
        bool hit = edges(k).IsSame(edge);
        for (const TopoDS_Shape& m : history.Modified(edges(k))) hit = hit || m.IsSame(edge);
        if (hit && input.tags.Find(edges(k)))
          problems.back().tags.push_back(input.tags.Find(edges(k)));
      }
    }
  }
  // The deleted faces and the degenerate shapes, each a group of the input tags it carries in
  // input order: one walk over the inputs' tags, not a look-up in every input for each shape.
  std::vector<SewProblemGroup> groups;
  NCollection_DataMap<TopoDS_Shape, std::vector<size_t>, TopTools_ShapeMapHasher> group_of;
  auto add_group = [&](SewProblemKind kind, const TopoDS_Shape& shape) {
    if (!shape.IsNull()) {
      std::vector<size_t>* indices = group_of.ChangeSeek(shape);
      if (!indices) indices = group_of.Bound(shape, std::vector<size_t>());
      indices->push_back(groups.size());
    }
    groups.push_back({kind, {}});
  };
  for (int i = 1; i <= sewing.NbDeletedFaces(); ++i)
    add_group(SewProblemKind::kDeletedFace, sewing.DeletedFace(i));
  for (int i = 1; i <= sewing.NbDegeneratedShapes(); ++i) {
    const TopoDS_Shape& degenerate = sewing.DegeneratedShape(i);
    if (!goes_on(degenerate) && !poles.Contains(degenerate) &&
        !CollapsedInsideItsVertex(degenerate))
      add_group(SewProblemKind::kDegenerated, degenerate);
  }
  if (!group_of.IsEmpty()) {
    for (const TaggedInput& input : inputs) {
      input.tags.ForEachTag([&](const TopoDS_Shape& shape, int tag) {
        if (const std::vector<size_t>* indices = group_of.Seek(shape)) {
          for (size_t g : *indices) groups[g].tags.push_back(tag);
        }
      });
    }
  }
  for (SewProblemGroup& group : groups) problems.push_back(std::move(group));
}

}  // namespace

Status SewBodies(const std::vector<BodyData>& sheets, const SewOptions& options,
                 SewOutcome& outcome) {
  if (sheets.empty() || options.tolerances.empty()) return Status::kBadArgument;
  for (size_t i = 0; i < options.tolerances.size(); ++i) {
    if (!(options.tolerances[i] > 0.0)) return Status::kBadArgument;
    if (i > 0 && options.tolerances[i] < options.tolerances[i - 1]) return Status::kBadArgument;
  }
  std::vector<TaggedInput> inputs(sheets.size());
  for (size_t i = 0; i < sheets.size(); ++i) {
    if (sheets[i].type != BodyType::kSheet) return Status::kBadArgument;
    inputs[i].body = &sheets[i];
    const Status status = BodyToShape(sheets[i], inputs[i].shape, inputs[i].tags);
    if (status != Status::kOk) return status;
  }
  return Guarded([&]() {
    SewOutcome local;
    Handle(BRepTools_History) history = new BRepTools_History();
    std::vector<TopoDS_Shape> open;
    for (const TaggedInput& input : inputs) open.push_back(input.shape);
    std::vector<Piece> done;
    for (size_t step = 0; step < options.tolerances.size() && !open.empty(); ++step) {
      const double width = options.tolerances[step];
      // No cut makes an edge the next step (the last, this one) would collapse.
      const double next_width =
          options.tolerances[std::min(step + 1, options.tolerances.size() - 1)];
      SteppedSewing sewing(width, options.cutting, next_width);
      for (const TopoDS_Shape& s : open) sewing.Add(s);
      const TopTools_MapOfShape poles = DegenerateEdges(open);
      sewing.Perform();
      const TopoDS_Shape sewn = sewing.SewedShape();
      history->Merge(StepHistory(sewing, open));
      const bool last = step + 1 == options.tolerances.size();
      open.clear();
      std::vector<TopoDS_Shape> pieces;
      if (sewn.ShapeType() == TopAbs_SHELL || sewn.ShapeType() == TopAbs_FACE) {
        pieces.push_back(sewn);
      } else {
        for (TopoDS_Iterator it(sewn); it.More(); it.Next()) pieces.push_back(it.Value());
      }
      for (const TopoDS_Shape& piece : pieces) {
        const bool closed = piece.ShapeType() == TopAbs_SHELL && BRep_Tool::IsClosed(piece);
        if (closed || last) {
          done.push_back({piece, closed, width});
        } else {
          open.push_back(piece);
        }
      }
      // The problems of this step are what it leaves: those of the pieces it finished, and the
      // faces it dropped. What goes on to a wider step is looked at again there, so that the
      // report does not depend on whether further steps were asked for.
      TopTools_IndexedMapOfShape continuing;
      for (const TopoDS_Shape& piece : open) TopExp::MapShapes(piece, continuing);
      auto goes_on = [&](const TopoDS_Shape& shape) {
        if (shape.IsNull()) return false;
        if (continuing.Contains(shape)) return true;
        const TopoDS_Shape m = sewing.ModifiedSubShape(shape);
        return !m.IsNull() && continuing.Contains(m);
      };
      GatherProblems(sewing, inputs, *history, goes_on, poles, local.problems);
    }
    // Which inputs each piece took faces from: every input face (or what it became) is looked up
    // once in a map of the pieces' faces, rather than every piece scanning every input.
    std::vector<TopTools_IndexedMapOfShape> input_faces(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i)
      TopExp::MapShapes(inputs[i].shape, TopAbs_FACE, input_faces[i]);
    std::vector<TopTools_IndexedMapOfShape> piece_faces(done.size());
    TopTools_DataMapOfShapeListOfInteger piece_of_face;
    for (size_t p = 0; p < done.size(); ++p) {
      TopExp::MapShapes(done[p].shape, TopAbs_FACE, piece_faces[p]);
      for (int k = 1; k <= piece_faces[p].Extent(); ++k) {
        TColStd_ListOfInteger* list = piece_of_face.ChangeSeek(piece_faces[p](k));
        if (!list) list = piece_of_face.Bound(piece_faces[p](k), TColStd_ListOfInteger());
        list->Append(static_cast<int>(p));
      }
    }
    // hits[p]: input index -> how many of its faces went into piece p (ascending input order).
    std::vector<std::map<size_t, int>> hits(done.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
      for (int k = 1; k <= input_faces[i].Extent(); ++k) {
        const TopoDS_Shape& f = input_faces[i](k);
        std::set<int> in;
        auto note = [&](const TopoDS_Shape& s) {
          if (const TColStd_ListOfInteger* list = piece_of_face.Seek(s)) {
            for (int p : *list) in.insert(p);
          }
        };
        note(f);
        for (const TopoDS_Shape& m : history->Modified(f)) note(m);
        for (int p : in) ++hits[static_cast<size_t>(p)][i];
      }
    }
    for (size_t p = 0; p < done.size(); ++p) {
      const Piece& piece = done[p];
      const TopTools_IndexedMapOfShape& faces = piece_faces[p];
      std::vector<size_t> sources;
      size_t faces_from_single = 0;
      for (const auto& [i, count] : hits[p]) {
        sources.push_back(i);
        faces_from_single = static_cast<size_t>(count);
      }
      if (sources.empty()) continue;
      if (sources.size() == 1 && !piece.closed &&
          static_cast<int>(faces_from_single) == input_faces[sources[0]].Extent() &&
          faces.Extent() == input_faces[sources[0]].Extent()) {
        local.unsewn.push_back(static_cast<int>(sources[0]));
        continue;
      }
      std::sort(sources.begin(), sources.end(), [&](size_t a, size_t b) {
        return sheets[a].tag < sheets[b].tag || (sheets[a].tag == sheets[b].tag && a < b);
      });
      TopoDS_Shape body_shape = piece.shape;
      if (piece.closed && options.make_solids) {
        BRepBuilderAPI_MakeSolid maker(TopoDS::Shell(piece.shape));
        if (maker.IsDone()) {
          TopoDS_Solid solid = maker.Solid();
          OrientSewnSolid(solid);
          body_shape = solid;
        }
      }
      std::vector<const TaggedInput*> used;
      for (size_t i : sources) used.push_back(&inputs[i]);
      BodyResult result;
      const Status read = ReadBackWithHistory(body_shape, used, history, result);
      if (read != Status::kOk) return read;
      // A sewn sheet made solid gets a fresh solid region; its exterior keeps the first input's.
      for (size_t k = 1; k < sources.size(); ++k) {
        result.events.push_back(
            {TagEventKind::kMerge, EntityKind::kBody, sheets[sources[k]].tag, 0});
      }
      local.bodies.push_back(std::move(result));
      local.widths.push_back(piece.width);
    }
    std::sort(local.unsewn.begin(), local.unsewn.end());
    outcome = std::move(local);
    return Status::kOk;
  });
}

}  // namespace occt
}  // namespace zilkmil
