// An effect in its own zero-filled memory block, made as the entry routine
// makes it (effect_block.h), destroyed and its block released when this
// goes.
#pragma once

#include "effect_block.h"

template <class Effect>
class EffectInBlock {
 public:
  EffectInBlock() : effect_(MakeEffect<Effect>()) {}
  ~EffectInBlock() { DestroyEffect(effect_); }
  EffectInBlock(const EffectInBlock&) = delete;
  EffectInBlock& operator=(const EffectInBlock&) = delete;

  Effect* get() const { return effect_; }
  Effect* operator->() const { return effect_; }

 private:
  Effect* effect_;
};
