// Ps_ActiveApiCall: the process-wide record of the kernel call in progress (name, file, line).
#pragma once

#include "gk/gk_string.h"

// The host and the toolkit read the record when they report a failure; the strings are literals
// of the calling code, never owned or copied here.
class Ps_ActiveApiCall {
 public:
  static Ps_ActiveApiCall Instance;

  Ps_ActiveApiCall& operator=(const Ps_ActiveApiCall& other) = default;

  void Set(const char* name, const char* file, int line) {
    name_ = name;
    file_ = file;
    line_ = line;
  }
  void Clear() {
    line_ = -1;
    file_ = nullptr;
    name_ = nullptr;
  }

  // "Unknown" stands for a string that is not set.
  Gk_String GetName() const { return Gk_String(name_ != nullptr ? name_ : "Unknown"); }
  Gk_String GetFile() const { return Gk_String(file_ != nullptr ? file_ : "Unknown"); }
  int GetLine() const { return line_; }

  // Keeps the record as it stands and puts it back when it goes.
  class Keep;

 private:
  Ps_ActiveApiCall() = default;
  Ps_ActiveApiCall(const Ps_ActiveApiCall&) = default;

  const char* name_ = nullptr;
  const char* file_ = nullptr;
  int line_ = -1;
};

// A call made on a clean-up path (while an abort passes through, say) must not wipe the name of
// the failing call that the host is about to read.
class Ps_ActiveApiCall::Keep {
 public:
  Keep() : saved_(Ps_ActiveApiCall::Instance) {}
  ~Keep() { Ps_ActiveApiCall::Instance = saved_; }
  Keep(const Keep&) = delete;
  Keep& operator=(const Keep&) = delete;

 private:
  Ps_ActiveApiCall saved_;
};
