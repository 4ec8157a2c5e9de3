#pragma once
// Mixin of the plug-in class: preset files (".krs") and the default preset. Every operation is a
// function of a path; the file dialogs that choose the paths belong to the editor.
//
// [main-thread] Touches the disk and allocates; the constructor's default-preset load runs on the
// host's thread that creates the instance.

#include "platform/iplug/IPlugAPIBase.h"
#include "platform/iplug/WDL_String.h"
#include "presets/PresetParamTable.h"

class IXMLPreset
{
public:
  // The parameters a file load resets to their defaults first, and whether it does.
  void SetResetTable(const PresetParamEntry* pTable, bool useResetTable)
  {
    mResetTable = pTable;
    mUseResetTable = useResetTable;
  }
  const PresetParamEntry* GetResetTable() const { return mResetTable; }

  // Writes the document of every parameter's current value to the file at pPath, named
  // pPresetName (converted to the ANSI code page). True when the file was opened and written
  // without error.
  bool SavePresetXML(const iplug::IPluginBase* pPlug, const char* pPath, const char* pPresetName) const;

  // Saves the current values as the preset "Init" to pFolder + "/default.krs" (replacing it).
  bool SaveDefaultPreset(const iplug::IPluginBase* pPlug, const char* pFolder) const;

  // Loads a preset file. Unless checkOnly, the reset-table parameters go to their defaults first,
  // whether or not the file can be read. name receives the file's preset name. checkOnly: only
  // the checks, no parameter is touched. initialLoad: the values are set, stored into the current
  // preset slot and put in force by every change handler, the host told nothing of a preset change
  // (construction). Otherwise the slot is stored and restored, so every change handler runs, and
  // the host learns of the preset change.
  // False when the file is missing, unreadable or not a preset of this plug-in, or when a stray
  // element stops the list of values.
  bool _LoadPresetXML(iplug::IPlugAPIBase* pPlug, const char* pPath, WDL_String& name, bool initialLoad,
                      bool checkOnly) const;

  // Reads a preset file into pValues (one entry per parameter, index order) instead of the
  // parameters: the reset-table entries start at their defaults; values are stored as read,
  // without rounding or clamping. name receives the preset name unconverted.
  bool LoadPresetXML2ParamArray(const iplug::IPluginBase* pPlug, const char* pPath, double* pValues,
                                WDL_String& name) const;

  // True when pName equals the plug-in name exactly.
  bool CheckPluginName(const iplug::IPluginBase* pPlug, const char* pName) const;

  // The index of the first parameter named pName exactly; -1 when none is.
  int FindParamByName(const iplug::IPluginBase* pPlug, const char* pName) const;

private:
  const PresetParamEntry* mResetTable = nullptr;
  bool mUseResetTable = false;
};

// The file name of pPath without its folder and, when its last dot lies in the file name, without
// the extension (at most 259 characters): the preset name a saved file gets.
void PresetNameFromPath(const char* pPath, WDL_String& name);
