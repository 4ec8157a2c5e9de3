#pragma once
// The clip-response files found in the data folder, for the editor's clip preset menu: one record
// per file (full path and display name) and the index of the entry the menu chose.
//
// [main-thread] Scanning touches the disk and allocates.

#include "platform/iplug/WDL_PtrList.h"

struct ClipResponseFileRecord
{
  static constexpr int kTextSize = 2048;
  char mPath[kTextSize] = {}; // UTF-8, zero-terminated
  char mName[kTextSize] = {}; // the file name without folder and extension
};

class ClipResponseFileList
{
public:
  // Display names are cut to this many bytes (at a character boundary).
  static constexpr int kMaxNameLength = 259;

  /** Replaces the records with the regular files of pFolder whose names contain "clp" anywhere,
   * in alphabetical (alphasort) order. Files whose path does not fit a record are left out. The
   * selected index is kept. An unreadable folder gives an empty list. */
  void Scan(const char* pFolder);

  /** Deletes every record; the selected index is kept. */
  void Empty() { mFiles.Empty(true); }

  int GetSize() const { return mFiles.GetSize(); }
  /** The record at index, or null outside the list. */
  const ClipResponseFileRecord* Get(int index) const { return mFiles.Get(index); }

  int GetSelectedIdx() const { return mSelectedIdx; }
  void SetSelectedIdx(int index) { mSelectedIdx = index; }
  /** The path of the selected record; null when the index lies outside the list or the path is empty. */
  const char* GetSelectedPath() const;

private:
  WDL_PtrList_DeleteOnDestroy<ClipResponseFileRecord> mFiles;
  int mSelectedIdx = -1;
};
