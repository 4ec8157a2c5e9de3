#pragma once
// The clip-response file (.clp): 116 bytes written as text, each byte as two uppercase hexadecimal
// digits (232 characters, no separator, no line break):
//
//   offset 0    4 bytes   magic 20 50 4C 43 (" PLC")
//   offset 4    int32     version 1, little-endian
//   offset 8    13 x IEEE 754 double, little-endian: the clip-response values in
//               kClipResponseParams order
//   offset 112  4 bytes   the magic again (written, not checked on reading)
//
// Reading is strict: a file whose text holds anything but hexadecimal digits (a line break
// included), whose magic or version is wrong, that holds fewer than 13 values or a value that is
// not a finite number, or that is far larger than any clip-response file, is refused as a whole.
// No function here allocates more than the file's (bounded) text.

#include "presets/ClipResponseParams.h"

#include <cstddef>

constexpr int kClipResponseFileBytes = 116;
constexpr int kClipResponseFileChars = 2 * kClipResponseFileBytes;
constexpr int kClipResponseFileVersion = 1;
constexpr unsigned char kClipResponseMagic[4] = {0x20, 0x50, 0x4C, 0x43};
// Files longer than this are not read at all.
constexpr long kClipResponseMaxFileChars = 64 * 1024;

enum EClipResponseFileResult
{
  kClipResponseFileOK = 0,
  kClipResponseFileCannotOpen, // missing, unreadable, not a regular file, or a read error
  kClipResponseFileTooLarge,   // longer than kClipResponseMaxFileChars
  kClipResponseFileEmpty,      // no text
  kClipResponseFileNotHex,     // a character that is not a hexadecimal digit
  kClipResponseFileBadMagic,   // fewer than 4 bytes, or the leading magic is wrong
  kClipResponseFileBadVersion, // fewer than 8 bytes, or the version is not 1
  kClipResponseFileTooFewValues, // the bytes end before the 13th value does
  kClipResponseFileBadValue    // a value that is NaN or infinite
};

/** A short English description of a result, for messages and test output. */
const char* GetClipResponseFileResultText(EClipResponseFileResult result);

/** pText receives the 232 hexadecimal characters of the values and a terminating zero. */
void EncodeClipResponse(const double (&values)[kNumClipResponseParams], char (&text)[kClipResponseFileChars + 1]);

/** Decodes length characters of text: pairs of hexadecimal digits from the start (a single digit
 * left at the end must be a digit too, but completes no field). values is written only on
 * kClipResponseFileOK. */
EClipResponseFileResult DecodeClipResponse(const char* pText, size_t length,
                                           double (&values)[kNumClipResponseParams]);

/** Reads the file at pPath (UTF-8): its text up to and including the first line break, then
 * DecodeClipResponse. values is written only on kClipResponseFileOK. */
EClipResponseFileResult ReadClipResponseFile(const char* pPath, double (&values)[kNumClipResponseParams]);

/** Writes the values as a clip-response file, replacing the file at pPath only once the whole
 * text is written. False when the file could not be written (an older file is then kept). */
bool WriteClipResponseFile(const char* pPath, const double (&values)[kNumClipResponseParams]);
