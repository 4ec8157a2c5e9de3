#pragma once
// XML text parsed with TinyXML and exposed as a tree of plain records: elements, texts and attributes,
// with a case-insensitive attribute lookup. Every text of the records points into the parsed document
// and stays valid while the document lives (until XmlCTree_Release).
//
//   XmlCTree* pTree = XmlCTree_Parse(text, std::strlen(text), nullptr);
//   if (pTree) { ... XmlCTree_GetRoot(pTree) ...; XmlCTree_Release(pTree); XmlCTree_Free(pTree); }

class TiXmlDocument;

enum EXmlCNodeKind
{
  kXmlCOther = 0, // comment, declaration or unrecognised markup
  kXmlCElement = 1,
  kXmlCText = 2,
};

struct XmlCAttribute
{
  const char* name;
  const char* value;
  XmlCAttribute* self; // the record itself
  XmlCAttribute* next;
};

struct XmlCNode
{
  int kind;                      // EXmlCNodeKind
  const char* name;              // elements only
  const char* text;              // text nodes only
  XmlCAttribute* firstAttribute; // elements with attributes only
  XmlCNode* firstChild;
  XmlCNode* nextSibling;
};

struct XmlCTree
{
  TiXmlDocument* pDocument;
  XmlCNode* pRoot; // the document's first child element and everything after it
};

// Parses text (exactly length characters followed by the terminator) into a tree; docName names the
// TinyXML document (empty for null). Returns null when the text is not exactly that long, does not
// parse, or no memory is left. The result is released with XmlCTree_Release, then XmlCTree_Free.
XmlCTree* XmlCTree_Parse(const char* text, int length, const char* docName);

// The tree of the first child element, null for a null record or a document without elements.
XmlCNode* XmlCTree_GetRoot(const XmlCTree* pTree);

// The first attribute whose name equals name ignoring the case of A to Z; null for a null record, a
// null or empty name, or no match.
XmlCAttribute* XmlCTree_FindAttribute(const XmlCNode* pElement, const char* name);

// A new copy (release with XmlCTree_Free) of the value that XmlCTree_FindAttribute finds, or null.
char* XmlCTree_GetAttributeValue(const XmlCNode* pElement, const char* name);

// Frees the converted records and deletes the document; the record's document and tree become null.
void XmlCTree_Release(XmlCTree* pTree);

// Frees one block that XmlCTree handed out: a root record or a value copy.
void XmlCTree_Free(void* pBlock);

// A new copy of the whole text in a buffer of max(n, length of text) + 1 characters, zero after the
// text; null for null text. Release with XmlCTree_Free.
char* XmlCTree_CopyString(const char* text, int n);
