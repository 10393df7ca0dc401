/*
 * Defines the zero-initialised global record and both window names.
 */
#include "app_state.h"

AppStateRecord AppState = {};

const char WindowClassName[] = "Velkarion";
const char WindowTitle[] = "Velkarion";
