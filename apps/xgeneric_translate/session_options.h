// The connector's options for one import job: the job changes them (the post-processing of the
// source's format, the save mode of the part file, and the user options the import maps onto
// them), and they are set back as they were when the job ends.
#pragma once

#include <string>
#include <vector>

class Gk_Option;

class JobOptions {
 public:
  // Keeps the values of all of the connector's options ("/XGeneric/...").
  JobOptions();
  // Sets every kept option back to its value at the start of the job.
  ~JobOptions();
  JobOptions(const JobOptions&) = delete;
  JobOptions& operator=(const JobOptions&) = delete;

  // Turns on the post-processing of the source's format: "/XGeneric/HealBodyPostProcess|XStep"
  // for STEP, "|XIges" for IGES; a .brep (or another kind) takes the default healing. False when
  // the option is not there or does not take the value.
  bool UseSourceFormat(const std::string& sourceKind);
  // The part file's save mode: 0 text, 1 binary. False when the option does not take it.
  bool UseSaveMode(int mode);

 private:
  struct Kept {
    Gk_Option* option;
    bool flag;
    int whole;
    double real;
  };
  std::vector<Kept> kept_;
};
