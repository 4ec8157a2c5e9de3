/*
 * Converts the 13 clip-response values to and from the 116-byte hexadecimal record and reads or
 * writes that record as a file. EncodeClipResponse packs the bytes and spells each one as two
 * digits. DecodeClipResponse turns digit pairs back into bytes, then checks the leading magic, the
 * version, the length and each value, in that order. ReadClipResponseFile bounds and reads the
 * text before decoding it, and WriteClipResponseFile passes the encoded text to a replacing write.
 */
#include "presets/ClipResponseFile.h"

#include "platform/os/FileAccess.h"
#include "platform/os/FileReplace.h"
#include "platform/os/HexDigits.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

constexpr int kValuesOffset = 8;
// 8 + 8 * 13 = 112, so the trailing magic follows the last value, and 112 + 4 gives the 116 bytes.
constexpr int kTrailingMagicOffset = kValuesOffset + 8 * kNumClipResponseParams;
static_assert(kTrailingMagicOffset + 4 == kClipResponseFileBytes, "magic, version, 13 values, magic");

// Least significant byte first: value 1 with nBytes 4 gives 01 00 00 00.
void PutLE(unsigned char* pBytes, uint64_t value, int nBytes)
{
  for (int i = 0; i < nBytes; ++i)
    pBytes[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint64_t GetLE(const unsigned char* pBytes, int nBytes)
{
  uint64_t value = 0;
  for (int i = 0; i < nBytes; ++i)
    value |= static_cast<uint64_t>(pBytes[i]) << (8 * i);
  return value;
}

} // namespace

const char* GetClipResponseFileResultText(EClipResponseFileResult result)
{
  switch (result)
  {
    case kClipResponseFileOK: return "read";
    case kClipResponseFileCannotOpen: return "cannot be read";
    case kClipResponseFileTooLarge: return "too large";
    case kClipResponseFileEmpty: return "empty";
    case kClipResponseFileNotHex: return "holds a character that is not a hexadecimal digit";
    case kClipResponseFileBadMagic: return "does not begin with the clip-response mark";
    case kClipResponseFileBadVersion: return "has an unknown version";
    case kClipResponseFileTooFewValues: return "holds fewer than 13 values";
    case kClipResponseFileBadValue: return "holds a value that is not a finite number";
  }
  return "unknown result";
}

void EncodeClipResponse(const double (&values)[kNumClipResponseParams], char (&text)[kClipResponseFileChars + 1])
{
  unsigned char bytes[kClipResponseFileBytes];
  std::memcpy(bytes, kClipResponseMagic, 4);
  PutLE(bytes + 4, kClipResponseFileVersion, 4);
  for (int i = 0; i < kNumClipResponseParams; ++i)
  {
    uint64_t bits;
    // The double's bit pattern is copied whole into an integer, so its exact bits survive the
    // round trip through text.
    std::memcpy(&bits, &values[i], sizeof(bits));
    PutLE(bytes + kValuesOffset + 8 * i, bits, 8);
  }
  std::memcpy(bytes + kTrailingMagicOffset, kClipResponseMagic, 4);

  static const char kDigits[] = "0123456789ABCDEF";
  for (int i = 0; i < kClipResponseFileBytes; ++i)
  {
    // High nibble first: byte 0x4C becomes the characters 4 and C.
    text[2 * i] = kDigits[bytes[i] >> 4];
    text[2 * i + 1] = kDigits[bytes[i] & 15];
  }
  text[kClipResponseFileChars] = '\0';
}

EClipResponseFileResult DecodeClipResponse(const char* pText, size_t length,
                                           double (&values)[kNumClipResponseParams])
{
  if (!pText || length == 0)
    return kClipResponseFileEmpty;

  // Every character must be a digit; only the first 116 bytes are kept.
  unsigned char bytes[kClipResponseFileBytes] = {};
  // Every character is checked, including those past the first 232, but bytes beyond index 115 are
  // not kept.
  for (size_t i = 0; i < length; i += 2)
  {
    const int high = os::HexDigitValue(pText[i]);
    const int low = i + 1 < length ? os::HexDigitValue(pText[i + 1]) : 0;
    if (high < 0 || low < 0)
      return kClipResponseFileNotHex;
    // A single digit left at the end stands for a byte of its own.
    const int byte = i + 1 < length ? high * 16 + low : high;
    // With 233 digits, the lone last digit falls at i / 2 = 116 and is dropped, while nBytes stays
    // 116.
    if (i / 2 < static_cast<size_t>(kClipResponseFileBytes))
      bytes[i / 2] = static_cast<unsigned char>(byte);
  }
  // Only whole pairs count towards the fields: a text cut inside a value has lost that value.
  const size_t nBytes = length / 2;

  // The field checks run in order, so the result names the first field the text cannot supply: 9
  // digits give nBytes 4, which can pass the magic check and then fail as a bad version.
  if (nBytes < 4 || std::memcmp(bytes, kClipResponseMagic, 4) != 0)
    return kClipResponseFileBadMagic;
  if (nBytes < 8 || GetLE(bytes + 4, 4) != static_cast<uint64_t>(kClipResponseFileVersion))
    return kClipResponseFileBadVersion;
  if (nBytes < static_cast<size_t>(kTrailingMagicOffset))
    return kClipResponseFileTooFewValues;

  // Values are decoded into a local array and reach values only after all 13 are finite.
  double decoded[kNumClipResponseParams];
  for (int i = 0; i < kNumClipResponseParams; ++i)
  {
    const uint64_t bits = GetLE(bytes + kValuesOffset + 8 * i, 8);
    std::memcpy(&decoded[i], &bits, sizeof(bits));
    if (!std::isfinite(decoded[i]))
      return kClipResponseFileBadValue;
  }
  std::memcpy(values, decoded, sizeof(decoded));
  return kClipResponseFileOK;
}

EClipResponseFileResult ReadClipResponseFile(const char* pPath, double (&values)[kNumClipResponseParams])
{
  // Only a regular file, checked before anything is read: a FIFO or a device is never waited on.
  os::EFileOpenResult opened;
  FILE* pFile = os::OpenRegularFileForReading(pPath, kClipResponseMaxFileChars, &opened);
  if (!pFile)
    return opened == os::EFileOpenResult::kTooLarge ? kClipResponseFileTooLarge : kClipResponseFileCannotOpen;
  struct stat status;
  // The buffer below is sized from the open file's own length, which this check keeps within
  // kClipResponseMaxFileChars.
  if (fstat(fileno(pFile), &status) != 0 || status.st_size > kClipResponseMaxFileChars)
  {
    std::fclose(pFile);
    return kClipResponseFileCannotOpen;
  }

  // The text up to and including the first line break.
  std::vector<char> text(static_cast<size_t>(status.st_size));
  size_t length = 0;
  bool readError = false;
  while (length < text.size())
  {
    const int c = std::fgetc(pFile);
    if (c == EOF)
    {
      // EOF alone is a normal end; only a stream error refuses the file.
      readError = std::ferror(pFile) != 0;
      break;
    }
    text[length++] = static_cast<char>(c);
    // The line break itself is kept in the text, where the decoder's digit check refuses it.
    if (c == '\n')
      break;
  }
  std::fclose(pFile);
  if (readError)
    return kClipResponseFileCannotOpen;
  return DecodeClipResponse(text.data(), length, values);
}

bool WriteClipResponseFile(const char* pPath, const double (&values)[kNumClipResponseParams])
{
  char text[kClipResponseFileChars + 1];
  EncodeClipResponse(values, text);
  // Writes exactly 232 characters, without the terminating zero.
  return os::WriteFileReplacing(pPath, text, kClipResponseFileChars);
}
