// Value records and curve, surface and entity definition records of the kernel-interface
// library. Layouts are fixed (checked by static_assert): callers exchange them by value or by
// address and some read fields at given byte offsets.
#pragma once

#include <cstddef>

#include "zilkmil/zilkmil_codes.h"

// ---- Enumerations passed as 4-byte integers -------------------------------------------------
typedef int ZILKMILTplgySenseEnm;     // zilkmil::kSense... (0 forward, 1 reversed, 2 none)
typedef int ZILKMILBodyFaultsEnm;     // zilkmil::kTplgyFault...
typedef int ZILKMILLoopTypeEnm;       // zilkmil::kLoopType...
typedef int ZILKMILParamLimitEnm;     // zilkmil::kParamLimit...
typedef int ZILKMILAttbDefnClassEnm;  // zilkmil::kAttribDefClass...
typedef int ZILKMILAttbFieldTypeEnm;  // zilkmil::kField...

// ---- Value records (doubles only) ------------------------------------------------------------
struct ZILKMILVector {
  double x = 0.0, y = 0.0, z = 0.0;
  // Exact comparison of the three coordinates.
  bool operator==(const ZILKMILVector& o) const { return x == o.x && y == o.y && z == o.z; }
  bool operator!=(const ZILKMILVector& o) const { return !(*this == o); }
};

struct ZILKMILUVPoint {
  double u = 0.0, v = 0.0;
};

struct ZILKMILDomain {
  double low = 0.0, high = 0.0;
};

// A parameter rectangle: u low, v low, u high, v high.
struct ZILKMILSpan {
  double u_low = 0.0, v_low = 0.0, u_high = 0.0, v_high = 0.0;
};

// An axis-aligned box: low corner, then high corner.
struct ZILKMILBox {
  double x_low = 0.0, y_low = 0.0, z_low = 0.0, x_high = 0.0, y_high = 0.0, z_high = 0.0;
};

// A point: its position first.
struct ZILKMILPointDef {
  ZILKMILVector position;
};

struct ZILKMILSingleAxisDef {
  ZILKMILVector location;
  ZILKMILVector axis{0.0, 0.0, 1.0};
};

struct ZILKMILDualAxisDef {
  ZILKMILVector location;
  ZILKMILVector axis{0.0, 0.0, 1.0};
  ZILKMILVector ref_direction{1.0, 0.0, 0.0};
};

// A 4x4 transform stored row by row: rows 0-2, columns 0-2 the linear part, column 3 the
// translation; row 3 three perspective terms, then the reciprocal of the scale. Identity by
// default.
struct ZILKMILMorphDef {
  double matrix[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};

// The six integers of the native version: major, minor, build, schema, release, patch.
struct ZILKMILNativeSystemVersion {
  int value[6] = {0, 0, 0, 0, 0, 0};
};

// ---- Curve definitions --------------------------------------------------------------------------
struct ZILKMILLineDef {
  ZILKMILVector location;
  ZILKMILVector direction{0.0, 0.0, 1.0};
};

struct ZILKMILCircleDef {
  ZILKMILDualAxisDef basis;  // centre, normal, reference direction
  double radius = 0.0;
};

struct ZILKMILEllipseDef {
  ZILKMILDualAxisDef basis;  // centre, normal, major direction
  double major_radius = 0.0;
  double minor_radius = 0.0;
};

// B-spline curve: distinct knots with multiplicities. Arrays filled by the library are released
// with ZILKMILBSplCrvMemoryFree; arrays the caller fills stay the caller's.
struct ZILKMILBSplCrvDef {
  int degree = 0;
  int n_vertices = 0;
  int vertex_dim = 3;  // 3, or 4 when rational (x, y, z, w); 2 or 3 for 2D curves
  ZILKMILLogical is_rational = 0;
  double* vertex = nullptr;
  int n_knots = 0;
  int* knot_mult = nullptr;
  double* knot = nullptr;
  int form = 0;
  int knot_type = 0;
  ZILKMILLogical is_periodic = 0;
  ZILKMILLogical is_closed = 0;
  int self_intersecting = 0;
};

// A trimmed curve: its basis curve first, then the trimming points and parameters.
struct ZILKMILTrimCurveDef {
  int basis_curve = 0;
  ZILKMILVector point_1;
  ZILKMILVector point_2;
  double parm_1 = 0.0;
  double parm_2 = 0.0;
};

// A pcurve: a 2D curve in the parameter space of a surface.
struct ZILKMILPCurveDef {
  int curve_2d = 0;
  int surface = 0;
};

// One direction of a parametrisation: range, end kinds (0 open, 1 degenerate, other bounded),
// then the form flag (1: parameter used directly / never split).
struct ZILKMILParamDef {
  double low = 0.0;
  double high = 0.0;
  ZILKMILParamLimitEnm low_kind = 0;
  ZILKMILParamLimitEnm high_kind = 0;
  int form = 0;
};

// ---- Surface definitions
// -------------------------------------------------------------------------
struct ZILKMILPlaneDef {
  ZILKMILDualAxisDef basis;
};
struct ZILKMILSphereDef {
  ZILKMILDualAxisDef basis;
  double radius = 0.0;
};
struct ZILKMILCylinderDef {
  ZILKMILDualAxisDef basis;
  double radius = 0.0;
};
// A cone: the radius where the basis plane cuts it, and the half angle (radians).
struct ZILKMILConeDef {
  ZILKMILDualAxisDef basis;
  double radius = 0.0;
  double half_angle = 0.0;
};
struct ZILKMILTorusDef {
  ZILKMILDualAxisDef basis;
  double major_radius = 0.0;
  double minor_radius = 0.0;
};
struct ZILKMILSweptSurfaceDef {
  ZILKMILVector direction;
  int profile = 0;
};
struct ZILKMILSpunSurfaceDef {
  ZILKMILVector axis_point;
  ZILKMILVector axis_direction{0.0, 0.0, 1.0};
  int profile = 0;
};
struct ZILKMILOffsetSurfaceDef {
  double distance = 0.0;
  int base_surface = 0;
};
struct ZILKMILBlendSurfDef {
  int support_1 = 0;
  int support_2 = 0;
  double range_1 = 0.0;
  double range_2 = 0.0;
  int spine = 0;
  double radius_1 = 0.0;
  double radius_2 = 0.0;
};

// B-spline surface: vertices row after row (the v vertices of the first u index first).
struct ZILKMILBSplSrfDef {
  int u_degree = 0;
  int v_degree = 0;
  int n_u_vertices = 0;
  int n_v_vertices = 0;
  int vertex_dim = 3;
  ZILKMILLogical is_rational = 0;
  double* vertex = nullptr;
  int form = 0;
  int n_u_knots = 0;
  int n_v_knots = 0;
  double* u_knot = nullptr;
  double* v_knot = nullptr;
  int* u_knot_mult = nullptr;
  int* v_knot_mult = nullptr;
  int u_knot_type = 0;
  int v_knot_type = 0;
  ZILKMILLogical is_u_periodic = 0;
  ZILKMILLogical is_v_periodic = 0;
  ZILKMILLogical is_u_closed = 0;
  ZILKMILLogical is_v_closed = 0;
  int self_intersecting = 0;
  int convexity = 0;
  int reserved = 0;
};

// Trimming data of a surface: n trim curves with their intervals, loop and set numbers.
struct ZILKMILSurfaceTrimDataDef {
  int n_curves = 0;
  int* curves = nullptr;
  ZILKMILDomain* intervals = nullptr;
  int* loop_numbers = nullptr;
  int* set_numbers = nullptr;
};

// ---- Entity definitions -------------------------------------------------------------------------
// An instance: the part placed (body or assembly), its transform (0: none), the owning assembly.
struct ZILKMILInstanceDef {
  int part = 0;
  int transform = 0;
  int assembly = 0;
};

// The edge-type record: the edge's kind (zilkmil::kEdgeKind...), then the number of faces it
// bounds (0 for a wire edge), then the number of its coedges.
struct ZILKMILEdgeTypeDef {
  int kind = zilkmil::kEdgeKindOpen;
  int n_faces = 0;
  int n_coedges = 0;
};

// One fault of a check: the faulty entity, a second entity (a vertex for faults 6 and 17), the
// position, the fault code and its state.
struct ZILKMILCheckError {
  int entity = 0;
  int entity_2 = 0;
  ZILKMILVector position;
  int code = 0;
  int state = 0;
};

// ---- Layout checks --------------------------------------------------------------------------
static_assert(sizeof(ZILKMILVector) == 24, "vector layout");
static_assert(sizeof(ZILKMILSpan) == 32, "span layout");
static_assert(sizeof(ZILKMILBox) == 48, "box layout");
static_assert(sizeof(ZILKMILDualAxisDef) == 72, "axis layout");
static_assert(sizeof(ZILKMILMorphDef) == 128, "morph layout");
static_assert(sizeof(ZILKMILCheckError) == 40 && offsetof(ZILKMILCheckError, code) == 32,
              "check error layout");
static_assert(offsetof(ZILKMILBSplCrvDef, vertex) == 16 &&
                  offsetof(ZILKMILBSplCrvDef, n_knots) == 24 &&
                  offsetof(ZILKMILBSplCrvDef, is_periodic) == 56 && sizeof(ZILKMILBSplCrvDef) == 64,
              "B-spline curve layout");
static_assert(offsetof(ZILKMILBSplSrfDef, is_u_periodic) == 88 && sizeof(ZILKMILBSplSrfDef) == 104,
              "B-spline surface layout");
static_assert(offsetof(ZILKMILParamDef, low_kind) == 16 &&
                  offsetof(ZILKMILParamDef, high_kind) == 20,
              "parametrisation layout");
static_assert(offsetof(ZILKMILOffsetSurfaceDef, base_surface) == 8, "offset surface layout");
static_assert(offsetof(ZILKMILSpunSurfaceDef, profile) == 48, "spun surface layout");
static_assert(offsetof(ZILKMILSweptSurfaceDef, profile) == 24, "swept surface layout");
static_assert(offsetof(ZILKMILSurfaceTrimDataDef, set_numbers) == 32, "trim data layout");
