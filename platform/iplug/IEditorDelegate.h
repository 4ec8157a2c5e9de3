#pragma once
// The plug-in as the editor sees it: the parameter list, the change handler, and the messages that
// travel between the plug-in and its editor.

#include "platform/iplug/IParam.h"
#include "platform/iplug/IPlugConstants.h"

#include <memory>
#include <vector>

namespace iplug {

class IEditorDelegate
{
public:
  explicit IEditorDelegate(int nParams);
  virtual ~IEditorDelegate() = default;

  IEditorDelegate(const IEditorDelegate&) = delete;
  IEditorDelegate& operator=(const IEditorDelegate&) = delete;

  // [any-thread] null for an index outside the list.
  IParam* GetParam(int paramIdx)
  {
    return paramIdx >= 0 && paramIdx < NParams() ? mParams[static_cast<size_t>(paramIdx)].get() : nullptr;
  }
  const IParam* GetParam(int paramIdx) const
  {
    return paramIdx >= 0 && paramIdx < NParams() ? mParams[static_cast<size_t>(paramIdx)].get() : nullptr;
  }
  int NParams() const { return static_cast<int>(mParams.size()); }

  // Called after a parameter's value was set, with who set it and, for host automation inside a
  // block, the sample offset (-1 otherwise). [any-thread: audio for host automation in VST3/CLAP]
  virtual void OnParamChange(int paramIdx, EParamSource source, int sampleOffset = -1)
  {
    (void) paramIdx;
    (void) source;
    (void) sampleOffset;
  }
  // The editor-side twin of OnParamChange. [main-thread]
  virtual void OnParamChangeUI(int paramIdx, EParamSource source) { (void) paramIdx; (void) source; }

  // Runs OnParamChange and OnParamChangeUI for every parameter, in order, with the given source.
  virtual void OnParamReset(EParamSource source);

  // Every loaded value passes through here before it is applied, so that a plug-in can translate
  // values saved by another version. The base keeps the value.
  virtual double ConvertParamValue(const char* pDocVersion, const char* pOwnVersion, int paramIdx, double value)
  {
    (void) pDocVersion;
    (void) pOwnVersion;
    (void) paramIdx;
    return value;
  }

  // Editor to plug-in: a control changed a parameter. [main-thread]
  virtual void BeginInformHostOfParamChangeFromUI(int paramIdx) { (void) paramIdx; }
  virtual void SendParameterValueFromUI(int paramIdx, double normalizedValue);
  virtual void EndInformHostOfParamChangeFromUI(int paramIdx) { (void) paramIdx; }

  // Plug-in to editor: a parameter's value changed; the editor updates the controls bound to it.
  virtual void SendParameterValueFromDelegate(int paramIdx, double value, bool normalized)
  {
    (void) paramIdx;
    (void) value;
    (void) normalized;
  }
  // Plug-in to editor: a message for the control with ctrlTag (display data, mostly).
  virtual void SendControlMsgFromDelegate(int ctrlTag, int msgTag, int dataSize, const void* pData)
  {
    (void) ctrlTag;
    (void) msgTag;
    (void) dataSize;
    (void) pData;
  }
  // Sends every parameter's current value to the editor.
  void SendCurrentParamValuesFromDelegate();

  // The editor opened or closed. [main-thread]
  virtual void OnUIOpen() {}
  virtual void OnUIClose() {}

protected:
  std::vector<std::unique_ptr<IParam>> mParams;
};

} // namespace iplug
