// glibc's iconv; a Windows build would use MultiByteToWideChar with code page 54936 instead.
#include "Gb18030.h"

#include <cerrno>
#include <iconv.h>

namespace ini {

std::optional<std::string> Gb18030ToUtf8(std::string_view bytes) {
    iconv_t converter = iconv_open("UTF-8", "GB18030");
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;

    std::string out(bytes.size() * 2 + 16, '\0');
    char* in = const_cast<char*>(bytes.data()); // iconv's signature is not const-correct
    std::size_t inLeft = bytes.size();
    std::size_t used = 0;
    bool ok = true;
    while (inLeft > 0) {
        char* outPtr = out.data() + used;
        std::size_t outLeft = out.size() - used;
        std::size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        used = out.size() - outLeft;
        if (result != static_cast<std::size_t>(-1)) continue;
        if (errno == E2BIG) {
            out.resize(out.size() * 2);
            continue;
        }
        ok = false; // EILSEQ or EINVAL: not GB18030, or cut inside a character
        break;
    }
    iconv_close(converter);
    if (!ok) return std::nullopt;
    out.resize(used);
    return out;
}

} // namespace ini
