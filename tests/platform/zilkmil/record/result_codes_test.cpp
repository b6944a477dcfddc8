// The adapter's statuses and check faults as the library's result codes and check records.
#include "record/result_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "record/check_fault.h"
#include "record/status.h"
#include "zilkmil/zilkmil_codes.h"

namespace zilkmil::record {
namespace {

constexpr Status kEveryStatus[] = {
    Status::kOk,
    Status::kBadArgument,
    Status::kNotImplemented,
    Status::kKernelException,
    Status::kAlgorithmFailed,
    Status::kNoSolution,
    Status::kOutOfDomain,
    Status::kDegenerate,
    Status::kUnsupported,
    Status::kToleranceNotMet,
    Status::kFileError,
    Status::kAtSingularity,
    Status::kBadPeriodicity,
    Status::kBadTransform,
    Status::kSpanTooLarge,
};

TEST(ResultCodes, OnlySuccessReadsAsSuccess) {
  std::set<std::string> names;
  for (Status status : kEveryStatus) {
    const std::string name = StatusName(status);
    EXPECT_NE(name, "unknown");
    names.insert(name);
    if (status == Status::kOk)
      EXPECT_EQ(ToResult(status), kResultOk);
    else
      EXPECT_NE(ToResult(status), kResultOk) << name << " must not read as success";
  }
  EXPECT_EQ(names.size(), std::size(kEveryStatus)) << "every status has a name of its own";
  // A value outside the enumeration (a corrupted status) is an internal error, not success.
  EXPECT_EQ(ToResult(static_cast<Status>(999)), kResultInternalError);
}

TEST(ResultCodes, StatusesThatCallersTellApart) {
  struct Case {
    Status status;
    ZILKMILResult result;
  };
  const Case cases[] = {
      {Status::kKernelException, kResultInternalError},  // an engine exception is our fault
      {Status::kNotImplemented, kResultNotImplemented},
      {Status::kNoSolution, kResultNoConvergence},
      {Status::kOutOfDomain, kResultIntervalOutsideCurve},
      {Status::kToleranceNotMet, kResultApproxFailed},
      {Status::kAtSingularity, kResultAtSingularity},
      {Status::kBadTransform, kResultBadTransform},
  };
  for (const Case& c : cases) EXPECT_EQ(ToResult(c.status), c.result) << StatusName(c.status);
}

Fault VertexOff(EntityKind context) {
  Fault fault;
  fault.kind = FaultKind::kVertexNotOnGeometry;
  fault.entity = EntityKind::kVertex;
  fault.tag = 11;
  fault.context = context;
  fault.context_tag = 22;
  fault.position = {1, 2, 3};
  return fault;
}

TEST(ResultCodes, AVertexOffItsGeometryNamesTheOwnerFirst) {
  const ZILKMILCheckError on_edge = ToCheckError(VertexOff(EntityKind::kEdge));
  EXPECT_EQ(on_edge.entity, 22);
  EXPECT_EQ(on_edge.entity_2, 11);
  EXPECT_EQ(on_edge.code, kFaultVertexNotOnCurve);
  EXPECT_EQ(on_edge.state, kFaultStateLocal);
  EXPECT_EQ(on_edge.position.z, 3.0);

  const ZILKMILCheckError on_face = ToCheckError(VertexOff(EntityKind::kFace));
  EXPECT_EQ(on_face.entity, 22);
  EXPECT_EQ(on_face.code, kFaultVertexNotOnSurface);

  // Without a context entity the vertex is named alone.
  Fault bare = VertexOff(EntityKind::kEdge);
  bare.context_tag = 0;
  const ZILKMILCheckError alone = ToCheckError(bare);
  EXPECT_EQ(alone.entity, 11);
  EXPECT_EQ(alone.entity_2, 0);
}

TEST(ResultCodes, FaultsKeepTheirEntitiesAndState) {
  Fault crossing;
  crossing.kind = FaultKind::kSelfIntersection;
  crossing.entity = EntityKind::kFace;
  crossing.tag = 5;
  crossing.second_tag = 6;
  const ZILKMILCheckError faces = ToCheckError(crossing);
  EXPECT_EQ(faces.entity, 5);
  EXPECT_EQ(faces.entity_2, 6);
  EXPECT_EQ(faces.code, kFaultFacesInconsistent);
  EXPECT_EQ(faces.state, kFaultStateLocal);

  Fault inside_out;
  inside_out.kind = FaultKind::kInsideOut;
  inside_out.tag = 9;
  EXPECT_EQ(ToCheckError(inside_out).state, kFaultStateReversed);
  EXPECT_EQ(ToCheckError(inside_out).code, kFaultBodyInsideOut);

  // A checker that could not run still reports a fault on the entity it was given.
  Fault failed;
  failed.kind = FaultKind::kCheckFailed;
  failed.entity = EntityKind::kVertex;
  failed.tag = 4;
  EXPECT_EQ(ToCheckError(failed).code, kFaultNotExamined);
  EXPECT_STRNE(FaultKindName(failed.kind), "unknown");
}

// The healers pick their repair by the code and read the entities in a fixed order: each kind of
// fault gives the code whose repair fits it, with the owner first where the code says so.
TEST(ResultCodes, FaultsGiveTheCodesTheHealersRepairBy) {
  struct Case {
    FaultKind kind;
    EntityKind entity;
    EntityKind context;
    int code;
    int first;  // 1: the faulty entity, 2: its context entity
  };
  const Case cases[] = {
      {FaultKind::kMissingCurve, EntityKind::kEdge, EntityKind::kBody, kFaultEdgeNeedsCurve, 1},
      {FaultKind::kMissingPCurve, EntityKind::kEdge, EntityKind::kFace, kFaultEdgeNotOnSurface, 2},
      {FaultKind::kCurveNotOnSurface, EntityKind::kEdge, EntityKind::kFace, kFaultEdgeNotOnSurface,
       2},
      {FaultKind::kCurveOffPCurves, EntityKind::kEdge, EntityKind::kFace, kFaultEdgeOffPCurves, 1},
      {FaultKind::kBadTolerance, EntityKind::kEdge, EntityKind::kBody, kFaultEdgeOffPCurves, 1},
      {FaultKind::kBadParametrisation, EntityKind::kEdge, EntityKind::kBody, kFaultSPCurveInvalid,
       1},
      {FaultKind::kSmallEdge, EntityKind::kEdge, EntityKind::kBody, kFaultShortEdge, 1},
      {FaultKind::kVertexTwice, EntityKind::kFace, EntityKind::kBody, kFaultLoopVertexTwice, 1},
      {FaultKind::kBadLoop, EntityKind::kFace, EntityKind::kBody, kFaultBadLoops, 1},
      {FaultKind::kLoopsIntersect, EntityKind::kFace, EntityKind::kBody, kFaultBadLoops, 1},
      {FaultKind::kSelfIntersectingLoop, EntityKind::kFace, EntityKind::kBody,
       kFaultFaceSelfIntersects, 1},
      {FaultKind::kFacesCross, EntityKind::kFace, EntityKind::kFace, kFaultFacesInconsistent, 1},
      {FaultKind::kOpenShell, EntityKind::kShell, EntityKind::kBody, kFaultBadRegion, 1},
      {FaultKind::kBadOrientation, EntityKind::kFace, EntityKind::kBody, kFaultBadLoops, 1},
      {FaultKind::kBadOrientation, EntityKind::kShell, EntityKind::kBody, kFaultBadRegionShells, 1},
      {FaultKind::kRegionInconsistent, EntityKind::kBody, EntityKind::kBody, kFaultBadRegionShells,
       1},
      {FaultKind::kInvalidGeometry, EntityKind::kFace, EntityKind::kBody, kFaultNotExamined, 1},
      {FaultKind::kGeomDegenerate, EntityKind::kFace, EntityKind::kBody, kFaultGeomDegenerate, 1},
  };
  for (const Case& c : cases) {
    Fault fault;
    fault.kind = c.kind;
    fault.entity = c.entity;
    fault.tag = 7;
    fault.second_tag = c.first == 1 && c.context == EntityKind::kFace ? 8 : 0;
    fault.context = c.context;
    fault.context_tag = c.context == EntityKind::kFace ? 8 : 0;
    const ZILKMILCheckError error = ToCheckError(fault);
    EXPECT_EQ(error.code, c.code) << FaultKindName(c.kind);
    EXPECT_EQ(error.entity, c.first == 1 ? 7 : 8) << FaultKindName(c.kind);
    if (c.first == 2) {
      EXPECT_EQ(error.entity_2, 7) << FaultKindName(c.kind);
    }
  }
  // No kind reads as the repairs that harm a sound part unless it is that fault: the edge curve
  // reversal (7) is never given, the lump split (4) only to an open shell.
  for (int k = 0; k <= static_cast<int>(FaultKind::kFacesCross); ++k) {
    Fault fault;
    fault.kind = static_cast<FaultKind>(k);
    fault.entity = EntityKind::kFace;
    const int code = ToCheckError(fault).code;
    EXPECT_NE(code, kFaultEdgeReversed) << FaultKindName(fault.kind);
    if (fault.kind != FaultKind::kOpenShell) {
      EXPECT_NE(code, kFaultBadRegion) << FaultKindName(fault.kind);
    }
    EXPECT_STRNE(FaultKindName(fault.kind), "unknown");
  }
}

}  // namespace
}  // namespace zilkmil::record
