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

int Locate(const iplug::IByteChunk& chunk, int startPos, Layout& layout)
{
  layout = Layout();
  const int64_t p = startPos;
  if (chunk.Size() == 0 || !TagAt(chunk, startPos, kRIFF))
    return startPos;

  int32_t size = 0;
  int32_t version = 0;
  if (!IntAt(chunk, Advance(p, 4), size) || !IntAt(chunk, Advance(p, 8), version) || size < 0 || version != kVersion
      || !TagAt(chunk, Advance(p, 12), kForm))
    return -1;

  // A sub-chunk at pos: its tag, a size that counts the version, the text's length word and the
  // text, the version 1 and the length word that agrees. Returns the position after it and its
  // pad byte, or -1.
  auto subChunk = [&](int64_t pos, const char (&tag)[5], int& textPos) -> int64_t {
    int32_t subSize = 0;
    int32_t subVersion = 0;
    int32_t textLength = 0;
    if (!TagAt(chunk, Advance(pos, 0), tag) || !IntAt(chunk, Advance(pos, 4), subSize)
        || !IntAt(chunk, Advance(pos, 8), subVersion) || !IntAt(chunk, Advance(pos, 12), textLength)
        || subVersion != kVersion || textLength < 1 || subSize != int64_t(textLength) + 8)
      return -1;
    const int64_t end = pos + 8 + subSize + (subSize % 2 != 0 ? 1 : 0);
    if (end > chunk.Size())
      return -1;
    textPos = Advance(pos, 12);
    return end;
  };

  int paramTextPos = -1;
  const int64_t q = subChunk(p + 16, kParamsTag, paramTextPos);
  if (q < 0)
    return -1;
  int abTextPos = -1;
  // A preset chunk ends after the parameter sub-chunk; a state goes on with the A/B sub-chunk.
  const int64_t last = TagAt(chunk, Advance(q, 0), kABTag) ? subChunk(q, kABTag, abTextPos) : q;
  if (last < 0 || p + 8 + size != last)
    return -1;
  const int64_t end = last + (size % 2 != 0 ? 1 : 0);
  if (end > chunk.Size())
    return -1;

  layout.paramTextPos = paramTextPos;
  layout.abTextPos = abTextPos;
  layout.endPos = static_cast<int>(end);
  return layout.endPos;
}

} // namespace statecontainer
