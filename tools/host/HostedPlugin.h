#pragma once
// One plug-in instance of a built deliverable, as the headless host drives it, whatever its format.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace sheercut_host {

class HostRunLoop;

enum class EPluginFormat
{
  kCLAP,
  kVST2,
  kVST3
};

struct HostedParamInfo
{
  std::string name;
  std::string unit;  // VST2 and VST3; CLAP texts carry their unit
  std::string group; // CLAP only
  bool hasRange = false; // CLAP reports plain ranges and defaults; VST2 and VST3 normalised values
  double minValue = 0.0;
  double maxValue = 1.0;
  double defaultValue = 0.0;
  bool automatable = false;
  bool stepped = false; // CLAP and VST3
};

// What the host offers a plug-in's editor while it is open.
struct HostEditorContext
{
  // The host's UI thread: the plug-in's descriptors and timers are registered here.
  HostRunLoop* pLoop = nullptr;
  // The editor asks for another size in pixels; true when the host's window took it.
  std::function<bool(int w, int h)> resizeWindow;
  // The editor changed a parameter, as the host heard it through the format's own call.
  std::function<void(int paramIdx)> onParamFromEditor;
  // The editor began (true) or ended (false) a gesture on a parameter (a touch, for automation).
  std::function<void(int paramIdx, bool begin)> onGestureFromEditor;
};

class HostedPlugin
{
public:
  virtual ~HostedPlugin() = default;

  virtual EPluginFormat GetFormat() const = 0;

  virtual int NParams() const = 0;
  virtual bool GetParamInfo(int paramIdx, HostedParamInfo& info) const = 0;
  // The value in the format's own terms: plain for CLAP, normalised 0..1 for VST2 and VST3.
  virtual double GetParamValue(int paramIdx) const = 0;
  // The value's text as the plug-in shows it to the host.
  virtual std::string GetParamText(int paramIdx) const = 0;
  // Host automation: the value in the format's own terms, delivered before the next block (or
  // at once while inactive).
  virtual bool SetParamValue(int paramIdx, double value) = 0;
  // Sets a parameter from a text through the plug-in's own text reading.
  virtual bool SetParamText(int paramIdx, const std::string& text) = 0;
  // The index of the parameter with this name, or -1.
  int FindParam(const std::string& name) const;

  virtual bool Activate(double sampleRate, int maxBlockSize) = 0;
  virtual void Deactivate() = 0;
  virtual bool SetOffline(bool offline) = 0;
  // Host bypass; false when the format has no host bypass call.
  virtual bool SetBypass(bool bypassed) = 0;
  // Tempo in beats per minute and transport state for the following blocks; tempo <= 0 means
  // no transport.
  virtual void SetTransport(double tempo, bool playing) = 0;

  virtual int NInputChannels() const = 0;
  virtual int NOutputChannels() const = 0;
  // One block; one pointer per channel in each direction.
  virtual bool Process(float** inputs, float** outputs, int nFrames) = 0;
  virtual bool Process(double** inputs, double** outputs, int nFrames) = 0;

  virtual bool SaveState(std::vector<unsigned char>& data) = 0;
  virtual bool LoadState(const std::vector<unsigned char>& data) = 0;
  // The latency the plug-in reports, in samples.
  virtual int GetLatency() = 0;
  // The parameter values the plug-in told the host through its format's own calls (VST2
  // audioMasterAutomate, VST3 performEdit and output parameter changes, CLAP output events), oldest
  // first: index and value in the format's terms.
  virtual std::vector<std::pair<int, double>> ParamValuesFromPlugin() const = 0;
  // One tick of the host's idle timer (CLAP timer, VST2 idle call).
  virtual void Idle() = 0;

  // The editor, embedded in an X11 window. [main-thread]
  // True when the plug-in offers an editor the host can embed.
  virtual bool HasEditor() { return false; }
  // Creates the editor (not shown yet) and reads its size in pixels; false when there is none.
  virtual bool CreateEditor(const HostEditorContext& context, int& w, int& h)
  {
    (void) context;
    (void) w;
    (void) h;
    return false;
  }
  // Embeds the created editor in the X11 window parentWindow and shows it.
  virtual bool AttachEditor(unsigned long parentWindow)
  {
    (void) parentWindow;
    return false;
  }
  // Hides and destroys the editor; the plug-in's registrations leave the run loop.
  virtual void CloseEditor() {}
};

class PluginModule;

// Loads a deliverable (.clap, a .vst3 bundle or its .so, or a VST2 .so) and creates one instance; null with a reason in
// error when it cannot.
std::unique_ptr<HostedPlugin> LoadHostedPlugin(const std::string& path, std::string& error);
// Creates another instance from an already loaded module.
std::unique_ptr<HostedPlugin> CreateHostedPlugin(const std::shared_ptr<PluginModule>& pModule, std::string& error);

// One line of the parameter list (index, name, range, default, value text; no line end), as
// sheercut-host --list prints it. Empty when the parameter does not answer.
std::string DescribeParam(const HostedPlugin& plugin, int paramIdx);

} // namespace sheercut_host
