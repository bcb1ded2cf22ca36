// The value interface: through the object's own getvalueof and setvalueof.
#include "host_impl.h"
#include "objects.h"

using namespace headless;

extern "C" {

// The lookup runs through the object's record, so a method added to this one instance can answer
// too. Without a current host, a known object, the method or both out pointers, nothing is called
// and MAX_ERR_GENERIC comes back.
t_max_err object_getvalueof(void* x, t_host_long* ac, t_atom** av) {
    static t_symbol* s_getvalueof = gensym("getvalueof");
    Host::Impl* h = current_impl();
    ObjectRec* rec = h ? h->objects.object(x, "object_getvalueof") : nullptr;
    const MethodRec* m = rec ? rec->find_method(s_getvalueof) : nullptr;
    if (!m || !ac || !av) {
        return MAX_ERR_GENERIC;
    }
    return method_as<t_getvalueof_method>(m->fn)((t_object*)x, ac, av);
}

// Only the object and its method are checked here; ac and av go on as they came, so the object's
// own method has to cope with a zero count or a null list.
t_max_err object_setvalueof(void* x, t_host_long ac, t_atom* av) {
    static t_symbol* s_setvalueof = gensym("setvalueof");
    Host::Impl* h = current_impl();
    ObjectRec* rec = h ? h->objects.object(x, "object_setvalueof") : nullptr;
    const MethodRec* m = rec ? rec->find_method(s_setvalueof) : nullptr;
    if (!m) {
        return MAX_ERR_GENERIC;
    }
    return method_as<t_setvalueof_method>(m->fn)((t_object*)x, ac, av);
}

}  // extern "C"
