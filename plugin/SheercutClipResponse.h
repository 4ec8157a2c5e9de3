#pragma once
// Copy, paste, reset, save and load of a clip stage's clip response (the kClipResponseParams of
// one stage), and the list of clip-response files in the data folder.
//
// Each operation takes the plug-in, the parameter list (kClipResponseParams: stage-0 indices) and
// the base offset of the edited stage (0, 30, 60 or 90; GetEditedClipResponseBase). Values reach
// the parameters through Sheercut::SetParamAndInform, so the host hears of every change and the
// parameter handler runs; out-of-range values land on the nearest end of the range and enumerations
// on whole steps. The file operations take a path: the editor's file dialogs choose it.
//
// [main-thread] All of them run on the editor thread (the clip preset menu's actions), without the
// DSP lock; the parameter handler takes it where a change reconfigures the engine.

#include "presets/ClipResponseFile.h"

#include <vector>

class Sheercut;

// The clip-response clipboard, shared by every instance of the deliverable in the process: one
// element (0.0) at load, then the 13 stage-0 defaults once the first instance is constructed, then
// whatever was copied last. No lock: all its users run on the editor thread.
extern std::vector<double> mValueClipboard;
extern bool gValueClipboardFilled;

/** The first instance in the process fills the clipboard with the defaults of stage 0's clip
 * response; later instances leave it as it is. Called by the plug-in's constructor. */
void FillValueClipboardOnce(Sheercut* pPlug);

/** Base offset of the stage whose clip response the editor shows: stage 0 when multiband is off,
 * else stage 1, 2 or 3 for the active band 0, 1 or 2; -1 (no stage) for any other band. */
int GetEditedClipResponseBase(int enableMB, int activeBand);

/** The clipboard takes the current values of the stage's clip response. */
void CopyClipResponse(Sheercut* pPlug, const int* pParams, int base);

/** The stage's clip response takes the clipboard's values. */
void PasteClipResponse(Sheercut* pPlug, const int* pParams, int base);

/** The stage's clip response returns to the parameters' defaults. */
void ResetClipResponse(Sheercut* pPlug, const int* pParams, int base);

/** Writes the stage's clip response to a .clp file at pPath (an older file there is replaced only
 * once the new one is complete). False when nothing could be written. */
bool SaveClipResponseFile(Sheercut* pPlug, const int* pParams, int base, const char* pPath);

/** Reads the .clp file at pPath into the stage's clip response. Anything but
 * kClipResponseFileOK leaves every parameter as it was. */
EClipResponseFileResult LoadClipResponseFile(Sheercut* pPlug, const int* pParams, int base, const char* pPath);

/** LoadClipResponseFile of the record that mClipResponseFiles has selected; with no such record
 * (index outside the list, empty path) it changes nothing and gives kClipResponseFileCannotOpen. */
EClipResponseFileResult LoadListedClipResponseFile(Sheercut* pPlug, const int* pParams, int base);

/** Rebuilds mClipResponseFiles from the data folder (the selected index is kept). */
void ScanClipResponseFolder(Sheercut* pPlug);

/** Runs one of the clip preset menu's actions (kActionClipResponseCopy .. kActionClipResponseLoadListed)
 * on the edited stage (from mEnableMB and mActiveBand): copy, paste, reset, load from pChosenPath,
 * save to pChosenPath, rescan, load the selected listed file. Without an edited stage only the
 * rescan runs; load and save need a non-empty chosen path (the editor's file dialog gives it). The
 * caller keeps the rule that load, save and load-listed run only with an open editor. True when
 * the editor's visibility update should follow: after paste and reset (with or without a stage)
 * and after a load that was applied. */
bool DoClipResponseAction(Sheercut* pPlug, int actionCode, const char* pChosenPath = nullptr);
