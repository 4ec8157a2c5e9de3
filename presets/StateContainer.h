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

// Where the parts of a container lie, once its frame has been checked.
struct Layout
{
  int paramTextPos = -1; // the parameter text's length word
  int abTextPos = -1;    // the A/B text's length word; -1 in a preset chunk, which has no "KREA"
  int endPos = -1;       // the position after the container, its pad byte included
};

// Checks the frame of the container that starts at startPos, reading neither text: the tags and
// versions, and every size agreeing with what it frames (a sub-chunk's size counts its version,
// its text's length word and the text; the container size reaches exactly to the end of the last
// sub-chunk), all of it inside the chunk. Returns layout.endPos for a whole, consistent frame;
// startPos when no container starts there (an empty chunk, no "RIFF" at that position); -1 for
// any other frame. A caller that reads the texts before it applies anything takes a container
// whole or not at all.
int Locate(const iplug::IByteChunk& chunk, int startPos, Layout& layout);

} // namespace statecontainer
