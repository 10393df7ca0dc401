// A scroller in its own zero-filled memory block, constructed in place as
// the entry routine does, destroyed and released at the end of a test.
#pragma once

#include <new>

#include "runtime.h"
#include "scroller_effect.h"

class ScrollerInBlock {
 public:
  ScrollerInBlock() : block_(AllocateBlock(sizeof(ScrollerEffect))), scroller_(new (block_) ScrollerEffect) {}
  ~ScrollerInBlock() {
    scroller_->~ScrollerEffect();
    ReleaseBlock(block_);
  }
  ScrollerInBlock(const ScrollerInBlock&) = delete;
  ScrollerInBlock& operator=(const ScrollerInBlock&) = delete;

  ScrollerEffect* operator->() const { return scroller_; }
  ScrollerEffect& operator*() const { return *scroller_; }

 private:
  void* block_;
  ScrollerEffect* scroller_;
};
