// The recorder with one multitouch method, mt_mousedrag: a target that
// counts as multitouch yet has no mt_mousedown.
#include "recorder_class.h"

MODULE_EXPORT void ext_main(void*) { recorder_define("recorder_mtdrag", true); }
