// Whether this build runs under AddressSanitizer or ThreadSanitizer. Their
// allocators hold freed memory back (quarantine) and map shadow memory, so
// a process's peak memory no longer measures the program's own; leaks are
// LeakSanitizer's to find there.
#pragma once

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitizedBuild = true;
#else
constexpr bool kSanitizedBuild = false;
#endif
