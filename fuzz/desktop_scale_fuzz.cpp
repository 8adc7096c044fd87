// The desktop's scale as any desktop may say it. The input is GDK_SCALE's
// value, a 0 byte, then the X resources; with no 0 byte, GDK_SCALE is unset
// and the input is the resources.
//
// What must hold: the scale is 1 to 4 in quarters, whatever is said, so the
// window and its frame are worked out within the desktop (the sanitizers
// catch a value converted out of range).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "displays/window/window_size.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t cut = input.find('\0');
    std::string gdk_scale = cut == std::string::npos ? std::string() : input.substr(0, cut);
    std::string resources = cut == std::string::npos ? input : input.substr(cut + 1);
    double scale = desktop_scale_from(cut == std::string::npos ? nullptr : gdk_scale.c_str(),
                                      resources.c_str());
    if (!(scale >= 1 && scale <= 4) || scale * 4 != double(long(scale * 4))) {
        std::fprintf(stderr, "desktop_scale: %g is no scale of 1 to 4 in quarters\n", scale);
        std::abort();
    }
    return 0;
}
