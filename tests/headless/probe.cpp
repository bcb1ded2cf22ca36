#include "headless/probe.h"

#include <map>
#include <string>

using headless::Atoms;

namespace {

std::map<const t_class*, ProbeOptions> options_of;

std::string name_of(t_probe* x) {
    t_symbol* s = jbox_get_varname(&x->box.b_ob);
    return s ? s->s_name : "?";
}

std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

void log(t_probe* x, const std::string& what) {
    probe_log().push_back(name_of(x) + " " + what);
}

void* probe_new(t_symbol*, long argc, t_atom* argv) {
    t_dictionary* d = object_dictionaryarg(argc, argv);
    if (!d) {
        return nullptr;
    }
    auto* x = (t_probe*)object_alloc((t_class*)nullptr == nullptr ? nullptr : nullptr);
    (void)x;
    return nullptr;
}

}  // namespace
