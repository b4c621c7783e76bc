#pragma once

// Marks a row loop written for the vectoriser: where the compiler supports it
// the loop is also built for AVX2 and the processor picks the version at load
// time. Only for integer loops, so both versions give the same bytes.
#if defined(__x86_64__) && defined(__has_attribute)
#if __has_attribute(target_clones)
#define PAPYRA_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#endif
#endif
#ifndef PAPYRA_VECTOR_CLONES
#define PAPYRA_VECTOR_CLONES
#endif
