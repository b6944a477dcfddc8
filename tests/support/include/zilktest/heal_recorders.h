// Recorders of what a healing run tells the world: task events, repair events, messages and
// warnings on the event bus, texts the error and warning printers print, the progress of a phase
// observable, and the assertions the error manager counts. Each records from its construction to
// its end.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gk/gk_errmgr.h"
#include "gk/gk_observable.h"
#include "gk/gk_obswraper.h"
#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_event_bus.h"
#include "zilkbase/zilk_message_event.h"
#include "zilkbase/zilk_task_event.h"
#include "zilkbase/zilk_translate_event.h"

namespace zilktest {

// One task event: its kind, its own name ("NewHealBodyStart"), its task ("HealBody"), its level
// and, for an end event, its result code and flag.
struct TaskEventRecord {
  bool start = true;
  std::string name;
  std::string task;
  int level = 0;
  uint32_t result = 0;
  bool flag = false;
};

class TaskEventRecorder {
 public:
  TaskEventRecorder()
      : subscription_(ZILKEventBus::GetEventBus(), [this](const ZILKEvent& e) { Take(e); }) {}

  const std::vector<TaskEventRecord>& Events() const { return events_; }
  // The events' own names in the order fired.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const TaskEventRecord& e : events_) names.push_back(e.name);
    return names;
  }
  // True when every end closes the latest open start of the same task and nothing stays open.
  bool Balanced() const {
    std::vector<std::string> open;
    for (const TaskEventRecord& e : events_) {
      if (e.start) {
        open.push_back(e.task);
      } else {
        if (open.empty() || open.back() != e.task) return false;
        open.pop_back();
      }
    }
    return open.empty();
  }
  void Clear() { events_.clear(); }

 private:
  void Take(const ZILKEvent& event) {
    if (const auto* s = dynamic_cast<const ZILKStartTaskEvent*>(&event)) {
      events_.push_back({true, s->GetEventName().ToUTF8(), s->GetTaskIdentifier().ToUTF8(),
                         s->GetLevel(), 0, false});
    } else if (const auto* e = dynamic_cast<const ZILKEndTaskEvent*>(&event)) {
      events_.push_back({false, e->GetEventName().ToUTF8(), e->GetTaskIdentifier().ToUTF8(),
                         e->GetLevel(), e->GetResult().Code(), e->GetFlag()});
    }
  }

  std::vector<TaskEventRecord> events_;
  ZILKEventSubscription subscription_;
};

// Message and warning events on the bus, each kind in the order fired.
class TextEventRecorder {
 public:
  TextEventRecorder()
      : subscription_(ZILKEventBus::GetEventBus(), [this](const ZILKEvent& e) { Take(e); }) {}

  const std::vector<std::string>& Messages() const { return messages_; }
  const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  void Take(const ZILKEvent& event) {
    if (const auto* m = dynamic_cast<const ZILKMessageEvent*>(&event)) {
      messages_.push_back(m->GetText().ToUTF8());
    } else if (const auto* w = dynamic_cast<const ZILKWarningEvent*>(&event)) {
      warnings_.push_back(w->GetText().ToUTF8());
    }
  }

  std::vector<std::string> messages_;
  std::vector<std::string> warnings_;
  ZILKEventSubscription subscription_;
};

// The repair events, in the order fired: their indices, and "stage/representation" of each.
class RepairEventRecorder {
 public:
  RepairEventRecorder()
      : subscription_(ZILKEventBus::GetEventBus(), [this](const ZILKEvent& e) {
          if (const auto* r = dynamic_cast<const ZILKStartTranslateRepairEvent*>(&e)) {
            indices_.push_back(r->GetIndex());
            labels_.push_back(r->GetStage().ToUTF8() + "/" + r->GetRepresentation().ToUTF8());
          }
        }) {}
  const std::vector<int>& Indices() const { return indices_; }
  const std::vector<std::string>& Labels() const { return labels_; }

 private:
  std::vector<int> indices_;
  std::vector<std::string> labels_;
  ZILKEventSubscription subscription_;
};

// What the error and warning printers print; the sink found before is put back at the end.
class PrinterRecorder {
 public:
  PrinterRecorder()
      : previous_(zilk_printer::SetSink([this](zilk_printer::Kind kind, const std::string& text) {
          (kind == zilk_printer::Kind::kError ? errors_ : warnings_).push_back(text);
        })) {}
  ~PrinterRecorder() { zilk_printer::SetSink(std::move(previous_)); }
  PrinterRecorder(const PrinterRecorder&) = delete;
  PrinterRecorder& operator=(const PrinterRecorder&) = delete;

  const std::vector<std::string>& Errors() const { return errors_; }
  const std::vector<std::string>& Warnings() const { return warnings_; }

 private:
  std::vector<std::string> errors_;
  std::vector<std::string> warnings_;
  zilk_printer::Sink previous_;
};

// The progress of one phase observable (the heal phase, for one): each change with the
// observable's maximum, count and over flag after it.
class PhaseRecorder : public Gk_Observer {
 public:
  struct Step {
    Event event;
    int max;
    int done;
    bool over;
  };

  // An empty wrapper (the phase was never registered) records nothing.
  explicit PhaseRecorder(const Gk_ObsWraper& phase) : observable_(phase.observable()) {
    if (observable_ != nullptr) observable_->attach(this);
  }
  bool Attached() const { return observable_ != nullptr; }

  void update(const Gk_Observable& source, Event event) override {
    steps_.push_back({event, source.max(), source.done(), source.isOver()});
  }

  const std::vector<Step>& Steps() const { return steps_; }
  int Count(Event event) const {
    int n = 0;
    for (const Step& s : steps_) n += s.event == event ? 1 : 0;
    return n;
  }

 private:
  Gk_Observable* observable_;
  std::vector<Step> steps_;
};

// Assertions the error manager reported since the recorder was made.
class AssertionRecorder {
 public:
  AssertionRecorder() : at_start_(Gk_ErrMgr::assertionCount()) {}
  long Count() const { return Gk_ErrMgr::assertionCount() - at_start_; }
  // File and line of the latest assertion (meaningful when Count() > 0).
  const std::string& LastFile() const { return Gk_ErrMgr::lastAssertFile(); }
  int LastLine() const { return Gk_ErrMgr::lastAssertLine(); }
  void Reset() { at_start_ = Gk_ErrMgr::assertionCount(); }

 private:
  long at_start_;
};

}  // namespace zilktest
