// Task events: the start and end of a named task, as long operations report their progress.
#pragma once

#include "zilkbase/zilk_event.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilkbase_export.h"
#include "zilkbase/zilp_result.h"

// A task event carries the task's identifier and whether the task is timed.
class ZILKBASE_API ZILKTaskEvent : public ZILKEvent {
 public:
  enum class Kind { kStart, kEnd };

  explicit ZILKTaskEvent(const ZILKString& taskIdentifier = ZILKString(), bool timed = false)
      : taskIdentifier_(taskIdentifier), timed_(timed) {}

  const char* GetName() const override { return "ZILKTaskEvent"; }
  virtual bool IsTimed() const { return timed_; }
  virtual const ZILKString& GetTaskIdentifier() const { return taskIdentifier_; }
  virtual Kind GetKind() const = 0;

 private:
  ZILKString taskIdentifier_;
  bool timed_;
};

// Start of a task: the event's own name ("StitchStart"), the task ("Stitch") and a level.
class ZILKBASE_API ZILKStartTaskEvent : public ZILKTaskEvent {
 public:
  ZILKStartTaskEvent() = default;
  ZILKStartTaskEvent(const ZILKString& eventName, const ZILKString& task, int level)
      : ZILKTaskEvent(task), eventName_(eventName), level_(level) {}

  const char* GetName() const override { return "ZILKStartTaskEvent"; }
  Kind GetKind() const override { return Kind::kStart; }
  const ZILKString& GetEventName() const { return eventName_; }
  int GetLevel() const { return level_; }
  void GetFormattedDescription(ZILKOutputStream* stream) const override;

 private:
  ZILKString eventName_;
  int level_ = 0;
};

// End of a task, with the task's result and a flag the listeners may use.
class ZILKBASE_API ZILKEndTaskEvent : public ZILKTaskEvent {
 public:
  ZILKEndTaskEvent() = default;
  ZILKEndTaskEvent(ZILPResult result, const ZILKString& eventName, const ZILKString& task,
                   int level, bool flag)
      : ZILKTaskEvent(task), result_(result), eventName_(eventName), level_(level), flag_(flag) {}

  const char* GetName() const override { return "ZILKEndTaskEvent"; }
  Kind GetKind() const override { return Kind::kEnd; }
  ZILPResult GetResult() const { return result_; }
  const ZILKString& GetEventName() const { return eventName_; }
  int GetLevel() const { return level_; }
  bool GetFlag() const { return flag_; }
  void GetFormattedDescription(ZILKOutputStream* stream) const override;

 private:
  ZILPResult result_;
  ZILKString eventName_;
  int level_ = 0;
  bool flag_ = false;
};

// Start of a whole conversion; connectors derive their own kinds from it.
class ZILKBASE_API ZILKStartConversionTaskEvent : public ZILKStartTaskEvent {
 public:
  ZILKStartConversionTaskEvent() : ZILKStartTaskEvent("ConversionStart", "Conversion", 0) {}
  const char* GetName() const override { return "ZILKStartConversionTaskEvent"; }
};

// Start of one translation (a nested conversion of one document).
class ZILKBASE_API ZILKStartTranslationTaskEvent : public ZILKStartTaskEvent {
 public:
  ZILKStartTranslationTaskEvent(const ZILKString& sourceType, const ZILKString& targetType,
                                bool flag, ZILKOutputStream* stream, const ZILKString& sourcePath,
                                const ZILKString& targetPath);
  const char* GetName() const override { return "ZILKStartTranslationTaskEvent"; }

  static void Fire(const char* sourceType, const char* targetType, bool flag,
                   ZILKOutputStream* stream, const ZILKString& sourcePath,
                   const ZILKString& targetPath);

  const ZILKString& GetSourceType() const { return sourceType_; }
  const ZILKString& GetTargetType() const { return targetType_; }
  const ZILKString& GetSourcePath() const { return sourcePath_; }
  const ZILKString& GetTargetPath() const { return targetPath_; }
  bool GetFlag() const { return flag_; }
  ZILKOutputStream* GetStream() const { return stream_; }

 private:
  ZILKString sourceType_, targetType_;
  bool flag_;
  ZILKOutputStream* stream_;
  ZILKString sourcePath_, targetPath_;
};

// End of one translation.
class ZILKBASE_API ZILKEndTranslationTaskEvent : public ZILKEndTaskEvent {
 public:
  ZILKEndTranslationTaskEvent(ZILPResult result, bool flag)
      : ZILKEndTaskEvent(result, "TranslationEnd", "Translation", 0, flag) {}
  const char* GetName() const override { return "ZILKEndTranslationTaskEvent"; }
  static void Fire(ZILPResult result, bool flag);
};
