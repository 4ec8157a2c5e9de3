// libFuzzer target for the XML record tree: any text, in a buffer of exactly its length and its
// terminator, parses or is refused without a read outside it (the fuzzing build's TinyXML is
// compiled with the sanitizers), and a parsed tree's attribute lookup works on every element.

#include "formats/aax/analysis/XmlCTree.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void Walk(const XmlCNode* pNode)
{
  // Siblings by iteration, children by recursion: the depth is the document's.
  for (; pNode; pNode = pNode->nextSibling)
  {
    if (pNode->kind == kXmlCElement)
      XmlCTree_FindAttribute(pNode, "name");
    Walk(pNode->firstChild);
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
  std::vector<char> text(pData, pData + size);
  text.push_back('\0');
  // Texts with a zero byte inside are refused by the length check; they still go through it.
  XmlCTree* pTree = XmlCTree_Parse(text.data(), static_cast<int>(size), nullptr);
  if (pTree)
  {
    Walk(XmlCTree_GetRoot(pTree));
    XmlCTree_Release(pTree);
    XmlCTree_Free(pTree);
  }
  return 0;
}
