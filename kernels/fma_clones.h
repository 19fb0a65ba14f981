// std::fma is one instruction only where the target has FMA; for the
// baseline x86-64 target each is a library call.  A function marked
// KESTRUM_FMA_CLONES is compiled twice, for FMA and without, and the
// processor's choice is taken when the program loads; fma rounds once
// either way, so that both give the same results.  Helpers it calls are
// compiled into each version only where they are inlined.
#pragma once

#if defined(__GNUC__) && defined(__x86_64__)
#define KESTRUM_FMA_CLONES __attribute__((target_clones("fma", "default")))
#else
#define KESTRUM_FMA_CLONES
#endif
