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
  EXPECT_EQ(faces.code, kFaultFaceFaceInconsistent);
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
  EXPECT_EQ(ToCheckError(failed).code, kFaultBadVertex);
  EXPECT_STRNE(FaultKindName(failed.kind), "unknown");
}

}  // namespace
}  // namespace zilkmil::record
