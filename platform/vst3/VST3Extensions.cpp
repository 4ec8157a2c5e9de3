// The interface identifiers that no SDK source in place defines.

#include "platform/vst3/VST3Extensions.h"

#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/gui/iplugviewcontentscalesupport.h>

namespace Steinberg {

DEF_CLASS_IID(IPluginCompatibility)
DEF_CLASS_IID(IPlugView)
DEF_CLASS_IID(IPlugFrame)
#if SMTG_OS_LINUX
DEF_CLASS_IID(Linux::IEventHandler)
DEF_CLASS_IID(Linux::ITimerHandler)
DEF_CLASS_IID(Linux::IRunLoop)
#endif
DEF_CLASS_IID(IPlugViewContentScaleSupport)

} // namespace Steinberg

namespace Presonus {

DEF_CLASS_IID(IGainReductionInfo)

} // namespace Presonus
