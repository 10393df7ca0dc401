// How every effect is made and unmade: constructed in place in a
// zero-filled memory block of its own (runtime.h), as its constructor
// relies on the zeros; destroyed, whatever its Init left, before the block
// is released. The entry routine, Shutdown and every harness that holds an
// effect go through these two.
#pragma once

#include <new>

#include "runtime.h"

// Constructed only: Init is the caller's.
template <class Effect>
Effect* MakeEffect() {
  return new (AllocateBlock(sizeof(Effect))) Effect();
}

// Does nothing for none.
template <class Effect>
void DestroyEffect(Effect* effect) {
  if (!effect) return;
  effect->~Effect();
  ReleaseBlock(effect);
}
