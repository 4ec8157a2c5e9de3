#pragma once
// The framing of the plug-in state: a RIFF-like container with a version word after each size.
//
//   "RIFF" R 1 "KRCM"  "KRCS" k 1 <parameter text>  [pad]  "KREA" a 1 <A/B text>  [pad]  [pad]
//
// Every size counts the bytes after its own field (the version word included) up to the end of
// what it frames, pad bytes of nested sub-chunks included and its own pad byte not; a zero pad
// byte follows every odd-sized part. Integers are 32-bit little-endian. A preset chunk ends after
// the "KRCS" sub-chunk. The container is appended at the chunk's current end and read from any
// position, so a format may put its own framing around it.
//
// Runs wherever the host saves or restores state; allocates, never on the audio thread.

#include "platform/iplug/IByteChunk.h"

#include <cstdint>
#include <functional>

namespace statecontainer {

constexpr int32_t kVersion = 1;

// Appends a container piece by piece, keeping the size placeholders to fill in.
class Writer
{
public:
  explicit Writer(iplug::IByteChunk& chunk) : mChunk(chunk) {}

  // "RIFF", the size placeholder, the version, "KRCM".
  void Begin();
  // The tag, the size placeholder and the version of a sub-chunk; its content follows.
  void BeginSubChunk(const char (&tag)[5]);
  // Fills in the open sub-chunk's size and pads it to even length.
  void EndSubChunk();
  // Fills in the container size and pads it to even length.
  void End();

  // True while every append and fill-in so far succeeded.
  bool Ok() const { return mOk; }
  // Records the result of an append the caller made itself.
  void Check(bool ok) { mOk = mOk && ok; }

private:
  void PutTag(const char (&tag)[5]);
  void PutInt(int32_t value);
  // Writes chunk size - versionPos at sizePos and pads when it is odd.
  void CloseSize(int sizePos, int versionPos);

  iplug::IByteChunk& mChunk;
  bool mOk = true;
  int mSizePos = -1;
  int mVersionPos = -1;
  int mSubSizePos = -1;
  int mSubVersionPos = -1;
};

// Reads the container that starts at startPos. readParams gets the position of the parameter
// text's length word, readAB that of the A/B text; their results are not looked at. Returns:
// startPos for an empty chunk or no "RIFF" there; -1 when a size or version field lies beyond the
// chunk or a size is negative; startPos + 12 for a container version other than 1 or a form tag other than "KRCM";
// startPos + 16 when "KRCS" is missing; startPos + 28 for a parameter sub-chunk of size 0 or a
// version other than 1; the position after the parameter sub-chunk when no "KREA" follows; that
// sub-chunk's start + 12 for an A/B sub-chunk of size 0 or a version other than 1; otherwise
// startPos + 8 + R (+1 when R is odd).
int Read(const iplug::IByteChunk& chunk, int startPos, const std::function<void(int textPos)>& readParams,
         const std::function<void(int textPos)>& readAB);

} // namespace statecontainer
