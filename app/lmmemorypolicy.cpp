#include "app/lmmemorypolicy.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

void LmMemoryPolicy::apply()
{
#ifdef __GLIBC__
    // A picture buffer (a 5 MP frame, a picture opened large, a copy burned for saving or
    // printing) is tens of MB. glibc raises its mapping threshold to the size of each
    // large block freed, after which such blocks come from the heap, where the small
    // blocks made meanwhile keep the freed ones from going back: each round of a school
    // day's session then keeps tens of MB more. A fixed threshold stops that.
    mallopt(M_MMAP_THRESHOLD, int(kOwnMappingBytes));
#endif
}
