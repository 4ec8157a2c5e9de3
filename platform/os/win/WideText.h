#pragma once

// UTF-8 and UTF-16 texts at the Windows API boundary (wchar_t is UTF-16 there).

#include <string>

namespace os
{

/** The UTF-16 form of a zero-terminated UTF-8 text; false for null, empty or unconvertible. */
bool ToWide(const char* pUTF8, std::wstring& wide);

/** The UTF-8 form of a zero-terminated UTF-16 text; false for null or unconvertible. */
bool ToUTF8(const wchar_t* pWide, std::string& utf8);

} // namespace os
