// A STEP file to a native part file, file to file, the two ways the import benchmarks compare:
// through the peer connector's STEP source and the connector's GENERIC target, as
// xgeneric-translate runs an import; and Open CASCADE alone reading the file (STEPControl_Reader
// and its transfer), fixing the shape (ShapeFix_Shape) and writing it as a .brep. Besides: the
// models (copies of the Bottom sample written as STEP), the checks of what each side wrote, and
// the process's CPU time and resident memory.
#pragma once

#include <cstdint>
#include <string>

namespace zilk::bench {

// The connector started with the peer's document kinds registered, for the life of the object.
class ImportSession {
 public:
  ImportSession();
  ~ImportSession();
  ImportSession(const ImportSession&) = delete;
  ImportSession& operator=(const ImportSession&) = delete;
  bool Started() const { return started_ && registered_; }

 private:
  bool started_ = false;
  bool registered_ = false;
};

// `copies` copies of the Bottom sample side by side (one copy: the sample itself) written as STEP
// in millimetres, as the peer writes STEP; their face count in `faces`. False when the file could
// not be made.
bool WriteBottomStep(int copies, const std::string& step, int* faces);

// STEP to native through the connector (an ImportSession running): a peer "STEP" source over
// `step`, a GENERIC target bound to `native` in metres, "BRep" and "Assembly" moved with the STEP
// healing post-process on; the file is binary when `native` ends in ".x_b". Answers the
// translation's result code (zilk_result: 0 success, 1 partial success, failures above).
uint32_t OursStepToNative(const std::string& step, const std::string& native);

// STEP to .brep by the engine alone: read and transferred by STEPControl_Reader, fixed by
// ShapeFix_Shape, written by BRepTools::Write. False when any step failed.
bool EngineStepToBrep(const std::string& step, const std::string& brep);

// The faces of what a side wrote, read back (an ImportSession running for the native file, which
// must be binary when it ends in ".x_b"); -1 when the file cannot be read as such.
int NativeFileFaces(const std::string& native);
int BrepFileFaces(const std::string& brep);

// Whether a translation's result code says it wrote its part file, as the import command has it
// (exit 0 or 5): success or partial success. Nothing to import and the failures leave no file the
// command keeps, and no run to measure.
bool ImportWrote(uint32_t code);

// "ok", "partial", "nothing to import" or "failed" for a translation's result code.
const char* ResultWord(uint32_t code);

// The process's CPU seconds (user and system, every thread).
double ProcessCpuSeconds();
// The process's resident memory now, in megabytes.
double ResidentMegabytes();

}  // namespace zilk::bench
