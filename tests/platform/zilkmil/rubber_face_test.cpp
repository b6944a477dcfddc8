// Rubber faces (no surface) deleted from sheets; bodies whose faces all have surfaces, and
// solids, are left whole.
#include <string>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/session_fixture.h"
#include "zilktest/test_models.h"
#include "zilktest/topology_description.h"

using namespace zilkmil;

namespace {

using zilktest::KernelModel;

class RubberFaces : public ZilkmilSession {
 protected:
  // Takes the query as a function pointer, so faces, edges and vertices are all counted through
  // the same code.
  size_t Count(ZILKMILResult (*query)(int, int*, int**), int body) {
    return TagList(query, body).size();
  }
};

TEST_F(RubberFaces, SheetLosesItsRubberFacesWithTheirEdges) {
  int sheet = 0;
  // Two triangles share the edge between vertices 0 and 2, giving two faces, five edges and four
  // vertices. No surface is attached after Make, so both faces are rubber.
  ASSERT_EQ(zilkmil::testing::FacesDescription({{0, 1, 2}, {0, 2, 3}})
                .Make(ZILKMILCreateSheetTplgy, &sheet, nullptr, nullptr),
            kResultOk);
  ASSERT_EQ(Count(ZILKMILBodyGetFaces, sheet), 2u);
  ASSERT_EQ(ZILKMILBodyDeleteRubberFaces(sheet), kResultOk);
  EXPECT_EQ(Count(ZILKMILBodyGetFaces, sheet), 0u);
  // Edges and vertices are counted as well, since a face count of 0 alone would not show wires or
  // loose points left behind.
  EXPECT_EQ(Count(ZILKMILBodyGetEdges, sheet), 0u);
  EXPECT_EQ(Count(ZILKMILBodyGetVertices, sheet), 0u);
}

TEST_F(RubberFaces, BodiesWithSurfacesAndSolidsStayWhole) {
  int box = 0;
  ASSERT_EQ(ImportBrepFile(KernelModel("box10.brep").c_str(), &box), kResultOk);
  EXPECT_EQ(ZILKMILBodyDeleteRubberFaces(box), kResultOk);
  EXPECT_EQ(Count(ZILKMILBodyGetFaces, box), 6u);
  EXPECT_EQ(Count(ZILKMILBodyGetEdges, box), 12u);

  int bare = 0;
  ASSERT_EQ(
      zilkmil::testing::BoxDescription().Make(ZILKMILCreateSolidTplgy, &bare, nullptr, nullptr),
      kResultOk);
  // The six faces have no surfaces here either, but the body is a solid, so the call is refused
  // instead of emptying it. The face count and body type read afterwards show that the refusal
  // changed neither.
  EXPECT_EQ(ZILKMILBodyDeleteRubberFaces(bare), kResultWrongEntityType);
  EXPECT_EQ(Count(ZILKMILBodyGetFaces, bare), 6u);
  int type = -1;
  EXPECT_EQ(ZILKMILBodyGetType(bare, &type), kResultOk);
  EXPECT_EQ(type, kBodyTypeSolid);

  // Tag 0 names no entity, while a face tag is live but of the wrong class, so the two calls
  // expect different codes.
  EXPECT_EQ(ZILKMILBodyDeleteRubberFaces(0), kResultNotAnEntity);
  const int face = TagList(ZILKMILBodyGetFaces, box).at(0);
  EXPECT_EQ(ZILKMILBodyDeleteRubberFaces(face), kResultWrongEntityType);
}

}  // namespace
