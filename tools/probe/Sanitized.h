#pragma once
// Whether the helper is built with AddressSanitizer (test.sh builds the whole suite a second time so).
// Its runtime reserves terabytes of address space for its shadow memory and replaces malloc, so such
// a build leaves out the address-space limit and the allocation watch; every other limit and the
// system call filter stay.

#if defined(__SANITIZE_ADDRESS__)
#define KOVALT_PROBE_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KOVALT_PROBE_ASAN 1
#endif
#endif
#ifndef KOVALT_PROBE_ASAN
#define KOVALT_PROBE_ASAN 0
#endif
