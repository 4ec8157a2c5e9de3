#pragma once
// The parameter controls. IVParameterControlHiddenKS gives a parameter that has no visible control
// a control in the editor: it takes the parameter's value like any other and draws nothing.

#include "platform/iplug/graphics/IControl.h"

class IVParameterControlHiddenKS : public iplug::igraphics::IControl
{
public:
  explicit IVParameterControlHiddenKS(int paramIdx) : IControl(iplug::igraphics::IRECT(), paramIdx) {}

  void Draw(iplug::igraphics::IGraphics& g) override { (void) g; }
};
