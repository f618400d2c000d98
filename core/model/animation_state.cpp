/*
 * Defines the program-wide animation flag and time, initially off and zero.
 */
#include "core/model/animation_state.h"

bool AnimationRunning = false;
double AnimationTime = 0.0;
