// The plug-in state as the host saves and restores it: the state container with the parameter
// text and the A/B store.

#include "plugin/Sheercut.h"
#include "presets/StateContainer.h"

using namespace iplug;

bool Sheercut::WriteStateContainer(IByteChunk& chunk) const
{
  statecontainer::Writer writer(chunk);
  writer.Begin();
  writer.BeginSubChunk("KRCS");
  writer.Check(SerializeParams2XMLString(this, chunk));
  writer.EndSubChunk();
  writer.BeginSubChunk("KREA");
  // The A/B text does not decide the result: a state without it still restores every parameter.
  const bool ok = writer.Ok();
  CMABStore_Serialize(chunk);
  writer.EndSubChunk();
  writer.End();
  return ok;
}

int Sheercut::ReadStateContainer(const IByteChunk& chunk, int startPos)
{
  return statecontainer::Read(
    chunk, startPos,
    [&](int textPos) {
      UnSerializeXMLString2Params(this, chunk, textPos, mPresetLibrary.mPartialLoad, mPresetLibrary.mTable);
    },
    [&](int textPos) { CMABStore_UnSerialize(chunk, textPos); });
}
