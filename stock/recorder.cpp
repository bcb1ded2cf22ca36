// A target with every plain event method, the value interface and any
// message, which reports all it receives.
#include "recorder_class.h"

MODULE_EXPORT void ext_main(void*) { recorder_define("recorder", false); }
