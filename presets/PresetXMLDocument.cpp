/*
 * Writes, parses and checks the preset XML document. The builder lays down the fixed header
 * elements once, then appends Param elements under the Parameter node it remembers. Reading passes
 * chunk or file text through the size, tag and UTF-8 checks into TinyXML. CheckPresetXMLDocument
 * then verifies the header and finds the first Param, and ForEachPresetXMLParam walks the values.
 * Numbers go through to_chars and from_chars, which ignore the locale.
 */
#include "presets/PresetXMLDocument.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

PresetXMLDocumentBuilder::PresetXMLDocumentBuilder(const char* pVendor, const char* pPluginName, int versionWord,
                                                   const char* pPresetName)
{
  // Every node is handed to mDoc with LinkEndChild, which takes ownership, so nothing here is
  // deleted by hand and mParameter stays valid as long as mDoc does.
  mDoc.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));

  auto* pRoot = new TiXmlElement("PresetXMLTree");
  pRoot->SetAttribute("version", "1");
  mDoc.LinkEndChild(pRoot);

  auto addTextElement = [pRoot](const char* pName, const char* pText) {
    auto* pElement = new TiXmlElement(pName);
    pElement->LinkEndChild(new TiXmlText(pText));
    pRoot->LinkEndChild(pElement);
  };
  WDL_String version;
  FormatPresetXMLVersion(versionWord, version);
  addTextElement("PluginVendor", pVendor ? pVendor : "");
  addTextElement("PluginName", pPluginName ? pPluginName : "");
  addTextElement("PluginVersion", version.Get());

  auto* pPreset = new TiXmlElement("Preset");
  pPreset->SetAttribute("name", pPresetName ? pPresetName : "");
  pRoot->LinkEndChild(pPreset);

  mParameter = new TiXmlElement("Parameter");
  pPreset->LinkEndChild(mParameter);
}

void PresetXMLDocumentBuilder::AddParam(const char* pName, double value)
{
  char text[kPresetXMLValueTextSize];
  FormatPresetXMLValue(value, text);
  auto* pParam = new TiXmlElement("Param");
  pParam->SetAttribute("name", pName ? pName : "");
  pParam->SetAttribute("val", text);
  mParameter->LinkEndChild(pParam);
}

std::string PresetXMLDocumentBuilder::PrintToString() const
{
  TiXmlPrinter printer;
  printer.SetIndent("    ");
  printer.SetLineBreak("\n");
  mDoc.Accept(&printer);
  return std::string(printer.CStr(), printer.Size());
}

bool PresetXMLDocumentBuilder::PrintToFile(FILE* pFile) const
{
  if (!pFile)
    return false;
  mDoc.Print(pFile, 0);
  // fflush pushes buffered writes out first, so ferror also reports a write that failed while
  // flushing.
  return std::fflush(pFile) == 0 && !std::ferror(pFile);
}

void FormatPresetXMLVersion(int versionWord, WDL_String& text)
{
  // For example, the word 0x010003 prints as "v1.0.3"; the minor and patch fields are each masked
  // to 8 bits.
  text.SetFormatted(64, "v%d.%d.%d", versionWord >> 16, (versionWord >> 8) & 255, versionWord & 255);
}

void FormatPresetXMLValue(double value, char (&text)[kPresetXMLValueTextSize])
{
  // One byte is held back for the terminator, and if to_chars fails the text becomes empty.
  const auto result = std::to_chars(text, text + sizeof(text) - 1, value, std::chars_format::fixed, 6);
  *(result.ec == std::errc() ? result.ptr : text) = '\0';
}

bool ParsePresetXMLValue(const char* pText, double& value)
{
  if (!pText)
    return false;
  const char* p = pText;
  // These are the six characters isspace accepts in the C locale, checked without depending on the
  // current locale.
  while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\v' || *p == '\f' || *p == '\r')
    ++p;
  // from_chars accepts no leading '+', so one is skipped here. In "+-1" and "++1" the '+' is kept,
  // and the text then fails as "%lf" would fail it.
  if (*p == '+' && p[1] != '-' && p[1] != '+')
    ++p;
  double parsed = 0.0;
  const auto result = std::from_chars(p, p + std::strlen(p), parsed, std::chars_format::general);
  if (result.ec == std::errc::invalid_argument || result.ptr == p)
    return false;
  // Out of range: "%lf" gives the infinity or zero of the right sign, from_chars leaves it unset.
  if (result.ec == std::errc::result_out_of_range)
  {
    const bool negative = *p == '-';
    const char* pExp = std::strpbrk(p, "eE");
    // The exponent sign decides the result: "1e-400" becomes 0.0 and "-1e400" becomes -HUGE_VAL.
    const bool tiny = pExp && pExp < result.ptr && pExp[1] == '-';
    parsed = tiny ? (negative ? -0.0 : 0.0) : (negative ? -HUGE_VAL : HUGE_VAL);
  }
  value = parsed;
  return true;
}

namespace {

// True when the text stays inside the bounds a preset document can need.
bool WithinPresetXMLBounds(const char* pText, size_t length)
{
  if (length > presetxml::kMaxTextBytes)
    return false;
  int tags = 0;
  int attributes = 0;
  for (size_t i = 0; i < length; ++i)
  {
    // Every element the parser nests starts with '<' not followed by '/', and every attribute
    // needs an '='; counting them bounds both the nesting depth and the attributes per element.
    if (pText[i] == '<' && (i + 1 >= length || pText[i + 1] != '/'))
    {
      if (++tags > presetxml::kMaxElements)
        return false;
    }
    else if (pText[i] == '=' && ++attributes > presetxml::kMaxAttributes)
      return false;
  }
  return true;
}

// True when the bytes are well-formed UTF-8: no stray continuation byte, no sequence cut short,
// no overlong form, no surrogate, nothing above U+10FFFF.
bool IsValidUTF8(const unsigned char* p, size_t length)
{
  size_t i = 0;
  while (i < length)
  {
    const unsigned lead = p[i];
    if (lead < 0x80)
    {
      ++i;
      continue;
    }
    size_t n = 0;
    unsigned low = 0x80, high = 0xBF; // the range of the first continuation byte
    if (lead >= 0xC2 && lead <= 0xDF)
      n = 1;
    else if (lead >= 0xE0 && lead <= 0xEF)
    {
      n = 2;
      // E0 needs a second byte of A0..BF to rule out overlong three-byte forms, and ED stops at 9F
      // to keep out the surrogates.
      low = lead == 0xE0 ? 0xA0 : 0x80;
      high = lead == 0xED ? 0x9F : 0xBF;
    }
    else if (lead >= 0xF0 && lead <= 0xF4)
    {
      n = 3;
      // F0 needs a second byte of 90..BF to rule out overlong four-byte forms, and F4 stops at 8F
      // so nothing goes above U+10FFFF.
      low = lead == 0xF0 ? 0x90 : 0x80;
      high = lead == 0xF4 ? 0x8F : 0xBF;
    }
    else
      return false;
    // length - i <= n means the sequence runs past the end; for example, E2 as the second-to-last
    // byte leaves 2 bytes for a 3-byte sequence.
    if (length - i <= n || p[i + 1] < low || p[i + 1] > high)
      return false;
    for (size_t k = 2; k <= n; ++k)
      if (p[i + k] < 0x80 || p[i + k] > 0xBF)
        return false;
    i += n + 1;
  }
  return true;
}

// Zero bytes behind the terminator of the text the parser reads: more than the longest sequence
// it takes at once.
constexpr size_t kParseBufferPadding = 8;

} // namespace

bool ParsePresetXMLText(const char* pText, size_t length, TiXmlDocument& doc)
{
  // Cleared first, so a refused text leaves an empty document rather than the result of an earlier
  // parse.
  doc.Clear();
  if (!pText || length == 0)
    return false;
  // The parser stops at the first zero byte; count only what it will see.
  const void* pZero = std::memchr(pText, 0, length);
  if (pZero)
    length = static_cast<size_t>(static_cast<const char*>(pZero) - pText);
  if (length == 0 || !WithinPresetXMLBounds(pText, length)
      || !IsValidUTF8(reinterpret_cast<const unsigned char*>(pText), length))
    return false;
  // The std::string copy brings its own terminator plus the padding, so the parser's look-ahead
  // stays inside the buffer even when the caller's text has no terminating zero.
  std::string buffer(pText, length);
  buffer.append(kParseBufferPadding, '\0');
  doc.Parse(buffer.c_str());
  return !doc.Error();
}

int ParsePresetXMLChunkText(const iplug::IByteChunk& chunk, int startPos, TiXmlDocument& doc)
{
  doc.Clear();
  int32_t length = 0;
  const int textPos = chunk.Get(&length, startPos);
  // The bound is written as a subtraction so that a huge length cannot overflow the sum. A
  // negative textPos means the length word could not be read.
  if (textPos < 0 || length < 1 || length > chunk.Size() - textPos)
    return 0;
  const char* pText = reinterpret_cast<const char*>(chunk.GetData() + textPos);
  return ParsePresetXMLText(pText, static_cast<size_t>(length), doc) ? textPos + length : 0;
}

bool ParsePresetXMLFile(FILE* pFile, TiXmlDocument& doc)
{
  doc.Clear();
  if (!pFile)
    return false;
  std::string text;
  char buffer[16384];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0)
  {
    // The limit is checked before appending, so an oversized file is refused before text grows
    // past kMaxTextBytes.
    if (text.size() + n > presetxml::kMaxTextBytes)
      return false;
    text.append(buffer, n);
  }
  if (std::ferror(pFile))
    return false;
  // Line ends as a text-mode read would give them.
  std::string normalized;
  normalized.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i)
  {
    if (text[i] == '\r')
    {
      normalized.push_back('\n');
      if (i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    }
    else
      normalized.push_back(text[i]);
  }
  return ParsePresetXMLText(normalized.data(), normalized.size(), doc);
}

namespace {

const TiXmlNode* FindChild(const TiXmlNode* pParent, const char* pName)
{
  // FirstChild(name) returns the first child of that name, whatever its node type. A null parent
  // yields null, so chained lookups need no checks in between.
  return pParent ? pParent->FirstChild(pName) : nullptr;
}

// The element's text: the value of its first child when that is a text node; null otherwise.
const char* ElementText(const TiXmlNode* pNode)
{
  if (!pNode)
    return nullptr;
  const TiXmlNode* pFirst = pNode->FirstChild();
  const TiXmlText* pText = pFirst ? pFirst->ToText() : nullptr;
  return pText ? pText->Value() : nullptr;
}

} // namespace

bool CheckPresetXMLDocument(const TiXmlDocument& doc, const char* pVendor,
                            const std::function<bool(const char*)>& isOwnName, PresetXMLContent& content)
{
  content = PresetXMLContent();
  const TiXmlNode* pRoot = FindChild(&doc, "PresetXMLTree");
  if (!pRoot)
    return false;

  const char* pVendorText = ElementText(FindChild(pRoot, "PluginVendor"));
  if (!pVendorText || !pVendor || std::strcmp(pVendorText, pVendor) != 0)
    return false;
  const char* pNameText = ElementText(FindChild(pRoot, "PluginName"));
  if (!pNameText || !isOwnName(pNameText))
    return false;
  const TiXmlNode* pVersion = FindChild(pRoot, "PluginVersion");
  if (!pVersion)
    return false;
  // The element must exist but may be empty, in which case the version text is null.
  content.mVersionText = ElementText(pVersion);

  const TiXmlNode* pPresetNode = FindChild(pRoot, "Preset");
  const TiXmlElement* pPreset = pPresetNode ? pPresetNode->ToElement() : nullptr;
  const TiXmlAttribute* pNameAttribute = pPreset ? pPreset->FirstAttribute() : nullptr;
  // Only the first attribute is looked at, so <Preset x="1" name="a"> is refused.
  if (!pNameAttribute || std::strcmp(pNameAttribute->Name(), "name") != 0)
    return false;
  content.mPresetName = pNameAttribute->Value();

  const TiXmlNode* pParameter = FindChild(pPreset, "Parameter");
  const TiXmlNode* pFirst = pParameter ? pParameter->FirstChild() : nullptr;
  // When the first child is not an element, such as a comment or a text node, mFirstParam stays
  // null and the document is refused.
  content.mFirstParam = pFirst ? pFirst->ToElement() : nullptr;
  return content.mFirstParam != nullptr;
}

bool ForEachPresetXMLParam(const TiXmlElement* pFirst, const std::function<void(const char* pName, double value)>& apply)
{
  // NextSiblingElement skips comments and text between Params. Any other element name ends the
  // walk with false, although the earlier Params have already been passed to apply.
  for (const TiXmlElement* pParam = pFirst; pParam; pParam = pParam->NextSiblingElement())
  {
    if (std::strcmp(pParam->Value(), "Param") != 0)
      return false;
    const char* pName = pParam->Attribute("name");
    if (!pName || !*pName)
      continue;
    double value = 0.0;
    // The result is not checked, so a missing or unreadable val leaves 0.0.
    ParsePresetXMLValue(pParam->Attribute("val"), value);
    apply(pName, value);
  }
  return true;
}
