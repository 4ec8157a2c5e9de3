// Every deliverable carries every font and picture of the editor, byte for byte: the editor finds
// them by name inside its own module, never in a folder on the user's machine.

#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct DeliverableCase
{
  const char* format;
  const char* path;
};

const DeliverableCase kDeliverables[] = {
  {"CLAP", SHEERCUT_CLAP_PATH},
  {"VST2", SHEERCUT_VST2_PATH},
  {"VST3", SHEERCUT_VST3_PATH},
  {"AAX", SHEERCUT_AAX_PATH},
};

class DeliverableResourcesTest : public testing::TestWithParam<DeliverableCase>
{
};

TEST_P(DeliverableResourcesTest, CarriesEveryFontAndPicture)
{
  std::ifstream file(GetParam().path, std::ios::binary);
  ASSERT_TRUE(file) << GetParam().path;
  const std::vector<char> module((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());

  size_t count = 0;
  const EmbeddedResource* pTable = EmbeddedResources::Table(count);
  ASSERT_GE(count, 68u + 3u); // at least the 68 pictures and the three fonts
  for (size_t i = 0; i < count; ++i)
  {
    const EmbeddedResource& resource = pTable[i];
    const char* pBytes = reinterpret_cast<const char*>(resource.data);
    EXPECT_NE(std::search(module.begin(), module.end(), pBytes, pBytes + resource.size), module.end())
      << resource.name << " is missing from " << GetParam().path;
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, DeliverableResourcesTest, testing::ValuesIn(kDeliverables),
                         [](const testing::TestParamInfo<DeliverableCase>& info) { return std::string(info.param.format); });

} // namespace
