#pragma once
// The editor's one-line text entry, drawn by the editor itself over the control that asked for
// it. Return or Tab (or a click elsewhere) confirms into the caller's OnTextEntryCompletion;
// Escape cancels. The text starts selected, so typing replaces it.

#include "platform/iplug/graphics/IControl.h"

#include <string>

namespace iplug {
namespace igraphics {

class ITextEntryControl : public IControl
{
public:
  static constexpr size_t kMaxLength = 256; // bytes of UTF-8

  ITextEntryControl();

  void Open(IControl& caller, const IText& text, const IRECT& bounds, const char* str, int valIdx);
  void Commit();
  void Cancel();
  bool IsOpen() const { return mCaller != nullptr; }
  void ForgetCaller(const IControl* pControl);

  const std::string& GetStr() const { return mStr; }
  size_t GetCursor() const { return mCursor; }
  bool HasSelection() const { return mSelectAll; }

  bool IsHit(float x, float y) const override { return IsOpen() && mRECT.Contains(x, y); }
  void OnMouseDown(float x, float y, const IMouseMod& mod) override;
  void OnMouseDblClick(float x, float y, const IMouseMod& mod) override;
  bool OnKeyDown(float x, float y, const IKeyPress& key) override;
  void Draw(IGraphics& g) override;

private:
  void Close();
  void Insert(const char* utf8);
  void EraseSelection();
  size_t PrevCharStart(size_t pos) const;
  size_t NextCharStart(size_t pos) const;

  IControl* mCaller = nullptr;
  int mValIdx = 0;
  std::string mStr;
  size_t mCursor = 0;
  bool mSelectAll = false;
};

} // namespace igraphics
} // namespace iplug
