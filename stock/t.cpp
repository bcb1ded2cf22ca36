// `t` is trigger under its short name, a class of its own as the host's
// modules are found by class name.
#define TRIGGER_CLASS_NAME "t"
#include "trigger.cpp"
