#pragma once

#include "toolkit/core/string.h"

namespace zntkit {

// RFC 4648 Base64 with padding and without line breaks. Every operation answers how much it wrote, or -1.
class KBase64Codec {
public:
    // Needs a capacity of (4 * length + 8) / 3. Writes no terminating NUL.
    static int Encode(const void* bytes, int length, char* out, int capacity);
    static int EncodeToString(const void* bytes, int length, KString& out);

    // Needs a length that is a multiple of 4 and a capacity of three quarters of it. The first "=" ends the
    // input; any other character outside the alphabet fails.
    static int Decode(const char* text, int length, void* out, int capacity);
    static int DecodeText(TextView text, void* out, int capacity);
};

}  // namespace zntkit
