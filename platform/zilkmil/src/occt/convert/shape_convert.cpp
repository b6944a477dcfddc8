// Body record <-> engine shape. The record is the master copy; the shape is built fresh for each
// heavy operation and read back afterwards.
#include "occt/convert/shape_convert.h"

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepClass3d.hxx>
#include <BRepLib.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2dAPI_ProjectPointOnCurve.hxx>
#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <ShapeFix_Edge.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <algorithm>
#include <cmath>
#include <map>

#include "occt/base/guard.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/pcurve_geom.h"
#include "occt/convert/planar_curve.h"
#include "occt/convert/shape_convert_added_pcurves.h"
#include "occt/convert/shape_convert_deviation.h"
#include "occt/convert/shape_convert_period.h"
#include "occt/convert/shape_convert_pole.h"
#include "occt/convert/shape_convert_projection.h"
#include "occt/convert/shape_convert_tolerances.h"
#include "occt/convert/shape_walk.h"
#include "occt/convert/surface_canonical.h"
#include "occt/convert/surface_geom.h"

namespace zilkmil {
namespace occt {
namespace {

TopAbs_Orientation Orient(bool forward) {
  return forward ? TopAbs_FORWARD : TopAbs_REVERSED;
}

// Builds the shape of a well-formed body; throws on engine failure (caught by the caller).
class ShapeBuilder {
 public:
  ShapeBuilder(const BodyData& body, ShapeTagMap& tags, bool fit_tolerances)
      : body_(body), tags_(tags), fit_tolerances_(fit_tolerances) {}

  Status Build(TopoDS_Shape& shape, std::vector<ToleranceChange>* widened) {
    ReserveTags();
    MakeVertices();
    Status status = MakeEdges();
    if (status != Status::kOk) return status;
    faces_.resize(body_.faces.size());
    surface_pcurves_.assign(body_.edges.size(), SurfacePCurves{});
    face_edge_place_.assign(body_.edges.size(), -1);
    for (size_t f = 0; f < body_.faces.size(); ++f) {
      status = MakeFace(f);
      if (status != Status::kOk) return status;
    }
    TopoDS_Compound compound;
    builder_.MakeCompound(compound);
    int parts = 0;
    TopoDS_Shape single;
    auto add_part = [&](const TopoDS_Shape& part) {
      builder_.Add(compound, part);
      single = part;
      ++parts;
    };
    size_t cavity = 0;
    std::vector<int> cavity_tags;
    for (size_t r = 1; r < body_.regions.size(); ++r) {
      if (!body_.regions[r].solid) cavity_tags.push_back(body_.regions[r].tag);
    }
    for (const RegionData& region : body_.regions) {
      if (region.solid) {
        TopoDS_Solid solid;
        builder_.MakeSolid(solid);
        for (const ShellData& shell : region.shells) {
          if (!shell.faces.empty()) builder_.Add(solid, MakeShell(shell));
        }
        tags_.Add(solid, region.tag);
        add_part(solid);
        continue;
      }
      for (const ShellData& shell : region.shells) {
        if (!shell.faces.empty()) add_part(MakeShell(shell));
        if (!shell.wire_edges.empty()) {
          TopoDS_Wire wire;
          builder_.MakeWire(wire);
          for (int e : shell.wire_edges) builder_.Add(wire, edges_[static_cast<size_t>(e)]);
          tags_.Add(wire, shell.tag);
          add_part(wire);
        }
        if (shell.vertex >= 0) add_part(vertices_[static_cast<size_t>(shell.vertex)]);
      }
    }
    (void)cavity;
    tags_.cavity_region_tags = cavity_tags;
    tags_.body_tag = body_.tag;
    tags_.exterior_region_tag = body_.regions.front().tag;
    if (parts == 0) return Status::kBadArgument;
    TopoDS_Shape result = parts == 1 ? single : TopoDS_Shape(compound);
    // Vertices cover their edges and the ends of their curves, edges their faces.
    if (fit_tolerances_) RaiseToleranceOrder(body_, vertices_, edges_, faces_);
    if (widened) CollectWidened(*widened);
    shape = result;
    return Status::kOk;
  }

  // The built edges, by index of the body's edges.
  const std::vector<TopoDS_Edge>& edges() const { return edges_; }

 private:
  // Every vertex, edge and face gets an entry, and so may every loop, shell and solid.
  void ReserveTags() {
    size_t shapes = body_.vertices.size() + body_.edges.size() + body_.faces.size();
    size_t coedges = 0;
    for (const FaceData& fd : body_.faces) {
      shapes += fd.loops.size();
      for (const LoopData& loop : fd.loops) coedges += loop.coedges.size();
    }
    for (const RegionData& region : body_.regions) shapes += 1 + region.shells.size();
    tags_.Reserve(shapes, coedges);
  }

  void MakeVertices() {
    vertices_.resize(body_.vertices.size());
    for (size_t i = 0; i < body_.vertices.size(); ++i) {
      const VertexData& v = body_.vertices[i];
      builder_.MakeVertex(vertices_[i], gp_Pnt(v.point.x, v.point.y, v.point.z),
                          RequestedTolerance(v.tolerance));
      tags_.Add(vertices_[i], v.tag);
      tags_.AddTolerance(vertices_[i], RequestedTolerance(v.tolerance));
    }
  }

  // A pcurve of each edge and the surface it lies on (the first coedge met that has one).
  std::vector<std::pair<const PCurveGeom*, const Geom_Surface*>> FirstPCurves() const {
    std::vector<std::pair<const PCurveGeom*, const Geom_Surface*>> out(body_.edges.size(),
                                                                       {nullptr, nullptr});
    for (const FaceData& fd : body_.faces) {
      if (!fd.surface || fd.surface->Surface().IsNull()) continue;
      for (const LoopData& loop : fd.loops)
        for (const CoedgeData& c : loop.coedges) {
          auto& slot = out[static_cast<size_t>(c.edge)];
          if (!slot.first && c.pcurve && !c.pcurve->Curve().IsNull())
            slot = {c.pcurve.get(), fd.surface->Surface().get()};
        }
    }
    return out;
  }

  // Ends placed on a periodic curve come out in the curve's first period (a trimmed piece of one
  // moves its own ends there too), but the edge's pcurves follow the curve's parameters and may
  // run in another period: a sphere's seam from pole to pole runs over [-pi/2, pi/2], its
  // circle's first period is [0, 2 pi). The range is moved by whole periods until the pcurve lies
  // in the surface's bounded directions; true when it was moved. An unbounded pcurve (an iso line,
  // as on the seams and rims of analytic faces) is read so for any periodic curve; a bounded one
  // (whose range must then hold the edge's) only for a trimmed piece, whose ends were moved.
  static bool ShiftToPCurve(double period, bool trimmed_piece, const PCurveGeom& pcurve,
                            const Geom_Surface& surface, double& first, double& last) {
    const Handle(Geom2d_Curve)& pc = pcurve.Curve();
    if (!trimmed_piece && (!Precision::IsInfinite(pc->FirstParameter()) ||
                           !Precision::IsInfinite(pc->LastParameter())))
      return false;
    double u0, u1, v0, v1;
    surface.Bounds(u0, u1, v0, v1);
    const double tol = 1e-7;
    const bool bounded = !Precision::IsInfinite(pc->FirstParameter());
    auto fits = [&](int k) {
      const double a = first + k * period;
      const double b = last + k * period;
      // A bounded pcurve holds the whole range.
      if (bounded && (a < pc->FirstParameter() - tol || b > pc->LastParameter() + tol))
        return false;
      const gp_Pnt2d uv = pc->Value(0.5 * (a + b));
      if (!surface.IsUPeriodic() && (uv.X() < u0 - tol || uv.X() > u1 + tol)) return false;
      if (!surface.IsVPeriodic() && (uv.Y() < v0 - tol || uv.Y() > v1 + tol)) return false;
      return true;
    };
    if (fits(0)) return false;
    for (int k : {-1, 1, -2, 2}) {
      if (!fits(k)) continue;
      first += k * period;
      last += k * period;
      return true;
    }
    return false;
  }

  // The period of a curve's parameters: its own, or its basis' for a trimmed piece of a periodic
  // curve; 0 when there is none.
  static double ParameterPeriod(const Handle(Geom_Curve) & curve) {
    if (curve->IsPeriodic()) return curve->Period();
    auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve);
    if (!trimmed.IsNull() && trimmed->BasisCurve()->IsPeriodic())
      return trimmed->BasisCurve()->Period();
    return 0.0;
  }

  // A periodic B-spline edge whose range runs past the end of the curve's knot domain (a closed
  // edge whose vertex is not at the curve's origin) is built on a copy whose origin is the range's
  // start, a knot inserted there if need be, which leaves the geometry as it is. The engine reads
  // a B-spline pcurve made from such an edge by its knot domain, not by the period: the area
  // integration then takes half a disc for the whole.
  static Handle(Geom_Curve)
      WithOriginAt(const Handle(Geom_Curve) & curve, double first, double last) {
    const auto spline = Handle(Geom_BSplineCurve)::DownCast(curve);
    if (spline.IsNull() || !spline->IsPeriodic()) return curve;
    const double eps = Precision::PConfusion();
    if (first >= spline->FirstParameter() - eps && last <= spline->LastParameter() + eps) {
      return curve;
    }
    // The origin goes in the first period, then the knots move by whole periods to the range.
    const double period = spline->Period();
    const double shift = std::floor((first - spline->FirstParameter() + eps) / period) * period;
    auto rebased = Handle(Geom_BSplineCurve)::DownCast(spline->Copy());
    rebased->SetOrigin(first - shift, eps);
    if (shift != 0.0) {
      TColStd_Array1OfReal knots(1, rebased->NbKnots());
      rebased->Knots(knots);
      for (int i = knots.Lower(); i <= knots.Upper(); ++i) knots(i) += shift;
      rebased->SetKnots(knots);
    }
    return rebased;
  }

  Status MakeEdges() {
    edges_.resize(body_.edges.size());
    ranges_.assign(body_.edges.size(), {0.0, 0.0});
    const auto pcurves = FirstPCurves();
    for (size_t i = 0; i < body_.edges.size(); ++i) {
      const EdgeData& e = body_.edges[i];
      const double tol = RequestedTolerance(e.tolerance);
      const int v_first = e.curve_forward ? e.start : e.end;
      const int v_last = e.curve_forward ? e.end : e.start;
      double first = e.curve_forward ? e.t_start : e.t_end;
      double last = e.curve_forward ? e.t_end : e.t_start;
      TopoDS_Edge& edge = edges_[i];
      if (e.curve && !e.has_params) {
        const Status found = FindParams(e.curve, v_first, v_last, first, last);
        if (found != Status::kOk) return found;
      }
      if (e.curve) {
        Handle(Geom_Curve) curve = e.curve->Curve();
        if (const double period = ParameterPeriod(curve);
            period > 0.0 && pcurves[i].first &&
            ShiftToPCurve(period, !curve->IsPeriodic(), *pcurves[i].first, *pcurves[i].second,
                          first, last) &&
            !curve->IsPeriodic()) {
          // Moved out of the trimmed piece's own domain: the edge lies on its basis.
          curve = Handle(Geom_TrimmedCurve)::DownCast(curve)->BasisCurve();
        }
        // A kept range beyond a trimmed piece of a periodic curve is one the engine had on the
        // piece's basis (the reader below takes the basis for it; the store keeps the piece).
        if (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve);
            !trimmed.IsNull() && trimmed->BasisCurve()->IsPeriodic() &&
            (first < trimmed->FirstParameter() - Precision::PConfusion() ||
             last > trimmed->LastParameter() + Precision::PConfusion())) {
          curve = trimmed->BasisCurve();
        }
        if (last <= first && curve->IsPeriodic()) last += curve->Period();
        if (!(last > first)) return Status::kBadArgument;
        curve = WithOriginAt(curve, first, last);
        builder_.MakeEdge(edge, curve, tol);
        builder_.Range(edge, first, last);
        ranges_[i] = {first, last};
      } else {
        builder_.MakeEdge(edge);
        builder_.Degenerated(edge, Standard_True);
        if (e.has_params) {
          if (!(last > first)) return Status::kBadArgument;
          degenerate_range_[i] = {first, last};
        }
        // Otherwise the range is found from the neighbouring coedges' pcurves (DegenerateRange).
      }
      if (v_first >= 0) {
        builder_.Add(edge, vertices_[static_cast<size_t>(v_first)].Oriented(TopAbs_FORWARD));
      }
      if (v_last >= 0) {
        builder_.Add(edge, vertices_[static_cast<size_t>(v_last)].Oriented(TopAbs_REVERSED));
      }
      tags_.Add(edge, e.tag);
      tags_.AddTolerance(edge, tol);
    }
    return Status::kOk;
  }

  // The pcurve range of a degenerate edge (a pole) the record gives no parameters for: where its
  // pcurve meets the end of the coedge before it and the start of the coedge after it.
  bool DegenerateRange(const FaceData& fd, int edge_index, std::pair<double, double>& range) const {
    for (const LoopData& loop : fd.loops) {
      const size_t n = loop.coedges.size();
      for (size_t k = 0; k < n; ++k) {
        const CoedgeData& c = loop.coedges[k];
        if (c.edge != edge_index || !c.pcurve) continue;
        const CoedgeData& prev = loop.coedges[(k + n - 1) % n];
        const CoedgeData& next = loop.coedges[(k + 1) % n];
        gp_Pnt2d from, to;
        if (!EndUV(prev, false, from) || !EndUV(next, true, to)) return false;
        const Handle(Geom2d_Curve)& pcurve = c.pcurve->Curve();
        Geom2dAPI_ProjectPointOnCurve p0(from, pcurve);
        Geom2dAPI_ProjectPointOnCurve p1(to, pcurve);
        if (p0.NbPoints() == 0 || p1.NbPoints() == 0) return false;
        const double a = p0.LowerDistanceParameter();
        const double b = p1.LowerDistanceParameter();
        if (std::abs(a - b) <= Precision::PConfusion()) return false;
        range = {std::min(a, b), std::max(a, b)};
        return true;
      }
    }
    return false;
  }

  // The (u, v) point where a coedge starts (start true) or ends, from its pcurve.
  bool EndUV(const CoedgeData& c, bool start, gp_Pnt2d& uv) const {
    const EdgeData& e = body_.edges[static_cast<size_t>(c.edge)];
    if (!c.pcurve || !e.curve) return false;
    const auto& [first, last] = ranges_[static_cast<size_t>(c.edge)];
    // Pcurves run like the edge's curve: a coedge along it starts at `first`.
    const bool along = c.forward == e.curve_forward;
    uv = c.pcurve->Curve()->Value(along == start ? first : last);
    return true;
  }

  // Curve parameters of an edge's ends from its vertices.
  Status FindParams(const CurveRef& held, int v_first, int v_last, double& first,
                    double& last) const {
    const Handle(Geom_Curve)& curve = held->Curve();
    const double low = curve->FirstParameter();
    const double high = curve->LastParameter();
    if (v_first < 0 || v_last < 0) {
      if (Precision::IsInfinite(low) || Precision::IsInfinite(high)) return Status::kBadArgument;
      first = low;
      last = high;
      return Status::kOk;
    }
    auto project = [&](int v, double& t) {
      const VertexData& vd = body_.vertices[static_cast<size_t>(v)];
      return ProjectOnCurve(held, vd.point, t);
    };
    if (!project(v_first, first)) return Status::kNoSolution;
    if (v_first == v_last) {
      if (!curve->IsPeriodic()) {
        first = low;
        last = high;
        return Status::kOk;
      }
      last = first + curve->Period();
      return Status::kOk;
    }
    if (!project(v_last, last)) return Status::kNoSolution;
    if (curve->IsPeriodic()) {
      while (last <= first) last += curve->Period();
      while (last - first > curve->Period()) last -= curve->Period();
    } else if (curve->IsClosed() && last <= first) {
      // A closed curve's seam point projects to either end.
      if (std::abs(last - low) < Precision::PConfusion()) last = high;
      if (std::abs(first - high) < Precision::PConfusion()) first = low;
    }
    return last > first ? Status::kOk : Status::kBadArgument;
  }

  Status MakeFace(size_t index) {
    const FaceData& fd = body_.faces[index];
    if (!fd.surface) return Status::kBadArgument;
    const Handle(Geom_Surface)& surface = fd.surface->Surface();
    if (surface.IsNull()) return Status::kBadArgument;
    const double tol = RequestedTolerance(fd.tolerance);
    TopoDS_Face face;
    if (fd.loops.empty()) {
      // A face without loops covers its surface's whole natural domain.
      BRepBuilderAPI_MakeFace maker(surface, Precision::Confusion());
      if (!maker.IsDone()) return Status::kAlgorithmFailed;
      face = maker.Face();
      builder_.UpdateFace(face, tol);
    } else {
      builder_.MakeFace(face, surface, tol);
      StartFaceEdges();
      // Coedges without a pcurve: the edge, its orientation in the wire, the wire and the place
      // in it.
      struct Missing {
        int edge;
        TopAbs_Orientation orientation;
        size_t wire, place;
      };
      std::vector<Missing> missing;
      std::vector<TopoDS_Wire> wires;
      std::vector<size_t> wire_sizes;
      for (const LoopData& loop : fd.loops) {
        TopoDS_Wire wire;
        builder_.MakeWire(wire);
        // The engine lays wires out on the surface taken forward: a reversed face's loop runs
        // the other way round, so its coedges go in reverse order.
        std::vector<const CoedgeData*> order;
        for (const CoedgeData& c : loop.coedges) order.push_back(&c);
        if (!fd.forward) std::reverse(order.begin(), order.end());
        for (size_t place = 0; place < order.size(); ++place) {
          const CoedgeData& c = *order[place];
          const EdgeData& e = body_.edges[static_cast<size_t>(c.edge)];
          // Wires are laid out on the surface taken forward; a reversed face flips them.
          const bool along_curve = (c.forward == e.curve_forward) == fd.forward;
          const TopAbs_Orientation orientation = Orient(along_curve);
          builder_.Add(wire, edges_[static_cast<size_t>(c.edge)].Oriented(orientation));
          FaceEdge& use = FaceEdgeOf(c.edge);
          ++use.uses;
          if (c.pcurve && c.has_params) {
            const double a = e.curve_forward ? c.t_start : c.t_end;
            const double b = e.curve_forward ? c.t_end : c.t_start;
            if (!(b > a)) return Status::kBadArgument;
            use.has_own_range = true;
            use.own_range = {a, b};
          }
          if (c.pcurve) {
            use.has_pcurve = true;
            (along_curve ? use.first : use.second) = c.pcurve->Curve();
            (along_curve ? use.held_first : use.held_second) = c.pcurve;
          } else {
            missing.push_back({c.edge, orientation, wires.size(), place});
          }
        }
        if (loop.coedges.empty()) {
          // An isolated vertex loop: the vertex lies inside the face.
          builder_.Add(face, vertices_[static_cast<size_t>(loop.vertex)].Oriented(TopAbs_INTERNAL));
          continue;
        }
        wire.Closed(LoopIsClosed(loop));
        builder_.Add(face, wire);
        tags_.Add(wire, loop.tag);
        wires.push_back(wire);
        wire_sizes.push_back(order.size());
      }
      // The edges with pcurves, by ascending edge index.
      std::vector<const FaceEdge*> with_pcurves;
      for (const FaceEdge& use : face_edges_)
        if (use.has_pcurve) with_pcurves.push_back(&use);
      std::sort(with_pcurves.begin(), with_pcurves.end(),
                [](const FaceEdge* a, const FaceEdge* b) { return a->edge < b->edge; });
      for (const FaceEdge* use : with_pcurves) {
        const int edge_index = use->edge;
        TopoDS_Edge& edge = edges_[static_cast<size_t>(edge_index)];
        const double etol =
            RequestedTolerance(body_.edges[static_cast<size_t>(edge_index)].tolerance);
        const bool seam = use->uses > 1;
        // The engine keeps one pcurve pair per edge and surface, not per face: an edge between
        // two faces on one surface (a periodic face split along an iso line) holds the pcurve
        // of each face by its orientation, or the second face would overwrite the first one's.
        Handle(Geom2d_Curve) first = use->first, second = use->second;
        if (!seam) {
          SurfacePCurves& other = surface_pcurves_[static_cast<size_t>(edge_index)];
          if (other.surface == surface.get()) {
            if (first.IsNull()) first = other.first;
            if (second.IsNull()) second = other.second;
          }
          other = {surface.get(), use->first, use->second};
        }
        if (!first.IsNull() && !second.IsNull()) {
          builder_.UpdateEdge(edge, first, second, face, etol);
        } else {
          builder_.UpdateEdge(edge, first.IsNull() ? second : first, face, etol);
        }
        if (use->has_own_range) {
          // The pcurves' own parameters, as the engine had them.
          builder_.Range(edge, face, use->own_range.first, use->own_range.second);
        } else if (!body_.edges[static_cast<size_t>(edge_index)].curve) {
          auto range = degenerate_range_.find(static_cast<size_t>(edge_index));
          if (range == degenerate_range_.end()) {
            std::pair<double, double> found;
            if (!DegenerateRange(fd, edge_index, found)) return Status::kBadArgument;
            range = degenerate_range_.emplace(static_cast<size_t>(edge_index), found).first;
          }
          builder_.Range(edge, face, range->second.first, range->second.second);
        }
        // The store's pcurves are parametrised like the curve by convention. That is measured, not
        // trusted: where curve and pcurve part further than the edge tolerance, the tolerance is
        // widened to what they really are (and reported); the geometry is never re-approximated.
        if (!fit_tolerances_ || !body_.edges[static_cast<size_t>(edge_index)].curve) continue;
        const size_t ei = static_cast<size_t>(edge_index);
        WidenToPCurveDeviation(ei, fd.surface, use->held_first ? use->held_first : use->held_second,
                               etol);
        if (use->held_first && use->held_second)
          WidenToPCurveDeviation(ei, fd.surface, use->held_second, etol);
      }
      ShapeFix_Edge fixer;
      // The pcurves the engine projects, per wire and place: each is then moved to meet its wire
      // (on a periodic surface, a projection lands in the first period).
      std::vector<std::vector<bool>> projected(wires.size());
      for (size_t w = 0; w < wires.size(); ++w) projected[w].assign(wire_sizes[w], false);
      for (const Missing& m : missing) {
        TopoDS_Edge edge =
            TopoDS::Edge(edges_[static_cast<size_t>(m.edge)].Oriented(m.orientation));
        if (BRep_Tool::IsClosed(edge, face)) continue;  // a seam already has both pcurves
        const FaceEdge& use = FaceEdgeOf(m.edge);
        const bool seam = use.uses > 1;
        // Given on the other coedge: of a non-seam edge, that is its pcurve; of a seam, it is one
        // side, and the wire's layout below adds the other.
        if (use.has_pcurve) continue;
        if (!AddProjectedPCurve(fixer, edge, face, seam,
                                body_.edges[static_cast<size_t>(m.edge)].curve, fd.surface))
          continue;
        if (seam) {
          PutSeamSidesByMaterial(face, edge);
        } else if (m.place < projected[m.wire].size()) {
          projected[m.wire][m.place] = true;
        }
      }
      if (!missing.empty()) {
        for (size_t w = 0; w < wires.size(); ++w)
          MeetProjectedPCurves(face, wires[w], projected[w]);
        // A pole has no curve to project: its pcurve follows from its neighbours', laid out now.
        for (const TopoDS_Wire& wire : wires) AddPolePCurves(face, wire);
      }
    }
    faces_[index] = face;
    tags_.Add(face, fd.tag);
    tags_.AddTolerance(face, tol);
    for (const LoopData& loop : fd.loops) {
      for (const CoedgeData& c : loop.coedges) {
        tags_.AddCoedge(face, edges_[static_cast<size_t>(c.edge)], c.forward, c.tag);
      }
    }
    return Status::kOk;
  }

  // Widens an edge's tolerance to the distance between its curve and a pcurve of it on the
  // surface, where they part further than the tolerance asked for.
  void WidenToPCurveDeviation(size_t edge_index, const SurfaceRef& surface, const PCurveRef& pcurve,
                              double tolerance) {
    const TopoDS_Edge& edge = edges_[edge_index];
    const auto& [first, last] = ranges_[edge_index];
    const double deviation =
        PCurveDeviation(pcurve, body_.edges[edge_index].curve, surface, first, last);
    if (deviation > tolerance && deviation > BRep_Tool::Tolerance(edge)) {
      builder_.UpdateEdge(edge, deviation * 1.001);
    }
  }

  // The engine's closure rules, read from the record rather than by mapping the built shape:
  // a wire is closed when each of its vertices ends an even number of its edges, a shell when
  // each of its edges that is not a pole bounds its faces an even number of times.
  static bool EvenCounts(std::vector<int>& items) {
    if (items.empty()) return false;
    std::sort(items.begin(), items.end());
    for (size_t i = 0; i < items.size(); ++i) {
      size_t j = i;
      while (j + 1 < items.size() && items[j + 1] == items[i]) ++j;
      if ((j - i + 1) % 2 != 0) return false;
      i = j;
    }
    return true;
  }

  bool LoopIsClosed(const LoopData& loop) const {
    std::vector<int> ends;
    for (const CoedgeData& c : loop.coedges) {
      const EdgeData& e = body_.edges[static_cast<size_t>(c.edge)];
      for (int v : {e.start, e.end})
        if (v >= 0) ends.push_back(v);
    }
    return EvenCounts(ends);
  }

  bool ShellIsClosed(const ShellData& sd) const {
    std::vector<int> uses;
    for (int f : sd.faces)
      for (const LoopData& loop : body_.faces[static_cast<size_t>(f)].loops)
        for (const CoedgeData& c : loop.coedges)
          if (body_.edges[static_cast<size_t>(c.edge)].curve) uses.push_back(c.edge);
    return EvenCounts(uses);
  }

  TopoDS_Shell MakeShell(const ShellData& sd) {
    TopoDS_Shell shell;
    builder_.MakeShell(shell);
    for (int f : sd.faces) {
      const FaceData& fd = body_.faces[static_cast<size_t>(f)];
      builder_.Add(shell, faces_[static_cast<size_t>(f)].Oriented(Orient(fd.forward)));
    }
    shell.Closed(ShellIsClosed(sd));
    tags_.Add(shell, sd.tag);
    return shell;
  }

  void CollectWidened(std::vector<ToleranceChange>& out) const {
    auto check = [&out](EntityKind kind, size_t index, int tag, double requested, double actual) {
      if (actual > requested * (1.0 + 1.0e-9)) {
        out.push_back({kind, static_cast<int>(index), tag, requested, actual});
      }
    };
    for (size_t i = 0; i < vertices_.size(); ++i) {
      check(EntityKind::kVertex, i, body_.vertices[i].tag,
            RequestedTolerance(body_.vertices[i].tolerance), BRep_Tool::Tolerance(vertices_[i]));
    }
    for (size_t i = 0; i < edges_.size(); ++i) {
      check(EntityKind::kEdge, i, body_.edges[i].tag, RequestedTolerance(body_.edges[i].tolerance),
            BRep_Tool::Tolerance(edges_[i]));
    }
    for (size_t i = 0; i < faces_.size(); ++i) {
      check(EntityKind::kFace, i, body_.faces[i].tag, RequestedTolerance(body_.faces[i].tolerance),
            BRep_Tool::Tolerance(faces_[i]));
    }
  }

  const BodyData& body_;
  ShapeTagMap& tags_;
  BRep_Builder builder_;
  std::vector<TopoDS_Vertex> vertices_;
  std::vector<TopoDS_Edge> edges_;
  std::vector<TopoDS_Face> faces_;
  std::map<size_t, std::pair<double, double>> degenerate_range_;
  // Pcurves given so far per edge on one face's surface (first: the edge taken forward).
  struct SurfacePCurves {
    const Geom_Surface* surface = nullptr;
    Handle(Geom2d_Curve) first, second;
  };
  std::vector<SurfacePCurves> surface_pcurves_;  // by edge index

  // What the coedges of the face being made give for one of its edges.
  struct FaceEdge {
    int edge = -1;
    int uses = 0;
    bool has_pcurve = false;
    // The pcurves by the edge's orientation in the face taken forward, and their holders (to
    // measure them).
    Handle(Geom2d_Curve) first, second;
    PCurveRef held_first, held_second;
    bool has_own_range = false;
    std::pair<double, double> own_range{0.0, 0.0};  // the pcurve range the record gives
  };
  // The face's edges in the order met, and each edge's place among them (-1: not met); kept from
  // face to face so that a face costs no allocation of its own.
  std::vector<FaceEdge> face_edges_;
  std::vector<int> face_edge_place_;

  void StartFaceEdges() {
    for (const FaceEdge& use : face_edges_) face_edge_place_[static_cast<size_t>(use.edge)] = -1;
    face_edges_.clear();
  }

  FaceEdge& FaceEdgeOf(int edge) {
    int& place = face_edge_place_[static_cast<size_t>(edge)];
    if (place < 0) {
      place = static_cast<int>(face_edges_.size());
      face_edges_.emplace_back();
      face_edges_.back().edge = edge;
    }
    return face_edges_[static_cast<size_t>(place)];
  }
  std::vector<std::pair<double, double>> ranges_;  // curve ranges of the edges with curves
  bool fit_tolerances_ = true;
};

// Reads a shape into a record.
class BodyReader {
 public:
  BodyReader(const TopoDS_Shape& shape, const ShapeTagMap* tags) : shape_(shape), tags_(tags) {}

  Status Read(BodyData& out) {
    MapSubShapes(shape_, maps_);
    body_.tag = tags_ ? tags_->body_tag : 0;
    ReadVertices();
    Status status = ReadEdges();
    if (status != Status::kOk) return status;
    ReadFaces();
    ReadRegions();
    out = std::move(body_);
    return Status::kOk;
  }

 private:
  int TagOf(const TopoDS_Shape& s) const { return tags_ ? tags_->Find(s) : 0; }

  void ReadVertices() {
    body_.vertices.resize(static_cast<size_t>(vertex_map_.Extent()));
    for (int i = 1; i <= vertex_map_.Extent(); ++i) {
      const TopoDS_Vertex& v = TopoDS::Vertex(vertex_map_(i));
      const gp_Pnt p = BRep_Tool::Pnt(v);
      VertexData& vd = body_.vertices[static_cast<size_t>(i - 1)];
      vd.tag = TagOf(v);
      vd.point = {p.X(), p.Y(), p.Z()};
      vd.tolerance = BRep_Tool::Tolerance(v);
    }
  }

  Status ReadEdges() {
    body_.edges.resize(static_cast<size_t>(edge_map_.Extent()));
    for (int i = 1; i <= edge_map_.Extent(); ++i) {
      TopoDS_Edge edge = TopoDS::Edge(edge_map_(i).Oriented(TopAbs_FORWARD));
      EdgeData& ed = body_.edges[static_cast<size_t>(i - 1)];
      ed.tag = TagOf(edge);
      ed.tolerance = BRep_Tool::Tolerance(edge);
      double first = 0.0;
      double last = 0.0;
      if (BRep_Tool::Degenerated(edge)) {
        BRep_Tool::Range(edge, first, last);
      } else {
        if (!BRep_Tool::IsGeometric(edge)) BRepLib::BuildCurve3d(edge);
        TopLoc_Location location;
        Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
        if (curve.IsNull()) return Status::kUnsupported;
        if (!location.IsIdentity()) {
          curve = Handle(Geom_Curve)::DownCast(curve->Transformed(location.Transformation()));
        }
        // A trimmed piece of a periodic curve moves its ends into the basis' first period (a
        // sphere's seam over [-pi/2, pi/2] becomes [3 pi/2, 5 pi/2]) while the edge keeps its
        // range and its pcurves their parameters: an edge running outside the piece's domain
        // takes the basis curve, whose parameters are the pcurves' own.
        if (auto trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve);
            !trimmed.IsNull() && trimmed->BasisCurve()->IsPeriodic() &&
            (first < trimmed->FirstParameter() - Precision::PConfusion() ||
             last > trimmed->LastParameter() + Precision::PConfusion())) {
          curve = trimmed->BasisCurve();
        }
        ed.curve = CurveGeom::Make(curve);
      }
      ed.t_start = first;
      ed.t_end = last;
      TopoDS_Vertex v_first, v_last;
      TopExp::Vertices(edge, v_first, v_last);
      ed.start = v_first.IsNull() ? -1 : vertex_map_.FindIndex(v_first) - 1;
      ed.end = v_last.IsNull() ? -1 : vertex_map_.FindIndex(v_last) - 1;
    }
    return Status::kOk;
  }

  // Faces take the orientation under which they first appear in the shape.
  void ReadFaces() {
    body_.faces.resize(static_cast<size_t>(face_map_.Extent()));
    std::vector<char> seen(body_.faces.size(), 0);
    for (TopExp_Explorer ex(shape_, TopAbs_FACE); ex.More(); ex.Next()) {
      const int index = face_map_.FindIndex(ex.Current()) - 1;
      if (seen[static_cast<size_t>(index)]) continue;
      seen[static_cast<size_t>(index)] = 1;
      ReadFace(TopoDS::Face(ex.Current()), body_.faces[static_cast<size_t>(index)]);
    }
  }

  void ReadFace(const TopoDS_Face& face, FaceData& fd) {
    fd.tag = TagOf(face);
    // Elementary surfaces are kept in the form their records describe, so that a record read
    // from the face's surface matches its pcurves.
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    const CanonicalMap canonical = CanonicalForm(surface);
    fd.surface = SurfaceGeom::Make(canonical.surface.IsNull() ? surface : canonical.surface);
    fd.forward = (face.Orientation() != TopAbs_REVERSED) != canonical.flips_normal();
    fd.tolerance = BRep_Tool::Tolerance(face);
    for (TopoDS_Iterator wires(face); wires.More(); wires.Next()) {
      if (wires.Value().ShapeType() == TopAbs_VERTEX) {
        LoopData loop;
        loop.vertex = vertex_map_.FindIndex(wires.Value()) - 1;
        fd.loops.push_back(std::move(loop));
        continue;
      }
      if (wires.Value().ShapeType() != TopAbs_WIRE) continue;
      LoopData loop;
      loop.tag = TagOf(wires.Value());
      for (TopoDS_Iterator edges(wires.Value()); edges.More(); edges.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges.Value());
        const TopAbs_Orientation o = edge.Orientation();
        if (o == TopAbs_EXTERNAL) continue;
        CoedgeData c;
        c.edge = edge_map_.FindIndex(edge) - 1;
        c.forward = o != TopAbs_REVERSED;
        c.tag = tags_ ? tags_->FindCoedge(face, edge, c.forward) : 0;
        double first = 0.0;
        double last = 0.0;
        c.pcurve = PCurveGeom::Make(
            MapPCurve(BRep_Tool::CurveOnSurface(edge, face, first, last), canonical));
        // A pcurve over other parameters than its edge's keeps them (the edge runs with its
        // curve here).
        if (const EdgeData& ed = body_.edges[static_cast<size_t>(c.edge)];
            c.pcurve && last > first && (first != ed.t_start || last != ed.t_end)) {
          c.has_params = true;
          c.t_start = first;
          c.t_end = last;
        }
        // A pole's edge has no curve to hold its parameters: its pcurve is cut to the edge's
        // range (the shape's pcurve is often a whole iso line), so that it holds them too.
        if (BRep_Tool::Degenerated(edge) && last > first) {
          PCurveRef over;
          if (PCurveOverInterval(c.pcurve, first, last, over) == Status::kOk) c.pcurve = over;
        }
        loop.coedges.push_back(std::move(c));
      }
      if (face.Orientation() == TopAbs_REVERSED)
        std::reverse(loop.coedges.begin(), loop.coedges.end());
      ChainLoop(loop);
      if (!loop.coedges.empty()) fd.loops.push_back(std::move(loop));
    }
  }

  // Puts a loop's coedges in chain order (each starting where the one before ends), starting
  // from the first; a wire stored out of order in the shape is put right, one that cannot be
  // chained is left as it is (the check reports it).
  void ChainLoop(LoopData& loop) const {
    const size_t n = loop.coedges.size();
    auto head = [this](const CoedgeData& c) {
      const EdgeData& e = body_.edges[static_cast<size_t>(c.edge)];
      return c.forward ? e.start : e.end;
    };
    auto tail = [this](const CoedgeData& c) {
      const EdgeData& e = body_.edges[static_cast<size_t>(c.edge)];
      return c.forward ? e.end : e.start;
    };
    bool chained = true;
    for (size_t i = 0; i < n && chained; ++i) {
      chained = tail(loop.coedges[i]) == head(loop.coedges[(i + 1) % n]);
    }
    if (chained || n < 2) return;
    // Depth-first search for an order that closes: closed edges and seams meet at one vertex
    // several times, so the first coedge that fits is not always the right one.
    std::vector<size_t> path{0};
    std::vector<char> used(n, 0);
    std::vector<size_t> next_try{0};
    used[0] = 1;
    int budget = 100000;
    while (path.size() < n || tail(loop.coedges[path.back()]) != head(loop.coedges[0])) {
      if (--budget < 0) return;
      if (path.size() == n) {
        used[path.back()] = 0;
        path.pop_back();
        next_try.pop_back();
        if (path.empty()) return;
        continue;
      }
      const int end = tail(loop.coedges[path.back()]);
      size_t k = next_try.back();
      while (k < n && (used[k] || head(loop.coedges[k]) != end)) ++k;
      if (k < n) {
        next_try.back() = k + 1;
        used[k] = 1;
        path.push_back(k);
        next_try.push_back(0);
      } else {
        used[path.back()] = 0;
        path.pop_back();
        next_try.pop_back();
        if (path.empty()) return;
      }
    }
    std::vector<CoedgeData> ordered;
    for (size_t k : path) ordered.push_back(loop.coedges[k]);
    loop.coedges = std::move(ordered);
  }

  ShellData ReadShell(const TopoDS_Shape& shell, std::vector<char>& face_used) {
    ShellData sd;
    sd.tag = TagOf(shell);
    for (TopExp_Explorer ex(shell, TopAbs_FACE); ex.More(); ex.Next()) {
      const int index = face_map_.FindIndex(ex.Current()) - 1;
      if (face_used[static_cast<size_t>(index)]) continue;
      face_used[static_cast<size_t>(index)] = 1;
      sd.faces.push_back(index);
    }
    return sd;
  }

  // The edges (indices of the body's edges) as shells of wire edges, one for each set of them
  // connected through shared vertices, in the order of their first edge.
  std::vector<ShellData> ConnectedGroups(const std::vector<int>& edges) const {
    std::vector<int> parent(body_.vertices.size());
    for (size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<int>(i);
    auto find = [&](int v) {
      while (parent[static_cast<size_t>(v)] != v)
        v = parent[static_cast<size_t>(v)] =
            parent[static_cast<size_t>(parent[static_cast<size_t>(v)])];
      return v;
    };
    for (int e : edges) {
      const EdgeData& edge = body_.edges[static_cast<size_t>(e)];
      if (edge.start >= 0 && edge.end >= 0)
        parent[static_cast<size_t>(find(edge.start))] = find(edge.end);
    }
    std::vector<ShellData> groups;
    std::map<int, size_t> group_of_root;
    for (int e : edges) {
      const EdgeData& edge = body_.edges[static_cast<size_t>(e)];
      const int end = edge.start >= 0 ? edge.start : edge.end;
      // An edge without vertices (a closed curve of none) is a group of its own.
      const int root = end >= 0 ? find(end) : -1 - e;
      const auto [at, added] = group_of_root.emplace(root, groups.size());
      if (added) groups.emplace_back();
      groups[at->second].wire_edges.push_back(e);
    }
    return groups;
  }

  void ReadRegions() {
    RegionData exterior;
    exterior.tag = tags_ ? tags_->exterior_region_tag : 0;
    std::vector<RegionData> solids;
    size_t cavities = 0;
    std::vector<char> face_used(body_.faces.size(), 0);
    std::vector<char> edge_used(body_.edges.size(), 0);
    bool has_sheet = false;
    bool has_wire = false;
    bool has_vertex = false;
    for (TopExp_Explorer ex(shape_, TopAbs_SOLID); ex.More(); ex.Next()) {
      const TopoDS_Solid& solid = TopoDS::Solid(ex.Current());
      // A solid without a face bounds nothing: as a solid region with no shell it would fill
      // all of space. It holds nothing to keep, so it makes no region.
      if (!TopExp_Explorer(solid, TopAbs_FACE).More()) continue;
      RegionData region;
      region.solid = true;
      region.tag = TagOf(solid);
      const TopoDS_Shell outer = BRepClass3d::OuterShell(solid);
      if (!outer.IsNull()) region.shells.push_back(ReadShell(outer, face_used));
      for (TopoDS_Iterator it(solid); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_SHELL || it.Value().IsSame(outer)) continue;
        region.shells.push_back(ReadShell(it.Value(), face_used));
        ++cavities;
      }
      solids.push_back(std::move(region));
    }
    for (TopExp_Explorer ex(shape_, TopAbs_SHELL, TopAbs_SOLID); ex.More(); ex.Next()) {
      ShellData sd = ReadShell(ex.Current(), face_used);
      if (!sd.faces.empty()) {
        exterior.shells.push_back(std::move(sd));
        has_sheet = true;
      }
    }
    for (TopExp_Explorer ex(shape_, TopAbs_FACE, TopAbs_SHELL); ex.More(); ex.Next()) {
      const int index = face_map_.FindIndex(ex.Current()) - 1;
      if (face_used[static_cast<size_t>(index)]) continue;
      face_used[static_cast<size_t>(index)] = 1;
      ShellData sd;
      sd.faces.push_back(index);
      exterior.shells.push_back(std::move(sd));
      has_sheet = true;
    }
    size_t edges_in_faces = 0;
    for (TopExp_Explorer ex(shape_, TopAbs_FACE); ex.More(); ex.Next()) {
      for (TopExp_Explorer ee(ex.Current(), TopAbs_EDGE); ee.More(); ee.Next()) {
        char& used = edge_used[static_cast<size_t>(edge_map_.FindIndex(ee.Current()) - 1)];
        edges_in_faces += used ? 0 : 1;
        used = 1;
      }
    }
    // When the faces hold every edge there are no wire edges to look for.
    const bool may_have_wire_edges = edges_in_faces < edge_used.size();
    auto read_wire_edges = [&](const TopoDS_Shape& holder, ShellData& sd) {
      for (TopExp_Explorer ee(holder, TopAbs_EDGE); ee.More(); ee.Next()) {
        const int index = edge_map_.FindIndex(ee.Current()) - 1;
        if (edge_used[static_cast<size_t>(index)]) continue;
        edge_used[static_cast<size_t>(index)] = 1;
        sd.wire_edges.push_back(index);
      }
    };
    for (TopExp_Explorer ex(shape_, TopAbs_WIRE, TopAbs_FACE); may_have_wire_edges && ex.More();
         ex.Next()) {
      ShellData sd;
      sd.tag = TagOf(ex.Current());
      read_wire_edges(ex.Current(), sd);
      if (!sd.wire_edges.empty()) {
        exterior.shells.push_back(std::move(sd));
        has_wire = true;
      }
    }
    if (may_have_wire_edges) {
      ShellData loose;
      read_wire_edges(shape_, loose);
      // Edges of no wire: one shell for each set of them connected through their vertices, as
      // the kernel's wire bodies are made (a shell is connected; one engine wire of edges that
      // do not meet is no valid wire).
      for (ShellData& sd : ConnectedGroups(loose.wire_edges)) {
        exterior.shells.push_back(std::move(sd));
        has_wire = true;
      }
    }
    for (TopExp_Explorer ex(shape_, TopAbs_VERTEX, TopAbs_EDGE); ex.More(); ex.Next()) {
      ShellData sd;
      sd.vertex = vertex_map_.FindIndex(ex.Current()) - 1;
      exterior.shells.push_back(std::move(sd));
      has_vertex = true;
    }
    body_.regions.clear();
    body_.regions.push_back(std::move(exterior));
    for (RegionData& r : solids) body_.regions.push_back(std::move(r));
    for (size_t c = 0; c < cavities; ++c) {
      RegionData cavity;
      if (tags_ && c < tags_->cavity_region_tags.size()) cavity.tag = tags_->cavity_region_tags[c];
      body_.regions.push_back(std::move(cavity));
    }
    const int kinds =
        (solids.empty() ? 0 : 1) + (has_sheet ? 1 : 0) + (has_wire ? 1 : 0) + (has_vertex ? 1 : 0);
    if (kinds > 1) {
      body_.type = BodyType::kGeneral;
    } else if (!solids.empty()) {
      body_.type = BodyType::kSolid;
    } else if (has_sheet) {
      body_.type = BodyType::kSheet;
    } else if (has_wire) {
      body_.type = BodyType::kWire;
    } else if (has_vertex) {
      body_.type = BodyType::kAcorn;
    } else {
      body_.type = BodyType::kEmpty;
    }
  }

  const TopoDS_Shape& shape_;
  const ShapeTagMap* tags_;
  BodyData body_;
  // The vertices, edges and faces in the order the engine's explorer meets them.
  SubShapeMaps maps_;
  TopTools_IndexedMapOfShape& vertex_map_ = maps_.vertices;
  TopTools_IndexedMapOfShape& edge_map_ = maps_.edges;
  TopTools_IndexedMapOfShape& face_map_ = maps_.faces;
};

}  // namespace

Status BodyToShape(const BodyData& body, TopoDS_Shape& shape, ShapeTagMap& tags,
                   std::vector<ToleranceChange>* widened, bool fit_tolerances) {
  if (!IsWellFormed(body)) return Status::kBadArgument;
  // The tags are built in place: an assignment would copy the engine's maps inside them.
  tags = ShapeTagMap{};
  const Status status = Guarded([&]() {
    std::vector<ToleranceChange> local_widened;
    TopoDS_Shape local_shape;
    ShapeBuilder builder(body, tags, fit_tolerances);
    const Status built = builder.Build(local_shape, &local_widened);
    if (built != Status::kOk) return built;
    shape = local_shape;
    if (widened) *widened = std::move(local_widened);
    return Status::kOk;
  });
  if (status != Status::kOk) tags = ShapeTagMap{};
  return status;
}

Status FindMissingRanges(BodyData& body) {
  if (!IsWellFormed(body)) return Status::kBadArgument;
  bool missing = false;
  for (const EdgeData& e : body.edges) missing = missing || !e.has_params;
  if (!missing) return Status::kOk;
  return Guarded([&]() {
    ShapeTagMap tags;
    TopoDS_Shape shape;
    ShapeBuilder builder(body, tags, false);
    const Status built = builder.Build(shape, nullptr);
    if (built != Status::kOk) return built;
    std::vector<std::pair<double, double>> found(body.edges.size());
    for (size_t i = 0; i < body.edges.size(); ++i)
      BRep_Tool::Range(builder.edges()[i], found[i].first, found[i].second);
    for (size_t i = 0; i < body.edges.size(); ++i) {
      EdgeData& e = body.edges[i];
      if (e.has_params) continue;
      e.has_params = true;
      e.t_start = e.curve_forward ? found[i].first : found[i].second;
      e.t_end = e.curve_forward ? found[i].second : found[i].first;
    }
    return Status::kOk;
  });
}

Status ShapeToBody(const TopoDS_Shape& shape, const ShapeTagMap* tags, BodyData& body) {
  if (shape.IsNull()) return Status::kBadArgument;
  return Guarded([&]() {
    BodyData local;
    BodyReader reader(shape, tags);
    const Status status = reader.Read(local);
    if (status == Status::kOk) body = std::move(local);
    return status;
  });
}

Status LoadBrepShape(const std::string& path, TopoDS_Shape& shape) {
  return Guarded([&]() {
    TopoDS_Shape local;
    BRep_Builder builder;
    if (!BRepTools::Read(local, path.c_str(), builder) || local.IsNull()) return Status::kFileError;
    shape = local;
    return Status::kOk;
  });
}

Status LoadBrepFile(const std::string& path, BodyData& body) {
  TopoDS_Shape shape;
  const Status status = LoadBrepShape(path, shape);
  if (status != Status::kOk) return status;
  return ShapeToBody(shape, nullptr, body);
}

}  // namespace occt
}  // namespace zilkmil
