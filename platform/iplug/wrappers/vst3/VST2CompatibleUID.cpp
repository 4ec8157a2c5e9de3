/*
 * Builds the VST2-compatible class identifier as text and as a FUID, and formats any FUID back
 * into 32 hex digits. MakeVST2CompatibleUID goes through the text form.
 */
#include "platform/iplug/wrappers/vst3/VST2CompatibleUID.h"

#include "platform/iplug/IPlugConstants.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace iplug {

std::string MakeVST2CompatibleUIDText(int uniqueID, const char* pluginName)
{
  char text[40];
  int length = std::snprintf(text, sizeof(text), "%06X%08X", 0x565354u /* 'VST' */, static_cast<unsigned>(uniqueID));
  const size_t nameLength = pluginName ? std::strlen(pluginName) : 0;
  // Example: ID 0x12345678 and name "Ab" give 565354, then 12345678, then 61 62 and seven 00
  // pairs, 32 digits in all.
  for (size_t i = 0; i < 9; ++i)
  {
    const unsigned byte =
      i < nameLength ? static_cast<unsigned>(std::tolower(static_cast<unsigned char>(pluginName[i]))) : 0u;
    length += std::snprintf(text + length, sizeof(text) - static_cast<size_t>(length), "%02X", byte & 0xFFu);
  }
  return std::string(text, static_cast<size_t>(length));
}

Steinberg::FUID MakeVST2CompatibleUID(int uniqueID, const char* pluginName)
{
  const std::string text = MakeVST2CompatibleUIDText(uniqueID, pluginName);
  Steinberg::FUID uid;
  // With any other length uid stays default-constructed.
  if (text.size() == 32)
    uid.fromString(text.c_str());
  return uid;
}

std::string FUIDToText(const Steinberg::FUID& uid)
{
  // Four 8-digit words plus the terminator fit the 40-byte buffer.
  char text[40];
  std::snprintf(text, sizeof(text), "%08X%08X%08X%08X", static_cast<unsigned>(uid.getLong1()),
                static_cast<unsigned>(uid.getLong2()), static_cast<unsigned>(uid.getLong3()),
                static_cast<unsigned>(uid.getLong4()));
  return text;
}

} // namespace iplug
