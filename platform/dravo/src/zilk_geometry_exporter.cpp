// ZILKGeometryExporter: type-name constants and the base answers (nothing offered).
#include "dravo/zilk_geometry_exporter.h"

#include "zilk_not_offered.h"

// Names the kinds of geometry an identifier can carry and refuses each geometry question with
// kNotOffered. A derived exporter overrides the questions it can answer; the rest keep this
// refusal, which writes to no output. A reader therefore has to test the result before it uses a
// number, pointer or flag. Calls that hand out arrays come in pairs, a Get and a Delete, and both
// halves have to be overridden together.
const char* const ZILKGeometryExporter::ZILKGeometryTypePoint = "ZILKGeometryTypePoint";
const char* const ZILKGeometryExporter::ZILKGeometryTypeCurve = "ZILKGeometryTypeCurve";
// Parameter-space curves have a name of their own, so that a 2D and a 3D curve carrying the same
// number can be told apart.
const char* const ZILKGeometryExporter::ZILKGeometryTypePCurve = "ZILKGeometryTypePCurve";
const char* const ZILKGeometryExporter::ZILKGeometryTypeSurface = "ZILKGeometryTypeSurface";

using zilk_detail::kNotOffered;

// The base holds no arrays, so a derived exporter that allocates them must free what is left in
// its own destructor.
ZILKGeometryExporter::~ZILKGeometryExporter() = default;

ZILPResult ZILKGeometryExporter::GetCartesianPointData(const ZILKIdentifier&, double&, double&,
                                                       double&) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetCurveType(const ZILKIdentifier&, int&) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetCurveDomain(const ZILKIdentifier&, double&, double&) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetCurveParameterization(const ZILKIdentifier&, double&, double&,
                                                          bool&) {
  // No identity map is filled in: scale, shift and direction stay as they were and must not be
  // applied after this result.
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetLinearCurveData(const ZILKIdentifier&, double*, double*) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetEllipticalCurveData(const ZILKIdentifier&, double&, double&,
                                                        double*, double*, double*) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetNurbsCurveData(const ZILKIdentifier&, int&, int&, double*&,
                                                   int&, double*&, int*&, double*&, int&) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::DeleteNurbsCurveData(double*&, double*&, int*&, double*&) {
  // The base Get hands out nothing, so nothing is freed. If only the Get were overridden, its
  // arrays would end up here and stay allocated.
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetPCurveType(const ZILKIdentifier&, int&) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetPCurveParameterization(const ZILKIdentifier&, double&, double&,
                                                           bool&) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetNurbsPCurveData(const ZILKIdentifier&, int&, int&, double*&,
                                                    int&, double*&, int*&, double*&, int&) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::DeleteNurbsPCurveData(double*&, double*&, int*&, double*&) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetSurfaceType(const ZILKIdentifier&, int&) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetSurfaceParameterization(const ZILKIdentifier&, double*, bool&) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetSurfaceSpan(const ZILKIdentifier&, double*, double*) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetPlanarSurfaceData(const ZILKIdentifier&, double*, double*,
                                                      double*) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetSphericalSurfaceData(const ZILKIdentifier&, double&, double*,
                                                         double*, double*) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetConicalSurfaceData(const ZILKIdentifier&, double&, double&,
                                                       double&, double*, double*, double*) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetToroidalSurfaceData(const ZILKIdentifier&, double&, double&,
                                                        int&, double*, double*, double*) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetRevolvedSurfaceData(const ZILKIdentifier&, double*, double*,
                                                        ZILKIdentifier&) {
  // The profile is handed over as an identifier, not as data, so a reader follows up with the
  // curve questions. The same holds for the extruded surface, and for the base of an offset
  // surface with the surface questions.
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetExtrudedSurfaceData(const ZILKIdentifier&, double*,
                                                        ZILKIdentifier&) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetOffsetSurfaceData(const ZILKIdentifier&, double&,
                                                      ZILKIdentifier&) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::GetNurbsSurfaceData(const ZILKIdentifier&, int&, int&, int&, int&,
                                                     double*&, double*&, int&, double*&, int*&,
                                                     int&, double*&, int*&, int&, int&) {
  return kNotOffered;
}
ZILPResult ZILKGeometryExporter::DeleteNurbsSurfaceData(double*&, double*&, double*&, int*&,
                                                        double*&, int*&) {
  // The order differs from the curve version: weights come second here, but last there. Both are
  // double pointers, so the compiler does not notice when they are swapped with knots.
  return kNotOffered;
}
