// A small plug-in host built on JUCE's own hosting code (Debian's juce-modules-source-data): it
// scans a VST3 bundle with JUCE's VST3PluginFormat, creates an instance as JUCE's plug-in host
// does, and runs the steps given on its command line (kSteps) in order, printing what it finds one
// to a line. JuceHostTest runs it on the built deliverable. Messages the plug-in posts to the host
// (restart requests, edits) are delivered before each step.

#include "tools/CommandLine.h"
#include "util/StateText.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

// JuceHostX11.cpp.
void IgnoreXErrors();

namespace {

constexpr const char* kProgram = "sheercut-juce-host";

// A step that takes a value has it after the colon in its name, in the form the name shows.
const commandline::Entry kSteps[] = {
  {"params", "", "every parameter as JUCE has it: \"param NAME<TAB>STEPS<TAB>DISCRETE<TAB>\n"
                 "AUTOMATABLE<TAB>TEXTS\", the texts of every step joined by '|' for a\n"
                 "discrete one, the default's text for another"},
  {"state:NAME=PLAIN", "", "the instance's saved state with NAME at PLAIN (the parameter text in\n"
                           "the plug-in's state edited, as a user could edit a saved project),\n"
                           "restored"},
  {"activate", "", "prepareToPlay at 48 kHz with blocks of 256 samples"},
  {"deactivate", "", "releaseResources"},
  {"latency", "", "\"latency N\": the latency JUCE holds for the instance"},
  {"delay", "", "\"delay N\": where an impulse comes out, counted from where it went in"},
  {"set:NAME=NORMALISED", "", "the host sets a parameter as a generic editor does, then one block\n"
                              "runs"},
  {"get:NAME", "", "\"value NAME=V\": the normalised value JUCE holds"},
  {"saved:NAME", "", "\"saved NAME=V\": the value in the state JUCE would save in a project"},
  {"view", "", "the plug-in's editor as JUCE's host makes it: \"view W H\" as JUCE sizes\n"
               "it from the plug-in's view (after telling it the screen's scale), then\n"
               "\"view attached W H\" once it shows in a window of its own on the desktop\n"
               "(needs an X display)"},
  {"values", "", "\"value NAME=V\" for every parameter"},
  {"keep", "", "the state JUCE would save in a project, kept"},
  {"restore", "", "the kept state restored"},
  {"randomise:SEED", "", "the host sets every parameter to a random value, as a validator does"},
  {"-h, --help", "", "show this text"},
};

constexpr const char* kUsageBefore =
  "usage: sheercut-juce-host BUNDLE STEP...\n"
  "\n"
  "Loads the VST3 bundle BUNDLE through JUCE's plug-in hosting and runs the steps in order:\n"
  "\n";
constexpr const char* kUsageAfter =
  "\n"
  "Example:\n"
  "  sheercut-juce-host build/release/formats/vst3/Sheercut.vst3 params \"state:OS mode=2\" activate latency delay\n"
  "\n"
  "Exit codes: 0 every step done; 1 the bundle or a step failed (the reason is printed);\n"
  "2 bad usage.\n";

// Whether the command line's step is one of kSteps, with its value where it takes one; the reason
// in error when not.
bool CheckStep(const std::string& step, std::string& error)
{
  // Each entry's name is matched in turn. A name without a colon must equal the step exactly. A
  // name with a colon must share its prefix up to and including the colon, and then needs a value.
  // For example "state:OS mode=2" meets "state:NAME=PLAIN", but "state:=2" and "get:" are refused.
  for (const commandline::Entry& entry : kSteps)
  {
    const std::string name = entry.name;
    const size_t colon = name.find(':');
    if (colon == std::string::npos)
    {
      if (step == name)
        return true;
      continue;
    }
    // This compares the first colon + 1 characters of the step with the same span of the name, so
    // "set:" never matches "saved:".
    if (step.compare(0, colon + 1, name, 0, colon + 1) != 0)
      continue;
    const size_t equals = step.find('=', colon + 1);
    const bool assignment = name.find('=') != std::string::npos;
    // A value must follow the colon. For an assignment entry there must also be an '=' after a
    // non-empty NAME; "state:=2" has its '=' at colon + 1 and gives "state: needs NAME=PLAIN".
    if (step.size() == colon + 1 || (assignment && (equals == std::string::npos || equals == colon + 1)))
    {
      error = name.substr(0, colon + 1) + " needs " + name.substr(colon + 1);
      return false;
    }
    return true;
  }
  error = "unknown step " + step;
  return false;
}

// The host creates and prepares the instance with this rate and block size. Render and the "set:"
// step also cut audio into blocks of kBlock.
constexpr double kRate = 48000.0;
constexpr int kBlock = 256;
// The impulse sits at sample 1000 of an 8192-sample buffer, so ImpulseDelay can find any delay up
// to 7191 samples.
constexpr int kImpulseAt = 1000;
constexpr int kDelayLength = 8192;

// Exits with status 1, the code the usage text gives for a failed bundle or step. FindParam and
// SavedState rely on it never returning.
[[noreturn]] void Fail(const juce::String& reason)
{
  std::cerr << kProgram << ": " << reason << std::endl;
  std::exit(1);
}

// Delivers every message posted so far: a message posted now runs after them all.
void DeliverPostedMessages()
{
  // The marker callback is posted after every message already queued. The loop turns the dispatch
  // loop in 1 ms slices until the marker has run, so the lambda's reference to delivered is never
  // left dangling.
  bool delivered = false;
  juce::MessageManager::callAsync([&delivered] { delivered = true; });
  while (!delivered)
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
}

// Returns the first parameter whose name, up to 1024 characters, equals name. Otherwise it exits,
// so callers dereference the result unchecked.
juce::AudioProcessorParameter* FindParam(juce::AudioPluginInstance& plugin, const juce::String& name)
{
  for (auto* pParam : plugin.getParameters())
  {
    if (pParam->getName(1024) == name)
      return pParam;
  }
  Fail("no parameter named " + name);
}

// Runs a buffer through the instance in blocks.
void Render(juce::AudioPluginInstance& plugin, juce::AudioBuffer<float>& buffer)
{
  juce::MidiBuffer midi;
  // The last block is shorter when the length is not a multiple of kBlock. A 256-sample buffer is
  // one call, and 8192 samples are 32 calls.
  for (int start = 0; start < buffer.getNumSamples(); start += kBlock)
  {
    const int length = std::min(kBlock, buffer.getNumSamples() - start);
    // The block refers to the buffer's own channels from start, so processBlock works in place and
    // the buffer ends up holding the output.
    juce::AudioBuffer<float> block(buffer.getArrayOfWritePointers(), buffer.getNumChannels(), start, length);
    plugin.processBlock(block, midi);
  }
}

int ImpulseDelay(juce::AudioPluginInstance& plugin)
{
  juce::AudioBuffer<float> buffer(2, kDelayLength);
  buffer.clear();
  // The channels get opposite signs, but only channel 0 is searched below.
  buffer.setSample(0, kImpulseAt, 1e-3f);
  buffer.setSample(1, kImpulseAt, -1e-3f);
  Render(plugin, buffer);
  int peak = 0;
  // The largest absolute sample wins, and the strict > keeps the earliest of equal peaks. With a
  // delay of 128 the peak is found at 1128, and 128 is returned.
  for (int i = 1; i < kDelayLength; ++i)
  {
    if (std::fabs(buffer.getSample(0, i)) > std::fabs(buffer.getSample(0, peak)))
      peak = i;
  }
  return peak - kImpulseAt;
}

// The plug-in's own state inside the state JUCE keeps for it (the component's stream, base64 in
// an XML element).
juce::MemoryBlock ComponentState(const juce::XmlElement& state)
{
  juce::MemoryBlock bytes;
  // Without an IComponent child the block stays empty. SavedValue then finds no key and fails.
  if (auto* pComponent = state.getChildByName("IComponent"))
    bytes.fromBase64Encoding(pComponent->getAllSubText());
  return bytes;
}

std::unique_ptr<juce::XmlElement> SavedState(juce::AudioPluginInstance& plugin)
{
  juce::MemoryBlock saved;
  plugin.getStateInformation(saved);
  // This yields null when the bytes are not JUCE's binary XML, and the program then exits.
  auto pState = juce::AudioProcessor::getXmlFromBinary(saved.getData(), static_cast<int>(saved.getSize()));
  if (!pState)
    Fail("the saved state is not JUCE's");
  return pState;
}

// Sets a parameter's plain value in the saved state (every copy of the plug-in's state in it).
void LoadEditedState(juce::AudioPluginInstance& plugin, const std::string& name, double plain)
{
  auto pState = SavedState(plugin);
  // Both copies of the stream are edited so they agree. Only the IComponent copy must hold the
  // value; a controller copy without it is left as it was.
  for (const char* part : {"IComponent", "IEditController"})
  {
    auto* pPart = pState->getChildByName(part);
    if (!pPart)
      continue;
    juce::MemoryBlock bytes;
    bytes.fromBase64Encoding(pPart->getAllSubText());
    const auto* pBegin = static_cast<const unsigned char*>(bytes.getData());
    const auto edited =
      testutil::WithParamValue(std::vector<unsigned char>(pBegin, pBegin + bytes.getSize()), name, plain, true);
    // An empty result is taken to mean that the stream has no value for name.
    if (edited.empty())
    {
      if (std::string(part) == "IComponent")
        Fail("the state holds no value for " + juce::String(name));
      continue;
    }
    // The old base64 text is replaced by the edited stream, encoded again.
    pPart->deleteAllTextElements();
    pPart->addTextElement(juce::MemoryBlock(edited.data(), edited.size()).toBase64Encoding());
  }
  juce::MemoryBlock binary;
  juce::AudioProcessor::copyXmlToBinary(*pState, binary);
  // The edited XML goes back through the instance's own setStateInformation, the way a reopened
  // project reaches it.
  plugin.setStateInformation(binary.getData(), static_cast<int>(binary.getSize()));
}

// The plain value a saved state holds for a parameter, as the plug-in's parameter text has it.
std::string SavedValue(juce::AudioPluginInstance& plugin, const std::string& name)
{
  const auto bytes = ComponentState(*SavedState(plugin));
  const std::string text(static_cast<const char*>(bytes.getData()), bytes.getSize());
  // The value runs from the key to the next quote. For example `<Param name="OS mode"
  // val="1.000000"` gives "1.000000".
  const std::string key = "<Param name=\"" + name + "\" val=\"";
  const size_t at = text.find(key);
  if (at == std::string::npos)
    Fail("the saved state holds no value for " + juce::String(name));
  const size_t from = at + key.size();
  return text.substr(from, text.find('"', from) - from);
}

void PrintParams(juce::AudioPluginInstance& plugin)
{
  for (auto* pParam : plugin.getParameters())
  {
    juce::String texts;
    const int steps = pParam->getNumSteps();
    if (pParam->isDiscrete())
    {
      // Step k's text is read at the normalised value k / (steps - 1). For two steps that is 0 and
      // 1, and the result is "Off|On".
      for (int k = 0; k < steps; ++k)
        texts << (k > 0 ? "|" : "") << pParam->getText(static_cast<float>(k) / static_cast<float>(steps - 1), 1024);
    }
    else
    {
      texts = pParam->getText(pParam->getDefaultValue(), 1024);
    }
    // The two booleans print as 1 or 0.
    std::cout << "param " << pParam->getName(1024) << '\t' << steps << '\t' << pParam->isDiscrete() << '\t'
              << pParam->isAutomatable() << '\t' << texts << '\n';
  }
}

// NAME=VALUE after a step's prefix.
std::pair<juce::String, juce::String> Assignment(const juce::String& item, const char* prefix)
{
  // The split falls at the last '=', so "OS mode=2" gives ("OS mode", "2"). A NAME may hold an '='
  // but a VALUE may not.
  const juce::String rest = item.fromFirstOccurrenceOf(prefix, false, false);
  if (!rest.contains("="))
    Fail("expected " + juce::String(prefix) + "NAME=VALUE, not " + item);
  return {rest.upToLastOccurrenceOf("=", false, false), rest.fromLastOccurrenceOf("=", false, false)};
}

void PrintValue(juce::AudioProcessorParameter& param)
{
  char number[32];
  // Nine significant digits let a float be read back to the same value. JuceHostTest prints its
  // own numbers the same way.
  std::snprintf(number, sizeof(number), "%.9g", static_cast<double>(param.getValue()));
  std::cout << "value " << param.getName(1024) << '=' << number << '\n';
}

// The steps' state in memory (keep, restore).
juce::MemoryBlock gKeptState;

void RunStep(juce::AudioPluginInstance& plugin, const juce::String& item)
{
  // Restart requests or edits that the previous step made the plug-in post are handled before this
  // step looks at the instance.
  DeliverPostedMessages();
  if (item == "params")
  {
    PrintParams(plugin);
  }
  else if (item.startsWith("state:"))
  {
    const auto [name, value] = Assignment(item, "state:");
    LoadEditedState(plugin, name.toStdString(), value.getDoubleValue());
  }
  else if (item == "activate")
  {
    plugin.prepareToPlay(kRate, kBlock);
  }
  else if (item == "deactivate")
  {
    plugin.releaseResources();
  }
  else if (item == "latency")
  {
    std::cout << "latency " << plugin.getLatencySamples() << '\n';
  }
  else if (item == "delay")
  {
    std::cout << "delay " << ImpulseDelay(plugin) << '\n';
  }
  else if (item.startsWith("set:"))
  {
    const auto [name, value] = Assignment(item, "set:");
    // The change goes through as a generic editor's would. One silent block then lets the plug-in
    // act on it, so a later "get:" shows the value it keeps.
    FindParam(plugin, name)->setValueNotifyingHost(value.getFloatValue());
    juce::AudioBuffer<float> block(2, kBlock);
    block.clear();
    Render(plugin, block);
  }
  else if (item.startsWith("get:"))
  {
    PrintValue(*FindParam(plugin, item.fromFirstOccurrenceOf("get:", false, false)));
  }
  else if (item == "values")
  {
    for (auto* pParam : plugin.getParameters())
      PrintValue(*pParam);
  }
  else if (item == "keep")
  {
    // Each "keep" overwrites the state kept before, and "restore" always uses the latest one.
    plugin.getStateInformation(gKeptState);
  }
  else if (item == "restore")
  {
    plugin.setStateInformation(gKeptState.getData(), static_cast<int>(gKeptState.getSize()));
  }
  else if (item.startsWith("randomise:"))
  {
    // The seed comes from the step's text, so the same seed gives the same values on every run.
    juce::Random random(item.fromFirstOccurrenceOf("randomise:", false, false).getLargeIntValue());
    for (auto* pParam : plugin.getParameters())
      pParam->setValueNotifyingHost(random.nextFloat());
  }
  else if (item.startsWith("saved:"))
  {
    const juce::String name = item.fromFirstOccurrenceOf("saved:", false, false);
    std::cout << "saved " << name << '=' << SavedValue(plugin, name.toStdString()) << '\n';
  }
  else if (item == "view")
  {
    // The editor is owned here and deleted by the reset below. The messages posted while it closes
    // are then delivered.
    std::unique_ptr<juce::AudioProcessorEditor> pEditor(plugin.createEditorIfNeeded());
    if (!pEditor)
      Fail("the plug-in made no editor");
    std::cout << "view " << pEditor->getWidth() << ' ' << pEditor->getHeight() << '\n';
    // This is installed before the window reaches the desktop, where a server without a window
    // manager raises the errors.
    IgnoreXErrors();
    // Shown on the desktop, the editor embeds the plug-in's view in its window: the view is attached.
    pEditor->setOpaque(true);
    pEditor->addToDesktop(0);
    pEditor->setVisible(true);
    // This runs the message loop for about 400 ms, so the window is mapped and the plug-in's view
    // attached before the size is read again.
    for (int i = 0; i < 20; ++i)
      juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    std::cout << "view attached " << pEditor->getWidth() << ' ' << pEditor->getHeight() << '\n';
    pEditor->setVisible(false);
    pEditor->removeFromDesktop();
    pEditor.reset();
    DeliverPostedMessages();
  }
  else
  {
    Fail("unknown step " + item);
  }
  // Each step's lines are written out before the next step starts.
  std::cout.flush();
}

} // namespace

int main(int argc, char* argv[])
{
  // Without a bundle the usage goes to stderr with the bad-usage code.
  if (argc < 2)
  {
    commandline::PrintUsage(stderr, kUsageBefore, kSteps, kUsageAfter);
    return commandline::kBadUsage;
  }
  // Every argument is checked before JUCE starts, so no bad step is found halfway through a run.
  // Help anywhere wins. argv[1] is the bundle and is not checked as a step, though a leading '-'
  // there is still an unknown option.
  for (int i = 1; i < argc; ++i)
  {
    std::string error;
    if (commandline::IsHelp(argv[i]))
    {
      commandline::PrintUsage(stdout, kUsageBefore, kSteps, kUsageAfter);
      return 0;
    }
    if (argv[i][0] == '-')
      return commandline::UsageError(kProgram, std::string("unknown option ") + argv[i]);
    if (i > 1 && !CheckStep(argv[i], error))
      return commandline::UsageError(kProgram, error);
  }
  // The calling thread becomes JUCE's message thread, as in a host's application.
  juce::ScopedJuceInitialiser_GUI juce;

  juce::VST3PluginFormat format;
  juce::OwnedArray<juce::PluginDescription> found;
  // Only the first plug-in found in the bundle is used.
  format.findAllTypesForFile(found, argv[1]);
  if (found.isEmpty())
    Fail("no plug-in found in " + juce::String(argv[1]));
  const juce::PluginDescription& description = *found[0];
  std::cout << "plugin " << description.name << '\t' << description.manufacturerName << '\t'
            << description.numInputChannels << '\t' << description.numOutputChannels << '\n';

  juce::String error;
  auto pPlugin = format.createInstanceFromDescription(description, kRate, kBlock, error);
  if (!pPlugin)
    Fail("JUCE cannot create the plug-in: " + error);
  for (int i = 2; i < argc; ++i)
    RunStep(*pPlugin, argv[i]);
  // Resources are released and the instance is destroyed before JUCE shuts down at the end of
  // main. The messages that teardown posts are delivered while the message thread still exists.
  pPlugin->releaseResources();
  pPlugin.reset();
  DeliverPostedMessages();
  return 0;
}
