// Lists the simulated cameras the library starts with (NEXICAM_SIM_DEVICES), one a
// line: "vendor:product id WIDTHxHEIGHT name [without ...]".

#include "camera/nexicam.h"

#include <cstdio>
#include <cstring>

int main()
{
    NexicamDevice list[NEXICAM_MAX_DEVICES];
    // Nexicam_Enum fills list and returns how many entries it wrote; the array has the library's
    // maximum size.
    const unsigned n = Nexicam_Enum(list);
    for (unsigned i = 0; i < n; ++i) {
        // The id and name fields are fixed-width and may lack a terminator, so each is copied into
        // a zeroed buffer one byte longer.
        char id[NEXICAM_ID_SIZE + 1] = {};
        char name[NEXICAM_NAME_SIZE + 1] = {};
        std::memcpy(id, list[i].deviceId, NEXICAM_ID_SIZE);
        std::memcpy(name, list[i].deviceName, NEXICAM_NAME_SIZE);
        // A camera that fails to open is still listed, as 0x0 and with no parameter reported
        // missing.
        int w = 0, h = 0;
        NexicamHandle handle = Nexicam_Open(id);
        if (handle)
            Nexicam_get_Size(handle, &w, &h);
        std::printf("%04x:%04x %s %dx%d %s", list[i].vendorId, list[i].productId, id, w, h, name);
        const struct {
            unsigned id;
            const char* word;
        } params[] = {{NEXICAM_PARAM_HUE, "hue"},
                      {NEXICAM_PARAM_SATURATION, "saturation"},
                      {NEXICAM_PARAM_BRIGHTNESS, "brightness"},
                      {NEXICAM_PARAM_CONTRAST, "contrast"}};
        const char* sep = " without ";
        for (const auto& p : params) {
            int64_t min, max, def;
            // A non-zero return from the range query counts as a missing parameter; the first one
            // prints " without " and later ones "+", giving for example " without hue+contrast".
            if (handle && Nexicam_range_Param(handle, p.id, &min, &max, &def) != 0) {
                std::printf("%s%s", sep, p.word);
                sep = "+";
            }
        }
        std::printf("\n");
        if (handle)
            Nexicam_Close(handle);
    }
    return 0;
}
