// ZILKOutputStream: where formatted text goes (a file, a string, the standard streams).
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "zilkbase/zilkbase_export.h"

class ZILKBASE_API ZILKOutputStream {
 public:
  virtual ~ZILKOutputStream() = default;
  // Writes UTF-8 bytes.
  virtual void Write(const char* text, size_t length) = 0;
};

// Collects everything written, for callers that want the text back.
class ZILKBASE_API ZILKStringOutputStream : public ZILKOutputStream {
 public:
  void Write(const char* text, size_t length) override { text_.append(text, length); }
  const std::string& GetText() const { return text_; }
  void Clear() { text_.clear(); }

 private:
  std::string text_;
};

// Writes to an open C stream that the caller owns (stdout, stderr or a file).
class ZILKBASE_API ZILKStdioOutputStream : public ZILKOutputStream {
 public:
  explicit ZILKStdioOutputStream(std::FILE* file) : file_(file) {}
  void Write(const char* text, size_t length) override {
    if (file_ != nullptr) std::fwrite(text, 1, length, file_);
  }

 private:
  std::FILE* file_;
};
