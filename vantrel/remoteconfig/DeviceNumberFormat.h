#pragma once
/// @file
/// The separators of the device's current locale: on Android (a Java VM with an activity)
/// those of Java's default Locale, read at each call; elsewhere those of the process's
/// numeric C locale (LC_NUMERIC, as the host set it with setlocale).

#include "vantrel/remoteconfig/NumberText.h"

namespace Vantrel {

/// The separators of the device's current locale (see the file's description). Any thread.
NumberFormat DeviceNumberFormat();

/// The two sources, for tests and hosts. The Java one needs a running VM (it throws
/// Engine::Java::JavaException otherwise); the process one never throws.
NumberFormat JavaLocaleNumberFormat();
/// The separators of the process's numeric C locale.
NumberFormat ProcessLocaleNumberFormat();

}  // namespace Vantrel
