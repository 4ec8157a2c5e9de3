#include "presets/StateContainer.h"

#include <cstring>
#include <limits>

namespace statecontainer {

namespace {

constexpr char kRIFF[5] = "RIFF";
constexpr char kForm[5] = "KRCM";
constexpr char kParamsTag[5] = "KRCS";
constexpr char kABTag[5] = "KREA";

// The tag at pos equals tag; a read outside the chunk counts as a different tag.
bool TagAt(const iplug::IByteChunk& chunk, int pos, const char (&tag)[5])
{
  char bytes[4];
  return chunk.GetBytes(bytes, 4, pos) >= 0 && std::memcmp(bytes, tag, 4) == 0;
}

bool IntAt(const iplug::IByteChunk& chunk, int pos, int32_t& value)
{
  return chunk.Get(&value, pos) >= 0;
}

// base + offset, or -1 when that is not a position a chunk can have.
int Advance(int64_t base, int64_t offset)
{
  const int64_t pos = base + offset;
  return pos >= 0 && pos <= std::numeric_limits<int>::max() ? static_cast<int>(pos) : -1;
}

} // namespace

void Writer::PutTag(const char (&tag)[5])
{
  Check(mChunk.PutBytes(tag, 4) > 0);
}

void Writer::PutInt(int32_t value)
{
  Check(mChunk.Put(&value) > 0);
}

void Writer::CloseSize(int sizePos, int versionPos)
{
  if (sizePos < 0 || versionPos < 0)
  {
    Check(false);
    return;
  }
  const int32_t size = mChunk.Size() - versionPos;
  Check(mChunk.Set(&size, sizePos) >= 0);
  if (size % 2 != 0)
  {
    const uint8_t pad = 0;
    Check(mChunk.PutBytes(&pad, 1) > 0);
  }
}

void Writer::Begin()
{
  PutTag(kRIFF);
  mSizePos = mChunk.Size();
  PutInt(0);
  mVersionPos = mChunk.Size();
  PutInt(kVersion);
  PutTag(kForm);
}

void Writer::BeginSubChunk(const char (&tag)[5])
{
  PutTag(tag);
  mSubSizePos = mChunk.Size();
  PutInt(0);
  mSubVersionPos = mChunk.Size();
  PutInt(kVersion);
}

void Writer::EndSubChunk()
{
  CloseSize(mSubSizePos, mSubVersionPos);
  mSubSizePos = mSubVersionPos = -1;
}

void Writer::End()
{
  CloseSize(mSizePos, mVersionPos);
  mSizePos = mVersionPos = -1;
}

int Read(const iplug::IByteChunk& chunk, int startPos, const std::function<void(int textPos)>& readParams,
         const std::function<void(int textPos)>& readAB)
{
  const int64_t p = startPos;
  if (chunk.Size() == 0 || !TagAt(chunk, startPos, kRIFF))
    return startPos;

  int32_t size = 0;
  int32_t version = 0;
  // A negative size cannot come from a writer; it is refused like a size beyond the chunk.
  if (!IntAt(chunk, Advance(p, 4), size) || !IntAt(chunk, Advance(p, 8), version) || size < 0)
    return -1;
  if (version != kVersion || !TagAt(chunk, Advance(p, 12), kForm))
    return Advance(p, 12);
  if (!TagAt(chunk, Advance(p, 16), kParamsTag))
    return Advance(p, 16);

  int32_t paramsSize = 0;
  int32_t paramsVersion = 0;
  if (!IntAt(chunk, Advance(p, 20), paramsSize) || !IntAt(chunk, Advance(p, 24), paramsVersion) || paramsSize < 0)
    return -1;
  if (paramsSize == 0 || paramsVersion != kVersion)
    return Advance(p, 28);
  readParams(Advance(p, 28));

  // The end of the parameter sub-chunk follows from its size alone.
  const int q = Advance(p, int64_t(24) + paramsSize + (paramsSize % 2 != 0 ? 1 : 0));
  if (!TagAt(chunk, q, kABTag))
    return q;

  int32_t abSize = 0;
  int32_t abVersion = 0;
  if (!IntAt(chunk, Advance(q, 4), abSize) || !IntAt(chunk, Advance(q, 8), abVersion) || abSize < 0)
    return -1;
  if (abSize == 0 || abVersion != kVersion)
    return Advance(q, 12);
  readAB(Advance(q, 12));

  return Advance(p, int64_t(8) + size + (size % 2 != 0 ? 1 : 0));
}

} // namespace statecontainer
