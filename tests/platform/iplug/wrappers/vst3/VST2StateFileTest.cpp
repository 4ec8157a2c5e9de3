// Recognising the VST2 program and bank files hosts hand over, and refusing ones whose sizes lie.

#include "platform/iplug/wrappers/vst3/VST2StateFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace iplug;

namespace {

// Writes the value most significant byte first, so 0x01020304 goes into the chunk as the bytes 01
// 02 03 04.
void PutBE32(IByteChunk& chunk, uint32_t value)
{
  const uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
  chunk.PutBytes(bytes, 4);
}

// Packs four characters into one word with the first one highest, so PutBE32 of Code("CcnK")
// writes the bytes C, c, n, K in that order.
uint32_t Code(const char* text)
{
  return (uint32_t(uint8_t(text[0])) << 24) | (uint32_t(uint8_t(text[1])) << 16) | (uint32_t(uint8_t(text[2])) << 8)
         | uint32_t(uint8_t(text[3]));
}

// A file of the kind with the declared chunk size and the given chunk bytes.
IByteChunk File(const char* kind, uint32_t declaredSize, const std::string& chunkBytes)
{
  // Bank kinds get a longer fill than program kinds, so the declared chunk size sits further into
  // a bank file than into a program file.
  const bool isBank = std::strcmp(kind, "FBCh") == 0 || std::strcmp(kind, "FxBk") == 0;
  IByteChunk file;
  PutBE32(file, Code("CcnK"));
  PutBE32(file, 0); // byte size: not relied on
  PutBE32(file, Code(kind));
  PutBE32(file, 1);
  PutBE32(file, Code("KS84"));
  PutBE32(file, 1);
  PutBE32(file, 1);
  const std::string fill(isBank ? 128 : 28, '\0');
  file.PutBytes(fill.data(), static_cast<int>(fill.size()));
  // The declared size need not match chunkBytes, so cases can claim more bytes than follow, as in
  // "chunk size past the end".
  PutBE32(file, declaredSize);
  file.PutBytes(chunkBytes.data(), static_cast<int>(chunkBytes.size()));
  return file;
}

} // namespace

TEST(VST2StateFile, KindsAndChunks)
{
  const struct
  {
    const char* what;
    IByteChunk file;
    VST2StateFile::EKind kind;
    std::string chunk;
  } cases[] = {
    {"program", File("FPCh", 5, "hello"), VST2StateFile::kProgramChunk, "hello"},
    {"bank", File("FBCh", 3, "abc"), VST2StateFile::kBankChunk, "abc"},
    {"empty bank chunk", File("FBCh", 0, ""), VST2StateFile::kBankChunk, ""},
    {"chunk size past the end", File("FPCh", 6, "hello"), VST2StateFile::kNotVST2, ""},
    {"negative chunk size", File("FBCh", 0x80000000u, "x"), VST2StateFile::kNotVST2, ""},
    {"parameter values", File("FxCk", 0, ""), VST2StateFile::kParameterList, ""},
    {"unknown kind", File("Fzzz", 5, "hello"), VST2StateFile::kNotVST2, ""},
  };
  for (const auto& c : cases)
  {
    const VST2StateFile file = VST2StateFile::Read(c.file);
    EXPECT_EQ(file.kind, c.kind) << c.what;
    // An empty chunk may hand back no data pointer; an empty literal takes its place so the string
    // is still built from a valid address with length zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.chunk.GetData() ? file.chunk.GetData() : (const uint8_t*) ""),
                          static_cast<size_t>(file.chunk.Size())),
              c.chunk)
      << c.what;
  }
}

TEST(VST2StateFile, ShortOrForeignDataIsNotAVST2File)
{
  IByteChunk tooShort;
  PutBE32(tooShort, Code("CcnK"));
  // Only the first four bytes of a header, with nothing after them.
  EXPECT_EQ(VST2StateFile::Read(tooShort).kind, VST2StateFile::kNotVST2);
  IByteChunk other;
  other.PutBytes("KRCM and more", 13);
  EXPECT_EQ(VST2StateFile::Read(other).kind, VST2StateFile::kNotVST2);
  // A chunk with no bytes at all must also come back as kNotVST2.
  EXPECT_EQ(VST2StateFile::Read(IByteChunk()).kind, VST2StateFile::kNotVST2);
}
