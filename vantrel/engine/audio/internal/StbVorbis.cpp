// stb_vorbis (Debian's libstb-dev ships it as one header) compiled into the kit, so the Ogg
// Vorbis decoder builds with whatever toolchain builds the kit, the Android NDK's included.
// The file is third-party code: its own warnings are silenced in CMake.
#include <stb/stb_vorbis.h>
