// Reading a STEP, IGES or .brep file as a peer source. STEP and IGES are read into an XCAF
// document (names, colours, layers, assemblies) in the file's own length unit, which is answered;
// a .brep is in millimetres. A file that cannot be read whole gives a failure and one message,
// and the model is left as it was.
#pragma once

#include <string>

#include "zilkbase/zilk_unit.h"
#include "zilkbase/zilp_result.h"

class ZILKPeerSourceModel;

// The deepest assembly structure a STEP file is read with (the reader's stack holds about ten
// times as many levels); a deeper one is refused before its transfer.
constexpr int kPeerStepReadMaxNesting = 20000;

// `kind` is "STEP", "IGES" or "BREP". On success `model` holds what was read (it must be empty
// before) and `unit` the unit of its lengths. kFileError when the file cannot be opened, kFailure
// when its content cannot be read, kNothingToImport when it is read and holds no shape (a STEP
// file with nothing to transfer), kInvalidInput for a STEP file nesting deeper than the limit,
// kInvalidValue for another kind; the engine's exceptions end as kFailure. The words of the
// failure's message go to `why` when given. What the reader says it could not read of a file cut
// short or damaged ("it is truncated: it ends without its Terminate section, and 363 of its 651
// entities could not be read") goes to `damage`, empty for a file read whole: a damaged IGES file
// of which something comes through loads with it (the model holds what was read), one of which
// nothing does fails with those words, and so does a STEP file without its closing line.
[[nodiscard]] ZILPResult PeerSourceLoad(const std::string& path, const std::string& kind,
                                        ZILKPeerSourceModel& model, ZILKUnit& unit,
                                        std::string* why = nullptr, std::string* damage = nullptr);
