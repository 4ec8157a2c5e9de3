/*
 * Keeps the shape of a preset list: it appends blank slots, copies one preset onto another and
 * sorts the list by category without changing its length.
 */
#include "presets/PresetLibrary.h"

#include <cstdio>
#include <vector>

using namespace iplug;

namespace PresetList {

IPreset* AddEmpty(WDL_PtrList<IPreset>& list)
{
  auto* pPreset = new IPreset();
  std::snprintf(pPreset->mName, sizeof(pPreset->mName), "%s", "empty");
  // When the list cannot grow, the new preset is deleted here because nothing else holds it.
  if (!list.Add(pPreset))
  {
    delete pPreset;
    return nullptr;
  }
  return pPreset;
}

void CopyPreset(const IPreset& source, IPreset& destination)
{
  // A self-copy would clear the chunk before reading it, so it returns early.
  if (&source == &destination)
    return;
  destination.mChunk.Clear();
  destination.mChunk.PutChunk(&source.mChunk);
  destination.mInitialized = true;
  destination.mGroup = source.mGroup;
  std::snprintf(destination.mName, sizeof(destination.mName), "%s", source.mName);
}

void Regroup(WDL_PtrList<IPreset>& list)
{
  const int count = list.GetSize();
  std::vector<IPreset*> ordered;
  ordered.reserve(static_cast<size_t>(count));
  // Each group pass keeps list order within the group, so the sort is stable; for example, groups
  // [2,0,-1,0] become [0,0,2,-1].
  for (int group = 0; group < kNumPresetCategories; ++group)
    for (int i = 0; i < count; ++i)
      if (list.Get(i) && list.Get(i)->mGroup == group)
        ordered.push_back(list.Get(i));
  for (int i = 0; i < count; ++i)
    if (list.Get(i) && list.Get(i)->mGroup == -1)
      ordered.push_back(list.Get(i));

  // Presets of no known group leave the list; the count stays.
  for (int i = 0; i < count; ++i)
  {
    IPreset* pPreset = list.Get(i);
    const bool kept = pPreset && pPreset->mGroup >= -1 && pPreset->mGroup < kNumPresetCategories;
    if (!kept)
      delete pPreset;
  }
  // Empty(false) drops the pointers without deleting them, because ordered still refers to the
  // kept presets.
  list.Empty(false);
  for (IPreset* pPreset : ordered)
    list.Add(pPreset);
  // Refills the list with blank presets up to the old count; for example, a list of 5 with one
  // group-7 preset ends with 4 sorted presets plus one "empty".
  while (list.GetSize() < count)
    if (!AddEmpty(list))
      break;
}

} // namespace PresetList
