// The plug-in state as the host saves and restores it: the state container with the parameter
// text and the A/B store. A state is taken whole or not at all: the frame and both texts are read
// and checked before the first value is applied.

#include "plugin/Sheercut.h"
#include "presets/StateContainer.h"

#include <vector>

using namespace iplug;

namespace {

// A container's contents, read and checked, not applied yet.
struct StateContents
{
  PresetXMLParamValues params;
  bool hasAB = false;
  std::vector<double> abValues;
};

} // namespace

bool Sheercut::WriteStateContainer(IByteChunk& chunk) const
{
  statecontainer::Writer writer(chunk);
  writer.Begin();
  writer.BeginSubChunk("KRCS");
  writer.Check(SerializeParams2XMLString(this, chunk));
  writer.EndSubChunk();
  writer.BeginSubChunk("KREA");
  // A state whose A/B text is missing is refused whole by the reader: one that could not be
  // written whole is reported as not written.
  writer.Check(CMABStore_Serialize(chunk));
  writer.EndSubChunk();
  writer.End();
  return writer.Ok();
}

// Reads the container at startPos into contents; the result as ReadStateContainer's.
static int ReadStateContents(const Sheercut& plug, const IByteChunk& chunk, int startPos, StateContents& contents)
{
  statecontainer::Layout layout;
  const int endPos = statecontainer::Locate(chunk, startPos, layout);
  if (endPos <= startPos)
    return endPos;
  const PresetLibrary& library = plug.mPresetLibrary;
  if (plug.ReadXMLString2ParamValues(&plug, chunk, layout.paramTextPos, library.mPartialLoad, library.mTable,
                                     contents.params)
      <= 0)
    return -1;
  contents.hasAB = layout.abTextPos >= 0;
  if (contents.hasAB && plug.CMABStore_Read(chunk, layout.abTextPos, contents.abValues) <= 0)
    return -1;
  return endPos;
}

int Sheercut::ReadStateContainer(const IByteChunk& chunk, int startPos)
{
  StateContents contents;
  const int endPos = ReadStateContents(*this, chunk, startPos, contents);
  if (endPos <= startPos)
    return endPos;
  // The parameters and their change handlers first, then the A/B store.
  ApplyParamValues(this, contents.params);
  if (contents.hasAB)
    SetStoredValues(contents.abValues);
  return endPos;
}

bool Sheercut::SerializeState(IByteChunk& chunk) const
{
  os::CriticalSectionLock lock(GetStateLock());
  return WriteStateContainer(chunk);
}

int Sheercut::UnserializeState(const IByteChunk& chunk, int startPos)
{
  os::CriticalSectionLock lock(GetStateLock());
  return ReadStateContainer(chunk, startPos);
}

int Sheercut::CheckState(const IByteChunk& chunk, int startPos) const
{
  os::CriticalSectionLock lock(GetStateLock());
  StateContents contents;
  return ReadStateContents(*this, chunk, startPos, contents);
}
