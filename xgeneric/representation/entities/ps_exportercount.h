// Ps_ExporterCount: a count a source exporter gives, as the importers read it: every count starts
// at 0 and stays 0 when the exporter does not set it (or fails, or gives a negative number).
#pragma once

#include "zilkbase/zilp_result.h"

// `query` takes an int& and answers a ZILPResult: [&](int& n) { return e->GetNumberOfBodies(n); }.
template <class Query>
int Ps_ExporterCount(Query query) {
  int count = 0;
  if (query(count).IsFailure() || count < 0) return 0;
  return count;
}
