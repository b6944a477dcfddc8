// Pieces of the whole-body repair step that both healers run: the check before the repair, the
// face-by-face pass that judges a repair which made a vertex leave its curve, the body tag put
// back when the repair is rolled back, and the option reads the step's rules depend on.
#pragma once

#include "ProtectedInterfaces/ps_checkoptions.h"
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
