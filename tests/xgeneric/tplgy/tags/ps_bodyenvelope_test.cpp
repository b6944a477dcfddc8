// The envelope of a body: the native regions of its faces, grouped in face order.
#include "tplgy/tags/ps_bodyenvelope.h"

#include "connector_fixture.h"
#include "gk/gk_errmgr.h"
#include "tplgy/testshapes.h"

namespace {

using namespace testbody;

// Stands for a native region: it remembers the face it was built for.
class FaceRegion : public Gk_Region {
 public:
  explicit FaceRegion(int face) { setProgenitorId(face); }
  Gk_ContourList getContours() const override { return {}; }
  Gk_Span getDomain() const override { return Gk_Span(); }
  Gk_Surface3Handle getSurface() const override { return Gk_Surface3Handle(); }
};

// Two regions per face, as a face with a hole gives.
Gk_RegionList TwoPerFace(int face) {
  return {Gk_RegionHandle(new FaceRegion(face)), Gk_RegionHandle(new FaceRegion(face))};
}

class BodyEnvelope : public ConnectorSession {
 protected:
  void TearDown() override {
    Ps_BodyEnvelope::SetRegionBuilder(nullptr);
    ConnectorSession::TearDown();
  }
};

TEST_F(BodyEnvelope, BodyWithoutFacesHasNoRegions) {
  const int point = Point({1, 2, 3});
  int body = 0;
  ASSERT_EQ(ZILKMILCreatePointMinimumBody(point, &body), 0);
  const long before = Gk_ErrMgr::assertionCount();
  const Gk_EnvelopeHandle envelope = Ps_BodyEnvelope::GetEnvelope(body);
  ASSERT_TRUE(envelope.IsValid());
  EXPECT_TRUE(envelope->GetRegions().empty());
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), before);
}

TEST_F(BodyEnvelope, RegionsComeGroupedByFaceInFaceOrder) {
  const int box = MakeBox(10, {0, 0, 0});
  const Gk_EnvelopeHandle envelope = Ps_BodyEnvelope::GetEnvelope(box);
  EXPECT_NE(Ps_BodyEnvelope::SetRegionBuilder(nullptr), nullptr)
      << "the connector installs its region builder at start";
  const long before = Gk_ErrMgr::assertionCount();
  EXPECT_TRUE(envelope->GetRegions().empty()) << "no region builder";
  EXPECT_EQ(Gk_ErrMgr::assertionCount(), before + 1) << "which is reported";

  Ps_BodyEnvelope::SetRegionBuilder(TwoPerFace);
  const Gk_RegionList regions = envelope->GetRegions();
  const std::vector<int> faces = List(ZILKMILBodyGetFaces, box);
  ASSERT_EQ(regions.size(), 2 * faces.size());
  for (size_t i = 0; i < regions.size(); ++i)
    EXPECT_EQ(regions[i]->getProgenitorId(), faces[i / 2]) << i;
}

}  // namespace
