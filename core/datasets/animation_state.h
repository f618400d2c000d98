#pragma once

// Set by the series replay while it runs: points whose sort key is after AnimationTime are not
// yet shown.
extern bool AnimationRunning;
extern double AnimationTime;
