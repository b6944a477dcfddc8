// Translation progress events: stages, translated and repaired entities, status, summary.
#pragma once

#include "zilkbase/zilk_event.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilkbase_export.h"

// A stage of a conversion: fired before the stage and, marked finished, again after it.
class ZILKBASE_API ZILKStartConversionStageEvent : public ZILKEvent {
 public:
  ZILKStartConversionStageEvent(const ZILKString& stageName, int count, double weight, bool flag)
      : stageName_(stageName), count_(count), weight_(weight), flag_(flag) {}

  const char* GetName() const override { return "ZILKStartConversionStageEvent"; }
  void SetFinished() { finished_ = true; }
  bool IsFinished() const { return finished_; }
  const ZILKString& GetStageName() const { return stageName_; }
  int GetCount() const { return count_; }
  double GetWeight() const { return weight_; }
  bool GetFlag() const { return flag_; }
  void GetFormattedDescription(ZILKOutputStream* stream) const override;

  // Sends the event on the process-wide bus.
  void Fire() const;

 private:
  ZILKString stageName_;
  int count_;
  double weight_;
  bool flag_;
  bool finished_ = false;
};

// One entity of a stage translated: (stage or entity kind, representation type, index from 1).
class ZILKBASE_API ZILKStartTranslateEntityEvent : public ZILKEvent {
 public:
  ZILKStartTranslateEntityEvent(const ZILKString& kind, const ZILKString& representation, int index)
      : kind_(kind), representation_(representation), index_(index) {}
  const char* GetName() const override { return "ZILKStartTranslateEntityEvent"; }
  static void Fire(const ZILKString& kind, const ZILKString& representation, int index);

  const ZILKString& GetKind() const { return kind_; }
  const ZILKString& GetRepresentation() const { return representation_; }
  int GetIndex() const { return index_; }
  void GetFormattedDescription(ZILKOutputStream* stream) const override;

 private:
  ZILKString kind_;
  ZILKString representation_;
  int index_;
};

// One body repaired in a stage: (stage name, representation type, index).
class ZILKBASE_API ZILKStartTranslateRepairEvent : public ZILKEvent {
 public:
  ZILKStartTranslateRepairEvent(const ZILKString& stage, const ZILKString& representation,
                                int index)
      : stage_(stage), representation_(representation), index_(index) {}
  const char* GetName() const override { return "ZILKStartTranslateRepairEvent"; }
  static void Fire(const ZILKString& stage, const ZILKString& representation, int index);

  const ZILKString& GetStage() const { return stage_; }
  const ZILKString& GetRepresentation() const { return representation_; }
  int GetIndex() const { return index_; }
  void GetFormattedDescription(ZILKOutputStream* stream) const override;

 private:
  ZILKString stage_;
  ZILKString representation_;
  int index_;
};

// A progress step of the running translation.
class ZILKBASE_API ZILKProgressStatusEvent : public ZILKEvent {
 public:
  ZILKProgressStatusEvent(int status, bool flag) : status_(status), flag_(flag) {}
  const char* GetName() const override { return "ZILKProgressStatusEvent"; }
  static void Fire(int status, bool flag);
  int GetStatus() const { return status_; }
  bool GetFlag() const { return flag_; }

 private:
  int status_;
  bool flag_;
};

// The body counts of a finished conversion: how many there were, how many came out valid.
class ZILKBASE_API ZILKConversionSummaryEvent : public ZILKEvent {
 public:
  ZILKConversionSummaryEvent(int total, int valid, const ZILKString& name)
      : total_(total), valid_(valid), name_(name) {}
  const char* GetName() const override { return "ZILKConversionSummaryEvent"; }
  static void Fire(int total, int valid, const ZILKString& name);

  int GetTotal() const { return total_; }
  int GetValid() const { return valid_; }
  const ZILKString& GetSummaryName() const { return name_; }
  void GetFormattedDescription(ZILKOutputStream* stream) const override;

 private:
  int total_;
  int valid_;
  ZILKString name_;
};
