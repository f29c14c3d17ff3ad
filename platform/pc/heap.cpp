// The DOS heap budget, counted per program: the shell's fit tests compare
// against maxavail(), and a small HeapBudget lets tests reach the fallbacks.
#include "pc.h"

static uint32_t HeapUsed;

uint32_t maxavail()
{
    uint32_t budget = pcshared()->HeapBudget;
    return HeapUsed >= budget ? 0 : budget - HeapUsed;
}

bool heapalloc(uint32_t size)
{
    if (size > maxavail()) return false;
    HeapUsed += size;
    return true;
}

void heapfree(uint32_t size) { HeapUsed -= size > HeapUsed ? HeapUsed : size; }
