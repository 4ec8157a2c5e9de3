#pragma once

// Conversion between byte code pages and UTF-16, with the semantics of the Windows calls
// MultiByteToWideChar and WideCharToMultiByte (without their flags):
//
// - srcLen -1: the source is zero-terminated and the terminator is converted too, so the
//   result counts it; srcLen > 0: exactly that many units, with no terminator added.
// - dstLen 0: nothing is written; the result is the number of units the conversion needs.
// - Otherwise the result is the number of units written, or 0 when they do not fit into dstLen
//   (the destination may then hold a cut-off part of the result).
// - 0 also reports a refused call: null source, srcLen 0 or below -1, negative dstLen, a null
//   destination with dstLen > 0, an unknown code page, or a result longer than INT_MAX.
// - Invalid input is replaced, never refused: each maximal ill-formed UTF-8 subsequence becomes one
//   U+FFFD, and each unpaired UTF-16 surrogate becomes U+FFFD (EF BF BD in UTF-8).
//
// The ANSI code page (kCodePageANSI, Windows' CP_ACP) is the system's on Windows, where these are
// the system's own calls; elsewhere it is UTF-8.
// Safe on any thread; no allocation (AppendANSIAsUTF8 allocates).

#include <string>

namespace os
{

constexpr unsigned kCodePageANSI = 0;     // CP_ACP
constexpr unsigned kCodePageUTF8 = 65001; // CP_UTF8

int MultiByteToWideChar(unsigned codePage, const char* pSrc, int srcLen, char16_t* pDst, int dstLen);

int WideCharToMultiByte(unsigned codePage, const char16_t* pSrc, int srcLen, char* pDst, int dstLen);

/** Appends the UTF-8 form of a text in the ANSI code page (a name from the folder listing) to
 * utf8; false, with utf8 unchanged, when it cannot be converted. Where the ANSI code page is UTF-8
 * the bytes are appended as they are. */
bool AppendANSIAsUTF8(const std::string& ansi, std::string& utf8);

} // namespace os
