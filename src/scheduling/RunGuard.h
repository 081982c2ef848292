#pragma once
// The run state lives with the school so that every window can ask it.
#include "model/RunState.h"
