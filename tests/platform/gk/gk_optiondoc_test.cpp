// The option and observable registries: typed defaults by name, re-registration, paths;
// progress and messages reaching observers.
#include "gk/gk_optiondoc.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gk/gk_observabledoc.h"

// Exercises two registries reached through static calls and keyed by path, one for options and one
// for observables. Registering a known name with a matching type answers the object already there,
// so separate callers share its value or its observers. Each test keeps to paths of its own,
// because the registries are shared between tests. An observable passes its changes on to the
// attached observers, and either side may be destroyed first, since destruction has to detach it
// from the other.
TEST(Gk_OptionDoc, FetchByNameGivesTypedDefaults) {
  // The type of the default fixes the type of the option: 0.01 makes a double, 0 an int and true a
  // bool. Writing 0 where 0.0 is meant would register an int.
  Gk_Option* tol = Gk_OptionDoc::addOption(L"/Test/Fetch/MaxSewTol", 0.01);
  Gk_Option* version = Gk_OptionDoc::addOption(L"/Test/Fetch/SaveVersion", 0);
  Gk_Option* heal = Gk_OptionDoc::addOption(L"/Test/Fetch/DoHealing", true, L"heal bodies");
  ASSERT_NE(tol, nullptr);
  ASSERT_NE(version, nullptr);
  ASSERT_NE(heal, nullptr);
  EXPECT_EQ(Gk_OptionDoc::fetchOption(L"/Test/Fetch/MaxSewTol"), tol);
  EXPECT_EQ(Gk_OptionDoc::fetchOption(std::wstring(L"/Test/Fetch/DoHealing")), heal);
  EXPECT_EQ(Gk_OptionDoc::fetchOption(L"/Test/Fetch/Unknown"), nullptr);
  // The cast names the string type, which a bare nullptr would leave open. A null name is answered
  // as not found.
  EXPECT_EQ(Gk_OptionDoc::fetchOption(static_cast<const wchar_t*>(nullptr)), nullptr);

  // Each variable starts at a value other than the expected default, so a read that reports
  // success without writing is caught.
  double d = 0;
  int i = -1;
  bool b = false;
  EXPECT_TRUE(tol->GetValue(d).IsSuccess());
  EXPECT_EQ(d, 0.01);
  EXPECT_TRUE(version->GetValue(i).IsSuccess());
  EXPECT_EQ(i, 0);
  EXPECT_TRUE(heal->GetValue(b).IsSuccess());
  EXPECT_TRUE(b);
  EXPECT_EQ(heal->GetDescription(), L"heal bodies");

  // A read of the wrong type fails and leaves the caller's value alone; int reads as double.
  bool untouched = false;
  EXPECT_EQ(tol->GetValue(untouched).Code(), zilk_result::kInvalidValue);
  EXPECT_FALSE(untouched);
  EXPECT_EQ(tol->SetValue(true).Code(), zilk_result::kInvalidValue);
  // d still holds 0.01 from the earlier read, so the 0.0 below shows that the int was converted
  // and stored.
  EXPECT_TRUE(version->GetValue(d).IsSuccess());
  EXPECT_EQ(d, 0.0);
}

TEST(Gk_OptionDoc, RegisteringAgainKeepsTheUsersValue) {
  Gk_Option* first = Gk_OptionDoc::addOption(L"/Test/Again/MinSewTol", 1e-6);
  // The value has to differ from the default of 1e-6, or the checks below could not tell a kept
  // value from a reset one.
  ASSERT_TRUE(first->SetValue(5e-6).IsSuccess());
  Gk_Option* second = Gk_OptionDoc::addOption(L"/Test/Again/MinSewTol", 1e-6);
  EXPECT_EQ(second, first);
  double d = 0;
  EXPECT_TRUE(second->GetValue(d).IsSuccess());
  EXPECT_EQ(d, 5e-6);
  // The default is held apart from the current value: 1e-6 here while the value is still 5e-6.
  EXPECT_TRUE(second->GetDefault(d).IsSuccess());
  EXPECT_EQ(d, 1e-6);
  second->ResetToDefault();
  EXPECT_TRUE(second->GetValue(d).IsSuccess());
  EXPECT_EQ(d, 1e-6);
  // The same key with another type is refused rather than retyped.
  EXPECT_EQ(Gk_OptionDoc::addOption(L"/Test/Again/MinSewTol", true), nullptr);
  // Unusable names give a null pointer, so a caller has to check the result before using the
  // option.
  EXPECT_EQ(Gk_OptionDoc::addOption(L"", true), nullptr);
  EXPECT_EQ(Gk_OptionDoc::addOption(nullptr, 1), nullptr);
}

TEST(Gk_OptionDoc, FetchOptionsTakesWholePathSegments) {
  Gk_Option* a = Gk_OptionDoc::addOption(L"/Path/XGeneric/SewBody", true);
  Gk_Option* b = Gk_OptionDoc::addOption(L"/Path/XGeneric/Import/Mode/Free", false);
  Gk_OptionDoc::addOption(L"/Path/XGenericOld/Flag", true);
  Gk_OptionDoc::addOption(L"/Path/TranslateAssemblyFeatures", true);
  // A prefix ends at a separator, so XGenericOld is not under XGeneric although it begins with the
  // same letters. Depth does not matter: the second option lies three segments down. The
  // comparison also fixes the order as that of registration, since Import would sort before
  // SewBody.
  std::vector<Gk_Option*> under = Gk_OptionDoc::fetchOptions(L"/Path/XGeneric");
  EXPECT_EQ(under, (std::vector<Gk_Option*>{a, b}));
  EXPECT_EQ(Gk_OptionDoc::fetchOptions(L"/Path/XGeneric/"), under);
  EXPECT_EQ(Gk_OptionDoc::fetchOptions(Gk_ROString("/Path/XGeneric")), under);
  EXPECT_EQ(Gk_OptionDoc::fetchOption(Gk_String("/Path/XGeneric/SewBody")), a);
  // Counts the four options registered above, so another test that adds an option under /Path
  // would break this.
  EXPECT_EQ(Gk_OptionDoc::fetchOptions(L"/Path").size(), 4u);
  EXPECT_TRUE(Gk_OptionDoc::fetchOptions(L"/Nowhere").empty());
}

namespace {
// Keeps the whole sequence of events but only the latest state. The start value -99 stands for
// nothing received, because -1 is a maximum the test sends itself.
class OptionRecorder : public Gk_Observer {
 public:
  void update(const Gk_Observable& source, Event event) override {
    events.push_back(event);
    lastDone = source.done();
    lastMax = source.max();
    text = source.text();
  }
  std::vector<Event> events;
  int lastDone = -99, lastMax = -99;
  std::wstring text;
};
}  // namespace

TEST(Gk_ObservableDoc, ProgressAndMessagesReachObservers) {
  Gk_ObsWraper phase =
      Gk_ObservableDoc::addObservable(L"/Test/Obs/ImportCurve", Gk_Observer::kProgress);
  ASSERT_FALSE(phase.isEmpty());
  EXPECT_EQ(phase.name(), L"/Test/Obs/ImportCurve");
  EXPECT_EQ(phase.type(), Gk_Observer::kProgress);
  OptionRecorder r;
  ASSERT_TRUE(Gk_ObservableDoc::attachObserver(L"/Test/Obs/ImportCurve", &r));
  phase.setMax(-1);
  phase.setDone(1);
  phase.setDone(2);
  phase.setOver();
  using E = Gk_Observer::Event;
  // The two setDone calls arrive as two events, in call order and not merged.
  EXPECT_EQ(r.events, (std::vector<E>{E::kMax, E::kDone, E::kDone, E::kOver}));
  EXPECT_EQ(r.lastDone, 2);
  EXPECT_EQ(r.lastMax, -1);
  EXPECT_TRUE(phase.observable()->isOver());

  // A second registration answers the same observable, observers included.
  Gk_ObsWraper again = Gk_ObservableDoc::addObservable(L"/Test/Obs/ImportCurve", 3);
  // The wrappers share one observable, so the recorder attached by name earlier also hears what is
  // sent through the second wrapper.
  EXPECT_EQ(again.observable(), phase.observable());
  again.setString(Gk_String(" surface not converted. skipping..."));
  EXPECT_EQ(r.text, L" surface not converted. skipping...");

  // An empty wrapper swallows everything.
  Gk_ObsWraper empty;
  EXPECT_TRUE(empty.isEmpty());
  empty.setMax(3);
  empty.setOver();
  // Attaching to an unknown name fails; it does not register the name.
  EXPECT_FALSE(Gk_ObservableDoc::attachObserver(L"/Test/Obs/Missing", &r));
}

TEST(Gk_ObservableDoc, ObserverDestroyedFirstIsDetached) {
  Gk_ObsWraper msg = Gk_ObservableDoc::addObservable(L"/Test/Obs/ErrorMsg", Gk_Observer::kMessage);
  {
    OptionRecorder shortLived;
    msg.observable()->attach(&shortLived);
    msg.observable()->attach(&shortLived);  // once only
    EXPECT_EQ(msg.observable()->observerCount(), 1);
    msg.setString(Gk_String("first"));
    // A second attachment of the same observer would have delivered this message twice.
    EXPECT_EQ(shortLived.events.size(), 1u);
  }
  // OptionRecorder has no destructor of its own, so the detaching has to come from its base class.
  EXPECT_EQ(msg.observable()->observerCount(), 0);
  msg.setString(Gk_String("second"));  // must not reach the destroyed observer

  // An observable that goes first detaches its observers too.
  OptionRecorder survivor;
  {
    Gk_Observable local(L"local", Gk_Observer::kProgress);
    local.attach(&survivor);
    local.setMax(4);
  }
  // One event, from setMax: the observable's destruction sends none. The survivor is destroyed
  // after it and must not reach back to it then.
  EXPECT_EQ(survivor.events.size(), 1u);
}
