#pragma once

// Text conversions between the system's UTF-8 WDL_Strings, the ANSI code page of preset names
// (UTF-8 on this platform) and the UTF-16 paths of the wide file calls, and the shortening of long
// names for the preset menu.
//
// [main-thread] All of them allocate; none is used on the audio thread.

#include "platform/iplug/WDL_String.h"

/** dest becomes the UTF-8 form of the ANSI text src (dest and src may be the same string).
 * Bytes that are not valid in the code page are replaced (U+FFFD). False when the conversion
 * failed and dest was emptied; an empty src gives an empty dest and true. */
bool WDLStringANSI2UTF8(WDL_String& dest, const WDL_String& src);

/** dest becomes the ANSI form of the UTF-8 text src (dest and src may be the same string).
 * Characters the code page cannot hold become its default character. False as above. */
bool WDLStringUTF82ANSI(WDL_String& dest, const WDL_String& src);

/** A new zero-terminated UTF-16 buffer with the text of the UTF-8 string (the empty string when
 * it cannot be converted); null only when memory cannot be had. Free it with FreeWideBuffer. */
char16_t* UTF8String2WideBuffer(const WDL_String& text);

/** The same, taking the string over: its text is freed once converted, the string is left empty. */
char16_t* UTF8String2WideBuffer(WDL_String&& text);

/** Frees a buffer made by UTF8String2WideBuffer; null is allowed. */
void FreeWideBuffer(char16_t* pBuffer);

/** The source, or, when it has maxLength characters or more (and maxLength >= 7), its first
 * maxLength/2 - 2 characters, " ... " and its last maxLength - maxLength/2 - 3 characters:
 * maxLength characters in all. Characters are UTF-8 characters, never split. */
WDL_String ShortenWithEllipsis(const WDL_String& src, int maxLength);
