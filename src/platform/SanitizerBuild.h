#pragma once
// ZU_ASAN_BUILD is defined when AddressSanitizer instruments this build:
// address-space limits then cannot be used, the sanitizer bounds memory.
#if defined(__SANITIZE_ADDRESS__)
#define ZU_ASAN_BUILD 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZU_ASAN_BUILD 1
#endif
#endif
