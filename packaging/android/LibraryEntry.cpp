// libvantrel.so's JNI entry: the app's VM loading the library hands the kit the VM and binds
// the natives of com.vantrel.host.VantrelHost.

#include "vantrel/host/JniOnLoad.h"

VANTREL_DEFINE_JNI_ONLOAD()
