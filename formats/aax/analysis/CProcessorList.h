#pragma once
// Doubly linked list of owned items with a cursor, as the processor chain keeps its processors. The
// cursor makes stepping to a neighbouring position cheap; moving it by several steps walks the nodes.

class CProcessorList
{
public:
  // What the list does with an item when it is destroyed.
  enum EOwnership
  {
    kOwnNothing = 0,
    kOwnPlainMemory = 1, // items are std::malloc blocks, released with std::free
    kOwnObjects = 2,     // items are objects, released through the item deleter
  };
  using ItemDeleter = void (*)(void* pItem);

  CProcessorList(EOwnership ownership, ItemDeleter deleter);
  ~CProcessorList();
  CProcessorList(const CProcessorList&) = delete;
  CProcessorList& operator=(const CProcessorList&) = delete;

  // Appends pItem and moves the cursor to it. Returns false (the item not taken) for a null item or
  // when no node can be allocated.
  bool Add(void* pItem);
  int GetCount() const { return mCount; }
  int GetCursorIndex() const { return mCursorIndex; }

  // Moves the cursor |steps| nodes forward (positive) or backward (negative), one node at a time.
  // Returns 0 on success; 1 on an empty list, or at the first missing neighbour, where the cursor stays
  // on the last node reached.
  int Seek(int steps);

  // The item at the cursor, null for an empty list.
  void* GetCursorItem() const;

private:
  struct Node
  {
    void* pItem;
    Node* pNext;
    Node* pPrevious;
  };

  Node* mpFirst = nullptr;
  Node* mpLast = nullptr;
  Node* mpCursor = nullptr;
  int mCursorIndex = -1;
  int mCount = 0;
  EOwnership mOwnership;
  ItemDeleter mDeleter;
};
