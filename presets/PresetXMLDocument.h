#pragma once
// The one XML document that carries parameter values everywhere: preset files, the default preset,
// the parameter text of the state container, preset chunks and the A/B text.
//
//   <?xml version="1.0" ?>
//   <PresetXMLTree version="1">
//       <PluginVendor>Kestrune</PluginVendor>
//       <PluginName>Sheercut</PluginName>
//       <PluginVersion>v1.0.3</PluginVersion>
//       <Preset name="...">
//           <Parameter>
//               <Param name="GUI scale" val="1.000000" />
//               ...
//
// Values are plain parameter values printed with six decimals; parameters are keyed by their
// host-visible names. Numbers are written and read with '.' whatever the process locale, so that a
// host running in a comma locale neither writes nor misreads a different value.
//
// [main-thread] or wherever the host saves and restores state; allocates, never on the audio thread.

#include "platform/iplug/IByteChunk.h"
#include "platform/iplug/WDL_String.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

// Builds a document element by element.
class PresetXMLDocumentBuilder
{
public:
  // vendor, plug-in name and the vendor version word (major << 16 | minor << 8 | patch).
  PresetXMLDocumentBuilder(const char* pVendor, const char* pPluginName, int versionWord, const char* pPresetName);

  void AddParam(const char* pName, double value);

  // The document printed with four spaces per level and "\n" line breaks.
  std::string PrintToString() const;
  // The document printed into an open file; true when the stream shows no error afterwards.
  bool PrintToFile(FILE* pFile) const;

private:
  TiXmlDocument mDoc;
  TiXmlElement* mParameter = nullptr;
};

// The version text of a document: "v" and the three numbers of the version word joined by dots.
void FormatPresetXMLVersion(int versionWord, WDL_String& text);

// Room for any double with six decimals ("%f" of -DBL_MAX is 317 characters).
constexpr size_t kPresetXMLValueTextSize = 384;
// The value as the document stores it: six decimals, '.' as the decimal point.
void FormatPresetXMLValue(double value, char (&text)[kPresetXMLValueTextSize]);
// Reads a value the way "%lf" reads it (leading blanks, an optional sign); false, with value left
// as it was, when the text does not start with a number.
bool ParsePresetXMLValue(const char* pText, double& value);

// Parses a document text of length bytes (up to its first zero byte). False for a parse error,
// for a text that is not valid UTF-8 (the parser takes a lead byte's whole sequence at once, so an
// incomplete one would make it read past the text) and for texts no preset document comes near
// (over kMaxTextBytes, more than kMaxElements tags or kMaxAttributes attributes), which keeps the
// parser's recursion and its quadratic attribute checks bounded whatever the input. The parser
// reads a copy with zero bytes after the terminator.
bool ParsePresetXMLText(const char* pText, size_t length, TiXmlDocument& doc);

// Parses the text stored at startPos as a 32-bit length and the characters (IByteChunk::PutStr).
// Returns the position after the text, or 0 when the length cannot be read, the text does not lie
// inside the chunk or does not parse.
int ParsePresetXMLChunkText(const iplug::IByteChunk& chunk, int startPos, TiXmlDocument& doc);

// Reads a whole file (at most kMaxTextBytes) and parses it; false when it cannot be read or parsed.
bool ParsePresetXMLFile(FILE* pFile, TiXmlDocument& doc);

namespace presetxml {
// A full document has about 160 tags, 300 attributes and 13 kB of text.
constexpr size_t kMaxTextBytes = 4 * 1024 * 1024;
constexpr int kMaxElements = 1024;
constexpr int kMaxAttributes = 8192;
} // namespace presetxml

// What the structural checks found in a parsed document.
struct PresetXMLContent
{
  const char* mVersionText = nullptr; // text of "PluginVersion", null when it has none
  const char* mPresetName = nullptr;  // value of the "Preset" name, once that check has passed
  const TiXmlElement* mFirstParam = nullptr;
};

// The structural checks in their order: root "PresetXMLTree"; "PluginVendor" text equal to
// pVendor; "PluginName" text accepted by isOwnName; a "PluginVersion" element; the first child
// named "Preset" an element whose first attribute is "name"; its first "Parameter" child with an
// element as its first child. False at the first check that fails; content.mPresetName is set as
// soon as the "Preset" check has passed, so a caller can see how far the document got.
bool CheckPresetXMLDocument(const TiXmlDocument& doc, const char* pVendor,
                            const std::function<bool(const char*)>& isOwnName, PresetXMLContent& content);

// Walks the element pFirst and its following sibling elements. Each must be a "Param"; one that is
// not stops the walk with false. A "Param" without a non-empty "name" attribute is skipped; its
// value is "val" read as a number, 0.0 when missing or unreadable.
bool ForEachPresetXMLParam(const TiXmlElement* pFirst, const std::function<void(const char* pName, double value)>& apply);
