// Start and stop of the kernel session, counted so that nested users of the connector share one
// session, and the milestone records that the last stop deletes.
#include "ProtectedInterfaces/ps_system.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ProtectedInterfaces/ps_kernelarray.h"
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "ProtectedInterfaces/ps_rollback.h"
#include "zilkbase/zilk_error.h"
#include "zilkmil/zilkmil_entity.h"
#include "zilkmil/zilkmil_partitions.h"
#include "zilkmil/zilkmil_session.h"

namespace {

// The journal name handed to the kernel must outlive the session start.
std::string& JournalName() {
  static std::string name;
  return name;
}

// The journal file the environment names, when it can be written; null otherwise.
const char* FindJournal() {
  const char* name = std::getenv("ZILKGENERIC_JOURNAL_FILENAME");
  if (name == nullptr) return nullptr;
  std::FILE* file = std::fopen(name, "wt");
  if (file == nullptr) return nullptr;
  std::fclose(file);
  JournalName() = name;
  return JournalName().c_str();
}

// A host session must serve Unicode file keys; the connector only warns when it does not.
void CheckHostSession() {
  ZILKMILLogical unicode = 1;
  if (ZILKMILSessionAskUnicode(&unicode) == zilkmil::kResultOk && unicode == 0) {
    ZILKError::Printf(
        "ZILKMIL Session is not enabled for Unicode keys. Dravo requires this. Otherwise read or "
        "write of Generic files might not work properly.");
  }
  ZILKMILSessionRegisterFrustumOpt frustum;
  if (ZILKMILSessionAskFrustrum(&frustum) == zilkmil::kResultOk &&
      (frustum.slot[25] == nullptr || frustum.slot[26] == nullptr)) {
    ZILKError::Printf(
        "ZILKMIL Frustrum is not registered properly for Unicode keys. Dravo requires this. "
        "Otherwise read or write of Generic files might not work properly.");
  }
}

}  // namespace

ZILKStreamFormatter& Ps_System::GetStream() {
  return s_stream;
}

void Ps_System::Start(const Ps_SessionSteps& steps) {
  if (count_ == 0) OpenSession(steps);
  ++count_;
  if (steps.started != nullptr) steps.started();
}

void Ps_System::Stop(const Ps_SessionSteps& steps) {
  // An unbalanced stop finds no session of ours to end; the count is kept at 0.
  if (count_ <= 0) return;
  --count_;
  if (count_ > 0) return;
  CloseSession(steps);
}

void Ps_System::OpenSession(const Ps_SessionSteps& steps) {
  const char* journal = FindJournal();
  double precision = -1.0;
  mode_ = ZILKMILSessionAskPrecision(&precision) == zilkmil::kResultNoSession ? kModeConnector
                                                                              : kModeHost;
  // Without a session every kernel call that follows fails and reports itself; the refusal is
  // reported here, where it started.
  PS_KERNEL_CALL_DROPPED(ZILKMILInitializeSession, mode_ == kModeConnector ? 1 : 0, journal);
  ++sessionNumber_;
  if (mode_ == kModeHost) CheckHostSession();
  PS_KERNEL_CALL_DROPPED(ZILKMILCaptureErrorHandler);
  Ps_Rollback::InitBaseMileStone();
  if (steps.opened != nullptr) steps.opened();
}

void Ps_System::CloseSession(const Ps_SessionSteps& steps) {
  if (steps.closing != nullptr) steps.closing();
  Ps_Rollback::DeleteMileStones();
  // Partitions whose records were emptied before (a translation partition left) keep their
  // entries in the map; they name partitions of the session that ends.
  partitionMileStones_.Clear();
  if (steps.milestonesDeleted != nullptr) steps.milestonesDeleted();
  PS_KERNEL_CALL_QUIET(ZILKMILReturnErrorHandler);
  PS_KERNEL_CALL_QUIET(ZILKMILTerminateSession, mode_ == kModeConnector ? 1 : 0);
}

void Ps_System::AddMileStone(int milestone, int partition) {
  ZILKDynamicArray<int> list;
  if (!partitionMileStones_.Get(partition, list)) {
    // Absent, as asked just above: the insert cannot clash.
    (void)partitionMileStones_.Insert(partition, list);
  }
  list.Add(milestone);  // the list shares its storage with the record
  PushMileStone(milestone);
}

ZILKDynamicArray<int> Ps_System::GetPMArray(int partition) const {
  ZILKDynamicArray<int> list;
  // An unknown partition has no milestones: the list stays empty.
  (void)partitionMileStones_.Get(partition, list);
  return list;
}

void Ps_System::DeleteAllMileStones() {
  int deletedIn = 0;
  partitionMileStones_.ResetCursor();
  int partition = 0;
  ZILKDynamicArray<int> list;
  while (partitionMileStones_.GetNext(partition, list)) {
    if (list.IsEmpty()) continue;
    // A rollback past a milestone removes it in the kernel, and the kernel refuses a whole delete
    // that names one it no longer has: only the live ones are named.
    ZILKDynamicArray<int> live;
    for (int milestone : list) {
      ZILKMILLogical isEntity = 0;
      if (ZILKMILIsEntity(milestone, &isEntity) == zilkmil::kResultOk && isEntity == 1) {
        live.Add(milestone);
      }
    }
    Ps_KernelArray<int> deleted;
    if (!live.IsEmpty()) {
      PS_KERNEL_CALL_QUIET(ZILKMILMilestoneDelete, live.Count(), live.begin(), deleted.count(),
                           deleted.out());
    }
    list.Clear();
    ++deletedIn;
  }
  if (deletedIn > 0) partitionMileStones_.Clear();
}
