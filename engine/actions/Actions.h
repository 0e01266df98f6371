// Every action of the engine in one include, for game code.
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/LookActions.h"
#include "engine/actions/PathActions.h"
#include "engine/actions/ProgressActions.h"
#include "engine/actions/ProgressTarget.h"
#include "engine/actions/TransformActions.h"
