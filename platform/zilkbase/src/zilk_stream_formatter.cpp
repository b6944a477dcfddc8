// The stream formatter: numbers as decimal text, wide text as UTF-8, margins at line starts.
#include "zilkbase/zilk_stream_formatter.h"

#include <cstdio>
#include <cstring>
#include <vector>

// Writes numbers and text to a stream, indenting each line by two blanks per margin step. The text
// and number operators end in Emit, which puts the margin before the first text of a line. A line
// starts only through the line-end operator: a newline inside a text does not bring the margin
// back. With a null target, output is dropped.
void ZILKStreamFormatter::Emit(const char* text, size_t length) {
  if (target_ == nullptr || length == 0) return;
  if (atLineStart_) {
    for (int i = 0; i < margin_; ++i) target_->Write("  ", 2);
    atLineStart_ = false;
  }
  target_->Write(text, length);
}

ZILKStreamFormatter& ZILKStreamFormatter::operator<<(int value) {
  return *this << static_cast<long long>(value);
}

ZILKStreamFormatter& ZILKStreamFormatter::operator<<(long long value) {
  char text[32];
  // The longest long long takes 20 characters, so the buffer cannot overflow.
  const int n = std::snprintf(text, sizeof text, "%lld", value);
  Emit(text, static_cast<size_t>(n));
  return *this;
}

ZILKStreamFormatter& ZILKStreamFormatter::operator<<(unsigned long long value) {
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%llu", value);
  Emit(text, static_cast<size_t>(n));
  return *this;
}

ZILKStreamFormatter& ZILKStreamFormatter::operator<<(double value) {
  char text[64];
  // Fifteen digits print 0.1 as "0.1", where seventeen would give 0.10000000000000001.
  const int n = std::snprintf(text, sizeof text, "%.15g", value);
  Emit(text, static_cast<size_t>(n));
  return *this;
}

ZILKStreamFormatter& ZILKStreamFormatter::operator<<(const char* text) {
  if (text != nullptr) Emit(text, std::strlen(text));
  return *this;
}

ZILKStreamFormatter& ZILKStreamFormatter::operator<<(const wchar_t* text) {
  return *this << ZILKString(text);
}

ZILKStreamFormatter& ZILKStreamFormatter::operator<<(const ZILKString& text) {
  std::vector<char> utf8(text.getConvertToMultiByteSize());
  if (text.convertToMultiByte(utf8.data(), utf8.size()).IsSuccess()) {
    Emit(utf8.data(), utf8.size() - 1);
  }
  return *this;
}

ZILKStreamFormatter& ZILKStreamFormatter::operator<<(const ZILKLineEnd&) {
  // Written past Emit so that an empty line carries no margin.
  if (target_ != nullptr) target_->Write("\n", 1);
  atLineStart_ = true;
  return *this;
}
