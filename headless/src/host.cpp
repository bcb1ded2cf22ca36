// The host's life: the composition of its modules at its start, its close
// and its end.
#include <cstdlib>

#include "classes.h"
#include "console.h"
#include "cursors.h"
#include "files.h"
#include "host_impl.h"
#include "objects.h"
#include "patchers.h"
#include "queues.h"
#include "symbols.h"
#include "views.h"

namespace headless {

// The modules. After ~Impl has each let go of what it holds, they go last
// to first: the views and cursors before the patchers, the scheduler before
// the objects and classes its clocks belong to.
struct Host::Impl::Parts {
    explicit Parts(Host::Impl& h)
        : classes(h), objects(h), queues(h), console(h), patchers(h), cursors(h), views(h) {}
    Files files;
    Classes classes;
    Objects objects;
    Queues queues;
    Console console;
    Symbols symbols;
    Patchers patchers;
    Cursors cursors;
    Views views;
};

Host::Impl::Impl(Host* host)
    : self(host),
      main_thread(std::this_thread::get_id()),
      parts_(std::make_unique<Parts>(*this)),
      files(parts_->files),
      symbols(parts_->symbols),
      console(parts_->console),
      objects(parts_->objects),
      classes(parts_->classes),
      queues(parts_->queues),
      cursors(parts_->cursors),
      patchers(parts_->patchers),
      views(parts_->views) {
    // Who hears what a module below tells: the modules above it, each
    // through its hook.
    objects.made.set<&Patchers::note_made>(patchers);
    objects.freed.set<&Patchers::object_freed>(patchers);
    objects.dropped.set<&Classes::drop_outlets>(classes);
    objects.released.set<&Patchers::release_dict>(patchers);
    classes.fire_lines.set<&Patchers::fire_lines>(patchers);
    classes.bring_to_front.set<&Patchers::bring_to_front>(patchers);
    patchers.box_going.set<&Views::box_going>(views);
    patchers.views_closing.set<&Views::close_views>(views);
    patchers.view_object.set<&Views::object_of>(views);
}

Host::Impl::~Impl() {
    objects.release_all_objects();
    objects.release_all_memory();
    patchers.clear();
    views.clear();
    classes.clear();
    classes.unload_modules();
}

// close: every patcher goes, the idle loop runs out (queued calls still run,
// as they would in the environment), and then whatever was handed out and
// never given back is a violation.
void Host::Impl::close() {
    if (closed) {
        return;
    }
    patchers.free_all();
    queues.restart_descent();
    self->idle();
    closed = true;
    cursors.restore_display_counter();

    if (std::string leaked = objects.leaked_objects(); !leaked.empty()) {
        console.violate("leaked-object", leaked);
    }
    if (std::string leaked = objects.leaked_memory(); !leaked.empty()) {
        console.violate("leaked-memory", leaked);
    }
    if (size_t live = cursors.surfaces().live_count(); live != 0) {
        console.violate("leaked-surface", std::to_string(live) + " image surface(s) never destroyed");
    }
}

Host::Host(HostOptions options) : impl_(std::make_unique<Impl>(this)) {
    impl_->files.set(std::move(options.search_path), std::move(options.file_path));
    const char* echo = std::getenv("HEADLESS_ECHO");
    impl_->console.set_echo(echo && *echo && *echo != '0');
    impl_->classes.start();
    impl_->patchers.start();
    impl_->views.start();
    impl_->cursors.start_display_counter();
    make_current(impl_.get());
}

Host::~Host() {
    impl_->close();
    drop_current(impl_.get());
    impl_.reset();
}

// A patcher is made by the patchers module; its views are opened by the
// views module.
Patcher& Host::new_patcher(PatcherOptions options) {
    const int views = options.views;
    Patcher& p = impl_->patchers.new_patcher(std::move(options));
    for (int i = 0; i < views; ++i) {
        p.open_view();
    }
    return p;
}

Host::Impl& Host::impl() {
    return *impl_;
}

void Host::add_search_path(const std::filesystem::path& folder) {
    impl_->files.add_search_folder(folder);
}

void Host::add_file_path(const std::filesystem::path& folder) {
    impl_->files.add_file_folder(folder);
}

bool Host::load_class(std::string_view class_name) {
    return impl_->classes.load_class(class_name);
}

void Host::set_translation(std::string from, std::string to) {
    impl_->symbols.set_translation(std::move(from), std::move(to));
}

const std::vector<std::pair<std::string, std::string>>& Host::translation_requests() const {
    return impl_->symbols.translation_requests();
}

const std::vector<Violation>& Host::violations() const {
    return impl_->console.violations();
}

void Host::close() {
    impl_->close();
}

size_t Host::live_memory_blocks() const {
    return impl_->objects.live_memory_blocks();
}

uint64_t Host::allocations() const {
    return impl_->objects.allocations();
}

}  // namespace headless
