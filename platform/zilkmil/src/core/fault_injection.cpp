// The test-only hook that makes a named ZILKMIL function answer a given result or fault list.
#ifdef ZILKMIL_FAULT_INJECTION

#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/allocation.h"
#include "core/api_entry.h"
#include "core/geometry_checks.h"
#include "core/session.h"
#include "store/geometry_records.h"
#include "topology/body_ops.h"
#include "zilkmil_testing/test_hooks.h"

namespace zilkmil {

namespace {
// Keeps, per function name, a script of answers that tests set and API entries consume, along with
// call counts and the noted sheet tolerances and sew widths. Tests fill the scripts through the
// Inject calls; ZILKMIL_ENTRY then asks TakeInjectedResult, and the macro for check functions asks
// TakeInjectedFaults straight after it. Both look in the same map, where has_faults decides which
// of them answers, and one mutex guards all of this state. A script is used up call by call and
// erased with its last answer, while counts and notes stay until ClearInjections.
struct Injection {
  ZILKMILResult result = 0;
  bool has_faults = false;
  std::vector<ZILKMILCheckError> faults;
  // Lists reported one a call, in turn (a series); empty for one list reported on every call.
  std::vector<std::vector<ZILKMILCheckError>> series;
  int remaining = 0;
  int passed = 0;  // calls still to run as usual before the answers start
};
struct Hooks {
  std::mutex mutex;
  // Looked up by the function's name without building a string on each kernel call.
  std::map<std::string, Injection, std::less<>> injections;
  std::map<std::string, int, std::less<>> calls;
  int retags = 0;
  ZILKMILResult retag_result = 0;
  // Consumed from the front, one a call; once empty, the maker's own check result stands.
  std::vector<int> sheet_checks;
  std::vector<double> sheet_tolerances;
  std::vector<std::vector<double>> sew_widths;
};
Hooks& TheHooks() {
  static auto* hooks = new Hooks();
  return *hooks;
}

// Counts a call of the function (mutex held).
void Count(Hooks& h, std::string_view function) {
  auto it = h.calls.find(function);
  if (it == h.calls.end()) it = h.calls.emplace(std::string(function), 0).first;
  ++it->second;
}

// Takes one use of an injection (mutex held).
Injection TakeOne(Hooks& h, std::map<std::string, Injection, std::less<>>::iterator it) {
  Injection taken = it->second;
  // With the series {A, B} remaining starts at 2: the first call takes A and leaves 1, the second
  // takes B, reaches 0 and erases the entry.
  if (!it->second.series.empty()) {
    taken.faults = it->second.series.front();
    it->second.series.erase(it->second.series.begin());
  }
  if (--it->second.remaining <= 0) h.injections.erase(it);
  return taken;
}
}  // namespace

namespace core {
bool TakeInjectedResult(const char* function, ZILKMILResult* result) {
  Hooks& h = TheHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  auto it = h.injections.find(std::string_view(function));
  // Not counted here, because TakeInjectedFaults counts it; counting in both would give 2 for one
  // call of a check function.
  if (it != h.injections.end() && it->second.has_faults) return false;  // the fault path takes it
  Count(h, function);
  if (it == h.injections.end()) return false;
  // With passed 2 and remaining 1, two calls run as usual, the third is answered and the fourth
  // finds no entry.
  if (it->second.passed > 0) {
    --it->second.passed;
    return false;
  }
  *result = TakeOne(h, it).result;
  return true;
}

bool TakeInjectedFaults(const char* function, int* n, ZILKMILCheckError** faults) {
  Hooks& h = TheHooks();
  Injection taken;
  {
    std::lock_guard<std::mutex> lock(h.mutex);
    auto it = h.injections.find(std::string_view(function));
    // Without a fault list the call was already counted by TakeInjectedResult, so this return has
    // to come before Count.
    if (it == h.injections.end() || !it->second.has_faults) return false;
    Count(h, function);
    taken = TakeOne(h, it);
  }
  // Done outside the lock: the list is a private copy by now, and OutputList allocates under the
  // allocation mutex.
  OutputList(taken.faults, n, faults);
  return true;
}

bool TakeRetag(ZILKMILResult* result) {
  Hooks& h = TheHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  if (h.retags <= 0) return false;
  --h.retags;
  *result = h.retag_result;
  return true;
}

bool TakeSheetCheck(double tolerance, int* check) {
  Hooks& h = TheHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  // Noted before an answer is looked up, so tests see the tolerance of scripted and unscripted
  // calls alike.
  h.sheet_tolerances.push_back(tolerance);
  if (h.sheet_checks.empty()) return false;
  *check = h.sheet_checks.front();
  h.sheet_checks.erase(h.sheet_checks.begin());
  return true;
}

void NoteSewWidths(const std::vector<double>& widths) {
  Hooks& h = TheHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  h.sew_widths.push_back(widths);
}

void NoteCall(const char* function) {
  Hooks& h = TheHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  Count(h, function);
}
}  // namespace core

namespace test {
void InjectResult(const char* function, ZILKMILResult result, int calls) {
  Hooks& h = TheHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  // No call to answer: any earlier script for the function is dropped and none is left behind.
  if (calls <= 0) {
    h.injections.erase(std::string(function));
    return;
  }
  Injection& i = h.injections[std::string(function)];
  // Resetting the whole entry drops an earlier fault list, series or passed count; a has_faults
  // left true would keep TakeInjectedResult from answering.
  i = Injection{};
  i.result = result;
  i.remaining = calls;
}

void InjectResultAfter(const char* function, int passed, ZILKMILResult result, int calls) {
  // InjectResult locks the same non-recursive mutex, so it must return before this function takes
  // it.
  InjectResult(function, result, calls);
  if (calls <= 0) return;
  Hooks& h = TheHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  h.injections[std::string(function)].passed = passed > 0 ? passed : 0;
}

void InjectFaults(const char* function, const std::vector<ZILKMILCheckError>& faults, int calls) {
  Hooks& h = TheHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  if (calls <= 0) {
    h.injections.erase(std::string(function));
    return;
  }
  Injection& i = h.injections[std::string(function)];
  i = Injection{};
  i.has_faults = true;
  i.faults = faults;
  i.remaining = calls;
}

void InjectFaultSeries(const char* function,
                       const std::vector<std::vector<ZILKMILCheckError>>& series) {
  if (series.empty()) return;
  Hooks& h = TheHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  Injection& i = h.injections[std::string(function)];
  i = Injection{};
  i.has_faults = true;
  i.series = series;
  i.remaining = static_cast<int>(series.size());
}

// Resets everything in Hooks, but not the checks put in place by SetShapeChecks and
// SetPointOnCurveCheck, which live elsewhere and have to be set back to null separately.
void ClearInjections() {
  Hooks& h = TheHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  h.injections.clear();
  h.calls.clear();
  h.retags = 0;
  h.retag_result = 0;
  h.sheet_checks.clear();
  h.sheet_tolerances.clear();
  h.sew_widths.clear();
}

void AnswerSheetChecks(const std::vector<int>& checks) {
  Hooks& h = TheHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  h.sheet_checks = checks;
}

// Answers a copy made under the lock, so the caller can read it while further tolerances are
// noted.
std::vector<double> SheetTolerances() {
  Hooks& h = TheHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  return h.sheet_tolerances;
}

std::vector<std::vector<double>> SewWidths() {
  Hooks& h = TheHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  return h.sew_widths;
}

void RetagOnNextRepair(int calls, ZILKMILResult result) {
  Hooks& h = TheHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  // Replaces what was left rather than adding to it; 0 or less turns retagging off, since
  // TakeRetag answers only above 0.
  h.retags = calls;
  h.retag_result = result;
}

// Answers 0 without a session or for a class that is neither pcurve, surface nor curve; no shape
// is set on the new record here.
int CreateBareGeometry(int entity_class) {
  core::Session* s = core::CurrentSession();
  if (!s) return 0;
  if (entity_class == kClassPCurve) return s->store.Create<store::PCurve>()->tag();
  if (store::IsSurfaceClass(entity_class))
    return s->store.Create<store::Surface>(entity_class)->tag();
  if (store::IsCurveClass(entity_class)) return s->store.Create<store::Curve>(entity_class)->tag();
  return 0;
}

void AddGeometryDependency(int dependent, int base) {
  if (core::Session* s = core::CurrentSession())
    topology::AddGeometryDependency(s->store, dependent, base);
}

int CreateBarePoint(double x, double y, double z) {
  core::Session* s = core::CurrentSession();
  if (!s) return 0;
  store::Point* p = s->store.Create<store::Point>();
  p->position[0] = x;
  p->position[1] = y;
  p->position[2] = z;
  return p->tag();
}

// Null for either kind brings the library's own check back, because ActiveGeometryChecks falls
// back kind by kind.
void SetShapeChecks(ZILKMILResult (*curve)(int, bool, bool),
                    ZILKMILResult (*surface)(int, bool, bool)) {
  core::InstalledGeometryChecks().curve = curve;
  core::InstalledGeometryChecks().surface = surface;
}

void SetPointOnCurveCheck(ZILKMILResult (*check)(int, int, double)) {
  core::InstalledGeometryChecks().point_on_curve = check;
}

int CallCount(const char* function) {
  Hooks& h = TheHooks();
  std::lock_guard<std::mutex> lock(h.mutex);
  // A lookup with find adds no entry for a function that was not called.
  auto it = h.calls.find(std::string_view(function));
  return it == h.calls.end() ? 0 : it->second;
}
}  // namespace test

}  // namespace zilkmil

#endif  // ZILKMIL_FAULT_INJECTION
