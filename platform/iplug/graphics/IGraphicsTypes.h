#pragma once
// The small records and enumerations of the drawing and event interfaces: blends, mouse modifiers,
// key presses, stroke and fill options, alignment, directions, dialogs and resize modes.

#include <cstring>
#include <functional>

namespace iplug {
namespace igraphics {

class IControl;

// How a drawing is combined with what lies under it; weight scales its opacity.
enum class EBlend
{
  Default, // source over
  Clobber, // source replaces
  SourceIn,
  SourceOut,
  SourceAtop,
  DestOver,
  DestIn,
  DestOut,
  DestAtop,
  Add,
  XOR
};

struct IBlend
{
  EBlend mMethod = EBlend::Default;
  float mWeight = 1.f;

  IBlend() = default;
  IBlend(EBlend method, float weight = 1.f) : mMethod(method), mWeight(weight < 0.f ? 0.f : weight > 1.f ? 1.f : weight) {}
};

// Opacity a disabled control draws with.
constexpr float kDisabledBlendWeight = 0.25f;

// The weight of an optional blend (1 when there is none).
inline float BlendWeight(const IBlend* pBlend) { return pBlend ? pBlend->mWeight : 1.f; }

// Buttons and modifier keys of one mouse event.
struct IMouseMod
{
  bool L = false, R = false, S = false, C = false, A = false;

  IMouseMod() = default;
  IMouseMod(bool l, bool r = false, bool s = false, bool c = false, bool a = false) : L(l), R(r), S(s), C(c), A(a) {}
};

// Virtual key codes the editor's own controls react to (the rest arrive as text in utf8).
enum EVirtualKey
{
  kVK_NONE = 0,
  kVK_BACK = 0x08,
  kVK_TAB = 0x09,
  kVK_RETURN = 0x0D,
  kVK_ESCAPE = 0x1B,
  kVK_END = 0x23,
  kVK_HOME = 0x24,
  kVK_LEFT = 0x25,
  kVK_UP = 0x26,
  kVK_RIGHT = 0x27,
  kVK_DOWN = 0x28,
  kVK_DELETE = 0x2E
};

// One key press: the text it types (UTF-8, may be empty), its virtual key and the modifiers.
struct IKeyPress
{
  char utf8[5] = {};
  int VK = kVK_NONE;
  bool S = false, C = false, A = false;

  IKeyPress() = default;
  IKeyPress(const char* pText, int vk, bool s = false, bool c = false, bool a = false) : VK(vk), S(s), C(c), A(a)
  {
    if (pText)
      std::strncpy(utf8, pText, sizeof(utf8) - 1);
  }
};

enum class ELineCap { Butt, Round, Square };
enum class ELineJoin { Miter, Round, Bevel };
enum class EFillRule { Winding, EvenOdd };
enum class EWinding { CW, CCW };

// How a path is stroked: miter limit, caps, joins and an optional dash pattern (up to 8 lengths).
struct IStrokeOptions
{
  struct DashOptions
  {
    float mArray[8] = {};
    int mCount = 0;
    float mOffset = 0.f;

    void SetDash(const float* pArray, float offset, int count)
    {
      mCount = count < 0 ? 0 : count > 8 ? 8 : count;
      for (int i = 0; i < mCount; ++i)
        mArray[i] = pArray[i];
      mOffset = offset;
    }
    int GetCount() const { return mCount; }
    float GetOffset() const { return mOffset; }
    const float* GetArray() const { return mArray; }
  };

  float mMiterLimit = 10.f;
  bool mPreserve = false;
  ELineCap mCapOption = ELineCap::Butt;
  ELineJoin mJoinOption = ELineJoin::Miter;
  DashOptions mDash;
};

struct IFillOptions
{
  EFillRule mFillRule = EFillRule::Winding;
  bool mPreserve = false;

  IFillOptions() = default;
  explicit IFillOptions(bool preserve, EFillRule rule = EFillRule::Winding) : mFillRule(rule), mPreserve(preserve) {}
};

enum class EAlign { Near, Center, Far };
enum class EVAlign { Top, Middle, Bottom };
enum class EDirection { Vertical, Horizontal };
enum class EOrientation { North, East, South, West };

// What dragging the corner resizer changes: the draw scale, or the editor's size.
enum class EUIResizerMode { Scale, Size };

enum EFileAction { kFileOpen, kFileSave };

enum EMsgBoxType { kMB_OK = 0, kMB_OKCANCEL = 1, kMB_YESNOCANCEL = 3, kMB_YESNO = 4, kMB_RETRYCANCEL = 5 };
enum EMsgBoxResult { kNoResult = 0, kOK = 1, kCANCEL = 2, kABORT = 3, kRETRY = 4, kIGNORE = 5, kYES = 6, kNO = 7 };

using IActionFunction = std::function<void(IControl*)>;
using IControlFunction = std::function<void(IControl*)>;
using IMsgBoxCompletionHandlerFunc = std::function<void(EMsgBoxResult result)>;

} // namespace igraphics
} // namespace iplug
