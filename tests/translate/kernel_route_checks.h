// The translation of a model read by the kernel itself (`xgeneric-translate --from-brep`, past
// every importer) and written back out as .brep and .step: what the engine reads back of each
// output is the model the engine reads from the source, with the same faces, edges and vertices,
// the same volume (or area, or length) within 1e-5, valid wherever the source is, and no vertex
// tolerance above ten times the source's largest (taken no finer than the part file's precision).
// Where the engine's own STEP round trip of the source differs from the source (a table below says
// why), the STEP output is measured against that round trip.
#pragma once

#include <gtest/gtest.h>

#include <TopoDS_Shape.hxx>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "translate_command_runs.h"
#include "zilktest/engine_step_round_trip.h"
#include "zilktest/file_test_support.h"
#include "zilktest/sample_models.h"
#include "zilktest/shape_facts.h"

namespace kernel_route {

// Models whose translation fails for a fault that is known and being mended elsewhere: their case
// expects a failure, and fails when the model passes (the entry must then go).
struct KnownFailure {
  const char* model;
  const char* reason;
};
// None at present: every model of the folder passes.
inline const std::vector<KnownFailure> kKnownFailures = {};

// Models whose STEP output is measured against the engine's own round trip of the source through
// STEP (its writer, then its reader) where that differs from the source, with the reason.
struct EngineStepReference {
  const char* model;
  const char* reason;
};
inline const std::vector<EngineStepReference> kEngineStepReferences = {
    {"occ/Ball.brep",
     "two solids sharing faces: the engine's own round trip gives them back with 39 edges, 25 "
     "vertices and 3478 mm3 against the source's 43, 27 and 4612 mm3, as the translation's does"},
    {"occ/hammer.brep",
     "45 loose B-spline faces sharing edges: STEP gives each face edges and vertices of its own "
     "(208 and 208 against 104 and 64), in the engine's own round trip as in the translation's"},
    {"occ/Room.brep",
     "five loose faces sharing edges: STEP gives each face edges and vertices of its own (20 and "
     "20 against 12 and 8), in the engine's own round trip as in the translation's"},
};

template <class Entry>
const char* ReasonFor(const std::vector<Entry>& table, const std::string& model) {
  for (const Entry& e : table)
    if (model == e.model) return e.reason;
  return nullptr;
}

// The part file holds the model in metres, where the session precision (1e-7 m) is the finest
// tolerance: 1e-4 mm back in the model's millimetres, which a source finer than that gains.
constexpr double kPartPrecisionInMillimetres = 1e-4;

// What an output lacks against a reference, one line each (empty: nothing). With
// `pole_edges_aside` the degenerate edges are left out of the count: the engine's STEP reader,
// mending the wires it reads, adds them at poles where a source has none (shell1, Bottom).
inline std::vector<std::string> Problems(const zilktest::ShapeFacts& out,
                                         const zilktest::ShapeFacts& reference,
                                         bool pole_edges_aside) {
  std::vector<std::string> problems;
  std::ostringstream counts;
  const int out_edges = out.edges - (pole_edges_aside ? out.degenerate : 0);
  const int reference_edges = reference.edges - (pole_edges_aside ? reference.degenerate : 0);
  if (out.faces != reference.faces || out_edges != reference_edges ||
      out.vertices != reference.vertices) {
    counts << "faces/edges/vertices " << out.faces << "/" << out_edges << "/" << out.vertices
           << " against " << reference.faces << "/" << reference_edges << "/" << reference.vertices
           << (pole_edges_aside ? " (degenerate edges aside)" : "");
    problems.push_back(counts.str());
  }
  if (!(std::abs(out.amount - reference.amount) <= 1e-5 * std::abs(reference.amount))) {
    std::ostringstream amount;
    amount << (reference.dimension == 3   ? "volume "
               : reference.dimension == 2 ? "area "
                                          : "length ")
           << out.amount << " against " << reference.amount;
    problems.push_back(amount.str());
  }
  if (reference.valid && !out.valid) problems.push_back("invalid where the source is valid");
  // Against the source's largest tolerance, vertex or edge, taken no finer than the part file's.
  const double allowed = std::max(reference.held, kPartPrecisionInMillimetres);
  if (out.tolerance > 10.0 * allowed) {
    std::ostringstream tolerance;
    tolerance << "vertex tolerance up to " << out.tolerance << " against " << allowed;
    problems.push_back(tolerance.str());
  }
  return problems;
}

// The part file written as `out` by the command and read back by the engine; null, with the
// reason added to `problems` under `label`, where either fails.
inline TopoDS_Shape WrittenBack(const std::string& part, const std::string& out,
                                const std::string& label, std::vector<std::string>& problems) {
  const translate_command::TcRun run = translate_command::TcCommand(part + " " + out);
  if (run.exit != 0) {
    problems.push_back(label + ": exit " + std::to_string(run.exit) + ": " + run.err);
    return {};
  }
  TopoDS_Shape back = zilkmil::testing::ReadModel(out);
  if (back.IsNull()) problems.push_back(label + ": the engine cannot read it");
  return back;
}

// Everything that went wrong with the translation of the .brep model `brep` (the model `model`
// of the table, as the engine reads it: `source`, whose facts are `facts`), one line each. The
// files go to `folder`.
inline std::vector<std::string> Translate(const std::string& model, const std::string& brep,
                                          const TopoDS_Shape& source,
                                          const zilktest::ShapeFacts& facts,
                                          const zilkmil::testing::TempFolder& folder) {
  std::vector<std::string> problems;
  const std::string part = folder.File("model.x_t");
  const translate_command::TcRun made =
      translate_command::TcCommand("--from-brep " + brep + " " + part);
  if (made.exit != 0) return {"--from-brep: exit " + std::to_string(made.exit) + ": " + made.err};

  if (const TopoDS_Shape back = WrittenBack(part, folder.File("out.brep"), ".brep", problems);
      !back.IsNull()) {
    for (const std::string& p :
         Problems(zilktest::ShapeFactsOf(back, facts.dimension), facts, false))
      problems.push_back(".brep: " + p);
  }

  if (const TopoDS_Shape back = WrittenBack(part, folder.File("out.step"), ".step", problems);
      !back.IsNull()) {
    const zilktest::ShapeFacts ours = zilktest::ShapeFactsOf(back, facts.dimension);
    std::vector<std::string> step = Problems(ours, facts, true);
    if (!step.empty() && ReasonFor(kEngineStepReferences, model)) {
      const zilkmil::testing::ReaderAllocations engine_allocations;
      const TopoDS_Shape engine = zilktest::EngineStepRoundTrip(source, folder.File("engine.step"));
      if (engine.IsNull()) {
        step.push_back("the engine's own STEP round trip failed");
      } else {
        step = Problems(ours, zilktest::ShapeFactsOf(engine, facts.dimension), true);
      }
    }
    for (const std::string& p : step) problems.push_back(".step: " + p);
  }
  return problems;
}

// The case's verdict on `problems`: none, or, for a known failure, some.
inline void ExpectTranslated(const std::string& model, const std::vector<std::string>& problems) {
  std::string listed;
  for (const std::string& p : problems) listed += "\n  " + p;
  if (const char* known = ReasonFor(kKnownFailures, model)) {
    std::printf("%s fails as known (%s):%s\n", model.c_str(), known, listed.c_str());
    EXPECT_FALSE(problems.empty())
        << model << " passes now: take it off the known failures (" << known << ")";
  } else {
    EXPECT_TRUE(problems.empty()) << model << " through --from-brep:" << listed;
  }
}

}  // namespace kernel_route
