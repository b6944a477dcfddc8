// The text the connector writes to its session stream while a capture lives.
#pragma once

#include <string>

#include "ProtectedInterfaces/ps_system.h"
#include "zilkbase/zilk_output_stream.h"

// Diverts the session stream into a string: construction remembers the stream's current target and
// takes its place, Write appends to text, and destruction puts the old target back, so nested
// captures must end in reverse order of their creation.
class SessionTextCapture : public ZILKOutputStream {
 public:
  SessionTextCapture() : old_(Ps_System::GetStream().GetTarget()) {
    Ps_System::GetStream().SetTarget(this);
  }
  ~SessionTextCapture() override { Ps_System::GetStream().SetTarget(old_); }
  SessionTextCapture(const SessionTextCapture&) = delete;
  SessionTextCapture& operator=(const SessionTextCapture&) = delete;
  void Write(const char* data, size_t length) override { text.append(data, length); }
  bool Says(const char* message) const { return text.find(message) != std::string::npos; }
  std::string text;

 private:
  ZILKOutputStream* old_;
};
