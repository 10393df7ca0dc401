/*
 * Fills a cosine table with scaled single-precision values, 2,048 steps per turn.
 */
#include "cosine_table.h"

#include "runtime.h"

void FillCosineTable(float* table, float scale) {
  for (int i = 0; i < kCosineTableSize; ++i) {
    const float angle = (static_cast<float>(i) * 6.283184f) / 2048.0f;
    const float cosine = static_cast<float>(Cosine(angle));
    table[i] = cosine * scale;
  }
}
