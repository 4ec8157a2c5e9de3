#include "formats/aax/analysis/XmlCTree.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

void FreeAttributes(XmlCAttribute* pAttribute)
{
  while (pAttribute != nullptr)
  {
    XmlCAttribute* pNext = pAttribute->next;
    delete pAttribute;
    pAttribute = pNext;
  }
}

// Frees a node, its attributes, its children and its following siblings: children by recursion (as
// deep as the document nests), siblings in a loop.
void FreeNodes(XmlCNode* pNode)
{
  while (pNode != nullptr)
  {
    XmlCNode* pNext = pNode->nextSibling;
    FreeAttributes(pNode->firstAttribute);
    FreeNodes(pNode->firstChild);
    delete pNode;
    pNode = pNext;
  }
}

XmlCAttribute* ConvertAttributes(const TiXmlElement& element, bool& failed)
{
  XmlCAttribute* pFirst = nullptr;
  XmlCAttribute** ppLink = &pFirst;
  for (const TiXmlAttribute* pSource = element.FirstAttribute(); pSource != nullptr; pSource = pSource->Next())
  {
    XmlCAttribute* pAttribute = new (std::nothrow) XmlCAttribute{pSource->Name(), pSource->Value(), nullptr, nullptr};
    if (pAttribute == nullptr)
    {
      failed = true;
      break;
    }
    pAttribute->self = pAttribute;
    *ppLink = pAttribute;
    ppLink = &pAttribute->next;
  }
  return pFirst;
}

// Converts pSource and the siblings after it, each with its subtree.
XmlCNode* ConvertNodes(const TiXmlNode* pSource, bool& failed)
{
  XmlCNode* pFirst = nullptr;
  XmlCNode** ppLink = &pFirst;
  for (; pSource != nullptr && !failed; pSource = pSource->NextSibling())
  {
    XmlCNode* pNode = new (std::nothrow) XmlCNode{};
    if (pNode == nullptr)
    {
      failed = true;
      break;
    }
    *ppLink = pNode;
    ppLink = &pNode->nextSibling;
    if (const TiXmlElement* pElement = pSource->ToElement())
    {
      pNode->kind = kXmlCElement;
      pNode->name = pElement->Value();
      pNode->firstAttribute = ConvertAttributes(*pElement, failed);
    }
    else if (const TiXmlText* pText = pSource->ToText())
    {
      pNode->kind = kXmlCText;
      pNode->text = pText->Value();
    }
    else
    {
      pNode->kind = kXmlCOther;
    }
    pNode->firstChild = ConvertNodes(pSource->FirstChild(), failed);
  }
  return pFirst;
}

bool EqualIgnoringAsciiCase(const char* a, const char* b)
{
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (; *a != '\0' && *b != '\0'; ++a, ++b)
    if (lower(*a) != lower(*b))
      return false;
  return *a == *b;
}

// Zero bytes behind the end of the text the parser reads, the terminator included: more than the
// longest sequence it takes at once.
constexpr size_t kParsePadding = 8;

} // namespace

XmlCTree* XmlCTree_Parse(const char* text, int length, const char* docName)
{
  if (text == nullptr || length < 0)
    return nullptr;
  // The text must be exactly length characters long: terminated there and nowhere before.
  if (std::memchr(text, '\0', static_cast<size_t>(length) + 1) != text + length)
    return nullptr;

  // The parser takes a UTF-8 lead byte's whole sequence at once, also one the text cuts short at
  // its end: it reads a copy with zero bytes behind the terminator, never past the caller's text.
  std::string padded;
  try
  {
    padded.reserve(static_cast<size_t>(length) + kParsePadding);
    padded.assign(text, static_cast<size_t>(length));
    padded.append(kParsePadding - 1, '\0');
  }
  catch (const std::bad_alloc&)
  {
    return nullptr;
  }

  TiXmlDocument* pDocument = new (std::nothrow) TiXmlDocument(docName != nullptr ? docName : "");
  if (pDocument == nullptr)
    return nullptr;
  pDocument->Parse(padded.c_str(), nullptr, TIXML_DEFAULT_ENCODING);
  if (pDocument->Error())
  {
    delete pDocument;
    return nullptr;
  }

  auto* pTree = static_cast<XmlCTree*>(std::malloc(sizeof(XmlCTree)));
  if (pTree == nullptr)
  {
    delete pDocument;
    return nullptr;
  }
  bool failed = false;
  pTree->pDocument = pDocument;
  pTree->pRoot = ConvertNodes(pDocument->FirstChildElement(), failed);
  if (failed)
  {
    XmlCTree_Release(pTree);
    std::free(pTree);
    return nullptr;
  }
  return pTree;
}

XmlCNode* XmlCTree_GetRoot(const XmlCTree* pTree) { return pTree != nullptr ? pTree->pRoot : nullptr; }

XmlCAttribute* XmlCTree_FindAttribute(const XmlCNode* pElement, const char* name)
{
  if (pElement == nullptr || name == nullptr || name[0] == '\0')
    return nullptr;
  for (XmlCAttribute* pAttribute = pElement->firstAttribute; pAttribute != nullptr; pAttribute = pAttribute->next)
    if (pAttribute->name != nullptr && EqualIgnoringAsciiCase(pAttribute->name, name))
      return pAttribute;
  return nullptr;
}

char* XmlCTree_GetAttributeValue(const XmlCNode* pElement, const char* name)
{
  const XmlCAttribute* pAttribute = XmlCTree_FindAttribute(pElement, name);
  return pAttribute != nullptr ? XmlCTree_CopyString(pAttribute->value, 0) : nullptr;
}

void XmlCTree_Release(XmlCTree* pTree)
{
  if (pTree == nullptr)
    return;
  FreeNodes(pTree->pRoot);
  delete pTree->pDocument;
  pTree->pRoot = nullptr;
  pTree->pDocument = nullptr;
}

void XmlCTree_Free(void* pBlock) { std::free(pBlock); }

char* XmlCTree_CopyString(const char* text, int n)
{
  if (text == nullptr)
    return nullptr;
  const size_t length = std::strlen(text);
  const size_t size = std::max(static_cast<size_t>(std::max(n, 0)), length) + 1;
  auto* pCopy = static_cast<char*>(std::calloc(size, 1));
  if (pCopy != nullptr)
    std::memcpy(pCopy, text, length);
  return pCopy;
}
