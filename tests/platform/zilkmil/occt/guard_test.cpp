// The exception boundary and the silenced engine printers.
#include "occt/base/guard.h"

#include <gtest/gtest.h>

#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_PrinterOStream.hxx>
#include <Standard_ConstructionError.hxx>

#include "occt/base/messenger.h"
#include "occt/convert/curve_geom.h"
#include "occt/convert/geom_records.h"
#include "record/result_codes.h"

namespace zilkmil {
namespace occt {
namespace {

TEST(Guard, EngineExceptionsBecomeResultCodes) {
  EXPECT_EQ(Guarded([]() -> Status { throw Standard_ConstructionError("bad frame"); }),
            Status::kKernelException);
  EXPECT_EQ(LastFailureMessage(), "bad frame");
  EXPECT_EQ(Guarded([]() -> Status { throw std::bad_alloc(); }), Status::kKernelException);
  EXPECT_EQ(ToResult(Status::kKernelException), kResultInternalError);
}

// A definition our checks pass but the engine's constructor refuses (an interior knot of
// multiplicity above the degree): the constructor's exception comes back as a code and nothing
// is made.
TEST(Guard, ConstructorRefusalIsACodeNotACrash) {
  double vertex[] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 2, 0, 1, 2, 0};
  double knot[] = {0, 1, 2};
  int mult[] = {3, 3, 3};
  ZILKMILBSplCrvDef def;
  def.degree = 2;
  def.n_vertices = 6;
  def.vertex = vertex;
  def.n_knots = 3;
  def.knot = knot;
  def.knot_mult = mult;
  CurveRef curve;
  EXPECT_EQ(MakeBSplineCurve(def, curve), Status::kKernelException);
  EXPECT_EQ(curve, nullptr);
  EXPECT_FALSE(LastFailureMessage().empty());
}

TEST(Messenger, SilencingRemovesEveryPrinter) {
  const Handle(Message_Messenger)& messenger = Message::DefaultMessenger();
  messenger->AddPrinter(new Message_PrinterOStream());
  EXPECT_GE(SilenceEngineMessages(), 1);
  EXPECT_EQ(messenger->Printers().Size(), 0);
  EXPECT_EQ(SilenceEngineMessages(), 0);  // again: nothing left
}

}  // namespace
}  // namespace occt
}  // namespace zilkmil
