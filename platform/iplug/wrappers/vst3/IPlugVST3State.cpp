// IPlugVST3's state framing: the component's stream holds the plug-in's state container followed
// by the host bypass as a little-endian int32. A host that replaces a VST2 instance hands over that
// instance's program or bank file instead; its chunk is read with the VST2 build's framing.

#include "platform/iplug/wrappers/vst3/IPlugVST3.h"
#include "platform/iplug/wrappers/vst3/VST2StateFile.h"
#include "platform/iplug/wrappers/vst3/VST3HostIDs.h"

#include <cstdint>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace iplug {

namespace {

// The host's stream is read in pieces of this size.
constexpr int32 kStateReadPiece = 128;
// The VST2 build's chunk header: 'pfft' then a version, int32 each in machine order.
constexpr int32_t kVST2ChunkMagic = MakeFourCC('p', 'f', 'f', 't');
constexpr int kVST2ChunkHeaderBytes = 8;

bool WriteAll(IBStream* pStream, const uint8_t* pData, int size)
{
  while (size > 0)
  {
    int32 written = 0;
    if (pStream->write(const_cast<uint8_t*>(pData), size, &written) != kResultOk || written <= 0 || written > size)
      return false;
    pData += written;
    size -= written;
  }
  return true;
}

} // namespace

int IPlugVST3::BypassStateForSaving() const
{
  // What the host set last, as for every other parameter, even before a block applied it.
  return mBypassValue > 0.5 ? 1 : 0;
}

tresult PLUGIN_API IPlugVST3::getState(IBStream* state)
{
  if (!state)
    return kInvalidArgument;
  IByteChunk chunk;
  if (!SerializeState(chunk))
    return kResultFalse;
  const uint8_t bypass[4] = {static_cast<uint8_t>(BypassStateForSaving()), 0, 0, 0}; // little-endian 0 or 1
  const bool ok = WriteAll(state, chunk.GetData(), chunk.Size()) && WriteAll(state, bypass, 4);
  OnMainThreadCall();
  return ok ? kResultOk : kResultFalse;
}

bool IPlugVST3::ReadStateStream(IBStream* pStream, IByteChunk& chunk) const
{
  // Wavelab reports failure on reads that still deliver bytes.
  const bool keepFailedReads = GetHost() == vst3host::kWavelab || GetHost() == vst3host::kWavelabElements;
  uint8_t piece[kStateReadPiece];
  for (;;)
  {
    int32 nRead = 0;
    const tresult result = pStream->read(piece, kStateReadPiece, &nRead);
    if (nRead <= 0 || nRead > kStateReadPiece)
      break;
    if (result != kResultOk && !keepFailedReads)
      break;
    if (!chunk.PutBytes(piece, nRead))
      return false;
  }
  return true;
}

bool IPlugVST3::UnserializeVST2Chunk(const IByteChunk& chunk, bool isBank)
{
  int start = 0;
  int32_t magic = 0;
  if (chunk.Get(&magic, 0) >= 0 && magic == kVST2ChunkMagic)
    start = chunk.Size() >= kVST2ChunkHeaderBytes ? kVST2ChunkHeaderBytes : -1;
  if (start < 0)
    return false;

  int statePos = start;
  if (isBank)
  {
    // The first program record of the bank: its name (length word and bytes), then its flag byte.
    int32_t nameLength = 0;
    int pos = chunk.Get(&nameLength, start);
    if (pos < 0 || nameLength < 0 || nameLength > chunk.Size() - pos)
      return false;
    uint8_t initialized = 0;
    statePos = chunk.Get(&initialized, pos + nameLength);
    if (statePos < 0)
      return false;
  }
  const int end = UnserializeState(chunk, statePos);
  return end > statePos;
}

tresult PLUGIN_API IPlugVST3::setState(IBStream* state)
{
  if (!state)
    return kInvalidArgument;
  state->seek(0, IBStream::kIBSeekSet, nullptr);
  IByteChunk chunk;
  if (!ReadStateStream(state, chunk))
    return kResultFalse;

  const VST2StateFile vst2 = VST2StateFile::Read(chunk);
  if (vst2.kind != VST2StateFile::kNotVST2)
  {
    // A replaced VST2 instance's state: the chunk alone, no bypass word, no restore notification.
    const bool ok = vst2.kind != VST2StateFile::kParameterList
                    && UnserializeVST2Chunk(vst2.chunk, vst2.kind == VST2StateFile::kBankChunk);
    return ok ? kResultOk : kResultFalse;
  }

  // The bypass word lies right behind the container, which must have been checked whole before
  // its end can be trusted; a state that does not carry the whole word changes nothing.
  const int end = CheckState(chunk, 0);
  if (end <= 0 || chunk.Size() - end < 4)
    return kResultFalse;
  const uint8_t* pWord = chunk.GetData() + end;
  const int32_t bypass = static_cast<int32_t>(uint32_t(pWord[0]) | (uint32_t(pWord[1]) << 8)
                                              | (uint32_t(pWord[2]) << 16) | (uint32_t(pWord[3]) << 24));
  if (UnserializeState(chunk, 0) != end)
    return kResultFalse;
  const int bypassed = bypass != 0 ? 1 : 0;
  mBypassValue = bypassed;
  // The audio thread takes the flag before its next block.
  mPendingBypass = bypassed;

  OnRestoreState();
  OnMainThreadCall();
  return kResultOk;
}

} // namespace iplug
