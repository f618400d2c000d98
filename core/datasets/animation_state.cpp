/*
 * Defines the program-wide replay state, which starts out not running.
 */
#include "core/datasets/animation_state.h"

bool AnimationRunning = false;
double AnimationTime = 0.0;
