#pragma once
/// @file
/// The Java bridge in one include: VM access, JavaObject, call-site handles, JavaException,
/// JavaProxy and runnables.

#include "vantrel/engine/java/JavaArguments.h"
#include "vantrel/engine/java/JavaException.h"
#include "vantrel/engine/java/JavaMethod.h"
#include "vantrel/engine/java/JavaObject.h"
#include "vantrel/engine/java/JavaProxy.h"
#include "vantrel/engine/java/JavaRunnable.h"
#include "vantrel/engine/java/JavaValue.h"
#include "vantrel/engine/java/JavaVm.h"
