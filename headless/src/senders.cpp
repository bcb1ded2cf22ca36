// What objects tell the console and the logs: a post names its sender by
// the class and the box of the object, which the console cannot look up.
#include <cstdio>

#include "headless/stock_report.h"
#include "console.h"
#include "host_impl.h"
#include "objects.h"
#include "symbols.h"

namespace headless {

Sender Objects::sender(const t_object* x) {
    Sender s;
    if (x) {
        if (ObjectRec* rec = object(x, "console post")) {
            s.name = rec->cls ? rec->cls->name : "";
            s.box = rec->box;
        }
    }
    return s;
}

}  // namespace headless

using namespace headless;

namespace {

void post_with(Level level, t_object* x, const char* s, va_list ap) {
    if (Host::Impl* h = current_impl()) {
        h->console.post(level, h->objects.sender(x), s, ap);
    } else {
        std::vfprintf(stderr, s, ap);
        std::fputc('\n', stderr);
    }
}

}  // namespace

extern "C" {

void object_post(t_object* x, const char* s, ...) {
    va_list ap;
    va_start(ap, s);
    post_with(Level::post, x, s, ap);
    va_end(ap);
}

void object_warn(t_object* x, const char* s, ...) {
    va_list ap;
    va_start(ap, s);
    post_with(Level::warning, x, s, ap);
    va_end(ap);
}

void object_error(t_object* x, const char* s, ...) {
    va_list ap;
    va_start(ap, s);
    post_with(Level::error, x, s, ap);
    va_end(ap);
}

void headless_report(t_object* x, const char* method_name, t_host_long argc, const t_atom* argv) {
    Host::Impl* h = current_impl();
    ObjectRec* rec = h ? h->objects.object(x, "headless_report") : nullptr;
    if (!rec) {
        return;
    }
    const ReceivedCall call{rec->box, method_name ? method_name : "", HostCells::view(argc, argv)};
    h->console.log_received(call, [&] { return Received{call.box, std::string(call.method), call.args.atoms()}; });
}

}  // extern "C"
