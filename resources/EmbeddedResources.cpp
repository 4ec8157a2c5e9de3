/*
 * Looks a resource up by walking the build's table and comparing each entry's name with the
 * request, folding only ASCII letters to upper case; the first match wins. LookUp passes that
 * entry's pointer and size out, and leaves both untouched when no entry matches.
 */
#include "resources/EmbeddedResources.h"


namespace {

char ToUpperAscii(char c)
{
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool SameNameIgnoringCase(const char* a, const char* b)
{
  for (; *a && *b; ++a, ++b)
    if (ToUpperAscii(*a) != ToUpperAscii(*b))
      return false;
  // The strings match only when both end together, so "KNOB" never matches "KNOB.SVG".
  return *a == *b;
}

} // namespace

const EmbeddedResource* EmbeddedResources::Find(const char* name)
{
  if (!name || !*name)
    return nullptr;
  size_t count = 0;
  const EmbeddedResource* pTable = Table(count);
  for (size_t i = 0; i < count; ++i)
    if (SameNameIgnoringCase(pTable[i].name, name))
      return &pTable[i];
  return nullptr;
}

bool EmbeddedResources::LookUp(const char* name, const void*& pData, size_t& size)
{
  const EmbeddedResource* pRes = Find(name);
  if (!pRes)
    return false;
  pData = pRes->data;
  size = pRes->size;
  return true;
}
