#pragma once
// Extension "clap.gui": the plug-in's editor, embedded in a window of the host's or floating in
// one of its own, and the host's side of it (resizing, showing, hiding, closing).
//
// The host's order of calls: is_api_supported / get_preferred_api, create, set_scale, get_size
// (or can_resize, get_resize_hints, adjust_size, set_size), set_parent (embedded) or
// set_transient (floating), show, ... hide, destroy.

#include "platform/clap/ClapPlugin.h"

#include <cstddef>

extern "C" {

static const char CLAP_EXT_GUI[] = "clap.gui";

// The window systems a window may belong to.
static const char CLAP_WINDOW_API_WIN32[] = "win32";     // a HWND
static const char CLAP_WINDOW_API_COCOA[] = "cocoa";     // an NSView
static const char CLAP_WINDOW_API_X11[] = "x11";         // an X window id
static const char CLAP_WINDOW_API_WAYLAND[] = "wayland"; // floating windows only

typedef void* clap_hwnd;
typedef void* clap_nsview;
typedef unsigned long clap_xwnd;

// A window of the host's, named in the terms of the window system that api says.
typedef struct clap_window
{
  const char* api;
  union
  {
    clap_nsview cocoa;
    clap_xwnd x11;
    clap_hwnd win32;
    void* ptr; // any other window system
  };
} clap_window_t;

// How the editor can be resized, for the host's window frame.
typedef struct clap_gui_resize_hints
{
  bool can_resize_horizontally;
  bool can_resize_vertically;
  // When true, the width and height keep the proportion aspect_ratio_width : aspect_ratio_height.
  bool preserve_aspect_ratio;
  uint32_t aspect_ratio_width;
  uint32_t aspect_ratio_height;
} clap_gui_resize_hints_t;

typedef struct clap_plugin_gui
{
  // [main-thread] true when the editor can live in a window of this api, embedded or floating.
  bool (*is_api_supported)(const clap_plugin_t* plugin, const char* api, bool is_floating);
  // [main-thread] the api and mode the plug-in works best with; api points to a static text.
  bool (*get_preferred_api)(const clap_plugin_t* plugin, const char** api, bool* is_floating);
  // [main-thread] makes the editor's resources, not yet shown.
  bool (*create)(const clap_plugin_t* plugin, const char* api, bool is_floating);
  // [main-thread] frees what create made, whatever came after it.
  void (*destroy)(const clap_plugin_t* plugin);
  // [main-thread] the content scale the host wants (1 = 100%); false when the plug-in follows the
  // window system's scale by itself.
  bool (*set_scale)(const clap_plugin_t* plugin, double scale);
  // [main-thread] the editor's size in pixels (embedded).
  bool (*get_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
  // [main-thread & !floating] true when the host may resize the editor.
  bool (*can_resize)(const clap_plugin_t* plugin);
  // [main-thread & !floating]
  bool (*get_resize_hints)(const clap_plugin_t* plugin, clap_gui_resize_hints_t* hints);
  // [main-thread & !floating] turns a size the host would like into the nearest size the editor
  // takes, in place.
  bool (*adjust_size)(const clap_plugin_t* plugin, uint32_t* width, uint32_t* height);
  // [main-thread & !floating] the host resized the editor's window.
  bool (*set_size)(const clap_plugin_t* plugin, uint32_t width, uint32_t height);
  // [main-thread & !floating] embeds the editor in the host's window.
  bool (*set_parent)(const clap_plugin_t* plugin, const clap_window_t* window);
  // [main-thread & floating] keeps the floating window above the host's window.
  bool (*set_transient)(const clap_plugin_t* plugin, const clap_window_t* window);
  // [main-thread & floating] a title for the floating window.
  void (*suggest_title)(const clap_plugin_t* plugin, const char* title);
  // [main-thread]
  bool (*show)(const clap_plugin_t* plugin);
  // [main-thread] the editor stays created; its window only disappears.
  bool (*hide)(const clap_plugin_t* plugin);
} clap_plugin_gui_t;

typedef struct clap_host_gui
{
  // [main-thread & !floating] the answers of can_resize or get_resize_hints changed.
  void (*resize_hints_changed)(const clap_host_t* host);
  // [thread-safe & !floating] the editor wants another size; true when the host will resize
  // (and then calls set_size).
  bool (*request_resize)(const clap_host_t* host, uint32_t width, uint32_t height);
  // [thread-safe] the editor wants to be shown or hidden.
  bool (*request_show)(const clap_host_t* host);
  bool (*request_hide)(const clap_host_t* host);
  // [thread-safe] the floating window was closed by the user (was_destroyed: the plug-in's
  // resources are gone and the host must call destroy).
  void (*closed)(const clap_host_t* host, bool was_destroyed);
} clap_host_gui_t;

} // extern "C"

#if defined(__x86_64__)
static_assert(sizeof(clap_window_t) == 16 && offsetof(clap_window_t, x11) == 8, "window layout");
static_assert(sizeof(clap_gui_resize_hints_t) == 12 && offsetof(clap_gui_resize_hints_t, aspect_ratio_width) == 4,
              "resize hints layout");
static_assert(sizeof(clap_plugin_gui_t) == 120 && offsetof(clap_plugin_gui_t, set_parent) == 80,
              "gui extension layout");
static_assert(sizeof(clap_host_gui_t) == 40, "host gui extension layout");
#endif
