// An effect in its own zero-filled memory block, constructed in place as
// the entry routine does, destroyed and released when this goes.
#pragma once

#include <new>

#include "runtime.h"

template <class Effect>
class EffectInBlock {
 public:
  EffectInBlock() : block_(AllocateBlock(sizeof(Effect))), effect_(new (block_) Effect) {}
  ~EffectInBlock() {
    effect_->~Effect();
    ReleaseBlock(block_);
  }
  EffectInBlock(const EffectInBlock&) = delete;
  EffectInBlock& operator=(const EffectInBlock&) = delete;

  Effect* get() const { return effect_; }
  Effect* operator->() const { return effect_; }

 private:
  void* block_;
  Effect* effect_;
};
