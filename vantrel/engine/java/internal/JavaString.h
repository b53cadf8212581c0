#pragma once
// UTF-8 <-> UTF-16 for the bridge's strings. Java strings are UTF-16; JNI's own "UTF" is a
// modified UTF-8 that mangles characters outside the BMP, so the bridge never uses it for
// text. Invalid input (broken UTF-8, unpaired surrogates) becomes U+FFFD.

#include <string>
#include <string_view>

namespace Vantrel::Engine::Java {

std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace Vantrel::Engine::Java
