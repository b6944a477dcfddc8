// Every code of the kernel-interface library: results, entity classes, body, shell and loop
// types, topology-description faults and check faults. One named constant per value.
#pragma once

// The result of every ZILKMIL function: 0 is success, every other value is a failure whose meaning
// is given below.
typedef int ZILKMILResult;

// A one-byte flag as the API passes it (1 true, 0 false).
typedef unsigned char ZILKMILLogical;

namespace zilkmil {

// ---- Results -------------------------------------------------------------------------------
constexpr ZILKMILResult kResultOk = 0;               // the call did its work
constexpr ZILKMILResult kResultBadArgument = 1;      // a null pointer, negative count or bad value
constexpr ZILKMILResult kResultAttribDefExists = 5;  // an attribute definition of that name exists
constexpr ZILKMILResult kResultAttribAlreadyPresent = 9;  // the owner already has its one attribute
constexpr ZILKMILResult kResultBadPeriodicity = 13;  // a periodic B-spline whose ends do not meet
constexpr ZILKMILResult kResultSpanTooLarge = 14;    // a requested span exceeds the surface's own
// A tolerance that would swallow an edge (tolerance setters), or beyond the caller's limit.
constexpr ZILKMILResult kResultToleranceTooLarge = 25;
constexpr ZILKMILResult kResultNoSession = 39;         // no kernel session is running
constexpr ZILKMILResult kResultWrongEntityType = 41;   // the entity is of a kind the call refuses
constexpr ZILKMILResult kResultIntervalReversed = 43;  // an interval whose low end exceeds its high
constexpr ZILKMILResult kResultOutsideSizeBox = 47;    // the entity lies outside the size box
constexpr ZILKMILResult kResultEntityInUse = 59;   // still referred to (geometry owned by topology)
constexpr ZILKMILResult kResultBadTransform = 61;  // a transform the call cannot apply
constexpr ZILKMILResult kResultNotAnEntity = 63;   // the tag is dead, never existed or is 0
constexpr ZILKMILResult kResultIntervalOutsideCurve = 64;  // interval beyond the curve's domain
constexpr ZILKMILResult kResultEvaluationFailed = 66;      // the geometry cannot be evaluated there
constexpr ZILKMILResult kResultAcceptedWithChecksOff = 70;  // accepted only with checks relaxed
constexpr ZILKMILResult kResultCheckIncomplete = 71;   // a check could not finish on some entity
constexpr ZILKMILResult kResultBadSheetSurface = 77;   // surface unfit for a sheet (crossing isos)
constexpr ZILKMILResult kResultApproxFailed = 82;      // approximation not within the tolerance
constexpr ZILKMILResult kResultNotG1Continuous = 84;   // refused by the continuity check
constexpr ZILKMILResult kResultSelfIntersecting = 86;  // refused by the self-intersection check
constexpr ZILKMILResult kResultNotLibraryMemory = 88;  // released memory the library did not give
constexpr ZILKMILResult kResultEdgeIsClosed = 91;      // both ends of the edge are one vertex
constexpr ZILKMILResult kResultVertexNotOfEdge = 92;   // the vertex is not an end of the edge
constexpr ZILKMILResult kResultNoConvergence = 111;    // an iteration did not converge
constexpr ZILKMILResult kResultAtSingularity = 115;    // a tangent or normal is undefined there
constexpr ZILKMILResult kResultSaveVersionTooOld = 130;  // the version asked cannot hold the data
// Why a native file cannot be read (values outside the modelling size answer 47).
constexpr ZILKMILResult kResultFileNotOpened =
    131;                                           // missing, not permitted, unreadable or too big
constexpr ZILKMILResult kResultFileCorrupt = 132;  // no native file, or its records do not hold
constexpr ZILKMILResult kResultFileWrongFormat = 133;     // a native file of another format
constexpr ZILKMILResult kResultFileVersionUnknown = 134;  // newer than the session, or too old
constexpr ZILKMILResult kResultReadRetry = 135;    // the read should be retried with retry set
constexpr ZILKMILResult kResultEmbedFailed = 144;  // the curve does not lie on the surface
constexpr ZILKMILResult kResultMassPropsDegenerate = 146;  // mass properties of a degenerate body
constexpr ZILKMILResult kResultFailure = 157;              // the operation failed
constexpr ZILKMILResult kResultMassPropsFailed = 161;      // mass properties could not be computed
constexpr ZILKMILResult kResultTopologyFault = 170;        // a topology description holds a fault
constexpr ZILKMILResult kResultBadState = 171;             // a session state forbids the call
constexpr ZILKMILResult kResultMilestoneInvalid = 172;  // the milestone is unknown or not reachable
constexpr ZILKMILResult kResultWrongPartition = 173;    // the entities belong to other partitions
constexpr ZILKMILResult kResultInternalError = 190;     // an unexpected failure inside the library
constexpr ZILKMILResult kResultNotImplemented = 900;    // the function is not built yet

// Geometry that collapses to a point over the range asked: an iso curve at a pole, a tool curve
// of zero length. Nothing is made or written.
constexpr ZILKMILResult kResultDegenerateGeometry = 147;
// The operation's result fails the body check where its input passed: nothing is written (the
// faults are those of ZILKMILGetRefusedResultFaults).
constexpr ZILKMILResult kResultInvalidResult = 148;

// ---- Entity classes (ZILKMILEntityGetClass) ----------------------------------------------------
constexpr int kClassNone = 300;  // no class: the usual preset before a class query
constexpr int kClassGroup = 301;
constexpr int kClassPartition = 302;
constexpr int kClassAssembly = 303;
constexpr int kClassInstance = 304;
constexpr int kClassRegion = 305;
constexpr int kClassShell = 306;
constexpr int kClassFace = 307;
constexpr int kClassLoop = 308;
constexpr int kClassEdge = 309;
constexpr int kClassCoedge = 310;
constexpr int kClassVertex = 311;
constexpr int kClassMilestone = 312;
constexpr int kClassSurface = 313;  // the abstract surface class (also a preset of some callers)
constexpr int kClassPlane = 314;
constexpr int kClassCylinder = 315;
constexpr int kClassCone = 316;
constexpr int kClassSphere = 317;
constexpr int kClassTorus = 318;
constexpr int kClassBSplineSurface = 319;
constexpr int kClassOffsetSurface = 320;
constexpr int kClassSweptSurface = 321;
constexpr int kClassSpunSurface = 322;
constexpr int kClassBlendSurface = 323;
constexpr int kClassCurve = 324;  // the abstract curve class
constexpr int kClassLine = 325;
constexpr int kClassCircle = 326;
constexpr int kClassEllipse = 327;
constexpr int kClassBSplineCurve = 328;
constexpr int kClassSPCurve = 329;  // a curve lying in a surface's parameter space
constexpr int kClassTrimmedCurve = 330;
constexpr int kClassPoint = 331;
constexpr int kClassTransform = 332;
constexpr int kClassBody = 333;
constexpr int kClassAttribDef = 334;
constexpr int kClassAttribute = 335;
constexpr int kClassIntersectionCurve = 336;
constexpr int kClassPCurve = 337;      // a 2D curve (parameter-space curve)
constexpr int kClassGroupClass = 338;  // the class of group definitions
constexpr int kClassMark = 339;        // a lightweight mark of the current partition

// ---- Body types (ZILKMILBodyGetType) --------------------------------------------------------
constexpr int kBodyTypeAcorn = 0;    // vertices only
constexpr int kBodyTypeMinimum = 1;  // a minimum body: one vertex made from a point
constexpr int kBodyTypeSolid = 2;
constexpr int kBodyTypeWire = 3;
constexpr int kBodyTypeSheet = 4;
constexpr int kBodyTypeGeneral = 5;  // faces and wires mixed
constexpr int kBodyTypeEmpty = 6;    // a body without topology

// ---- Shell types (ZILKMILShellGetType) and signs (ZILKMILShellGetSign) -----------------------
constexpr int kShellTypeWire = 1;       // wire edges only
constexpr int kShellTypeFaces = 2;      // faces only
constexpr int kShellTypeMixed = 3;      // faces and wire edges
constexpr int kShellTypeAcorn = 4;      // one lone vertex
constexpr int kShellSignBothSides = 0;  // the shell holds both sides of its faces (a sheet)
constexpr int kShellSignPositive = 1;   // every face bounds the shell's region with its front
constexpr int kShellSignNegative = 2;   // every face bounds the shell's region with its back
constexpr int kShellSignMixed = 3;      // fronts and backs mixed

// ---- Loop types (ZILKMILLoopGetType) -----------------------------------------------------------
// Without geometry the store classifies by topology: a face's first loop is its outer loop.
constexpr int kLoopTypeUnclear = 0;
constexpr int kLoopTypeInner = 1;
constexpr int kLoopTypeOuter = 2;
constexpr int kLoopTypeWinding = 3;  // runs around a periodic surface
constexpr int kLoopTypeVertex = 4;   // an isolated vertex loop
constexpr int kLoopTypeLikelyOuter = 5;
constexpr int kLoopTypeOuterSingular = 6;  // an outer loop through a surface singularity
constexpr int kLoopTypeError = 7;          // a loop that cannot be classified (bad geometry)
constexpr int kLoopTypeInnerSingular = 8;
constexpr int kLoopTypeWire = 9;  // a loop of a wire-frame face

// ---- Edge types (first field of ZILKMILEdgeTypeDef) ------------------------------------------
constexpr int kEdgeKindRing = 0;    // no vertex
constexpr int kEdgeKindClosed = 1;  // both ends at one vertex
constexpr int kEdgeKindOpen = 2;    // two distinct vertices

// ---- Topology senses (ZILKMILTplgySenseEnm values) ----------------------------------------------
constexpr int kSenseForward = 0;   // the child is used in its own direction
constexpr int kSenseReversed = 1;  // the child is used reversed
constexpr int kSenseNone = 2;      // the relation has no sense

// ---- Faults of a topology description (ZILKMILBodyFaultsEnm values) ---------------------------
constexpr int kTplgyFaultNone = 0;
constexpr int kTplgyFaultBadCount = 1;         // a negative count or a missing array
constexpr int kTplgyFaultBadClass = 2;         // a class code the description may not hold
constexpr int kTplgyFaultBadIndex = 3;         // a parent or child index out of range
constexpr int kTplgyFaultBadSense = 4;         // a sense other than 0, 1, 2
constexpr int kTplgyFaultBadRelation = 5;      // a parent class that cannot own the child class
constexpr int kTplgyFaultCycle = 6;            // an entity is its own ancestor
constexpr int kTplgyFaultOrphan = 7;           // an entity no relation places in the body
constexpr int kTplgyFaultMultipleParents = 8;  // a face, loop or shell owned twice
constexpr int kTplgyFaultEdgeVertices = 9;     // an edge with more than two vertex relations
constexpr int kTplgyFaultLoopNotClosed = 10;   // a loop whose edges do not join end to end
constexpr int kTplgyFaultEdgeUse = 11;         // a solid's edge not used twice, nor a pole
constexpr int kTplgyFaultEdgeSenses = 12;      // the two uses of a solid's edge run the same way
constexpr int kTplgyFaultEmptyLoop = 13;       // a loop with neither edges nor a vertex
constexpr int kTplgyFaultEmptyShell = 14;      // a shell without faces (or a wire shell w/o edges)
constexpr int kTplgyFaultMixedLoop = 15;       // a loop with both edges and a lone vertex
constexpr int kTplgyFaultNotWire = 16;  // a wire description whose loops are not there-and-back

// ---- Check faults (code field of ZILKMILCheckError) -------------------------------------------
// Wire edges (every edge of a wire body, the edges without faces of a mixed body) that cross are
// found by the body check of wire and mixed bodies: an edge whose curve runs through itself gives
// 26 at the crossing, naming the edge's curve as every geometry fault does (a closed edge meeting
// itself where it closes is no crossing); two edges that meet where they share no vertex give 11 on
// the first edge, the second named as the other entity, at the meeting point. One fault per edge
// and per pair of edges. The healers pick a repair by the code and read the record's entities as
// listed here ("first", "second": the record's first and second entity; the position is where the
// fault is).
constexpr int kFaultNotExamined = 1;       // first: an entity the check could not examine
constexpr int kFaultBodyInsideOut = 3;     // first: the body; its solid bounds negative volume
constexpr int kFaultBadRegion = 4;         // first: a solid's shell that is open, or an extra one
constexpr int kFaultEdgeCurveMissing = 5;  // an edge whose curve must be re-attached
constexpr int kFaultVertexNotOnCurve = 6;  // first: the edge, second: the vertex off its curve
// First: an edge whose ends sit at its curve's opposite ends (it runs against its curve).
constexpr int kFaultEdgeReversed = 7;
// First: a tolerant edge whose curve lies farther from its pcurves than its tolerance.
constexpr int kFaultEdgeOffPCurves = 8;
constexpr int kFaultShortEdge = 9;  // first: an edge shorter than its tolerance or its vertices'
constexpr int kFaultBadLoop = 10;   // a loop whose coedges do not chain (the body check says 21)
constexpr int kFaultWireSelfIntersects = 11;  // a wire that should be split into edges
// First: geometry or an edge with an invalid parametrisation: a huge span, a reversed or empty
// trim interval, an SP-curve off its edge.
constexpr int kFaultSPCurveInvalid = 16;
constexpr int kFaultVertexNotOnSurface = 17;  // first: the face, second: the vertex off its surface
constexpr int kFaultEdgeNotOnSurface = 18;    // first: the face, second: the edge off its surface
// First: a face whose loop passes one vertex twice (position: that vertex).
constexpr int kFaultLoopVertexTwice = 19;
constexpr int kFaultPointOnFace = 20;  // a point a face's boundary must pass through
// First: a face with no loop, a loop that cannot be classified or a lone winding loop.
constexpr int kFaultBadLoops = 21;
// First: a face whose boundary meets itself; the position is where it does.
constexpr int kFaultFaceSelfIntersects = 22;
// First: a face whose inside crosses or overlaps another face's away from their common edges and
// vertices; second: that face. A crossing pair gives one record for each of its faces.
constexpr int kFaultFacesInconsistent = 25;
constexpr int kFaultGeomSelfIntersects = 26;  // geometry that intersects itself (at position)
// First: the surface or curve that collapses somewhere (position: where).
constexpr int kFaultGeomDegenerate = 27;
constexpr int kFaultBadRegionShells = 28;  // first: a shell placed or oriented wrongly in a region
constexpr int kFaultNotG1 = 31;  // first: a face or edge whose geometry breaks its tangents
constexpr int kFaultEdgeNeedsCurve = 34;  // first: an edge lacking the 3D curve it needs
constexpr int kFaultSheetRepaired = 38;   // the trimmed sheet was made after a repair

// ---- Check results of the trimmed-sheet maker (its out code) -----------------------------------
constexpr int kSheetCheckFaceSelfIntersects = 22;
constexpr int kSheetCheckValid = 35;
constexpr int kSheetCheckToleranceNotMet = 36;
constexpr int kSheetCheckPCurvesCross = 37;
constexpr int kSheetCheckRepaired = 38;
constexpr int kSheetCheckLoopReversed = 39;
// The ends of consecutive curves of a loop lie farther apart than the tolerance: a wider one may
// close it (36 is kept for what a narrower tolerance mends: edges or loops that collapse).
constexpr int kSheetCheckLoopsOpen = 40;

// ---- Fault states (state field of ZILKMILCheckError) --------------------------------------------
constexpr int kFaultStateOk = 0;
constexpr int kFaultStateLocal = 1;     // a local check failed
constexpr int kFaultStateReversed = 3;  // the fault goes away when the body is reversed

// ---- Attribute field types (ZILKMILAttbFieldTypeEnm) and definition classes -------------------
constexpr int kFieldIntegers = 0;
constexpr int kFieldDoubles = 1;
constexpr int kFieldString = 2;
constexpr int kFieldVectors = 3;
constexpr int kFieldPositions = 4;
constexpr int kFieldDirections = 5;
constexpr int kFieldAxes = 6;
constexpr int kFieldPointers = 8;
constexpr int kFieldUnicodeString = 9;
constexpr int kAttribDefClassSingle = 0;    // one attribute per owner
constexpr int kAttribDefClassMultiple = 5;  // several attributes of the definition per owner

// ---- Parameter-limit kinds (ZILKMILParamLimitEnm values) ---------------------------------------
constexpr int kParamLimitNone = 0;
constexpr int kParamLimitBounded = 1;
// A direction whose parameters repeat after its range (ZILKMILParamDef::form).
constexpr int kParamFormPeriodic = 2;

// ---- Kinds of the points where a curve meets a face (ZILKMILFaceIntersectCurve) ---------------
constexpr int kFaceHitCrossing = 1;    // the curve passes through the face's inside
constexpr int kFaceHitTangent = 2;     // the curve touches the face's inside
constexpr int kFaceHitCoincident = 3;  // an end of a stretch where the curve lies across the face
constexpr int kFaceHitOnEdge = 4;      // on an edge of the face's boundary
constexpr int kFaceHitAtVertex = 5;    // at a vertex of the face's boundary

}  // namespace zilkmil
