// Text files are the same files whatever locale the host application has set: a host that
// switches numbers to a decimal comma must still write numbers the reader takes, and read back
// the same values.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "zilkmil/zilkmil_brep.h"
#include "zilktest/file_test_support.h"
#include "zilktest/session_fixture.h"

using namespace zilkmil;
using zilkmil::testing::MassAmount;
using zilkmil::testing::ReadBytes;
using zilkmil::testing::ReadParts;
using zilkmil::testing::SaveBody;
using zilkmil::testing::TempFolder;

namespace {

// Sets LC_NUMERIC to a decimal-comma locale for the scope, building it in a temporary folder
// when the system has none installed (from the locales package the setup installs).
class CommaLocale {
 public:
  explicit CommaLocale(const TempFolder& folder) {
    if (Try()) return;
    const std::string where = folder.File("locales");
    const std::string command =
        "localedef -i de_DE -f UTF-8 '" + where + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(("mkdir -p '" + where + "' && " + command).c_str()) != 0) return;
    ::setenv("LOCPATH", where.c_str(), 1);
    Try();
  }
  ~CommaLocale() {
    std::setlocale(LC_NUMERIC, "C");
    ::unsetenv("LOCPATH");
  }
  bool Active() const { return active_; }

 private:
  bool Try() {
    active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr &&
              std::string(std::localeconv()->decimal_point) == ",";
    return active_;
  }
  bool active_ = false;
};

class LocaleFiles : public ZilkmilSession {};

TEST_F(LocaleFiles, TextFileWrittenAndReadUnderADecimalCommaKeepsTheModel) {
  int body = 0;
  ASSERT_EQ(ImportBrepFile((std::string(ZILK_OCCT_DATA_DIR) + "/Bottom.brep").c_str(), &body),
            kResultOk);
  const double volume = MassAmount(body);
  TempFolder folder;
  const std::string path = folder.File("bottom.x_t");
  {
    CommaLocale comma(folder);
    ASSERT_TRUE(comma.Active()) << "no decimal-comma locale could be made (the locales package)";
    ASSERT_EQ(SaveBody(body, path, kFormatText), kResultOk);
    ZILKMILResult read = kResultFailure;
    const std::vector<int> parts = ReadParts(path, kFormatText, &read);
    ASSERT_EQ(read, kResultOk);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_NEAR(MassAmount(parts[0]), volume, volume * 1e-12);
  }
  // The file itself holds decimal points, so it reads the same in the C locale.
  EXPECT_EQ(ReadBytes(path).find(",5"), std::string::npos);
  const std::vector<int> again = ReadParts(path, kFormatText);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_NEAR(MassAmount(again[0]), volume, volume * 1e-12);
}

}  // namespace
