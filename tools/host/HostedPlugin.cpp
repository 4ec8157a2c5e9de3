#include "tools/host/HostedPlugin.h"

#include "tools/host/ClapHostedPlugin.h"
#include "tools/host/PluginModule.h"
#include "tools/host/VST2HostedPlugin.h"
#include "tools/host/VST3HostedPlugin.h"

namespace sheercut_host {

int HostedPlugin::FindParam(const std::string& name) const
{
  HostedParamInfo info;
  for (int i = 0; i < NParams(); ++i)
  {
    if (GetParamInfo(i, info) && info.name == name)
      return i;
  }
  return -1;
}

std::unique_ptr<HostedPlugin> CreateHostedPlugin(const std::shared_ptr<PluginModule>& pModule, std::string& error)
{
  if (!pModule)
    return nullptr;
  if (pModule->GetFormat() == EPluginFormat::kCLAP)
  {
    auto pPlugin = std::make_unique<ClapHostedPlugin>(pModule, error);
    return pPlugin->IsValid() ? std::move(pPlugin) : nullptr;
  }
  if (pModule->GetFormat() == EPluginFormat::kVST3)
  {
    auto pPlugin = std::make_unique<VST3HostedPlugin>(pModule, error);
    return pPlugin->IsValid() ? std::move(pPlugin) : nullptr;
  }
  auto pPlugin = std::make_unique<VST2HostedPlugin>(pModule, error);
  return pPlugin->IsValid() ? std::move(pPlugin) : nullptr;
}

std::unique_ptr<HostedPlugin> LoadHostedPlugin(const std::string& path, std::string& error)
{
  return CreateHostedPlugin(PluginModule::Load(path, error), error);
}

} // namespace sheercut_host
