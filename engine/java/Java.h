#pragma once
// The Java bridge in one include: VM access, JavaObject, JavaException, JavaProxy and runnables.

#include "engine/java/JavaArguments.h"
#include "engine/java/JavaException.h"
#include "engine/java/JavaObject.h"
#include "engine/java/JavaProxy.h"
#include "engine/java/JavaRunnable.h"
#include "engine/java/JavaValue.h"
#include "engine/java/JavaVm.h"
