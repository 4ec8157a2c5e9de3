#pragma once
// Marks a deliverable's entry points for export. On Linux every other symbol is hidden; on
// Windows the deliverable's .def file names its exports (cmake/SheercutDeliverable.cmake).

#if defined(_WIN32)
#define SHEERCUT_EXPORT
#else
#define SHEERCUT_EXPORT __attribute__((visibility("default")))
#endif
