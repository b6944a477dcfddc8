// The whole-body repair step that both healers run, with each healer's judge as its argument, and
// its pieces: the check before the repair, the face-by-face pass that judges a repair which made a
// vertex leave its curve, the body tag put back when the repair is rolled back, and the option
// reads the step's rules depend on.
#pragma once

#include <functional>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "ProtectedInterfaces/ps_kernelfaults.h"
#include "ProtectedInterfaces/ps_rollbackbracket.h"
#include "gk/gk_option.h"
#include "zilkmil/zilkmil_codes.h"

// The value of a yes/no option; the fallback when the option is missing or cannot be read.
bool Ps_OptionValue(const Gk_Option* option, bool fallback);
// True when the option is registered and off; a lookup that finds nothing is not "off".
bool Ps_OptionRegisteredOff(const wchar_t* name);

// What the body check before the repair found.
struct Ps_BodyCheckBefore {
  int count = 0;                // faults found
  bool vertexOffCurve = false;  // among them a vertex off its curve
  ZILKMILResult result = 0;     // the check's own result
};
// Checks the body under a bracket of its own (a check that raises counts what it found so far).
Ps_BodyCheckBefore Ps_CheckBodyBefore(int body, const Ps_BodyCheckOptions& options);

// What the face pass found: whether it wants the repair rolled back, the result of the last
// kernel query it made and whether a face check raised.
struct Ps_BodyRepairFacePass {
  bool worse = false;
  ZILKMILResult last = 0;
  bool raised = false;
};
// Checks every face of the body on its own. The repair is worse when the faults of the faces add
// up to more than the body had before while some face fault is not a vertex off its curve.
Ps_BodyRepairFacePass Ps_CheckFacesOneByOne(int body, int firstCount);

// The kernel may give a repaired body a new tag; when the repair is rolled back that tag is dead
// and the body has its tag from before again. Declare it after the bracket, so that it runs after
// the bracket closed, an abort passing through included.
class Ps_RestoreBodyOnRollback {
 public:
  Ps_RestoreBodyOnRollback(const Ps_RollbackBracket& bracket, int& body)
      : bracket_(bracket), body_(body), before_(body) {}
  ~Ps_RestoreBodyOnRollback() {
    if (bracket_.RolledBack()) body_ = before_;
  }
  Ps_RestoreBodyOnRollback(const Ps_RestoreBodyOnRollback&) = delete;
  Ps_RestoreBodyOnRollback& operator=(const Ps_RestoreBodyOnRollback&) = delete;

 private:
  const Ps_RollbackBracket& bracket_;
  int& body_;
  const int before_;
};

// What the body check after the repair found, as the judge sees it.
struct Ps_BodyRepairAfter {
  int body;                       // the body as the repair left it
  const Ps_KernelFaults& faults;  // the faults the check after the repair found
  int firstCount;                 // the faults the check before the repair found
  bool doMenden;                  // mending on: self-intersecting faces are treated later
};

// A healer's judge of the repair: true when the body is worse for it, and the repair goes back.
using Ps_BodyRepairJudge = std::function<bool(const Ps_BodyRepairAfter&)>;

// The judge by the faults alone, which both healers apply: worse with more faults than before
// (on a body that was clean, self-intersecting faces alone are accepted while mending is on), and
// worse when a faulty body comes out with an edge that needs or misses its curve.
[[nodiscard]] bool Ps_WorseByFaults(const Ps_BodyRepairAfter& after);

// The whole-body step: the body checked, the kernel's repair, the body checked again and the
// repair kept only when the judge finds the body no worse and, when the repair made a vertex leave
// its curve, the faces checked one by one agree. A rolled-back repair leaves the partition as it
// was, with body under its old tag; a kept one may have renamed it. A clean body is left alone
// when the model is not to be cleaned. The session's continuity check is on for the step and as
// it was after it. True when the repair and the last check succeeded and nothing raised.
[[nodiscard]] bool Ps_CheckAndRepairBody(int& body, const Ps_BodyCheckOptions& options,
                                         const Ps_BodyRepairJudge& judge);
