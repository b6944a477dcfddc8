// Entity-data record: doubles and integers kept on faces and coedges, one record per entity.
#include "util/attributes/ps_attent.h"

#include "tplgy/topology_fixture.h"

namespace {

// Writes and reads the entity-data record through its static functions, on the first face, coedge
// and edge of a box that SetUp builds for each test. Doubles and integers are separate fields of
// one kernel record, so writing one leaves the other absent. Reads append to the caller's array
// while writes replace the stored field, and the tests start some arrays filled to tell the two
// apart.
class AttEntTest : public TopologySession {
 protected:
  void SetUp() override {
    TopologySession::SetUp();
    body_ = MakeBox();
    face_ = List(ZILKMILBodyGetFaces, body_).front();
    coedge_ = List(ZILKMILBodyGetCoedges, body_).front();
    edge_ = List(ZILKMILBodyGetEdges, body_).front();
  }
  int body_ = 0, face_ = 0, coedge_ = 0, edge_ = 0;
};

TEST_F(AttEntTest, EntityWithoutRecordLeavesArraysAsTheyWere) {
  ZILKDynamicArray<double> doubles;
  // Put in beforehand, so that a failed read which cleared the array would be noticed.
  doubles.Add(7.0);
  ZILKDynamicArray<int> integers;
  EXPECT_FALSE(Ps_AttEnt::GetDoubles(face_, doubles));
  EXPECT_FALSE(Ps_AttEnt::GetIntegers(face_, integers));
  ASSERT_EQ(doubles.Count(), 1);
  EXPECT_EQ(doubles[0], 7.0);
  EXPECT_EQ(integers.Count(), 0);
}

TEST_F(AttEntTest, FieldsRoundTripIndependentlyOnFacesAndCoedges) {
  for (int entity : {face_, coedge_}) {
    ZILKDynamicArray<double> span;
    for (double d : {0.0, -1.0, 2.5, 3.0}) span.Add(d);
    ASSERT_TRUE(Ps_AttEnt::SetDoubles(entity, span));
    // Only the doubles are written: the integers field stays empty and reads as absent.
    ZILKDynamicArray<int> none;
    EXPECT_FALSE(Ps_AttEnt::GetIntegers(entity, none));

    ZILKDynamicArray<int> record;
    record.Add(1);
    record.Add(4242);
    ASSERT_TRUE(Ps_AttEnt::SetIntegers(entity, record));

    ZILKDynamicArray<double> doubles;
    doubles.Add(99.0);  // reads append
    ASSERT_TRUE(Ps_AttEnt::GetDoubles(entity, doubles));
    ASSERT_EQ(doubles.Count(), 5);
    EXPECT_EQ(doubles[0], 99.0);
    // Index 3 is the third stored value, 2.5, because the 99.0 already in the array moves the four
    // read values up by one.
    EXPECT_EQ(doubles[3], 2.5);
    ZILKDynamicArray<int> integers;
    ASSERT_TRUE(Ps_AttEnt::GetIntegers(entity, integers));
    ASSERT_EQ(integers.Count(), 2);
    EXPECT_EQ(integers[1], 4242);
  }
}

TEST_F(AttEntTest, SecondWriteReusesTheOneRecord) {
  ZILKDynamicArray<int> first;
  first.Add(1);
  first.Add(2);
  first.Add(3);
  ASSERT_TRUE(Ps_AttEnt::SetIntegers(face_, first));
  ZILKDynamicArray<int> second;
  // Shorter than the first list: a write that only overlaid the old values would read back as 5,
  // 2, 3.
  second.Add(5);
  ASSERT_TRUE(Ps_AttEnt::SetIntegers(face_, second));
  ZILKDynamicArray<int> read;
  ASSERT_TRUE(Ps_AttEnt::GetIntegers(face_, read));
  ASSERT_EQ(read.Count(), 1);
  EXPECT_EQ(read[0], 5);
  int n = 0;
  // With a null array the kernel is asked for the count alone, so there is nothing to release.
  ASSERT_EQ(ZILKMILEntityGetAttribs(face_, Ps_AttEnt::Instance().GetAttribDef(), &n, nullptr),
            zilkmil::kResultOk);
  EXPECT_EQ(n, 1);
}

TEST_F(AttEntTest, RefusedOwnersWriteNothing) {
  ZILKDynamicArray<double> values;
  values.Add(1.0);
  EXPECT_FALSE(Ps_AttEnt::SetDoubles(0, values));
  EXPECT_FALSE(Ps_AttEnt::SetDoubles(edge_, values));  // edges do not carry the record
  ZILKDynamicArray<double> read;
  EXPECT_FALSE(Ps_AttEnt::GetDoubles(edge_, read));
  EXPECT_FALSE(Ps_AttEnt::GetDoubles(0, read));
}

}  // namespace
