/*
 * Builds one instance of whichever format a loaded module holds and offers format-free helpers
 * over the HostedPlugin interface. LoadHostedPlugin opens the file through PluginModule::Load and
 * passes the module to CreateHostedPlugin, which picks the wrapper class from the module's format.
 * FindParam and DescribeParam work only through the virtual parameter calls, so they behave the
 * same for every format.
 */
#include "tools/host/HostedPlugin.h"

#include "tools/host/ClapHostedPlugin.h"
#include "tools/host/PluginModule.h"
#include "tools/host/VST2HostedPlugin.h"
#include "tools/host/VST3HostedPlugin.h"

#include <cstdio>

namespace sheercut_host {

int HostedPlugin::FindParam(const std::string& name) const
{
  HostedParamInfo info;
  // A linear scan that returns the first match, so with duplicate names the lowest index wins; an
  // index whose info does not answer is skipped.
  for (int i = 0; i < NParams(); ++i)
  {
    if (GetParamInfo(i, info) && info.name == name)
      return i;
  }
  return -1;
}

std::unique_ptr<HostedPlugin> CreateHostedPlugin(const std::shared_ptr<PluginModule>& pModule, std::string& error)
{
  // A null module yields null and leaves error as the failed load wrote it.
  if (!pModule)
    return nullptr;
  if (pModule->GetFormat() == EPluginFormat::kCLAP)
  {
    auto pPlugin = std::make_unique<ClapHostedPlugin>(pModule, error);
    // An instance that did not come up is destroyed here; its constructor has already put the
    // reason in error.
    return pPlugin->IsValid() ? std::move(pPlugin) : nullptr;
  }
  if (pModule->GetFormat() == EPluginFormat::kVST3)
  {
    auto pPlugin = std::make_unique<VST3HostedPlugin>(pModule, error);
    return pPlugin->IsValid() ? std::move(pPlugin) : nullptr;
  }
  // Any format other than CLAP and VST3 is taken as VST2.
  auto pPlugin = std::make_unique<VST2HostedPlugin>(pModule, error);
  return pPlugin->IsValid() ? std::move(pPlugin) : nullptr;
}

std::string DescribeParam(const HostedPlugin& plugin, int paramIdx)
{
  HostedParamInfo info;
  if (!plugin.GetParamInfo(paramIdx, info))
    return std::string();
  // snprintf cuts a longer line to 511 characters, so a very long name or text shortens the line
  // rather than overflowing it.
  char line[512];
  if (info.hasRange)
    std::snprintf(line, sizeof(line), "%3d  %-32s  %g .. %g  default %g  value \"%s\"%s", paramIdx, info.name.c_str(),
                  info.minValue, info.maxValue, info.defaultValue, plugin.GetParamText(paramIdx).c_str(),
                  info.automatable ? "" : "  (not automatable)");
  else
    std::snprintf(line, sizeof(line), "%3d  %-32s  0 .. 1 (normalised)  value %g \"%s%s%s\"%s", paramIdx,
                  info.name.c_str(), plugin.GetParamValue(paramIdx), plugin.GetParamText(paramIdx).c_str(),
                  info.unit.empty() ? "" : " ", info.unit.c_str(), info.automatable ? "" : "  (not automatable)");
  return line;
}

std::unique_ptr<HostedPlugin> LoadHostedPlugin(const std::string& path, std::string& error)
{
  // When Load fails it returns null with error filled in, and CreateHostedPlugin then returns null
  // without touching error.
  return CreateHostedPlugin(PluginModule::Load(path, error), error);
}

} // namespace sheercut_host
