#pragma once
// The editor delegate of a plug-in with a drawn editor: it holds the functions that create the
// graphics and lay out the controls, and owns the graphics while the editor is open.

#include "platform/iplug/IEditorDelegate.h"

#include <functional>

namespace iplug {
namespace igraphics {
class IGraphics;
}

class IGEditorDelegate : public IEditorDelegate
{
public:
  using MakeGraphicsFunc = std::function<igraphics::IGraphics*()>;
  using LayoutFunc = std::function<void(igraphics::IGraphics*)>;

  explicit IGEditorDelegate(int nParams) : IEditorDelegate(nParams) {}

  // The editor's graphics, or null while no editor exists.
  igraphics::IGraphics* GetUI() const { return mGraphics; }
  bool HasUI() const { return mGraphics != nullptr; }

  MakeGraphicsFunc mMakeGraphicsFunc;
  LayoutFunc mLayoutFunc;

protected:
  igraphics::IGraphics* mGraphics = nullptr;
};

} // namespace iplug
