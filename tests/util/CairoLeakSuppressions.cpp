// For test programs that open editor windows, under LeakSanitizer: cairo's Xlib back end keeps one
// small record per display connection after the connection has closed (32 bytes, allocated inside
// libcairo), and cairo's cache of system font faces (the tooltip's) keeps its fontconfig patterns
// for the life of the process; both are cairo's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libcairo.so\nleak:libfontconfig.so\n"; }
