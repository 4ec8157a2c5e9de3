#pragma once
// The VST2 program and bank files ("fxp"/"fxb") in which hosts hand a VST2 instance's state to the
// VST3 plug-in that replaces it. Only the opaque-chunk forms carry a chunk-based plug-in's state.

#include "platform/iplug/IByteChunk.h"

namespace iplug {

struct VST2StateFile
{
  enum EKind
  {
    kNotVST2,       // anything else
    kProgramChunk,  // 'FPCh': one program's chunk
    kBankChunk,     // 'FBCh': the bank's chunk
    kParameterList  // 'FxCk' or 'FxBk': plain parameter values, no chunk
  };

  EKind kind = kNotVST2;
  int pluginID = 0;  // the VST2 unique ID the file was saved with
  IByteChunk chunk;  // the chunk data of the chunk forms

  // Reads the file at the start of data. A file that begins like a VST2 file but whose sizes do
  // not fit is kNotVST2.
  static VST2StateFile Read(const IByteChunk& data);
};

} // namespace iplug
