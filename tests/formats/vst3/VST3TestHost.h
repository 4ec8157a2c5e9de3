#pragma once
// Shared by the VST3 deliverable tests: the built bundle loaded once per process, instances
// driven as a host drives them, and the headless plug-in as the reference.

#include "plugin/PluginHarness.h"
#include "tools/host/PluginModule.h"
#include "tools/host/VST3HostedPlugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vst3test {

using sheercut_host::HostMemoryStream;
using sheercut_host::PluginModule;
using sheercut_host::VST3HostedPlugin;

inline std::shared_ptr<PluginModule> Module()
{
  static std::shared_ptr<PluginModule> pModule = [] {
    std::string error;
    auto pLoaded = PluginModule::Load(SHEERCUT_VST3_BUNDLE, error);
    EXPECT_TRUE(pLoaded) << error;
    return pLoaded;
  }();
  return pModule;
}

inline std::unique_ptr<VST3HostedPlugin> MakeInstance(const std::string& hostName = "Sheercut Host",
                                                      bool offerRunLoop = true)
{
  std::string error;
  auto pPlugin = std::make_unique<VST3HostedPlugin>(Module(), error, hostName, offerRunLoop);
  EXPECT_TRUE(pPlugin->IsValid()) << error;
  return pPlugin->IsValid() ? std::move(pPlugin) : nullptr;
}

// Renders stereo input through the instance in 64-bit blocks of blockSize frames.
inline testutil::Stereo Render(VST3HostedPlugin& plugin, const testutil::Stereo& input, int blockSize)
{
  const size_t length = input[0].size();
  testutil::Stereo output(2, std::vector<double>(length, 0.0));
  std::vector<double> inL(static_cast<size_t>(blockSize)), inR(static_cast<size_t>(blockSize));
  for (size_t start = 0; start < length; start += static_cast<size_t>(blockSize))
  {
    const int n = static_cast<int>(std::min(length - start, static_cast<size_t>(blockSize)));
    double* in[2] = {inL.data(), inR.data()};
    double* out[2] = {output[0].data() + start, output[1].data() + start};
    std::copy(input[0].begin() + start, input[0].begin() + start + n, inL.begin());
    std::copy(input[1].begin() + start, input[1].begin() + start + n, inR.begin());
    EXPECT_TRUE(plugin.Process(in, out, n));
  }
  return output;
}

inline std::vector<unsigned char> SaveState(VST3HostedPlugin& plugin)
{
  std::vector<unsigned char> data;
  EXPECT_TRUE(plugin.SaveState(data));
  return data;
}

} // namespace vst3test
