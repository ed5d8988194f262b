#ifndef LMMEMORYPOLICY_H
#define LMMEMORYPOLICY_H

#include <cstddef>

// How the program's heap hands memory back, set once before anything is allocated.
class LmMemoryPolicy
{
public:
    // Blocks from this size on are mapped on their own and returned to the system when
    // freed, whatever was freed before.
    static constexpr std::size_t kOwnMappingBytes = 128 * 1024;

    static void apply();
};

#endif
