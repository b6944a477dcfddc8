// The connector's session of a job, and the word on an output left alone.
#include "command_context.h"

#include "xgeneric/xgeneric_entrypoints.h"

ConnectorSession::ConnectorSession()
    : started_(ConnectorAvailable() == 1 && ConnectorStartup() == 0) {}

ConnectorSession::~ConnectorSession() {
  if (started_) ConnectorShutdown();
}

std::string LeftAsItWas(const std::filesystem::path& out, bool existed) {
  return existed ? out.string() + " is left as it was" : "no file was written";
}
