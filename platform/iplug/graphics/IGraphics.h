#pragma once
// The editor: its controls, the events that reach them, the drawing interface they paint with,
// and the prompts (popup menus, text entry, message boxes, file dialogs) they open.
//
// Coordinates are editor units: the base size (960 x 720 for this plug-in) at draw scale 1. The
// back buffer holds Width() x Height() times the draw scale in pixels; events arrive in editor
// units (the window divides by the scale). Drawing goes to cairo; controls call only this class.
// Everything here runs on the editor thread.

#include "platform/iplug/IPlugConstants.h"
#include "platform/iplug/WDL_String.h"
#include "platform/iplug/graphics/IBitmap.h"
#include "platform/iplug/graphics/IColor.h"
#include "platform/iplug/graphics/IControl.h"
#include "platform/iplug/graphics/IGraphicsTypes.h"
#include "platform/iplug/graphics/ILayer.h"
#include "platform/iplug/graphics/IPattern.h"
#include "platform/iplug/graphics/IPlatformPrompts.h"
#include "platform/iplug/graphics/IRECT.h"
#include "platform/iplug/graphics/ISVG.h"
#include "platform/iplug/graphics/IText.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct _cairo;
struct _cairo_surface;

namespace iplug {
class IGEditorDelegate;
struct IGraphicsLink;

namespace igraphics {

class IPopupMenu;
class IPopupMenuControl;
class ITextEntryControl;
class IMessageBoxControl;
class ICornerResizerControl;

enum class ETextStyle { Normal, Bold, Italic };

class IGraphics
{
public:
  // Finds a named resource (a font or a picture compiled into the module): true with the bytes.
  using ResourceLookupFunc = std::function<bool(const char* name, const void*& pData, size_t& size)>;

  IGraphics(IGEditorDelegate& dlg, int w, int h, float scale = 1.f);
  virtual ~IGraphics();

  IGraphics(const IGraphics&) = delete;
  IGraphics& operator=(const IGraphics&) = delete;

  IGEditorDelegate* GetDelegate() const { return &mDelegate; }

  // The platform window. Headless there is none: OpenWindow returns null. [main-thread]
  virtual void* OpenWindow(void* pParent) { (void) pParent; return nullptr; }
  virtual void CloseWindow() {}
  // What a format wrapper drives from the host's UI thread while the window is open. Headless
  // there are no events and no window to show.
  // A file descriptor that is readable when the window has events waiting (-1 for none).
  virtual int GetEventFD() const { return -1; }
  // Handles the events that wait. [main-thread]
  virtual void ProcessEvents() {}
  // True while the editor can be seen: its window is viewable (a host may keep it hidden). Nothing
  // needs drawing while it is not, nor feeding displays. Headless: always.
  virtual bool IsWindowShowing() const { return true; }
  // One 20 ms tick of the editor timer: tooltips, then the redraw of what became dirty.
  // [main-thread]
  virtual void OnTimerTick() {}
  // The host gave the editor w x h pixels: in scale mode the draw scale follows (the smaller of
  // the two proportions, within the scale limits), in size mode the base size. [main-thread]
  virtual void SetSizeFromHost(int w, int h);

  // Size and scale.
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  int WindowWidth() const;
  int WindowHeight() const;
  // Pixels per editor unit: the editor's own scale times the host's content scale.
  float GetDrawScale() const { return mDrawScale; }
  // The editor's own scale (the one the plug-in stores, within the scale limits) and the host's
  // content scale (its screen's scaling, 1 until the host gives one).
  float GetEditorScale() const { return mDrawScale / mContentScale; }
  float GetContentScale() const { return mContentScale; }
  // The host's screen scaling: the editor's own scale stays, its pixels follow. [main-thread]
  void SetContentScale(float scale);
  IRECT GetBounds() const { return IRECT(0.f, 0.f, static_cast<float>(mWidth), static_cast<float>(mHeight)); }
  // Limits for the draw scale that Resize keeps to.
  void SetScaleConstraints(float lo, float hi);
  float GetMinScale() const { return mMinScale; }
  float GetMaxScale() const { return mMaxScale; }
  // Changes the base size and the editor's own scale (clamped to the limits; the draw scale is it
  // times the content scale). The controls are kept: they hear OnRescale, the corner resizer
  // OnResize; the layout runs again only when a size change meets layout-on-resize. With
  // needsPlatformResize the delegate is asked to resize the window.
  void Resize(int w, int h, float scale, bool needsPlatformResize = true);
  void SetLayoutOnResize(bool layoutOnResize) { mLayoutOnResize = layoutOnResize; }
  EUIResizerMode GetResizerMode() const { return mResizerMode; }
  void SetResizerMode(EUIResizerMode mode) { mResizerMode = mode; }
  bool GetResizingInProcess() const { return mResizingInProcess; }
  void SetResizingInProcess(bool resizing) { mResizingInProcess = resizing; }

  // Controls. AttachControl takes ownership and returns the control.
  IControl* AttachControl(IControl* pControl, int ctrlTag = kNoTag, const char* group = "");
  // A panel filling the editor, attached as the next control; ignores the mouse.
  void AttachPanelBackground(const IPattern& pattern);
  // The grip that scales (or sizes) the editor; kept apart from the control list, drawn on top.
  void AttachCornerResizer(ICornerResizerControl* pControl, EUIResizerMode sizeMode = EUIResizerMode::Scale,
                           bool layoutOnResize = false);
  void AttachCornerResizer(EUIResizerMode sizeMode = EUIResizerMode::Scale, bool layoutOnResize = false);
  // The editor's own popup menu and text entry (attached on first use when not attached here).
  void AttachPopupMenuControl(const IText& text = DEFAULT_TEXT, const IRECT& bounds = IRECT());
  void AttachTextEntryControl();
  void RemoveControl(IControl* pControl);
  void RemoveControlWithTag(int ctrlTag);
  void RemoveAllControls();

  int NControls() const { return static_cast<int>(mControls.size()); }
  IControl* GetControl(int idx) const;
  int GetControlIdx(const IControl* pControl) const;
  IControl* GetControlWithTag(int ctrlTag) const;
  void ForAllControls(const IControlFunction& func);
  void ForControlInGroup(const char* group, const IControlFunction& func);
  void ForControlWithParam(int paramIdx, const IControlFunction& func);
  void SetAllControlsDirty();
  void SetAllControlsClean();

  ICornerResizerControl* GetCornerResizer() const { return mCornerResizer.get(); }
  IPopupMenuControl* GetPopupMenuControl() const { return mPopupControl.get(); }
  ITextEntryControl* GetTextEntryControl() const { return mTextEntryControl.get(); }
  // The message box, once one was shown (null before).
  IMessageBoxControl* GetMessageBoxControl() const { return mMessageBoxControl.get(); }
  bool IsPopupMenuOpen() const;
  bool IsTextEntryOpen() const;
  bool IsMessageBoxOpen() const;

  // Switches.
  void EnableMouseOver(bool enable);
  bool MouseOverEnabled() const { return mEnableMouseOver; }
  void EnableMultiTouch(bool enable) { mEnableMultiTouch = enable; }
  bool MultiTouchEnabled() const { return mEnableMultiTouch; }
  void EnableTooltips(bool enable);
  bool TooltipsEnabled() const { return mEnableTooltips; }
  // Re-reads the tooltip switch and the control under the mouse.
  void UpdateTooltips();
  // The tooltip to show now: the mouse-over control's, while tooltips are on (else null).
  const char* GetTooltipToShow() const;

  // Mouse and keyboard, in editor units. [main-thread]
  void OnMouseDown(float x, float y, const IMouseMod& mod);
  void OnMouseUp(float x, float y, const IMouseMod& mod);
  void OnMouseDrag(float x, float y, float dX, float dY, const IMouseMod& mod);
  // True when a control took the double click.
  bool OnMouseDblClick(float x, float y, const IMouseMod& mod);
  // A move with no button held; true while the mouse is over a control.
  bool OnMouseOver(float x, float y, const IMouseMod& mod);
  // The mouse left the editor.
  void OnMouseOut();
  void OnMouseWheel(float x, float y, const IMouseMod& mod, float d);
  bool OnKeyDown(float x, float y, const IKeyPress& key);
  void OnDrop(const char* str, float x, float y);

  // Hides the mouse pointer during a drag; with lock the window keeps it where the drag began.
  // The window shows the state; headless it is only recorded.
  void HideMouseCursor(bool hide = true, bool lock = true)
  {
    mCursorHidden = hide;
    mCursorLocked = hide && lock;
  }
  bool IsMouseCursorHidden() const { return mCursorHidden; }
  bool IsMouseCursorLocked() const { return mCursorLocked; }

  // The control the mouse is over (-1 for none or one outside the list).
  int GetMouseOverIdx() const { return GetControlIdx(mMouseOver); }
  void SetMouseOverIdx(int idx) { mMouseOver = GetControl(idx); }
  IControl* GetMouseOverControl() const { return mMouseOver; }
  IControl* GetCapturedControl() const { return mMouseCapture; }
  // Host gestures of a press: a press begins the gesture of the slot the control's
  // GetValIdxForPos names (every slot for kNoValIdx, none for kNoSlotValIdx); a parameter the
  // pressed control sends during the press that its gesture does not cover joins it here (called
  // by IControl::SetDirty before the value goes out); the release ends exactly the gestures
  // begun, once each. [main-thread]
  void JoinGesture(const IControl& control, int paramIdx);
  // The parameters whose host gestures are open, in the order they began.
  const std::vector<int>& GetGestureParams() const { return mGestureParams; }
  // The control that takes a mouse event at (x, y): modal prompts first, then the corner
  // resizer, then the list from the last attached down, skipping hidden, disabled and
  // mouse-ignoring controls. Null when none.
  IControl* GetMouseControl(float x, float y) const;

  // Prompts.
  // A parameter's prompt over bounds: a popup menu of its display texts (the current one ticked)
  // or a text entry holding its display. The choice reaches the control's OnPopupMenuSelection or
  // OnTextEntryCompletion for the slot valIdx.
  void PromptUserInput(IControl& control, const IRECT& bounds, int valIdx = 0);
  // Shows menu at bounds; the choice arrives later in control.OnPopupMenuSelection.
  void CreatePopupMenu(IControl& control, IPopupMenu& menu, const IRECT& bounds, int valIdx = 0);
  // Opens a text entry over bounds holding str; Return confirms into
  // control.OnTextEntryCompletion, Escape cancels, a click elsewhere confirms.
  void CreateTextEntry(IControl& control, const IText& text, const IRECT& bounds, const char* str = "", int valIdx = 0);
  // A message box drawn inside the editor; it takes every event until a button is chosen. The
  // result reaches completionHandler; the call itself returns kNoResult.
  EMsgBoxResult ShowMessageBox(const char* str, const char* title, EMsgBoxType type = kMB_OK,
                               IMsgBoxCompletionHandlerFunc completionHandler = nullptr);
  // File dialog: fileName out (empty when cancelled), path in and out. True on a choice.
  bool PromptForFile(WDL_String& fileName, WDL_String& path, EFileAction action = kFileOpen, const char* ext = "");
  bool PromptForDirectory(WDL_String& path);
  // Opens an address. With confirmMsg, a yes/no message box asks first; errMsgOnFailure is shown
  // when the address could not be handed over.
  bool OpenURL(const char* url, const char* msgWindowTitle = nullptr, const char* confirmMsg = nullptr,
               const char* errMsgOnFailure = nullptr);
  // Replaces the platform's dialogs (tests script them here).
  void SetPlatformPrompts(std::unique_ptr<IPlatformPrompts> pPrompts);
  IPlatformPrompts& GetPlatformPrompts() const { return *mPrompts; }

  // Resources. A relative name is looked up through the resource function, then in the resource
  // folders; an absolute path is read directly.
  void SetResourceLookup(ResourceLookupFunc func) { mResourceLookup = std::move(func); }
  void AddResourcePath(const char* folder) { if (folder) mResourcePaths.emplace_back(folder); }
  // A TrueType/OpenType font under fontID, from a resource name or file.
  bool LoadFont(const char* fontID, const char* fileNameOrResID);
  // A font from bytes (copied).
  bool LoadFont(const char* fontID, const void* pData, int dataSize);
  // A system font by family name.
  bool LoadFont(const char* fontID, const char* familyName, ETextStyle style);
  bool HasFont(const char* fontID) const;
  // A picture by resource name or file; an empty picture when missing. Pictures are cached by name.
  ISVG LoadSVG(const char* fileNameOrResID, const char* units = "px", float dpi = 72.f);
  ISVG LoadSVG(const char* name, const void* pData, int dataSize, const char* units = "px", float dpi = 72.f);
  // A PNG picture of nStates frames by resource name or file; an empty bitmap when missing.
  IBitmap LoadBitmap(const char* fileNameOrResID, int nStates = 1, bool framesAreHorizontal = false);

  // Rendering into the back buffer.
  // A move of back-buffer pixels (ScrollPixels): the pixels of the area x, y, w, h (device
  // pixels) moved dx pixels along x; what the move uncovered is left to the dirty regions.
  struct PixelMove
  {
    int x = 0, y = 0, w = 0, h = 0;
    int dx = 0;
  };
  // Makes in the back buffer the moves that controls asked for since the last redraw, and lists
  // them for the window, which repeats them on its side; a move that cannot be made exactly
  // leaves its control dirty as a whole instead. Call before DirtyRegions. [main-thread]
  void MovePixels(std::vector<PixelMove>& moves);
  // The union of the dirty controls' rectangles and dirty parts (hidden ones included, so that
  // hiding clears their area); false when nothing is dirty.
  bool IsDirty(IRECT& area);
  // The dirty controls' rectangles and parts (as IsDirty) joined where they meet into separate
  // regions, so that what lies far apart redraws without what lies between; false when nothing
  // is dirty.
  bool DirtyRegions(std::vector<IRECT>& regions);
  // Redraws area: every visible control that meets it, in list order, each clipped to its
  // rectangle, then the resizer and the open prompts. The drawn controls become clean.
  void Draw(const IRECT& area);
  // The part of the control being drawn now (its rectangle, or the dirty part of it that a
  // redraw covers), in editor units: a control may leave out what lies wholly outside it.
  const IRECT& GetDrawingArea() const { return mClipRECT; }
  // Makes the moves asked for, then redraws what is dirty, region by region; true when anything
  // was drawn.
  bool DrawDirty();
  // Redraws the whole editor.
  void DrawAll();
  // Renders the whole editor and writes it as a PNG file; false when the file could not be written.
  bool SaveAsPNG(const char* path);
  // A back-buffer pixel (device pixels, straight alpha); transparent outside.
  IColor GetPixel(int x, int y) const;
  int BackBufferWidth() const;
  int BackBufferHeight() const;

  // Drawing, in editor units; every call takes an optional blend. Angles are degrees, 0 at the
  // top, growing clockwise.
  void DrawRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr, float thickness = 1.f);
  void FillRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr);
  void DrawRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius = 5.f, const IBlend* pBlend = nullptr,
                     float thickness = 1.f);
  void FillRoundRect(const IColor& color, const IRECT& bounds, float cornerRadius = 5.f, const IBlend* pBlend = nullptr);
  void DrawCircle(const IColor& color, float cx, float cy, float r, const IBlend* pBlend = nullptr, float thickness = 1.f);
  void FillCircle(const IColor& color, float cx, float cy, float r, const IBlend* pBlend = nullptr);
  void DrawEllipse(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr, float thickness = 1.f);
  void FillEllipse(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr);
  void DrawArc(const IColor& color, float cx, float cy, float r, float a1, float a2, const IBlend* pBlend = nullptr,
               float thickness = 1.f);
  // A pie slice from the centre.
  void FillArc(const IColor& color, float cx, float cy, float r, float a1, float a2, const IBlend* pBlend = nullptr);
  void DrawTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                    const IBlend* pBlend = nullptr, float thickness = 1.f);
  void FillTriangle(const IColor& color, float x1, float y1, float x2, float y2, float x3, float y3,
                    const IBlend* pBlend = nullptr);
  void DrawLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* pBlend = nullptr,
                float thickness = 1.f);
  void DrawDottedLine(const IColor& color, float x1, float y1, float x2, float y2, const IBlend* pBlend = nullptr,
                      float thickness = 1.f, float dashLen = 2.f);
  void DrawDottedRect(const IColor& color, const IRECT& bounds, const IBlend* pBlend = nullptr, float thickness = 1.f,
                      float dashLen = 2.f);
  // A line across bounds at a fraction 0..1 of its height (width): at T + trunc(y * H).
  void DrawHorizontalLine(const IColor& color, const IRECT& bounds, float y, const IBlend* pBlend = nullptr,
                          float thickness = 1.f);
  void DrawVerticalLine(const IColor& color, const IRECT& bounds, float x, const IBlend* pBlend = nullptr,
                        float thickness = 1.f);
  // A line at yi from xLo to xHi (at xi from yLo to yHi).
  void DrawHorizontalLine(const IColor& color, float yi, float xLo, float xHi, const IBlend* pBlend = nullptr,
                          float thickness = 1.f);
  void DrawVerticalLine(const IColor& color, float xi, float yLo, float yHi, const IBlend* pBlend = nullptr,
                        float thickness = 1.f);
  // The picture scaled to fit bounds, keeping its aspect, centred. A picture drawn again at the
  // same size and place within a pixel is copied from its first drawing.
  void DrawSVG(const ISVG& svg, const IRECT& bounds, const IBlend* pBlend = nullptr);
  // Frame (1-based) of the bitmap scaled into bounds.
  void DrawBitmap(const IBitmap& bitmap, const IRECT& bounds, int frame = 1, const IBlend* pBlend = nullptr);
  // The picture at w x h centred on (cx, cy), turned by angle.
  void DrawRotatedSVG(const ISVG& svg, float cx, float cy, float w, float h, float angle, const IBlend* pBlend = nullptr);
  // Text aligned inside bounds by the style's alignments.
  void DrawText(const IText& text, const char* str, const IRECT& bounds, const IBlend* pBlend = nullptr);
  // Text aligned about the point (x, y).
  void DrawText(const IText& text, const char* str, float x, float y, const IBlend* pBlend = nullptr);
  // The width of str in text; bounds becomes the box the text takes when aligned inside bounds.
  float MeasureText(const IText& text, const char* str, IRECT& bounds) const;

  // Layers (ILayer): pictures a control keeps between drawings. Drawing goes into the layer from
  // StartLayer to EndLayer (no layer inside another): a layer is made anew when layer is null or
  // was made for another area or draw scale, and all of it is drawn; else part of it (all of it
  // when part is empty) is cleared and drawing is clipped to that part (GetDrawingArea tells it).
  // True when the layer was made anew. [main-thread]
  bool StartLayer(ILayerPtr& layer, const IRECT& area, const IRECT& part = IRECT());
  // True when layer was made for area at the draw scale in force: StartLayer keeps its pixels.
  bool IsLayerCurrent(const ILayerPtr& layer, const IRECT& area) const;
  void EndLayer();
  // Shows a layer where it lies, clipped as drawing is; with heldClip, over the whole pixels the
  // clip touches: a layer drawn with the clip it is shown in holds that clip's cut pixels already,
  // and clipped again they would lose their share twice.
  void DrawLayer(const ILayer& layer, const IBlend* pBlend = nullptr, bool heldClip = false);
  // Moves a layer's pixels dx editor units along x; what the move uncovers is left clear. False,
  // with nothing moved, unless dx is a whole number of pixels less than the layer's width.
  bool ScrollLayer(ILayer& layer, float dx);

  // A look at every text drawn, for a check of what the editor shows: the control drawing it (null
  // outside a control's drawing), the style and the text, the box it was aligned in, the box it
  // takes (its advance width by its style's height), the part its letters ink and the area drawing
  // was clipped to.
  struct DrawnText
  {
    const IControl* pControl;
    const IText& text;
    const char* str;
    IRECT box;
    IRECT taken;
    IRECT ink;
    IRECT clip;
  };
  using TextObserverFunc = std::function<void(const DrawnText&)>;
  // Null stops the look.
  void SetTextObserver(TextObserverFunc func) { mTextObserver = std::move(func); }

  // Paths.
  void PathClear();
  void PathClose();
  void PathMoveTo(float x, float y);
  void PathLineTo(float x, float y);
  void PathCubicBezierTo(float c1x, float c1y, float c2x, float c2y, float x2, float y2);
  void PathQuadraticBezierTo(float cx, float cy, float x2, float y2);
  void PathArc(float cx, float cy, float r, float a1, float a2, EWinding winding = EWinding::CW);
  void PathCircle(float cx, float cy, float r);
  void PathEllipse(const IRECT& bounds);
  void PathRect(const IRECT& bounds);
  void PathRoundRect(const IRECT& bounds, float cornerRadius);
  void PathFill(const IPattern& pattern, const IFillOptions& options = IFillOptions(), const IBlend* pBlend = nullptr);
  void PathStroke(const IPattern& pattern, float thickness, const IStrokeOptions& options = IStrokeOptions(),
                  const IBlend* pBlend = nullptr);
  // Restricts drawing to bounds inside the current control's area; an empty rectangle lifts the
  // restriction back to that area.
  void PathClipRegion(const IRECT& bounds = IRECT());
  // Fills and strokes that follow are antialiased on a coarse grid (4 x 4 samples a pixel instead
  // of the finer default) until switched back: long curves of many short segments draw in about
  // half the time, with edges that hardly differ. Text keeps its own antialiasing.
  void PathSetCoarseAntialias(bool coarse);
  void PathTransformSave();
  void PathTransformRestore();
  void PathTransformTranslate(float x, float y);
  void PathTransformScale(float scale);
  void PathTransformRotate(float angle);

  // For the window layer: the back buffer.
  _cairo_surface* GetBackBuffer() const { return mSurface; }

protected:
  // Makes the back buffer's surface of w x h pixels: a cairo image surface of the ARGB32 format
  // (a window may give memory it shares with its display server). Null: cairo's own.
  using BackBufferMaker = std::function<_cairo_surface*(int w, int h)>;
  // Makes the back buffer anew with maker, and with it from now on (its pixels are lost: the
  // next drawing must draw everything). [main-thread]
  void SetBackBufferMaker(BackBufferMaker maker);

  // The delegate's side: a parameter changed, a message for a control. [main-thread]
  virtual void OnParamValueFromDelegate(int paramIdx, double normalizedValue);
  virtual void OnControlValueFromDelegate(int ctrlTag, double normalizedValue);
  virtual void OnControlMsgFromDelegate(int ctrlTag, int msgTag, int dataSize, const void* pData);

private:
  static const IGraphicsLink sDelegateLink;

  struct FontCache;
  struct FontCacheDeleter
  {
    void operator()(FontCache* p) const;
  };
  // Pictures as they were drawn, in device pixels, by picture, size and place within a pixel.
  struct PictureCache;
  struct PictureCacheDeleter
  {
    void operator()(PictureCache* p) const;
  };
  // Gradients painted into images, in device pixels, by gradient, transform and clip.
  struct GradientCache;
  struct GradientCacheDeleter
  {
    void operator()(GradientCache* p) const;
  };

  void CreateBackBuffer();
  void ReleaseBackBuffer();
  // A drawing context as the editor's drawing expects it (text advances that scale exactly).
  static _cairo* MakeContext(_cairo_surface* pSurface);
  void DrawControl(IControl& control, const IRECT& area);
  IControl* GetModalControl() const;
  void ReleaseMouseOver(IControl* pControl);
  void BeginGesture(IControl& control, int valIdx);
  void BeginGestureOfParam(int paramIdx);
  void EndGestures();
  void SetSource(const IPattern& pattern, const IBlend* pBlend);
  void SetSource(const IColor& color, const IBlend* pBlend);
  void DoStroke(float thickness, const IStrokeOptions* pOptions, bool throughCoverage = false);
  // Fills (or strokes, with the stroke settings in force) the current path with the gradient
  // source set: its coverage is drawn in the scratch mask, then the source is shown through the
  // mask at once. Cairo composites a gradient span by span, each span a call that costs as much as
  // a long one; through the mask the pixels come out the same. False, with nothing drawn, where
  // that cannot be done (a turned drawing, a clip not known to be a rectangle, an operator that
  // reaches beyond the mask): the caller then draws as usual.
  bool PaintThroughCoverage(bool stroke, bool preserve);
  // The gradient source painted into an image over the whole pixels of the clip in force, made when
  // the same gradient is painted there a second time and kept while it is; null otherwise (the
  // source is then painted as it is). Pixman works a gradient out pixel by pixel on each paint;
  // copied from the image, the pixels come out the same.
  _cairo_surface* GradientImage(int clipX, int clipY, int clipW, int clipH);
  // Clips drawing to bounds (within the clip in force) and notes the rectangle for the above.
  void ClipTo(const IRECT& bounds);
  void* FindFontFace(const char* fontID) const;
  bool ReadResource(const char* name, std::vector<unsigned char>& bytes) const;

  IGEditorDelegate& mDelegate;
  int mWidth;
  int mHeight;
  float mDrawScale;
  float mContentScale = 1.f;
  float mMinScale = 0.1f;
  float mMaxScale = 10.f;
  EUIResizerMode mResizerMode = EUIResizerMode::Scale;
  bool mLayoutOnResize = false;
  bool mResizingInProcess = false;
  bool mEnableMouseOver = false;
  bool mEnableMultiTouch = false;
  bool mEnableTooltips = false;
  bool mCursorHidden = false;
  bool mCursorLocked = false;

  std::vector<std::unique_ptr<IControl>> mControls;
  // Each tag's first control, made again on the first look-up after the controls changed.
  mutable std::unordered_map<int, IControl*> mControlsByTag;
  mutable bool mControlsByTagStale = true;
  std::unique_ptr<ICornerResizerControl> mCornerResizer;
  std::unique_ptr<IPopupMenuControl> mPopupControl;
  std::unique_ptr<ITextEntryControl> mTextEntryControl;
  std::unique_ptr<IMessageBoxControl> mMessageBoxControl;
  std::unique_ptr<IPopupMenu> mPromptMenu;
  IControl* mMouseCapture = nullptr;
  IControl* mMouseOver = nullptr;
  // The pressed control whose gestures are open (it keeps them through its OnMouseUp), and their
  // parameters.
  const IControl* mGestureOwner = nullptr;
  std::vector<int> mGestureParams;

  std::unique_ptr<IPlatformPrompts> mPrompts;
  ResourceLookupFunc mResourceLookup;
  std::vector<std::string> mResourcePaths;
  std::unique_ptr<FontCache, FontCacheDeleter> mFonts;
  std::map<std::string, ISVG> mSVGCache;
  std::unique_ptr<PictureCache, PictureCacheDeleter> mPictures;
  std::unique_ptr<GradientCache, GradientCacheDeleter> mGradients;

  BackBufferMaker mBackBufferMaker;
  _cairo_surface* mSurface = nullptr;
  _cairo* mContext = nullptr;
  // The scratch mask of PaintThroughCoverage (grown as needed).
  _cairo_surface* mCoverage = nullptr;
  // The rectangle drawing is clipped to now, in device pixels (ClipTo).
  struct DeviceClip
  {
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    // The whole pixels the clip touches, its edges taken as cairo holds them (in 256ths of a
    // pixel): an edge on a pixel boundary that single precision misses by a hair stays on it.
    void WholePixels(int& x, int& y, int& w, int& h) const;
  };
  DeviceClip mDeviceClip;
  DeviceClip mOuterDeviceClip;
  IRECT mClipRECT;
  // While drawing goes into a layer: the back buffer's context and clips, put back by EndLayer.
  _cairo* mOuterContext = nullptr;
  IRECT mOuterClipRECT;
  IRECT mOuterDrawClip;
  // What a text observer hears: the control being drawn and the area drawing is clipped to.
  const IControl* mDrawingControl = nullptr;
  IRECT mDrawClip;
  TextObserverFunc mTextObserver;
};

} // namespace igraphics
} // namespace iplug
