// The connector's session of a job, the checks of its files and the word on an output left alone.
#include "command_context.h"

#include "command_files.h"
#include "translate_command.h"
#include "xgeneric/xgeneric_entrypoints.h"

// Ties the connector to a scope and settles a job's file questions before work begins. The
// connector is started only when available, and the destructor shuts it down only if that start
// succeeded, so a job asks Started() before using it. CheckJobFiles stops at the first failed test
// and answers through io.Fail, so a refused job prints one line.
ConnectorSession::ConnectorSession()
    : started_(ConnectorAvailable() == 1 && ConnectorStartup() == 0) {}

ConnectorSession::~ConnectorSession() {
  if (started_) ConnectorShutdown();
}

std::string LeftAsItWas(const std::filesystem::path& out, bool existed) {
  return existed ? out.string() + " is left as it was" : "no file was written";
}

int CheckJobFiles(const std::filesystem::path& in, const std::filesystem::path& out, bool known,
                  const char* extension, const char* takes, const CommandStreams& io) {
  if (!known) {
    return io.Fail(kExitUsage, std::string("unknown ") + extension + " '" +
                                   out.extension().string() + "' (use " + takes + ")");
  }
  if (!ReadableFile(in)) return io.Fail(kExitInput, "cannot read " + in.string());
  // IN is known to be readable by now; an OUT that does not exist yet passes as a different file.
  if (SameFile(in, out)) {
    return io.Fail(kExitUsage, in.string() + " and " + out.string() + " are one file");
  }
  if (!WritablePlace(out)) return io.Fail(kExitOutput, "cannot write " + out.string());
  return kExitDone;
}
