#pragma once
// The editor object of an AAX instance, made by the description's editor creation callback. The
// host pairs it with the instance's effect parameters, asks its size, and has it create its view
// inside the host's native window (on Linux the X window id): the plug-in's editor opens there,
// and the instance's timer wake-ups serve the window's events and redraws until the host deletes
// the view contents.

#include "platform/aax/AAXEffect.h"

namespace iplug {

class IPlugAAX;

class IPlugAAXEditor final : public AAX_IEffectGUI
{
public:
  ~IPlugAAXEditor() override;

  AAX_Result Initialize(AAX_IEffectParameters* pEffectParameters) override; // [main-thread]
  // Closes a view that is still open.
  AAX_Result Uninitialize() override;                                        // [main-thread]
  // The editor's size in pixels at its scale (the configured size when the plug-in has no editor).
  AAX_Result GetViewSize(int32_t* pWidth, int32_t* pHeight) const override;  // [main-thread]
  // Opens the editor in the host's window; refused without an editor, for a null parent, while a
  // view is open, or when the window does not open (nothing is left behind then).
  AAX_Result CreateViewContents(void* pNativeParent) override;               // [main-thread]
  AAX_Result DeleteViewContents() override;                                  // [main-thread]

  IPlugAAX* GetPlug() const { return mPlug; }

private:
  IPlugAAX* mPlug = nullptr;
  bool mViewOpen = false;
};

} // namespace iplug
