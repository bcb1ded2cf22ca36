// A picture: the image file `pic` names, found on the host's search path
// and read as the host reads pictures. `pict FILE` and `read FILE` load
// another; `offset X Y` sets `xoffset` and `yoffset`. No value, and its one
// outlet (the host's saved boxes show one) sends nothing. It takes a click
// and sends nothing, so the box below hears none unless `ignoreclick` is set.
//
// It draws the picture, placed by `autofit` and the offsets, or a frame
// with the file's name in it when the file was not found or is no picture.
// `alpha` and the rest are kept and saved as set.
#include "box_helpers.h"
#include "paint_helpers.h"
#include "report_helpers.h"

namespace {

struct t_fpic {
    t_jbox box;
    void* outlet;
    t_symbol* pic;
    t_jsurface* image;  // null when the file was not found or not read
    double alpha;
    t_atom_long autofit;
    double xoffset;
    double yoffset;
    t_atom_long embed;
    t_atom_long forceaspect;
};

t_class* fpic_class = nullptr;

t_object* fpic_ob(t_fpic* x) { return &x->box.b_ob; }

void fpic_drop_image(t_fpic* x) {
    if (x->image) {
        jgraphics_surface_destroy(x->image);
        x->image = nullptr;
    }
}

// Reads the file the name gives, on the search path; an empty name is no picture.
void fpic_load(t_fpic* x, t_symbol* name) {
    fpic_drop_image(x);
    x->pic = name ? name : common_symbols_gettable()->s_nothing;
    if (x->pic->s_name[0] == 0) {
        return;
    }
    char file[512];
    strncpy_zero(file, x->pic->s_name, t_host_long(sizeof(file)));
    short path = 0;
    t_fourcc type = 0;
    if (locatefile_extended(file, &path, &type, nullptr, 0) != 0) {
        return;
    }
    x->image = jgraphics_image_surface_create_from_file(file, path);
}

t_max_err fpic_pic_set(t_fpic* x, t_object*, t_host_long argc, t_atom* argv) {
    fpic_load(x, argc > 0 && argv && atom_gettype(argv) == A_SYM ? atom_getsym(argv) : nullptr);
    return MAX_ERR_NONE;
}

t_max_err fpic_alpha_set(t_fpic* x, t_object*, t_host_long argc, t_atom* argv) {
    if (argc > 0 && argv) {
        const double a = atom_getfloat(argv);
        x->alpha = a > 0 ? (a < 1 ? a : 1) : 0;
    }
    return MAX_ERR_NONE;
}

// pict FILE and read FILE: another picture, as setting `pic` gives.
void fpic_pict(t_fpic* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(fpic_ob(x), s, argc, argv);
    if (argc > 0 && argv && atom_gettype(argv) == A_SYM) {
        fpic_load(x, atom_getsym(argv));
    }
}

void fpic_offset(t_fpic* x, t_symbol* s, t_host_long argc, t_atom* argv) {
    stock_report_message(fpic_ob(x), s, argc, argv);
    if (argc > 0 && argv) {
        x->xoffset = atom_getfloat(argv);
    }
    if (argc > 1 && argv) {
        x->yoffset = atom_getfloat(argv + 1);
    }
}

void fpic_mousedown(t_fpic* x, t_object* view, t_pt pt, int32_t modifiers) {
    stock_report_mouse(fpic_ob(x), "mousedown", view, pt, modifiers);
}

// The picture at its own size from the offsets; with `autofit` 1
// stretched to the box, with 2 as large as fits the box keeping its shape.
// Without one, a frame with the file's name, dimmed.
void fpic_paint(t_fpic* x, t_object* view) {
    t_jgraphics* g = patcherview_get_jgraphics(view);
    const t_rect r = stock_paint_rect(&x->box, view);
    const double w = x->image ? double(jgraphics_image_surface_get_width(x->image)) : 0;
    const double h = x->image ? double(jgraphics_image_surface_get_height(x->image)) : 0;
    if (!(w > 0) || !(h > 0)) {
        stock_paint_frame(g, r, stock_faint_fill, stock_faint);
        stock_paint_text(g, r, x->pic->s_name, stock_faint, true);
        return;
    }
    t_rect to{x->xoffset, x->yoffset, w, h};
    if (x->autofit == 1) {
        to = {0, 0, r.width, r.height};
    } else if (x->autofit == 2) {
        const double scale = r.width / w < r.height / h ? r.width / w : r.height / h;
        to = {0, 0, w * scale, h * scale};
    }
    jgraphics_image_surface_draw(g, x->image, t_rect{0, 0, w, h}, to);
}

void* fpic_new(t_symbol*, t_host_long argc, t_atom* argv) {
    t_fpic* x = stock_box_alloc<t_fpic>(fpic_class, 0, argc, argv);
    if (!x) {
        return nullptr;
    }
    x->pic = common_symbols_gettable()->s_nothing;
    x->image = nullptr;
    x->alpha = 1;
    x->autofit = 0;
    x->xoffset = 0;
    x->yoffset = 0;
    x->embed = 0;
    x->forceaspect = 0;
    x->outlet = outlet_new(x, nullptr);
    stock_box_ready(&x->box, argc, argv);
    return x;
}

void fpic_free(t_fpic* x) {
    jbox_free(&x->box);
    fpic_drop_image(x);
}

}  // namespace

MODULE_EXPORT void ext_main(void*) {
    t_class* c = stock_class_new("fpic", stock_method(fpic_new), stock_method(fpic_free), sizeof(t_fpic));

    class_addmethod(c, stock_method(fpic_mousedown), "mousedown", A_CANT, 0);
    class_addmethod(c, stock_method(fpic_paint), "paint", A_CANT, 0);
    class_addmethod(c, stock_method(fpic_pict), "pict", A_GIMME, 0);
    class_addmethod(c, stock_method(fpic_pict), "read", A_GIMME, 0);
    class_addmethod(c, stock_method(fpic_offset), "offset", A_GIMME, 0);

    const t_common_symbols_table* cs = common_symbols_gettable();
    stock_attr_saved(c, "pic", cs->s_symbol, offsetof(t_fpic, pic), "file", "picture");
    stock_attr_setter(c, "pic", stock_method(fpic_pic_set));
    stock_attr_saved(c, "alpha", cs->s_float64, offsetof(t_fpic, alpha), nullptr, "transparency");
    stock_attr_setter(c, "alpha", stock_method(fpic_alpha_set));
    stock_attr_saved(c, "autofit", cs->s_long, offsetof(t_fpic, autofit), nullptr, "fit to the box");
    stock_attr_saved(c, "xoffset", cs->s_float64, offsetof(t_fpic, xoffset), nullptr, "x offset");
    stock_attr_saved(c, "yoffset", cs->s_float64, offsetof(t_fpic, yoffset), nullptr, "y offset");
    stock_attr_saved(c, "embed", cs->s_long, offsetof(t_fpic, embed), nullptr, "embed");
    stock_attr_saved(c, "forceaspect", cs->s_long, offsetof(t_fpic, forceaspect), nullptr, "keep the aspect");

    stock_class_register(c);
    fpic_class = c;
}
