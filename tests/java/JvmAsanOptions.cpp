// AddressSanitizer settings that HotSpot can live with, for the binaries that embed the JVM:
// HotSpot handles SIGSEGV, SIGBUS, SIGFPE and SIGILL itself (implicit null checks, safepoint
// polls), so ASan must leave those signals to it and let it install its handlers; its memory
// is not ours to leak-check.

#if defined(__SANITIZE_ADDRESS__)
#define VANTREL_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTREL_ASAN 1
#endif
#endif

#if defined(VANTREL_ASAN)
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return "handle_segv=0:handle_sigbus=0:handle_sigfpe=0:handle_sigill=0:"
           "allow_user_segv_handler=1:use_sigaltstack=0:detect_leaks=0";
}
#endif
