#pragma once
// The oversampling mode in force and whether the host renders in real time.

#include <cstdint>

class COfflineOnlineRenderConfig
{
public:
  COfflineOnlineRenderConfig() = default;
  COfflineOnlineRenderConfig(int32_t osModeIndex, bool online) : mOSModeIndex(osModeIndex), mOnline(online) {}

  int32_t mOSModeIndex = 0; // 0..8: factor 1, 2, 4, ..., 256
  bool mOnline = true;      // false while the host renders offline
};
