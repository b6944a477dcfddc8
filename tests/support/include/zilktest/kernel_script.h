// Scripted kernel answers for the decision paths real bodies rarely take: a named kernel function
// answers a given result, a check a given fault list, or a body repair gives the body a new tag,
// on its next calls. Every script is forgotten when the KernelScript goes, so no answer leaks
// into the next test.
#pragma once

#include <vector>

#include "zilkmil/zilkmil_records.h"
#include "zilkmil_testing/test_hooks.h"

namespace zilktest {

// One fault record as a check reports it.
inline ZILKMILCheckError Fault(int code, int entity, int entity2 = 0,
                               ZILKMILVector position = ZILKMILVector()) {
  ZILKMILCheckError fault;
  fault.code = code;
  fault.entity = entity;
  fault.entity_2 = entity2;
  fault.position = position;
  return fault;
}

class KernelScript {
 public:
  KernelScript() { zilkmil::test::ClearInjections(); }
  ~KernelScript() { zilkmil::test::ClearInjections(); }
  KernelScript(const KernelScript&) = delete;
  KernelScript& operator=(const KernelScript&) = delete;

  // The next `calls` calls of the function answer the result and do nothing.
  KernelScript& Answer(const char* function, ZILKMILResult result, int calls = 1) {
    zilkmil::test::InjectResult(function, result, calls);
    return *this;
  }
  // The same once `passed` calls of the function have run as usual.
  KernelScript& AnswerAfter(const char* function, int passed, ZILKMILResult result, int calls = 1) {
    zilkmil::test::InjectResultAfter(function, passed, result, calls);
    return *this;
  }
  // The next `calls` calls of a check function report the faults.
  KernelScript& Report(const char* function, const std::vector<ZILKMILCheckError>& faults,
                       int calls = 1) {
    zilkmil::test::InjectFaults(function, faults, calls);
    return *this;
  }
  // The next calls of a check function report the lists in turn, one list a call.
  KernelScript& ReportInTurn(const char* function,
                             const std::vector<std::vector<ZILKMILCheckError>>& series) {
    zilkmil::test::InjectFaultSeries(function, series);
    return *this;
  }
  // The next `calls` repairs of a whole body give it a new tag (the old one dies, the caller's
  // tag is updated) and answer `result`.
  KernelScript& Retag(int calls = 1, ZILKMILResult result = 0) {
    zilkmil::test::RetagOnNextRepair(calls, result);
    return *this;
  }
  // Calls of the function since the script began.
  int Calls(const char* function) const { return zilkmil::test::CallCount(function); }
};

// Rollback off while the script lasts: the session's rollback status query answers a failure.
inline void RollbackOff(KernelScript& script) {
  script.Answer("ZILKMILSessionGetRollbackStatus", zilkmil::kResultBadState, 1000);
}

}  // namespace zilktest
