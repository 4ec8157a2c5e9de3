/*
 * Tests the conversion of parsed XML into a tree of plain records linked by firstChild,
 * nextSibling and next. Each test parses a text whose exact length is passed, walks or queries the
 * records, then calls Release followed by Free. The tests check several properties: the length
 * must match the text, entities are decoded, nodes before the first element are dropped, and
 * attribute names match ignoring only the case of A to Z. Copies handed out are freed with
 * XmlCTree_Free. Release leaves the tree handle valid but empty, which is why Free comes second.
 */
#include "formats/aax/analysis/XmlCTree.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cstring>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

namespace {

XmlCTree* Parse(const std::string& text, const char* docName = nullptr)
{
  // Passes the string's exact length. A docName given here becomes the document's Value, and
  // without one that Value is the empty string.
  return XmlCTree_Parse(text.c_str(), static_cast<int>(text.size()), docName);
}

void Dispose(XmlCTree* pTree)
{
  // After Release, pDocument and the root read as null, yet the handle itself is still allocated.
  // Free must come after, not before.
  XmlCTree_Release(pTree);
  XmlCTree_Free(pTree);
}

// A declaration and a comment precede the root and a comment follows it. An entity inside the text
// checks decoding.
const char* kDocument =
  "<?xml version=\"1.0\" ?>\n"
  "<!-- before -->\n"
  "<preset name=\"Loud\" Version=\"3\" group=\"Mastering\">\n"
  "  <param id=\"ceiling\" value=\"-0.3\"/>\n"
  "  <note>hot &amp; bright</note>\n"
  "  <!-- inside -->\n"
  "</preset>\n"
  "<!-- after -->\n";

TEST(XmlCTree, ConvertsElementsAttributesTextsAndOtherNodes)
{
  XmlCTree* pTree = Parse(kDocument, "preset.krs");
  ASSERT_NE(pTree, nullptr);
  ASSERT_NE(pTree->pDocument, nullptr);
  EXPECT_STREQ(pTree->pDocument->Value(), "preset.krs");

  const XmlCNode* pRoot = XmlCTree_GetRoot(pTree);
  ASSERT_NE(pRoot, nullptr);
  EXPECT_EQ(pRoot->kind, kXmlCElement);
  EXPECT_STREQ(pRoot->name, "preset");
  EXPECT_EQ(pRoot->text, nullptr);

  const XmlCAttribute* pAttribute = pRoot->firstAttribute;
  const char* expected[][2] = {{"name", "Loud"}, {"Version", "3"}, {"group", "Mastering"}};
  for (const auto& pair : expected)
  {
    ASSERT_NE(pAttribute, nullptr);
    EXPECT_STREQ(pAttribute->name, pair[0]);
    EXPECT_STREQ(pAttribute->value, pair[1]);
    // Each attribute record points to itself through self.
    EXPECT_EQ(pAttribute->self, pAttribute);
    pAttribute = pAttribute->next;
  }
  EXPECT_EQ(pAttribute, nullptr);

  const XmlCNode* pParam = pRoot->firstChild;
  ASSERT_NE(pParam, nullptr);
  EXPECT_EQ(pParam->kind, kXmlCElement);
  EXPECT_STREQ(pParam->name, "param");
  EXPECT_EQ(pParam->firstChild, nullptr);
  const XmlCNode* pNote = pParam->nextSibling;
  ASSERT_NE(pNote, nullptr);
  EXPECT_STREQ(pNote->name, "note");
  EXPECT_EQ(pNote->firstAttribute, nullptr);
  ASSERT_NE(pNote->firstChild, nullptr);
  EXPECT_EQ(pNote->firstChild->kind, kXmlCText);
  // The entity arrives decoded in the text node's text.
  EXPECT_STREQ(pNote->firstChild->text, "hot & bright");
  EXPECT_EQ(pNote->firstChild->name, nullptr);
  const XmlCNode* pInside = pNote->nextSibling;
  ASSERT_NE(pInside, nullptr);
  EXPECT_EQ(pInside->kind, kXmlCOther);
  EXPECT_EQ(pInside->nextSibling, nullptr);

  // The tree starts at the first element: what comes before it is not there, what follows it is.
  ASSERT_NE(pRoot->nextSibling, nullptr);
  EXPECT_EQ(pRoot->nextSibling->kind, kXmlCOther);
  EXPECT_EQ(pRoot->nextSibling->nextSibling, nullptr);

  XmlCTree_Release(pTree);
  EXPECT_EQ(pTree->pDocument, nullptr);
  EXPECT_EQ(XmlCTree_GetRoot(pTree), nullptr);
  XmlCTree_Free(pTree);
}

TEST(XmlCTree, RefusesTextsOfAnotherLengthAndTextsThatDoNotParse)
{
  const std::string text = "<a x=\"1\"/>";
  // The stated length must equal the text's length exactly: one less or one more is refused, as
  // are a negative length and a null text.
  EXPECT_EQ(XmlCTree_Parse(text.c_str(), static_cast<int>(text.size()) - 1, nullptr), nullptr);
  EXPECT_EQ(XmlCTree_Parse(text.c_str(), static_cast<int>(text.size()) + 1, nullptr), nullptr);
  EXPECT_EQ(XmlCTree_Parse(text.c_str(), -1, nullptr), nullptr);
  EXPECT_EQ(XmlCTree_Parse(nullptr, 0, nullptr), nullptr);
  // Empty and blank texts, crossed or unmatched tags, an unterminated tag and an unclosed
  // attribute quote all fail to parse.
  for (const char* bad : {"", "   ", "<a><b></a>", "<a></b>", "<a", "<a x=\"1/>"})
    EXPECT_EQ(Parse(bad), nullptr) << bad;

  XmlCTree* pTree = Parse(text);
  ASSERT_NE(pTree, nullptr);
  EXPECT_STREQ(pTree->pDocument->Value(), "");
  Dispose(pTree);
}

// A text whose last bytes start a UTF-8 sequence, placed so that its terminator is the last
// readable byte before an unmapped page: the parser takes the whole sequence at once, so it would
// read into that page if it read the caller's text.
TEST(XmlCTree, TextEndingInsideAUTF8SequenceIsNotReadPastItsEnd)
{
  const long pageSize = sysconf(_SC_PAGESIZE);
  void* pPages = mmap(nullptr, static_cast<size_t>(2 * pageSize), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                      -1, 0);
  ASSERT_NE(pPages, MAP_FAILED);
  char* pGuard = static_cast<char*>(pPages) + pageSize;
  // The second page is made unreadable, so any read past the first page faults and the test
  // crashes.
  ASSERT_EQ(mprotect(pGuard, static_cast<size_t>(pageSize), PROT_NONE), 0);
  for (const std::string& text : {std::string("<?xml version=\"1.0\" ?><a b=\"\xF0"), std::string("<a>\xE2\x82"),
                                   std::string("<?xml version=\"1.0\" ?><a>\xF4")})
  {
    // Places each text so that its terminator is the last byte of the readable page.
    char* pText = pGuard - text.size() - 1;
    std::memcpy(pText, text.c_str(), text.size() + 1);
    XmlCTree* pTree = XmlCTree_Parse(pText, static_cast<int>(text.size()), nullptr);
    // Parsing may succeed or fail. The test only requires that no read crosses into the guarded
    // page.
    if (pTree)
      Dispose(pTree);
  }
  munmap(pPages, static_cast<size_t>(2 * pageSize));
}

TEST(XmlCTree, AttributeLookupIgnoresTheCaseOfAToZOnly)
{
  XmlCTree* pTree = Parse("<e Gain=\"1\" gain=\"2\" \xC3\x84x=\"4\" other=\"5\"/>");
  ASSERT_NE(pTree, nullptr);
  const XmlCNode* pRoot = XmlCTree_GetRoot(pTree);

  const XmlCAttribute* pFound = XmlCTree_FindAttribute(pRoot, "GAIN");
  ASSERT_NE(pFound, nullptr);
  EXPECT_STREQ(pFound->value, "1"); // the first of the two that match
  EXPECT_STREQ(XmlCTree_FindAttribute(pRoot, "oThEr")->value, "5");
  // Bytes outside A..Z compare exactly.
  EXPECT_NE(XmlCTree_FindAttribute(pRoot, "\xC3\x84X"), nullptr);
  // Only A to Z are folded. A name that differs from a stored one in any other byte is not found.
  EXPECT_EQ(XmlCTree_FindAttribute(pRoot, "\xE3\xA4x"), nullptr);
  // Names are compared whole: neither a prefix nor a longer name matches.
  EXPECT_EQ(XmlCTree_FindAttribute(pRoot, "gai"), nullptr);
  EXPECT_EQ(XmlCTree_FindAttribute(pRoot, "gains"), nullptr);
  // An empty name, a null name and a null element each return null rather than failing.
  EXPECT_EQ(XmlCTree_FindAttribute(pRoot, ""), nullptr);
  EXPECT_EQ(XmlCTree_FindAttribute(pRoot, nullptr), nullptr);
  EXPECT_EQ(XmlCTree_FindAttribute(nullptr, "gain"), nullptr);
  Dispose(pTree);
}

TEST(XmlCTree, AttributeLookupComparesSymbolsExactly)
{
  // Names XML would not allow, on hand-made records: '[' and '{' differ by the same bit as 'A' and
  // 'a', but are no letters.
  XmlCAttribute attribute{"a[b", "3", nullptr, nullptr};
  attribute.self = &attribute;
  XmlCNode element{kXmlCElement, "e", nullptr, &attribute, nullptr, nullptr};
  EXPECT_EQ(XmlCTree_FindAttribute(&element, "A[B"), &attribute);
  EXPECT_EQ(XmlCTree_FindAttribute(&element, "a{b"), nullptr);
  EXPECT_EQ(XmlCTree_FindAttribute(&element, "A{B"), nullptr);
}

TEST(XmlCTree, AttributeValueIsAFreshCopy)
{
  XmlCTree* pTree = Parse("<e Ceiling=\"-0.3\"/>");
  ASSERT_NE(pTree, nullptr);
  const XmlCNode* pRoot = XmlCTree_GetRoot(pTree);
  // Found with a lowercase name, and returned as a heap copy that the caller frees with
  // XmlCTree_Free.
  char* pValue = XmlCTree_GetAttributeValue(pRoot, "ceiling");
  ASSERT_NE(pValue, nullptr);
  EXPECT_STREQ(pValue, "-0.3");
  EXPECT_NE(pValue, pRoot->firstAttribute->value);
  EXPECT_EQ(XmlCTree_GetAttributeValue(pRoot, "floor"), nullptr);
  Dispose(pTree);
  EXPECT_STREQ(pValue, "-0.3"); // outlives the document
  XmlCTree_Free(pValue);
}

TEST(XmlCTree, CopyStringPadsWithZerosToTheAskedLength)
{
  // With an asked length of 8, bytes 3 through 8 are checked as zero, so the buffer holds at least
  // 9 bytes.
  char* pShort = XmlCTree_CopyString("abc", 8);
  ASSERT_NE(pShort, nullptr);
  EXPECT_STREQ(pShort, "abc");
  for (int i = 3; i <= 8; ++i)
    EXPECT_EQ(pShort[i], '\0') << i;
  XmlCTree_Free(pShort);
  char* pLong = XmlCTree_CopyString("abcdef", 2); // never cut
  EXPECT_STREQ(pLong, "abcdef");
  XmlCTree_Free(pLong);
  EXPECT_EQ(XmlCTree_CopyString(nullptr, 4), nullptr);
}

TEST(XmlCTree, DocumentWithoutElementsHasNoTree)
{
  // A document that parses but has no element still yields a tree handle, whose root is null.
  XmlCTree* pTree = Parse("<?xml version=\"1.0\" ?><!-- nothing -->");
  ASSERT_NE(pTree, nullptr);
  EXPECT_EQ(XmlCTree_GetRoot(pTree), nullptr);
  Dispose(pTree);
  // GetRoot and Release both accept a null handle.
  EXPECT_EQ(XmlCTree_GetRoot(nullptr), nullptr);
  XmlCTree_Release(nullptr);
}

TEST(XmlCTree, ManySiblingsConvertAndReleaseWithoutDeepRecursion)
{
  std::string text = "<list>";
  // 200000 siblings under one parent. Conversion and release must walk sibling chains by
  // iteration, since one stack frame per sibling could overflow the stack.
  for (int i = 0; i < 200000; ++i)
    text += "<i/>";
  text += "</list>";
  XmlCTree* pTree = Parse(text);
  ASSERT_NE(pTree, nullptr);
  int count = 0;
  for (const XmlCNode* p = XmlCTree_GetRoot(pTree)->firstChild; p != nullptr; p = p->nextSibling)
    ++count;
  EXPECT_EQ(count, 200000);
  Dispose(pTree);
}

} // namespace
