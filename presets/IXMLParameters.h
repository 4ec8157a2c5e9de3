#pragma once
// Mixin of the plug-in class: the parameter values as a preset document stored in a chunk (a
// 32-bit length and the text without a terminating zero). Used by the state container and the
// preset chunks of the preset library. It holds no data.
//
// Runs wherever the framework saves and restores state, or on the editor thread for preset
// recalls; allocates, never on the audio thread.

#include "platform/iplug/IByteChunk.h"
#include "platform/iplug/IPluginBase.h"
#include "presets/PresetParamTable.h"

#include <string>
#include <utility>
#include <vector>

// A parameter text that passed every check, not applied yet.
struct PresetXMLParamValues
{
  std::string mPresetName;
  std::string mVersionText; // the "PluginVersion" text, for the conversion hook
  bool mHasVersionText = false;
  std::vector<std::pair<int, double>> mValues; // parameter index and value as read, in text order
};

class IXMLParameters
{
public:
  // Appends the document of every parameter's current value, named with preset slot 0's name
  // (empty when there is no slot). False, with nothing appended, when the text is empty or the
  // chunk cannot grow.
  bool SerializeParams2XMLString(const iplug::IPluginBase* pPlug, iplug::IByteChunk& chunk) const;

  // The same document built from pValues (one value per parameter, in index order) and the given
  // preset name (empty when null).
  bool SerializePresetParams2XMLString(const iplug::IPluginBase* pPlug, const double* pValues,
                                       iplug::IByteChunk& chunk, const char* pPresetName) const;

  // Reads the length-prefixed document at startPos and applies it, all or nothing: the "Preset"
  // name goes into preset slot 0, each named parameter is set (with partial, only those that
  // pTable lists), and every parameter's change handler runs with kPresetRecall. Returns the
  // position after the text, or 0, with nothing changed, when the text is unreadable or refused.
  int UnSerializeXMLString2Params(iplug::IPluginBase* pPlug, const iplug::IByteChunk& chunk, int startPos,
                                  bool partial, const PresetParamEntry* pTable) const;

  // The first half of UnSerializeXMLString2Params: reads and checks the text, changing nothing.
  // Returns the position after the text, or 0 when it is unreadable or refused (a stray element
  // among the values refuses it whole).
  int ReadXMLString2ParamValues(const iplug::IPluginBase* pPlug, const iplug::IByteChunk& chunk, int startPos,
                                bool partial, const PresetParamEntry* pTable, PresetXMLParamValues& values) const;

  // The second half: the preset name into preset slot 0, each value through the conversion hook
  // into its parameter, then every parameter's change handler with kPresetRecall.
  void ApplyParamValues(iplug::IPluginBase* pPlug, const PresetXMLParamValues& values) const;
};

// The index of the first parameter whose host-visible name equals pName exactly; -1 when none does.
int FindParamIndexByName(const iplug::IEditorDelegate& delegate, const char* pName);
