/*
 * The list keeps its cursor and cursor index in step: Add moves both to the new node, Seek moves
 * them together, and the index is -1 while the list is empty. Nodes come from nothrow new, and the
 * destructor releases items according to the ownership mode.
 */
#include "formats/aax/analysis/CProcessorList.h"

#include <cstdlib>
#include <new>

CProcessorList::CProcessorList(EOwnership ownership, ItemDeleter deleter)
  : mOwnership(ownership), mDeleter(deleter)
{
}

CProcessorList::~CProcessorList()
{
  Node* pNode = mpFirst;
  while (pNode != nullptr)
  {
    Node* pNext = pNode->pNext;
    // With kOwnObjects but no deleter, the items are left alone.
    if (mOwnership == kOwnObjects && mDeleter != nullptr)
      mDeleter(pNode->pItem);
    else if (mOwnership == kOwnPlainMemory)
      std::free(pNode->pItem);
    delete pNode;
    pNode = pNext;
  }
}

bool CProcessorList::Add(void* pItem)
{
  if (pItem == nullptr)
    return false;
  // The new node links back to the old last node. Nothrow allocation turns failure into a false
  // return instead of an exception.
  Node* pNode = new (std::nothrow) Node{pItem, nullptr, mpLast};
  if (pNode == nullptr)
    return false;
  if (mpLast != nullptr)
    mpLast->pNext = pNode;
  else
    mpFirst = pNode;
  mpLast = pNode;
  mpCursor = pNode;
  // The new node's index is the count before the increment.
  mCursorIndex = mCount;
  ++mCount;
  return true;
}

int CProcessorList::Seek(int steps)
{
  if (mpCursor == nullptr)
    return 1;
  for (; steps > 0; --steps)
  {
    if (mpCursor->pNext == nullptr)
      return 1;
    mpCursor = mpCursor->pNext;
    ++mCursorIndex;
  }
  for (; steps < 0; ++steps)
  {
    if (mpCursor->pPrevious == nullptr)
      return 1;
    mpCursor = mpCursor->pPrevious;
    --mCursorIndex;
  }
  return 0;
}

void* CProcessorList::GetCursorItem() const { return mpCursor != nullptr ? mpCursor->pItem : nullptr; }
