// What the two sewing variants of Ps_Stitcher share: the split of a body list, the one kernel
// sewing call with what it returns, and the checks of the sewn bodies.
#pragma once

#include <vector>

#include "ProtectedInterfaces/ps_checkoptions.h"
#include "tplgy/healing/stitcher/ps_stitcher.h"
#include "zilkmil/zilkmil_options.h"

namespace ps_stitcher {

// A live body tag: null and dead entries name nothing and never stay in a list.
bool IsLiveBody(const Ps_BodyTag* body);
// A body to sew: a sheet, or a body whose type cannot be read.
bool IsSheetToSew(const Ps_BodyTag* body);
int BodyType(int body);

// What one sewing call gave. The kernel's arrays are read into the vectors and released at once;
// the problem groups are released unread (only their count matters).
struct SewOutcome {
  int result = 0;
  bool raised = false;  // the call failed inside the rollback bracket (rolled back)
  std::vector<int> sewn;
  std::vector<int> unsewn;
  int problemGroups = 0;
};

// Sews the bodies with the tolerance series of the options (the gap width is its maximum) inside
// a locked rollback bracket. `stepped` marks the variant that sews in place. No bodies: a failed
// sewing, without a kernel call.
SewOutcome Sew(const std::vector<int>& bodies, bool stepped);

// The check settings: of a sewn body in the rollback variant, of a sewn body in the stepped
// variant, and the validity check that decides whether a body stays listed.
Ps_BodyCheckOptions RollbackSewnCheck();
Ps_BodyCheckOptions SteppedSewnCheck();
Ps_BodyCheckOptions ValidityCheck();

// The kernel's class query answers "not an entity": the tag names nothing any more.
bool IsDeadTag(int tag);
// The first fault of the validity check has code 1.
bool IsBadlyFaulty(int body);
// Drops from the list (in place) every entry that is null or dead; deletes nothing. A badly
// faulty body stays listed: its faces are nowhere else.
void DropDead(Ps_Stitcher::BodyList& bodies);

// Replaces the elements of the caller's list (whose storage other handles may share).
void Assign(Ps_Stitcher::BodyList& bodies, const std::vector<Ps_BodyTag*>& entries);

}  // namespace ps_stitcher

namespace ps_stitcher {

// The face-face repair of a sewn list: each entry, up to the count the list had, whose faces
// cross or overlap one another is taken apart by the healer. Its pieces go to the end of the list
// (not looked at again) and the entry is removed and deleted, unless it is one of its pieces. Each
// entry examined is framed by the task events "FaFaInconsistencyStart" and
// "FaFaInconsistencyEnd" (task "FaFaInconsistency", level 50), which come in pairs also when an
// abort passes through.
void SplitInconsistentBodies(Ps_Stitcher::BodyList& bodies);

}  // namespace ps_stitcher
