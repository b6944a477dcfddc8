// The fault-by-fault comparison of a result with its inputs: a fault is new unless the inputs held
// one of its code on the entities the result's stand for (split pieces standing for the entity
// they were split from), or, on new entities, unless an input fault of its code went unclaimed.
#include "record/fault_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/result_codes.h"
#include "zilkmil/zilkmil_codes.h"

namespace zilkmil::record {
namespace {

Fault On(FaultKind kind, EntityKind entity, int tag, int second = 0) {
  Fault f;
  f.kind = kind;
  f.entity = entity;
  f.tag = tag;
  f.second_tag = second;
  return f;
}

// An input of two faces (10, 11), an edge (20) and a vertex (30), in body 1.
BodyData Input() {
  BodyData body;
  body.tag = 1;
  body.faces.resize(2);
  body.faces[0].tag = 10;
  body.faces[1].tag = 11;
  body.edges.resize(1);
  body.edges[0].tag = 20;
  body.vertices.resize(1);
  body.vertices[0].tag = 30;
  return body;
}

std::string Codes(const std::vector<Fault>& faults) {
  std::string out;
  for (const Fault& f : faults)
    out += std::to_string(FaultCode(f)) + "@" + std::to_string(f.tag) + " ";
  return out;
}

TEST(FaultCompare, OnlyFaultsTheInputsDidNotHoldAreNew) {
  TagOrigins origins;
  origins.AddInput(Input());
  origins.AddPiece(12, 10);  // face 12 split off face 10
  origins.AddPiece(13, 12);  // and 13 off that piece
  const Fault short_edge = On(FaultKind::kSmallEdge, EntityKind::kEdge, 20);
  const Fault broken_10 = On(FaultKind::kDiscontinuity, EntityKind::kFace, 10);
  const Fault crossing = On(FaultKind::kFacesCross, EntityKind::kFace, 10, 11);
  struct Case {
    const char* name;
    std::vector<Fault> inputs;
    std::vector<Fault> result;
    std::string expected;  // the new faults, as Codes() writes them
  };
  const Case cases[] = {
      {"clean stays clean", {}, {}, ""},
      {"the same fault kept", {short_edge}, {short_edge}, ""},
      {"an old fault mended", {short_edge}, {}, ""},
      {"a fault of another code on a faulty input", {short_edge}, {short_edge, crossing}, "25@10 "},
      {"the old code on another entity",
       {broken_10},
       {On(FaultKind::kDiscontinuity, EntityKind::kFace, 11)},
       "31@11 "},
      {"both pieces of a split face keep its fault",
       {broken_10},
       {broken_10, On(FaultKind::kDiscontinuity, EntityKind::kFace, 12),
        On(FaultKind::kDiscontinuity, EntityKind::kFace, 13)},
       ""},
      {"a piece crossing the face's old partner",
       {crossing},
       {On(FaultKind::kFacesCross, EntityKind::kFace, 12, 11)},
       ""},
      {"a piece crossing a face the input did not cross",
       {crossing},
       {On(FaultKind::kFacesCross, EntityKind::kFace, 12, 10)},
       "25@12 "},
      {"a fault on a new entity offset by an unclaimed input fault",
       {short_edge},
       {On(FaultKind::kSmallEdge, EntityKind::kEdge, 99)},
       ""},
      {"one offset only",
       {short_edge},
       {On(FaultKind::kSmallEdge, EntityKind::kEdge, 98),
        On(FaultKind::kSmallEdge, EntityKind::kEdge, 99)},
       "9@99 "},
      {"an input fault still held offsets nothing",
       {short_edge},
       {short_edge, On(FaultKind::kSmallEdge, EntityKind::kEdge, 99)},
       "9@99 "},
      {"a new entity's fault of a code the inputs did not hold",
       {short_edge},
       {On(FaultKind::kFacesCross, EntityKind::kFace, 99, 10)},
       "25@99 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Codes(NewFaults(c.result, c.inputs, origins)), c.expected);
  }
}

TEST(FaultCompare, TagsStandForThemselvesOrTheirSplitOrigin) {
  TagOrigins origins;
  origins.AddInput(Input());
  origins.AddPiece(12, 10);
  origins.AddPiece(0, 10);  // no tag: nothing recorded
  EXPECT_EQ(origins.Of(1), 1);
  EXPECT_EQ(origins.Of(20), 20);
  EXPECT_EQ(origins.Of(30), 30);
  EXPECT_EQ(origins.Of(12), 10);
  EXPECT_EQ(origins.Of(99), 0);
  EXPECT_EQ(origins.Of(0), 0);
}

}  // namespace
}  // namespace zilkmil::record
