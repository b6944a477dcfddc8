// The check of a body the peer built: its faces at risk through the engine's analyzer and their
// areas.
#include "peer_body_check.h"

#include <BRepBndLib.hxx>
#include <BRepCheck.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <cmath>
#include <sstream>
#include <string>

#include "dravo/zilk_brep_exporter.h"

namespace {

// A box this fraction of a period from a seam line, or this near a whole period wide or none, puts
// a face at risk: the placement's own margin is a millionth of the period.
constexpr double kNearSeam = 1e-4;
// The built area must be the source's within this fraction of it.
constexpr double kAmountTolerance = 1e-6;
// The engine's integration is asked a hundredth of that: its own error estimate is optimistic on
// rational B-spline faces by up to twenty times.
constexpr double kIntegrationError = 1e-8;

// "face 3 of 12 (on its Geom_ConicalSurface)"
std::string FaceName(size_t index, size_t count, const TopoDS_Face& face) {
  std::string name = "face " + std::to_string(index + 1) + " of " + std::to_string(count);
  const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
  if (!surface.IsNull()) name += std::string(" (on its ") + surface->DynamicType()->Name() + ")";
  return name;
}

// The first fault in the list, in the engine's words; empty when there is none.
std::string FirstFault(const BRepCheck_ListOfStatus& statuses) {
  for (BRepCheck_ListOfStatus::Iterator it(statuses); it.More(); it.Next()) {
    if (it.Value() == BRepCheck_NoError) continue;
    std::ostringstream words;
    BRepCheck::Print(it.Value(), words);
    std::string text = words.str();
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
  }
  return std::string();
}

// The first fault the analyzer found on the shape itself or in any of its contexts.
std::string FaultOf(const BRepCheck_Analyzer& analyzer, const TopoDS_Shape& shape) {
  const Handle(BRepCheck_Result)& result = analyzer.Result(shape);
  if (result.IsNull()) return std::string();
  std::string fault = FirstFault(result->Status());
  for (result->InitContextIterator(); fault.empty() && result->MoreShapeInContext();
       result->NextShapeInContext()) {
    fault = FirstFault(result->StatusOnShape());
  }
  return fault;
}

// The first fault on the face or on the wires, edges and vertices in it.
std::string FaultInFace(const BRepCheck_Analyzer& analyzer, const TopoDS_Face& face) {
  std::string fault = FaultOf(analyzer, face);
  for (const TopAbs_ShapeEnum kind : {TopAbs_WIRE, TopAbs_EDGE, TopAbs_VERTEX}) {
    TopTools_IndexedMapOfShape parts;
    TopExp::MapShapes(face, kind, parts);
    for (int i = 1; fault.empty() && i <= parts.Extent(); ++i) fault = FaultOf(analyzer, parts(i));
  }
  return fault.empty() ? std::string("a fault in it") : fault;
}

// What the engine's precision alone may move a face's area by: a boundary moved by the precision
// changes the area by at most that times the boundary's length, which the face's box bounds (its
// twelve edges) for a face that fits it without folds. It matters only for faces within a few
// thousand times the precision, where a millionth of the area is below what the file's numbers
// can carry.
double PrecisionFloor(const TopoDS_Face& face) {
  Bnd_Box box;
  BRepBndLib::Add(face, box, Standard_False);
  if (box.IsVoid()) return 0.0;
  double x0, y0, z0, x1, y1, z1;
  box.Get(x0, y0, z0, x1, y1, z1);
  return Precision::Confusion() * 4.0 * ((x1 - x0) + (y1 - y0) + (z1 - z0));
}

double Area(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(shape, props, kIntegrationError);
  return props.Mass();
}

bool Near(double built, double source, double floor) {
  return std::fabs(built - source) <= kAmountTolerance * std::fabs(source) + floor;
}

std::string Number(double value) {
  std::ostringstream text;
  text.precision(9);
  text << value;
  return text.str();
}

}  // namespace

bool PeerFaceAtRisk(const Handle(Geom_Surface) & surface, const double* box,
                    const PeerPlacedCurves& placed) {
  const bool periodic[2] = {surface->IsUPeriodic() == Standard_True,
                            surface->IsVPeriodic() == Standard_True};
  // Off a periodic surface every curve, a pole's included, has one place.
  if (!periodic[0] && !periodic[1]) return false;
  if (placed.pole) return true;
  if (box == nullptr) return true;
  double first[2] = {0, 0}, last[2] = {0, 0};
  surface->Bounds(first[0], last[0], first[1], last[1]);
  for (int d = 0; d < 2; ++d) {
    if (!periodic[d]) continue;
    const double period = d == 0 ? surface->UPeriod() : surface->VPeriod();
    const double near = kNearSeam * period, width = box[2 * d + 1] - box[2 * d];
    if (width < near || (!placed.seam && width > period - near && width < period)) return true;
    // A face narrower than a period takes each curve into its box, which leaves no choice; a
    // face closed by a seam chains them, and a curve near the seam line may go to either side.
    if (!placed.seam) continue;
    for (const gp_Pnt2d& middle : placed.middles) {
      // How far the middle lies from the nearest seam line.
      const double from = (d == 0 ? middle.X() : middle.Y()) - first[d];
      const double offset = from - std::floor(from / period) * period;
      if (std::min(offset, period - offset) < near) return true;
    }
  }
  return false;
}

std::string PeerCheckBuiltBody(const PeerMadeFaces& faces, const std::vector<bool>& atRisk,
                               ZILKBRepExporter& exporter, double scale) {
  for (size_t i = 0; i < faces.size() && i < atRisk.size(); ++i) {
    if (!atRisk[i]) continue;
    const TopoDS_Face& face = faces[i].second;
    const BRepCheck_Analyzer analyzer(face);
    if (!analyzer.IsValid()) {
      return FaceName(i, faces.size(), face) +
             " is not valid to the engine: " + FaultInFace(analyzer, face);
    }
    double source = 0.0;
    if (exporter.GetFaceArea(faces[i].first, source).IsFailure()) continue;
    source *= scale * scale;
    const double area = Area(face);
    if (Near(area, source, PrecisionFloor(face))) continue;
    return FaceName(i, faces.size(), face) + " has an area of " + Number(area) +
           " where the source's face has " + Number(source);
  }
  return std::string();
}
