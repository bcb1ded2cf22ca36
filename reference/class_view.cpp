// Reads the class back from a headless host, as a patcher would find it.
#include <stdexcept>

#include "headless/host.h"
#include "reference.h"

namespace reference {
namespace {

// The first entry of a method's form that marks it host_only, which mismatches later uses to tell
// handlers from messages.
constexpr short form_cant = 9;

// A missing property and an empty one look the same to the caller; a missing "save" therefore
// reads as not saved.
std::string property_text(const headless::AttrInfo& a, const char* name) {
    const headless::AttrProperty* p = a.property(name);
    return p ? p->value : std::string();
}

}  // namespace

// Throws when the module does not load, registers no such class, or its new box makes no object,
// so a returned view is always complete.
ClassView read_class(const std::filesystem::path& module_dir, const std::string& class_name,
                     const std::vector<std::string>& maybe_instance) {
    headless::Host host({{module_dir}});
    if (!host.load_class(class_name)) {
        throw std::runtime_error(class_name + ": no module of that class in " + module_dir.string());
    }
    const headless::ClassInfo* info = host.class_info(class_name);
    if (!info) {
        throw std::runtime_error(class_name + ": the module registered no class of that name");
    }
    ClassView view;
    view.name = info->name;
    // The banner is the first plain post that belongs to no box. It is looked for before a box is
    // made, so nothing the new box prints can be mistaken for it.
    for (const auto& line : host.console()) {
        if (line.level == headless::Level::post && line.box == nullptr) {
            view.banner = line.text;
            break;
        }
    }
    for (const auto& m : info->methods) {
        view.messages.push_back({m.name, m.form, !m.form.empty() && m.form.front() == form_cant});
    }
    for (const auto& a : info->attributes) {
        // Attributes standard to boxes are left out of the list; only the default of patching_rect
        // is kept, as the box's default size.
        if (a.box_standard) {
            if (a.name == "patching_rect") {
                view.default_rect = property_text(a, "default");
            }
            continue;
        }
        Attribute attr;
        attr.name = a.name;
        attr.type = a.type;
        attr.count = a.count;
        attr.flags = a.flags;
        attr.saved = property_text(a, "save") == "1";
        attr.style = property_text(a, "style");
        attr.label = property_text(a, "label");
        attr.category = property_text(a, "category");
        attr.order = property_text(a, "order");
        view.attributes.push_back(std::move(attr));
    }

    headless::Patcher& patcher = host.new_patcher();
    headless::Box* box = patcher.new_box(class_name);
    if (!box) {
        throw std::runtime_error(class_name + ": a new box made no object");
    }
    // The initial values below are read from a real box, not from the class's defaults, and only
    // after the host has had its idle turn.
    host.idle();
    for (auto& attr : view.attributes) {
        attr.initial = headless::atoms_text(box->attr(attr.name));
    }
    for (const auto& name : maybe_instance) {
        // Keeps only names the class lacks and the new box has, that is, methods added to the
        // instance when it was made.
        if (!info->method(name) && box->has_method(name)) {
            view.instance_methods.push_back(name);
        }
    }
    // The first argument of assist chooses the side, 1 for inlets and 2 for outlets; the second is
    // the index.
    view.inlet_assist = box->assist(1, 0);
    for (size_t i = 0; i < box->outlet_count(); ++i) {
        const int index = static_cast<int>(i);
        view.outlets.push_back({index, box->outlet_is_float(index), box->assist(2, index)});
    }
    host.close();
    return view;
}

}  // namespace reference
