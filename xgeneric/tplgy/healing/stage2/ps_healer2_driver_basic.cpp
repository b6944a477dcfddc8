// The stage-2 healer's tolerant modelling: the basic pass over every edge (and, with deep
// healing, every face) of the body, then the check-driven step of the body's type, each stage
// between its task events.
#include "ProtectedInterfaces/ps_kernelcall.h"
#include "tplgy/healing/stage2/ps_healer2.h"
#include "tplgy/tags/ps_optionvalue.h"
#include "util/ps_optiondoc.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilk_task_event.h"
#include "zilkbase/zilp_result.h"
#include "zilkmil/zilkmil_memory.h"
#include "zilkmil/zilkmil_topology.h"

namespace {

constexpr int kH2TaskLevel = 50;
constexpr int kH2SheetBody = 4;

// One task's start and end events: the start when made, the end when the stage is over, also
// when an abort passes through the stage, so that the events always come in pairs.
class H2TaskEvents {
 public:
  H2TaskEvents(const char* task, const char* start, const char* end) : task_(task), end_(end) {
    ZILKEventBus::Fire(ZILKStartTaskEvent(ZILKString(start), ZILKString(task_), kH2TaskLevel));
  }
  ~H2TaskEvents() {
    if (ended_) return;
    // Only while an abort passes through: a listener's failure must not end the process.
    try {
      End();
    } catch (...) {
    }
  }
  H2TaskEvents(const H2TaskEvents&) = delete;
  H2TaskEvents& operator=(const H2TaskEvents&) = delete;

  void End() {
    ended_ = true;
    ZILKEventBus::Fire(
        ZILKEndTaskEvent(ZILPResult(0), ZILKString(end_), ZILKString(task_), kH2TaskLevel, false));
  }

 private:
  const char* task_;
  const char* end_;
  bool ended_ = false;
};

// A tag list the kernel handed out, whose release result the pass answers.
class H2TagList {
 public:
  H2TagList() = default;
  H2TagList(const H2TagList&) = delete;
  H2TagList& operator=(const H2TagList&) = delete;
  ~H2TagList() {
    if (data_ != nullptr) PS_KERNEL_CALL_QUIET(ZILKMILMemoryRelease, data_);
  }

  int* count() { return &count_; }
  int** out() { return &data_; }
  int Count() const { return data_ != nullptr && count_ > 0 ? count_ : 0; }
  // The entry itself, so that a repair may put a new tag in its place.
  int& operator[](int i) { return data_[i]; }

  ZILKMILResult Release() {
    int* const data = data_;
    data_ = nullptr;
    count_ = 0;
    return ZILKMILMemoryRelease(data);
  }

 private:
  int count_ = 0;
  int* data_ = nullptr;
};

}  // namespace

ZILKMILResult Ps_Healer2::DoTolerantModelling() {
  ZILKMILResult result = zilkmil::kResultOk;
  {
    H2TaskEvents events("BasicTolerantModeling", "BasicTolerantModelingStart",
                        "BasicTolerantModelingEnd");
    result = DoBasicTolerantModelling();
    events.End();
  }
  if (BodyType == kH2SheetBody) return DoAdvTolerantModelling();

  H2TaskEvents events("NewMendBody", "NewMendBodyStart", "NewMendBodyEnd");
  NewMendBody();
  events.End();
  return result;
}

ZILKMILResult Ps_Healer2::DoBasicTolerantModelling() {
  H2TagList edges;
  ZILKMILResult result = ZILKMILBodyGetEdges(Body, edges.count(), edges.out());
  if (edges.Count() > 0) {
    H2TaskEvents events("EdgeRepair", "EdgeRepairStart", "EdgeRepairEnd");
    // Each edge on its own: one the kernel cannot repair is left to the later steps.
    for (int i = 0; i < edges.Count(); ++i) EdgeRepair(edges[i]);
    events.End();
    result = edges.Release();
  }
  if (!Ps_OptionIsOn(Ps_OptionDoc::DeepHealing)) return result;

  H2TagList faces;
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetFaces, Body, faces.count(), faces.out());
  if (faces.Count() == 0) return zilkmil::kResultFailure;
  {
    H2TaskEvents events("FaceRepair", "FaceRepairStart", "FaceRepairEnd");
    for (int i = 0; i < faces.Count(); ++i) FaceRepair(faces[i]);
    events.End();
  }
  return faces.Release();
}
