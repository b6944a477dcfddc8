// The architecture hook and the framework's own answer.
#include "dravo/zilk_architecture.h"

namespace {
// Describes the running build (processor, system, framework version, pointer width) through a
// replaceable function pointer. ZILKQueryArchitecture calls whatever ZILKArchitecture_fct points
// to, which is ZILKDefaultArchitecture until someone changes it.
constexpr double kFrameworkVersion = 1.0;

// Chosen by the compiler's target, not by the machine: a 32-bit x86 build answers "x86" on a
// 64-bit processor too.
constexpr const char* ArchitectureName() {
#if defined(__x86_64__) || defined(_M_X64)
  return "x86_64";
#elif defined(__aarch64__) || defined(_M_ARM64)
  return "aarch64";
#elif defined(__i386__) || defined(_M_IX86)
  return "x86";
#else
  return "unknown";
#endif
}

constexpr const char* SystemName() {
#if defined(_WIN32)
  return "Windows";
#elif defined(__APPLE__)
  return "Darwin";
#elif defined(__linux__)
  return "Linux";
#else
  return "unknown";
#endif
}
}  // namespace

int ZILKDefaultArchitecture(const char*& architecture, const char*& system, double& version,
                            int& bits) {
  architecture = ArchitectureName();
  system = SystemName();
  version = kFrameworkVersion;
  // Pointers of 8 bytes give 64, pointers of 4 bytes give 32.
  bits = static_cast<int>(sizeof(void*) * 8);
  return 0;
}

ZILKArchitectureFunction ZILKArchitecture_fct = &ZILKDefaultArchitecture;
ZILKArchitectureFunction ZILKArchitecture_fctBackup = &ZILKDefaultArchitecture;

ZILPResult ZILKQueryArchitecture(const char*& architecture, const char*& system, double& version,
                                 int& bits) {
  // One read into a local, so the null test and the call use the same pointer.
  ZILKArchitectureFunction hook = ZILKArchitecture_fct;
  if (hook == nullptr) return zilk_result::kNullArgument;
  // Hooks answer 0 for success; any other number becomes kFailure.
  return hook(architecture, system, version, bits) == 0 ? zilk_result::kSuccess
                                                        : zilk_result::kFailure;
}
