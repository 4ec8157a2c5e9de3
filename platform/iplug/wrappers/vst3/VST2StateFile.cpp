/*
 * Recognises a VST2 program or bank file by its big-endian header. For the opaque-chunk kinds it
 * copies the chunk that follows the name or reserve area into the result; the parameter-list kinds
 * report only their kind and plug-in ID.
 */
#include "platform/iplug/wrappers/vst3/VST2StateFile.h"

#include "platform/iplug/IPlugConstants.h"

#include <cstdint>

namespace iplug {

namespace {

// The files are big-endian throughout.
bool ReadBE32(const IByteChunk& data, int pos, int32_t& value)
{
  uint8_t bytes[4];
  // A negative result from GetBytes fails the read, and the caller then gives up.
  if (data.GetBytes(bytes, 4, pos) < 0)
    return false;
  value = static_cast<int32_t>((uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8)
                               | uint32_t(bytes[3]));
  return true;
}

constexpr int32_t kFileMagic = MakeFourCC('C', 'c', 'n', 'K');
constexpr int32_t kProgramParams = MakeFourCC('F', 'x', 'C', 'k');
constexpr int32_t kProgramOpaque = MakeFourCC('F', 'P', 'C', 'h');
constexpr int32_t kBankParams = MakeFourCC('F', 'x', 'B', 'k');
constexpr int32_t kBankOpaque = MakeFourCC('F', 'B', 'C', 'h');

// Header: magic, byte size, kind, format version, plug-in ID, plug-in version, count (7 words);
// a program then has its 28-byte name, a bank 128 bytes (current program and reserve).
constexpr int kCommonHeaderBytes = 28;
constexpr int kProgramNameBytes = 28;
constexpr int kBankReserveBytes = 128;

} // namespace

VST2StateFile VST2StateFile::Read(const IByteChunk& data)
{
  VST2StateFile file;
  int32_t magic = 0, kind = 0, pluginID = 0;
  // Offsets 0, 8 and 16 hold the magic, kind and plug-in ID words; any failed read or wrong magic
  // returns kNotVST2.
  if (!ReadBE32(data, 0, magic) || magic != kFileMagic || !ReadBE32(data, 8, kind) || !ReadBE32(data, 16, pluginID))
    return file;

  int chunkSizePos = 0;
  EKind fileKind = kNotVST2;
  switch (kind)
  {
    case kProgramOpaque:
      fileKind = kProgramChunk;
      // A program's chunk size sits at 28 + 28 = 56 with its data at 60; a bank's sits at 28 + 128
      // = 156 with its data at 160.
      chunkSizePos = kCommonHeaderBytes + kProgramNameBytes;
      break;
    case kBankOpaque:
      fileKind = kBankChunk;
      chunkSizePos = kCommonHeaderBytes + kBankReserveBytes;
      break;
    case kProgramParams:
    case kBankParams:
      file.kind = kParameterList;
      file.pluginID = pluginID;
      return file;
    default:
      return file;
  }

  int32_t chunkSize = 0;
  // The chunk must fit in what follows its size word: a 200-byte program file allows at most 200 -
  // 60 = 140 bytes. A shorter file makes the right side negative, so every size fails.
  if (!ReadBE32(data, chunkSizePos, chunkSize) || chunkSize < 0 || chunkSize > data.Size() - (chunkSizePos + 4))
    return file;
  file.chunk.PutBytes(data.GetData() + chunkSizePos + 4, chunkSize);
  file.kind = fileKind;
  file.pluginID = pluginID;
  return file;
}

} // namespace iplug
