#pragma once
// The Java bridge in one include: VM access, JavaObject, call-site handles, JavaException,
// JavaProxy and runnables.

#include "engine/java/JavaArguments.h"
#include "engine/java/JavaException.h"
#include "engine/java/JavaMethod.h"
#include "engine/java/JavaObject.h"
#include "engine/java/JavaProxy.h"
#include "engine/java/JavaRunnable.h"
#include "engine/java/JavaValue.h"
#include "engine/java/JavaVm.h"
