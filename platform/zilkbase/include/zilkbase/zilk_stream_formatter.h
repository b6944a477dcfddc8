// ZILKStreamFormatter: writes numbers and text to an output stream, with a line margin.
#pragma once

#include "zilkbase/zilk_output_stream.h"
#include "zilkbase/zilk_string.h"
#include "zilkbase/zilkbase_export.h"

// The line-end object: writing it ends the current line.
struct ZILKBASE_API ZILKLineEnd {};

// A formatter with no target accepts everything and writes nothing. The margin (two blanks per
// step) is written at the start of each line.
class ZILKBASE_API ZILKStreamFormatter {
 public:
  explicit ZILKStreamFormatter(ZILKOutputStream* target = nullptr) : target_(target) {}

  // The target is not owned; it must outlive its use here.
  void SetTarget(ZILKOutputStream* target) { target_ = target; }
  ZILKOutputStream* GetTarget() const { return target_; }

  ZILKStreamFormatter& operator<<(int value);
  ZILKStreamFormatter& operator<<(long value) { return *this << static_cast<long long>(value); }
  ZILKStreamFormatter& operator<<(long long value);
  ZILKStreamFormatter& operator<<(unsigned value) {
    return *this << static_cast<unsigned long long>(value);
  }
  ZILKStreamFormatter& operator<<(unsigned long value) {
    return *this << static_cast<unsigned long long>(value);
  }
  ZILKStreamFormatter& operator<<(unsigned long long value);
  ZILKStreamFormatter& operator<<(double value);
  ZILKStreamFormatter& operator<<(const char* text);  // UTF-8
  ZILKStreamFormatter& operator<<(const wchar_t* text);
  ZILKStreamFormatter& operator<<(const ZILKString& text);
  ZILKStreamFormatter& operator<<(const ZILKLineEnd& lineEnd);

  // The two margin steps: one step deeper, one step back (never below no margin).
  void IncrementMargin() { ++margin_; }
  void DecrementMargin() {
    if (margin_ > 0) --margin_;
  }
  int GetMargin() const { return margin_; }

 private:
  void Emit(const char* text, size_t length);

  ZILKOutputStream* target_;
  int margin_ = 0;
  bool atLineStart_ = true;
};
