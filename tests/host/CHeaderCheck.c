/* vantrel/vantrel.h compiled as C (C11, pedantic): a C game includes it as it stands. */
#include "vantrel/vantrel.h"

int vantrel_c_header_check(void);

int vantrel_c_header_check(void) {
    vantrel_start_options options = {NULL, "files", "assets", 1};
    vantrel_stage stage = {0, 0, 0};
    vantrel_ad_closed_callback on_closed = NULL;
    (void)on_closed;
    (void)stage;
    return options.sound_device + (int)VANTREL_ERROR_FAILED;
}
