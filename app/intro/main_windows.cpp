// The intro on Windows: the operating system is the platform layer, so
// there is no backend to pick; the entry routine never returns.
#include "intro.h"

int main() { EntryRoutine(); }
