// The architecture hook: a host may replace the active hook; the backup puts the framework's
// own back, as a connector does when it starts.
#include "dravo/zilk_architecture.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

int HostHook(const char*& architecture, const char*& system, double& version, int& bits) {
  architecture = "host";
  system = "host";
  version = 0;
  bits = 0;
  return 1;  // a host that cannot tell
}

TEST(ArchitectureTest, BackupRestoresTheFrameworkHook) {
  const char* architecture = nullptr;
  const char* system = nullptr;
  double version = 0;
  int bits = 0;
  ASSERT_TRUE(ZILKQueryArchitecture(architecture, system, version, bits).IsSuccess());
  EXPECT_EQ(bits, int(sizeof(void*) * 8));
  ASSERT_NE(architecture, nullptr);
  EXPECT_GT(std::strlen(system), 0u);

  ZILKArchitecture_fct = &HostHook;
  EXPECT_EQ(ZILKQueryArchitecture(architecture, system, version, bits).Code(),
            zilk_result::kFailure);
  ZILKArchitecture_fct = nullptr;
  EXPECT_EQ(ZILKQueryArchitecture(architecture, system, version, bits).Code(),
            zilk_result::kNullArgument);
  ZILKArchitecture_fct = ZILKArchitecture_fctBackup;  // what the connector's start does
  EXPECT_TRUE(ZILKQueryArchitecture(architecture, system, version, bits).IsSuccess());
  EXPECT_EQ(ZILKArchitecture_fct, &ZILKDefaultArchitecture);
}

}  // namespace
