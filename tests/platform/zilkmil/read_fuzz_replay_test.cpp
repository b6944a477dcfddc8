// Replays the native file reader's fuzz target over its committed seed corpus and over a
// bounded number of random and mutated inputs, so every build exercises it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "zilktest/read_fuzz_target.h"

namespace {
std::filesystem::path Corpus() {
  return std::filesystem::path(ZILK_TEST_DATA_DIR).parent_path().parent_path() / "fuzz" /
         "zilkmil" / "corpus";
}

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (const auto& entry : std::filesystem::directory_iterator(Corpus())) {
    std::ifstream in(entry.path(), std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return seeds;
}

std::string ReadInput(const std::string& input) {
  return zilkmil::fuzz::ReadOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

// One of a few edits libFuzzer also makes: flip, insert, erase, cut, or a number made huge.
std::string Mutate(std::string s, std::mt19937& random) {
  if (s.empty()) return std::string(1, static_cast<char>(random()));
  const size_t at = random() % s.size();
  switch (random() % 5) {
    case 0:
      s[at] = static_cast<char>(s[at] ^ (1 << (random() % 8)));
      break;
    case 1:
      s.insert(at, 1, static_cast<char>(random()));
      break;
    case 2:
      s.erase(at, 1 + random() % 8);
      break;
    case 3:
      s.resize(at);
      break;
    default:
      s.insert(at, std::to_string(random()));
      break;
  }
  return s;
}
}  // namespace

TEST(ReadFuzzReplay, SeedCorpusReadsAndKeepsEveryGuarantee) {
  const std::vector<std::string> seeds = Seeds();
  ASSERT_GE(seeds.size(), 5u);
  for (const std::string& seed : seeds) EXPECT_EQ(ReadInput(seed), "");
}

TEST(ReadFuzzReplay, RandomAndMutatedInputs) {
  const std::vector<std::string> seeds = Seeds();
  ASSERT_FALSE(seeds.empty());
  std::mt19937 random(4477);
  for (int i = 0; i < 100; ++i) {
    std::string bytes(random() % 256, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    ASSERT_EQ(ReadInput(bytes), "") << "random input " << i;
  }
  for (int i = 0; i < 400; ++i) {
    std::string input = seeds[random() % seeds.size()];
    for (int edits = 1 + random() % 3; edits > 0; --edits) input = Mutate(input, random);
    ASSERT_EQ(ReadInput(input), "") << "mutation " << i;
  }
}
