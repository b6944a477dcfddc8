// Message, warning and error events: texts and failures reported on the event bus.
#pragma once

#include "zilkbase/zilk_error.h"
#include "zilkbase/zilk_event.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilkbase_export.h"
#include "zilkbase/zilp_result.h"

// A text event; the message and warning kinds differ only in their type.
class ZILKBASE_API ZILKTextEvent : public ZILKEvent {
 public:
  explicit ZILKTextEvent(const ZILKString& text) : text_(text) {}
  const ZILKString& GetText() const { return text_; }
  void GetFormattedDescription(ZILKOutputStream* stream) const override;

 private:
  ZILKString text_;
};

// An informative message.
class ZILKBASE_API ZILKMessageEvent : public ZILKTextEvent {
 public:
  using ZILKTextEvent::ZILKTextEvent;
  const char* GetName() const override { return "ZILKMessageEvent"; }
  // printf-style; the formatted text is sent.
  static void Fire(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static void Fire(const ZILKString& text);
};

// A warning: something was changed or left out, and the conversion goes on.
class ZILKBASE_API ZILKWarningEvent : public ZILKTextEvent {
 public:
  using ZILKTextEvent::ZILKTextEvent;
  const char* GetName() const override { return "ZILKWarningEvent"; }
  static void Fire(const char* format, ...) __attribute__((format(printf, 1, 2)));
  static void Fire(const ZILKString& text);
};

// A failure with its code and source position.
class ZILKBASE_API ZILKErrorEvent : public ZILKEvent {
 public:
  explicit ZILKErrorEvent(const ZILKError& error) : error_(error) {}
  const char* GetName() const override { return "ZILKErrorEvent"; }
  const ZILKError& GetError() const { return error_; }
  void GetFormattedDescription(ZILKOutputStream* stream) const override;

  // Sends the error and answers its code, so that the caller can return it as its result.
  [[nodiscard]] static ZILPResult Fire(const ZILKError& error);

 private:
  ZILKError error_;
};
