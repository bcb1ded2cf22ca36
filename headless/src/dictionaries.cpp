// Dictionaries: a box's saved keys in order, handed to its constructor.
#include <cstring>

#include "classes.h"
#include "headless/dictionary_api.h"
#include "host_impl.h"
#include "objects.h"
#include "patchers.h"
#include "symbols.h"

namespace headless {
namespace {

using Entries = std::vector<std::pair<t_symbol*, std::vector<t_atom>>>;

// Compares symbol pointers, not text, so key must come from gensym. The result points into the
// entries and is good until one is added, as that may move them all.
std::vector<t_atom>* entry(DictObject* d, const t_symbol* key) {
    for (auto& [k, v] : *d->entries) {
        if (k == key) {
            return &v;
        }
    }
    return nullptr;
}

}  // namespace

// Builds the tree from flat keys, splitting paths at "::". The caller gets the top dictionary,
// which has no owner; each inner one is owned by the dictionary that holds it, and free_dict
// follows that ownership down.
t_object* Patchers::new_dict(const Dict& d) {
    auto make = [this](DictObject* owner) {
        auto* ob = (DictObject*)host_.objects.alloc_object(dict_class_, true);
        ob->entries = new Entries;
        ob->owner = owner;
        return ob;
    };
    DictObject* top = make(nullptr);
    for (const auto& [key, atoms] : d) {
        // Down the path `a::b::c`, making each dictionary on the way.
        DictObject* ob = top;
        std::string_view rest(key);
        // For "a::b::c" the parts are "a" then "b", leaving "c" as the key. A separator at the
        // very start or end does not split: "::a" and "a::" stay whole keys.
        for (size_t cut = rest.find("::"); cut != std::string_view::npos && cut > 0 && cut + 2 < rest.size();
             cut = rest.find("::")) {
            t_symbol* part = gensym(std::string(rest.substr(0, cut)).c_str());
            DictObject* inner = nullptr;
            // Keys that share a prefix, such as "a::x" and "a::y", meet in one inner dictionary.
            // The ownership test keeps the path out of a dictionary that merely appears as an
            // object atom in the saved values.
            if (auto* e = entry(ob, part); e && e->size() == 1 && (*e)[0].a_type == A_OBJ) {
                inner = owned(ob, (*e)[0].a_w.w_obj);
            }
            if (!inner) {
                inner = make(ob);
                t_atom a;
                atom_setobj(&a, inner);
                // A plain value already under this name gives way to the dictionary, so a name has
                // one entry.
                if (auto* e = entry(ob, part)) {
                    *e = {a};
                } else {
                    ob->entries->emplace_back(part, std::vector<t_atom>{a});
                }
            }
            ob = inner;
            rest.remove_prefix(cut + 2);
        }
        t_symbol* k = gensym(std::string(rest).c_str());
        if (auto* e = entry(ob, k)) {
            // A later key of the same name wins, a dictionary it held going.
            if (e->size() == 1 && (*e)[0].a_type == A_OBJ && owned(ob, (*e)[0].a_w.w_obj)) {
                // Freed before the assignment below overwrites the atom that points to it.
                free_dict((t_object*)(*e)[0].a_w.w_obj);
            }
            *e = to_host_atoms(atoms);
        } else {
            ob->entries->emplace_back(k, to_host_atoms(atoms));
        }
    }
    // free_dict casts this pointer back to DictObject, so ob has to stay its first member.
    return &top->ob;
}

// Does nothing for a pointer that has no record or is of another class. Inner dictionaries go
// first, while the entries that point to them still exist.
void Patchers::free_dict(t_object* d) {
    ObjectRec* rec = host_.objects.peek(d);
    if (!rec || rec->cls != dict_class_) {
        return;
    }
    auto* ob = (DictObject*)d;
    for (auto& [k, v] : *ob->entries) {
        // An object atom that this dictionary does not own is left alone; its owner frees it.
        if (v.size() == 1 && v[0].a_type == A_OBJ && owned(ob, v[0].a_w.w_obj)) {
            free_dict((t_object*)v[0].a_w.w_obj);
        }
    }
    delete ob->entries;
    host_.objects.release_object(rec);
}

// A dictionary of the host's that `owner` holds and frees.
DictObject* Patchers::owned(const DictObject* owner, void* d) {
    // The record is looked up before owner is read, because the atom may hold a pointer to
    // something else or to an object already gone.
    ObjectRec* rec = host_.objects.peek(d);
    if (!rec || rec->cls != dict_class_ || ((DictObject*)d)->owner != owner) {
        return nullptr;
    }
    return (DictObject*)d;
}

DictObject* Patchers::dict(const void* d, const char* call) {
    ObjectRec* rec = host_.objects.object(d, call);
    return rec && rec->cls == dict_class_ ? (DictObject*)d : nullptr;
}

// Hooked to objects.released by the host's constructor. It drops this dictionary's entries and
// does not go down into inner ones.
void Patchers::release_dict(ObjectRec* rec) {
    if (rec->cls == dict_class_) {
        delete ((DictObject*)rec->obj)->entries;
    }
}

// The shape: the number of keys (32 bits), the keys' symbols, each key's
// number of atoms (32 bits), the atoms' types (8 bits). Read and written by
// copying, so nothing in it needs alignment.
FrozenDict::FrozenDict(const DictObject& d, Shapes& shapes, const Nested& nested) {
    // The entries, those of a dictionary inside under their path of keys.
    std::vector<std::pair<t_symbol*, const std::vector<t_atom>*>> flat;
    // The lambda receives itself as self in order to recurse. A key b inside a comes out as
    // "a::b"; an inner dictionary with no entries leaves no trace.
    auto walk = [&](auto& self, const DictObject& ob, const std::string& path) -> void {
        for (const auto& e : *ob.entries) {
            const DictObject* inner =
                e.second.size() == 1 && e.second[0].a_type == A_OBJ ? nested(&ob, e.second[0].a_w.w_obj) : nullptr;
            const std::string key = path + e.first->s_name;
            if (inner) {
                self(self, *inner, key + "::");
            } else {
                // Points at the dictionary's own atoms, so the entries must not change until the
                // copying below is done.
                flat.emplace_back(path.empty() ? e.first : gensym(key.c_str()), &e.second);
            }
        }
    };
    walk(walk, d, "");
    std::string shape;
    // Raw bytes, symbol pointers included, so a shape has meaning just within this process.
    auto put = [&shape](const void* v, size_t n) { shape.append(static_cast<const char*>(v), n); };
    const uint32_t keys = (uint32_t)flat.size();
    size_t atoms = 0;
    put(&keys, 4);
    for (const auto& e : flat) {
        put(&e.first, sizeof(t_symbol*));
        atoms += e.second->size();
    }
    for (const auto& e : flat) {
        const uint32_t n = (uint32_t)e.second->size();
        put(&n, 4);
    }
    // The values stay out of the shape, so dictionaries with the same keys, counts and types share
    // one shape and differ in words_ alone.
    words_ = atoms ? std::make_unique<word[]>(atoms) : nullptr;
    size_t a = 0;
    for (const auto& e : flat) {
        for (const t_atom& at : *e.second) {
            shape += (char)(unsigned char)at.a_type;
            words_[a++] = at.a_w;
        }
    }
    // An equal shape already in the set is reused. Since its address is kept, the set must outlive
    // this object and leave its strings in place.
    shape_ = &*shapes.insert(std::move(shape)).first;
}

Dict FrozenDict::contents() const {
    Dict out;
    // No shape was ever set: an empty dictionary.
    if (!shape_) {
        return out;
    }
    const char* p = shape_->data();
    uint32_t keys = 0;
    std::memcpy(&keys, p, 4);
    const char* key_at = p + 4;
    // With two keys and 8-byte pointers, the keys start at byte 4, the counts at 20 and the types
    // at 28.
    const char* count_at = key_at + keys * sizeof(t_symbol*);
    const char* type_at = count_at + keys * 4;
    std::vector<t_atom> v;
    size_t a = 0;
    for (uint32_t i = 0; i < keys; ++i) {
        t_symbol* key = nullptr;
        uint32_t n = 0;
        std::memcpy(&key, key_at + i * sizeof(t_symbol*), sizeof key);
        std::memcpy(&n, count_at + i * 4, 4);
        // type_at and a run on from key to key, so the keys must be read in the order they were
        // written.
        v.assign(n, t_atom{});
        for (t_atom& at : v) {
            at.a_type = (unsigned char)*type_at++;
            at.a_w = words_[a++];
        }
        // A path such as "a::b" comes out as one key, the form new_dict takes apart again.
        out.emplace_back(key->s_name, from_host_atoms((t_host_long)v.size(), v.data()));
    }
    return out;
}

// Lists the top level alone: unlike FrozenDict, it does not open inner dictionaries into paths.
// Empty if d is not a dictionary.
Dict dict_contents(Host::Impl* h, t_object* d) {
    Dict out;
    if (DictObject* ob = h->patchers.dict(d, "dictionary")) {
        for (auto& [k, v] : *ob->entries) {
            out.emplace_back(k->s_name, from_host_atoms((t_host_long)v.size(), v.data()));
        }
    }
    return out;
}

}  // namespace headless

using namespace headless;

extern "C" {

t_dictionary* object_dictionaryarg(t_host_long ac, t_atom* av) {
    Host::Impl* h = current_impl();
    if (!h || !av) {
        return nullptr;
    }
    // Searches from the end, so the last dictionary wins; a count of zero or less finds none.
    for (t_host_long i = ac - 1; i >= 0; --i) {
        if (av[i].a_type == A_OBJ) {
            ObjectRec* rec = h->objects.peek(av[i].a_w.w_obj);
            if (rec && rec->cls == h->patchers.dict_class()) {
                return (t_dictionary*)av[i].a_w.w_obj;
            }
        }
    }
    return nullptr;
}

t_host_long dictionary_hasentry(t_dictionary* d, t_symbol* key) {
    Host::Impl* h = current_impl();
    DictObject* ob = h ? h->patchers.dict(d, "dictionary_hasentry") : nullptr;
    return ob && entry(ob, key) ? 1 : 0;
}

// Looks at the first atom alone: a list 3 4 gives 3, while a float is refused, not rounded.
t_max_err dictionary_getlong(t_dictionary* d, t_symbol* key, t_atom_long* value) {
    Host::Impl* h = current_impl();
    DictObject* ob = h ? h->patchers.dict(d, "dictionary_getlong") : nullptr;
    if (!ob || !value) {
        return MAX_ERR_INVALID_PTR;
    }
    auto* e = entry(ob, key);
    // Missing, or not an integer: the output is left as it was.
    if (!e || e->empty() || (*e)[0].a_type != A_LONG) {
        return MAX_ERR_GENERIC;
    }
    *value = (*e)[0].a_w.w_long;
    return MAX_ERR_NONE;
}

// Hands out the dictionary's own atoms, not a copy: they hold until this key's value is replaced
// or the dictionary is freed, and writing to them changes the entry.
t_max_err dictionary_getatoms(t_dictionary* d, t_symbol* key, t_host_long* argc, t_atom** argv) {
    Host::Impl* h = current_impl();
    DictObject* ob = h ? h->patchers.dict(d, "dictionary_getatoms") : nullptr;
    if (!ob || !argc || !argv) {
        return MAX_ERR_INVALID_PTR;
    }
    auto* e = entry(ob, key);
    if (!e) {
        return MAX_ERR_GENERIC;
    }
    *argc = (t_host_long)e->size();
    *argv = e->empty() ? nullptr : e->data();
    return MAX_ERR_NONE;
}

// Gives the inner dictionary itself; an owned one is still freed along with its holder.
t_max_err dictionary_getdictionary(t_dictionary* d, t_symbol* key, t_object** value) {
    Host::Impl* h = current_impl();
    DictObject* ob = h ? h->patchers.dict(d, "dictionary_getdictionary") : nullptr;
    if (!ob || !value) {
        return MAX_ERR_INVALID_PTR;
    }
    auto* e = entry(ob, key);
    // Missing, or holding no dictionary: the output is left as it was.
    if (!e || e->size() != 1 || (*e)[0].a_type != A_OBJ || !h->patchers.dict((*e)[0].a_w.w_obj, "dictionary_getdictionary")) {
        return MAX_ERR_GENERIC;
    }
    *value = (t_object*)(*e)[0].a_w.w_obj;
    return MAX_ERR_NONE;
}

// Despite the name, a key already present has its value replaced, whatever its type; a new key
// goes to the end.
t_max_err dictionary_appendlong(t_dictionary* d, t_symbol* key, t_atom_long value) {
    Host::Impl* h = current_impl();
    DictObject* ob = h ? h->patchers.dict(d, "dictionary_appendlong") : nullptr;
    if (!ob || !key) {
        return MAX_ERR_INVALID_PTR;
    }
    t_atom a;
    atom_setlong(&a, value);
    if (auto* e = entry(ob, key)) {
        *e = {a};
    } else {
        ob->entries->emplace_back(key, std::vector<t_atom>{a});
    }
    return MAX_ERR_NONE;
}

// In the class's attribute definition order (the box attributes first),
// each attribute whose key the dictionary holds is set through its setter.
void attr_dictionary_process(void* x, t_dictionary* d) {
    Host::Impl* h = current_impl();
    ObjectRec* rec = h ? h->objects.object(x, "attr_dictionary_process") : nullptr;
    DictObject* dict = h ? h->patchers.dict(d, "attr_dictionary_process") : nullptr;
    if (!rec || !dict) {
        return;
    }
    // A copy of the list, so the loop does not depend on the class's own vector while setters run.
    std::vector<AttrRec*> attrs = rec->cls->attrs;
    uint64_t generation = rec->generation;
    for (AttrRec* a : attrs) {
        // Copied out of the entry, so the setter's arguments survive a change to the dictionary.
        std::vector<t_atom> value;
        bool found = false;
        for (auto& [key, atoms] : *dict->entries) {
            if (key == a->name) {
                value = atoms;
                found = true;
                break;
            }
        }
        // An earlier setter may have freed x, or its address may hold a new object; the generation
        // tells, and the remaining attributes are then dropped.
        ObjectRec* now = h->objects.peek(x);
        if (!now || now->generation != generation) {
            break;
        }
        if (found && !now->is_disabled(a)) {
            h->classes.set_attr(now, a, (t_host_long)value.size(), value.data(), false);
        }
    }
}

}  // extern "C"
