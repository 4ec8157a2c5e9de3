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

  // Reads the length-prefixed document at startPos and applies it: the "Preset" name goes into
  // preset slot 0, each named parameter is set (with partial, only those that pTable lists), and
  // every parameter's change handler runs with kPresetRecall. Returns the position after the
  // text, or 0 when the text is unreadable or refused (values before a stray element stay set,
  // and no change handler runs then).
  int UnSerializeXMLString2Params(iplug::IPluginBase* pPlug, const iplug::IByteChunk& chunk, int startPos,
                                  bool partial, const PresetParamEntry* pTable) const;
};

// The index of the first parameter whose host-visible name equals pName exactly; -1 when none does.
int FindParamIndexByName(const iplug::IEditorDelegate& delegate, const char* pName);
