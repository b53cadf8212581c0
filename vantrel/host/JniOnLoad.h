#pragma once
/// @file
/// The ready-made JNI_OnLoad for a game library that links the kit and has no JNI_OnLoad of its
/// own. A game that has its own JNI_OnLoad calls Vantrel::Host::AttachVm(vm) from it instead,
/// and returns what it returns (or JNI_ERR when it did).

#include <jni.h>

#include "vantrel/host/GameHost.h"

/// Defines JNI_OnLoad as Vantrel::Host::AttachVm(vm): write VANTREL_DEFINE_JNI_ONLOAD() once, at
/// file scope, in one of the game's sources.
#define VANTREL_DEFINE_JNI_ONLOAD()                                        \
    extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) { \
        return ::Vantrel::Host::AttachVm(vm);                              \
    }
