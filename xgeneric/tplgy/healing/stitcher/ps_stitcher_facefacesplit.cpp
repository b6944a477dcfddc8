// The face-face repair of the bodies a stepped sewing gave: a sewn body whose faces cross is
// replaced in the list by the sheet bodies the healer takes it apart into.
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_tag.h"
#include "tplgy/healing/shared/ps_healer_unstitch_core.h"
#include "tplgy/healing/stitcher/ps_stitcher_detail.h"
#include "tplgy/tags/ps_bodytag.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_task_event.h"
#include "zilkmil/zilkmil_entity.h"

namespace ps_stitcher {

namespace {

constexpr int kFaceFaceTaskLevel = 50;

// The start event when made, the end event when it goes, also while an abort passes through.
class FaceFaceTask {
 public:
  FaceFaceTask() {
    ZILKEventBus::Fire(ZILKStartTaskEvent(ZILKString("FaFaInconsistencyStart"),
                                          ZILKString("FaFaInconsistency"), kFaceFaceTaskLevel));
  }
  ~FaceFaceTask() {
    if (ended_) return;
    // Only while an abort passes through: a listener's failure must not end the process.
    try {
      End();
    } catch (...) {
    }
  }
  FaceFaceTask(const FaceFaceTask&) = delete;
  FaceFaceTask& operator=(const FaceFaceTask&) = delete;

  void End() {
    ended_ = true;
    ZILKEventBus::Fire(
        ZILKEndTaskEvent(ZILPResult(zilk_result::kSuccess), ZILKString("FaFaInconsistencyEnd"),
                         ZILKString("FaFaInconsistency"), kFaceFaceTaskLevel, false));
  }

 private:
  bool ended_ = false;
};

}  // namespace

void SplitInconsistentBodies(Ps_Stitcher::BodyList& bodies) {
  int limit = bodies.Count();
  int i = 0;
  while (i < limit) {
    const int body = Ps_TagValue(bodies[i]);
    ZILKDynamicArray<Ps_BodyTag*> pieces;
    {
      FaceFaceTask task;
      pieces = Ps_UnstitchInconsistentFaces(body, false);
      task.End();
    }
    if (pieces.IsEmpty()) {
      ++i;
      continue;
    }
    bool bodyIsAPiece = false;
    for (int j = 0; j < pieces.Count(); ++j) {
      if (Ps_TagValue(pieces[j]) == body) bodyIsAPiece = true;
    }
    // The entry goes from its place and its pieces take the end of the list; the next entry now
    // stands where it stood.
    static_cast<void>(bodies.RemoveAt(i));
    bodies.Add(pieces);
    if (!bodyIsAPiece) {
      int dead = body;
      PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &dead);
    }
    --limit;
  }
}

}  // namespace ps_stitcher
