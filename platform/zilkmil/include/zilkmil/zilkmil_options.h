// Option records (default-constructed by the caller, then changed field by field) and result
// records of the kernel-interface library. Fields are in the order callers count them.
#pragma once

#include <cstddef>

#include "zilkmil/zilkmil_records.h"

// ---- Checks -----------------------------------------------------------------------------------
// All check options: 32-bit fields counted from 1. Field 1 is the largest number of faults to
// report (0: no limit); fields 2 to 10 are switches (1 on, 0 off) unless said otherwise.
struct ZILKMILBodyCheckOpt {
  int max_faults = 0;           // 1
  int check_geometry = 1;       // 2
  int check_boxes = 1;          // 3
  int check_face_face = 1;      // 4  faces against one another
  int check_loops = 1;          // 5
  int check_face_geometry = 1;  // 6
  int check_edges = 1;          // 7
  int check_corruption = 0;     // 8  data-structure consistency (costly)
  int check_regions = 1;        // 9  regions and shells
  int check_orientation = 1;    // 10
};

struct ZILKMILFaceCheckOpt {
  int max_faults = 0;               // 1
  int geometry_level = 2;           // 2  0 none, 1 basic, 2 full
  int check_boxes = 1;              // 3
  int check_loops = 1;              // 4
  int check_face_geometry = 1;      // 5
  int check_self_intersection = 1;  // 6
  int check_edges = 1;              // 7
  int check_vertices = 1;           // 8
  int check_size = 1;               // 9
  int check_corruption = 0;         // 10
};

struct ZILKMILEdgeCheckOpt {
  int max_faults = 0;        // 1
  int check_geometry = 1;    // 2
  int check_vertices = 0;    // 3  vertices against the curve
  int check_boxes = 1;       // 4
  int check_tolerance = 0;   // 5  curves of the coedges against the edge tolerance
  int check_coedges = 1;     // 6
  int check_size = 1;        // 7
  int check_sharp = 0;       // 8
  int check_corruption = 0;  // 9
  int reserved = 0;          // 10
};

struct ZILKMILGeomCheckOpt {
  int max_faults = 0;               // 1
  int level = 1;                    // 2  1 basic, 2 full (self-intersection included)
  int check_degeneracy = 1;         // 3
  int check_continuity = 1;         // 4
  int check_self_intersection = 0;  // 5
  int check_size = 1;               // 6
  int check_parametrisation = 1;    // 7
  int check_closure = 1;            // 8
  int check_periodicity = 1;        // 9
  int reserved = 0;                 // 10
};

// ---- Repairs -----------------------------------------------------------------------------------
struct ZILKMILFaceRepairOpt {
  ZILKMILLogical repair_surface = 0;
  ZILKMILLogical repair_loops = 0;
  ZILKMILLogical allow_split = 0;
};

struct ZILKMILEdgeRepairOpt {
  ZILKMILLogical repair_tolerance = 0;
  double max_tolerance = 0.0;
  ZILKMILLogical deep = 0;
};

// A record of what an operation changed: for each input entity, the entities it became.
struct ZILKMILTplgyTrackRecord {
  int n_original = 0;
  int* original = nullptr;
  int n_product = 0;
  int* product = nullptr;
};
struct ZILKMILTplgyTrack {
  int n_records = 0;
  ZILKMILTplgyTrackRecord* records = nullptr;
};

// ---- Booleans, sewing, clash
// ----------------------------------------------------------------------
constexpr int kBooleanUnite = 0;
constexpr int kBooleanSubtract = 1;
constexpr int kBooleanIntersect = 2;

struct ZILKMILBooleanConfigOpt {
  ZILKMILLogical merge_faces = 0;
  ZILKMILLogical allow_disjoint = 0;
  ZILKMILLogical keep_tools = 0;
};
struct ZILKMILBodyBooleanOpt {
  int function = kBooleanUnite;
  const ZILKMILBooleanConfigOpt* config = nullptr;
  ZILKMILLogical check_result = 0;
  double tolerance = 0.0;
};
struct ZILKMILBooleanResult {
  int status = 0;
  int n_bodies = 0;
  int* bodies = nullptr;  // released with ZILKMILArrayDelete (or the whole result with
                          // ZILKMILBooleanMemoryFree)
};

struct ZILKMILSewBodiesOpt {
  ZILKMILLogical allow_disjoint = 0;   // byte 0
  ZILKMILLogical check_result = 0;     // byte 1
  ZILKMILLogical keep_unsewn = 0;      // byte 2
  int method = 0;                      // offset 4
  int stepped = 0;                     // offset 8
  int n_tolerances = 0;                // offset 12
  const double* tolerances = nullptr;  // offset 16
};

// One group of entities the sewing could not join; its entity array is released with
// ZILKMILArrayDelete.
struct ZILKMILBodyProblemGroup {
  int problem = 0;
  int* entities = nullptr;
  int n_entities = 0;
};

struct ZILKMILTplgyClashOpt {
  ZILKMILLogical find_all = 0;
  double tolerance = 0.0;
};
// Clash types: 1 target inside tool, 2 tool inside target, 3 faces touch, 4 faces cross.
struct ZILKMILTplgyClash {
  int type = 0;
  int target = 0;
  int tool = 0;
};

// ---- Geometry and distance ---------------------------------------------------------------------
struct ZILKMILRangeBound {
  int kind = 0;  // 0 none, 1 distance below the value
  double distance = 0.0;
};
struct ZILKMILRangeGuess {
  int kind = 0;  // 0 none, 1 parameters, 2 vector
  double parameter[2] = {0.0, 0.0};
  ZILKMILVector vector;
};
struct ZILKMILGeomRangeOpt {
  ZILKMILLogical have_guess = 0;
  double tolerance = 0.0;
  ZILKMILRangeBound bound;
};
struct ZILKMILGeomRangeVectorOpt {
  ZILKMILLogical have_guess = 0;
  double tolerance = 0.0;
  ZILKMILRangeBound bound;
  ZILKMILRangeGuess guess;
};
struct ZILKMILTplgyRangeOpt {
  ZILKMILLogical have_guess = 0;
  double tolerance = 0.0;
  ZILKMILRangeBound bound;
};
// The nearest point found: distance first.
struct ZILKMILRangeSingleReport {
  double distance = 0.0;
  ZILKMILVector position;
  double parameter[2] = {0.0, 0.0};
  int entity = 0;
};
struct ZILKMILRangeDualReport {
  double distance = 0.0;
  ZILKMILRangeSingleReport end[2];
};

// have_interval: spin the profile over [low, high] only (a trimmed copy of it becomes the
// surface's profile); make_periodic: the surface is periodic about the axis, otherwise one turn
// bounded by its start and end.
struct ZILKMILCurveSpinOpt {
  ZILKMILLogical have_interval = 0;
  ZILKMILLogical make_periodic = 0;
  double low = 0.0;
  double high = 0.0;
};
struct ZILKMILCurveIntersectCurveOpt {
  double tolerance = 0.0;
  ZILKMILLogical want_tangent = 0;
};
struct ZILKMILSurfaceIntersectSurfaceOpt {
  double tolerance = 0.0;
  ZILKMILLogical want_points = 1;
};
struct ZILKMILBSplCrvMakeLoftedBSplSrfOpt {
  int degree = 3;
  ZILKMILLogical periodic = 0;
  // The curves' places across the loft, one per curve and increasing (null: their mean chord
  // lengths; not with periodic). Curves of one basis are interpolated there, so iso-curves lofted
  // at their own parameters give back their surface's parametrisation; others are approximated.
  const double* parameters = nullptr;
  // The curves run in u and the loft across them in v; set, the curves run in v and the loft
  // across them in u (u iso-curves lofted so give back their surface's sense and parameters).
  ZILKMILLogical across_u = 0;
};
struct ZILKMILFaceContainsVectorOpt {
  int n_uvs = 0;  // the number of parameter points tested (0: 3D vectors)
  const ZILKMILUVPoint* uvs = nullptr;
};
struct ZILKMILFaceSplitAtParamOpt {
  ZILKMILLogical split_whole_face = 1;
  double tolerance = 0.0;
};
struct ZILKMILTplgyMassPropsOpt {
  int mass = 1;     // 0 none, 1 amount, 2 amount and mass
  int centre = 0;   // 0 none, 1 centre
  int inertia = 0;  // 0 none, 1 about centre, 2 about origin
  ZILKMILLogical periphery = 0;
};

// ---- Sheets and wires
// -----------------------------------------------------------------------------
struct ZILKMILSurfaceMakeTrimmedSheetOpt {
  ZILKMILLogical check_loops = 0;
  ZILKMILLogical repair = 0;
  ZILKMILLogical correct_orientation = 0;
  ZILKMILLogical allow_disjoint = 0;
};

struct ZILKMILOutputTrimmedSurfaceOpt {
  int trim_kind = 1;                     // 0 B-surface asked, 1 subset of the original
  ZILKMILLogical want_bsurf = 0;         // offset 4
  ZILKMILLogical non_rational = 0;       // offset 5
  double surface_tolerance = 1e-6;       // offset 8
  ZILKMILLogical want_pcurves = 0;       // offset 16
  int blend_handling = 3;                // offset 20
  double pcurve_tolerance = 1e-6;        // offset 24
  int curve_kind = 0;                    // offset 32
  ZILKMILLogical keep_coedges = 0;       // offset 36
  ZILKMILLogical want_model_curves = 0;  // offset 37
};

// tolerance: how near two curve ends must be to share a vertex (0: the session precision);
// allow_disjoint: edges need not form one connected wire (one shell per connected group; 157
// otherwise); check: the session's switched-on curve checks (84, 86); want_edges / want_indices:
// hand out the new edges and the index of the curve each was made from.
struct ZILKMILCreateWireBodyFromCurveOpt {
  double tolerance = 0.0;
  ZILKMILLogical allow_disjoint = 0;  // byte 8
  ZILKMILLogical check = 1;           // byte 9
  ZILKMILLogical want_edges = 0;      // byte 10
  ZILKMILLogical want_indices = 0;    // byte 11
};

// ---- Files
// ------------------------------------------------------------------------------------------
constexpr int kFormatText = 0;     // transmit text (.x_t)
constexpr int kFormatBinary = 1;   // binary twin (.x_b)
constexpr int kFormatNeutral = 2;  // text without native extensions
constexpr int kFormatApplication = 3;

struct ZILKMILFileReadOpt {
  int receive_attribs = 1;    // field 1
  int format = kFormatText;   // field 2
  ZILKMILLogical strict = 1;  // field 3
  int retry = 0;              // field 4
};
struct ZILKMILFileSaveOpt {
  int version = 0;  // field 1: ten times the major version; 0 saves the current version
  int mode = 0;     // field 2: 0 text, 1 binary
  ZILKMILLogical save_attribs = 1;
};

// ---- Session
// ---------------------------------------------------------------------------------------- The
// session's file and memory services, one pointer-sized slot each. Slots 25 and 26 (byte offsets
// 200 and 208) open files by Unicode key for reading and for writing.
struct ZILKMILSessionRegisterFrustumOpt {
  void* slot[28] = {};
};
static_assert(offsetof(ZILKMILSessionRegisterFrustumOpt, slot) + 25 * sizeof(void*) == 200,
              "frustum layout");

// ---- Attributes
// ------------------------------------------------------------------------------------- Plain
// definition: name, class, owner classes, field types.
struct ZILKMILAttribDefnDef {
  const char* name = nullptr;
  ZILKMILAttbDefnClassEnm def_class = zilkmil::kAttribDefClassSingle;
  int n_owner_types = 0;
  const int* owner_types = nullptr;
  int n_fields = 0;
  const ZILKMILAttbFieldTypeEnm* field_types = nullptr;
};
// Named-field definition: the plain form plus one name per field.
struct ZILKMILAttribDef2ndDef {
  const char* name = nullptr;
  ZILKMILAttbDefnClassEnm def_class = zilkmil::kAttribDefClassSingle;
  int n_owner_types = 0;
  const int* owner_types = nullptr;
  int n_fields = 0;
  const ZILKMILAttbFieldTypeEnm* field_types = nullptr;
  const char* const* field_names = nullptr;
};

// An attribute callback: the owner, the number of attributes concerned, their tags, and the
// attribute the event is about (the first of the list when there is one).
typedef void (*ZILKMILAttribCallback)(int owner, int n_attribs, const int* attribs, int attrib);

// The six callback slots and flags share one order: copy, delete, split, merge, transmit, receive.
struct ZILKMILAttribDefCallbackFunctions {
  ZILKMILAttribCallback copy = nullptr;
  ZILKMILAttribCallback del = nullptr;
  ZILKMILAttribCallback split = nullptr;
  ZILKMILAttribCallback merge = nullptr;
  ZILKMILAttribCallback transmit = nullptr;
  ZILKMILAttribCallback receive = nullptr;
};
struct ZILKMILAttribDefCallbackFlags {
  ZILKMILLogical copy = 0;
  ZILKMILLogical del = 0;
  ZILKMILLogical split = 0;
  ZILKMILLogical merge = 0;
  ZILKMILLogical transmit = 0;
  ZILKMILLogical receive = 0;
};
// Registration options: field 1 set to 1 turns the flags of every registered slot on; field 2
// set to 1 makes the definition session-only for the rest of the session: its attributes are
// never written to a file, and a read drops those a file carries (see ZILKMILAttribSetPointers).
struct ZILKMILAttDefRegisterCB {
  int enable_registered = 0;
  int session_only = 0;
};
