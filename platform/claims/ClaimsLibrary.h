#pragma once
// The seam to the claims library: one entry point with the contract of `WFA_Execute`. The caller hands
// an XML request as ISO-8859-1 text (NUL-terminated) and a buffer of `size` bytes; the library writes its
// XML reply into the buffer (NUL-terminated when it leaves room) and returns a 16-bit result: 0 when it
// carried the request out, its own non-zero value otherwise (nothing is written into the buffer then).
//
// The library in use is set once by the program (setClaimsLibrary). Without one, calls go to the
// stand-in kept in the practice's data folder (StandInClaimsService, folder given by the claims context);
// a real library could later be loaded behind the same seam.
#include <QByteArray>
#include <cstdint>

namespace platform::claims {

class ClaimsLibrary {
public:
    virtual ~ClaimsLibrary() = default;
    virtual std::int16_t execute(const char* request, char* buffer, std::int32_t size) = 0;
};

// The library in use (not owned; nullptr: the stand-in of the claims context's data folder).
void setClaimsLibrary(ClaimsLibrary* library);
ClaimsLibrary& claimsLibrary();

// The entry point, as the claims code calls it.
std::int16_t WFA_Execute(const char* request, char* buffer, std::int32_t size);

}  // namespace platform::claims
