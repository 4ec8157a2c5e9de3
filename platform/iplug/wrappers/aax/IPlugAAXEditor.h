#pragma once
// The editor object of an AAX instance, made by the description's editor creation callback. The
// host pairs it with the instance's effect parameters; it answers the editor's size. This
// framework has no drawing back end yet, so the view cannot be opened.

#include "platform/aax/AAXEffect.h"

namespace iplug {

class IPlugAAX;

class IPlugAAXEditor final : public AAX_IEffectGUI
{
public:
  AAX_Result Initialize(AAX_IEffectParameters* pEffectParameters) override; // [main-thread]
  AAX_Result Uninitialize() override;                                        // [main-thread]
  AAX_Result GetViewSize(int32_t* pWidth, int32_t* pHeight) const override;  // [main-thread]
  AAX_Result CreateViewContents(void* pNativeParent) override;               // [main-thread]
  AAX_Result DeleteViewContents() override;                                  // [main-thread]

  IPlugAAX* GetPlug() const { return mPlug; }

private:
  IPlugAAX* mPlug = nullptr;
};

} // namespace iplug
