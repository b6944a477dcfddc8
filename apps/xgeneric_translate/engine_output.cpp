// The engines' output held aside, passed with the progress or dropped with a refusal.
#include "engine_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

HeldEngineOutput::HeldEngineOutput() {
  Flush();
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return;
  const int holding = ::dup(::fileno(file));
  std::fclose(file);  // the descriptor kept keeps the (unnamed) file
  const int saved = holding >= 0 ? ::dup(STDERR_FILENO) : -1;
  std::FILE* error = saved >= 0 ? ::fdopen(saved, "w") : nullptr;
  if (error == nullptr || ::dup2(holding, STDOUT_FILENO) < 0 ||
      ::dup2(holding, STDERR_FILENO) < 0) {
    if (error != nullptr)
      std::fclose(error);
    else if (saved >= 0)
      ::close(saved);
    if (holding >= 0) ::close(holding);
    return;
  }
  std::setvbuf(error, nullptr, _IOLBF, 0);
  holding_ = holding;
  saved_ = saved;
  error_ = error;
}

HeldEngineOutput::~HeldEngineOutput() {
  if (!Active()) return;
  Flush();
  std::fflush(error_);
  // Back on the error output; the holding file goes with its last descriptor.
  (void)::dup2(saved_, STDOUT_FILENO);
  (void)::dup2(saved_, STDERR_FILENO);
  std::fclose(error_);
  ::close(holding_);
}

void HeldEngineOutput::Flush() {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(stdout);
  std::fflush(stderr);
}

void HeldEngineOutput::Pass(std::FILE* to) {
  showing_ = true;
  if (!Active()) return;
  Flush();
  char buffer[4096];
  for (;;) {
    const ssize_t read = ::pread(holding_, buffer, sizeof buffer, static_cast<off_t>(shown_));
    if (read <= 0) break;
    std::fwrite(buffer, 1, static_cast<size_t>(read), to);
    shown_ += read;
  }
  std::fflush(to);
}

void HeldEngineOutput::Settle(std::FILE* to) {
  if (showing_) {
    Pass(to);
    return;
  }
  if (!Active()) return;
  Flush();
  struct stat held;
  if (::fstat(holding_, &held) == 0) shown_ = held.st_size;
}
