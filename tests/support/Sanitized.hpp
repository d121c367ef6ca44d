#pragma once

namespace vesk::test {

// Whether this test program is built with AddressSanitizer or ThreadSanitizer. A test whose
// fault only a sanitizer can see (memory touched after it was freed, a race) runs only then:
// elsewhere it could pass with the fault in place.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool sanitized = true;
#else
inline constexpr bool sanitized = false;
#endif

} // namespace vesk::test
