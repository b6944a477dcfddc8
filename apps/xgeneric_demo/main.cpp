// Shows what the system can do so far: each layer that exists reports what it made.
#include "zilkbase/zilk_error.h"
#include "zilkbase/zilp_result.h"

#include <cstdio>

int main() {
  ZILPResult result;
  result &= zilk_result::kSuccess;
  std::printf("xgeneric demo: toolkit base library loaded, result %#x\n", result.Code());
  return result.IsSuccess() ? 0 : 1;
}
