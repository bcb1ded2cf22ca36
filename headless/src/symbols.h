// Symbols and atoms: the interned symbols every module shares, the host's
// conversions between its typed cells and the public atoms, and the
// translations the host was given for gensym_tr and str_tr.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "common.h"

namespace headless {

t_common_symbols_table& common();

t_atom to_host_atom(const Atom& a);
Atom from_host_atom(const t_atom& a);
std::vector<t_atom> to_host_atoms(const Atoms& atoms);
Atoms from_host_atoms(t_host_long ac, const t_atom* av);
// A float as the host writes it: always with a point ("1.", "2.5").
std::string float_text(double v);
std::string host_atom_text(const t_atom& a);
std::string host_atoms_text(t_host_long ac, const t_atom* av);
std::string format_point(double x, double y);
std::string format_rect(const Rect& r);

// The view of a call's arguments in the cells the object handed over.
struct HostCells {
    static AtomsView view(t_host_long ac, const t_atom* av) {
        AtomsView v;
        v.cells_ = av;
        v.size_ = av != nullptr && ac > 0 ? static_cast<size_t>(ac) : 0;
        return v;
    }
};

class Symbols {
public:
    void set_translation(std::string from, std::string to);
    // Records that `call` asked for the text's translation; the translation,
    // as a symbol, or null.
    t_symbol* translation(const char* call, const char* s);
    const std::vector<std::pair<std::string, std::string>>& translation_requests() const { return requests_; }

private:
    // A lock of their own: translations are asked for from any thread.
    mutable std::mutex mutex_;
    std::map<std::string, std::string> translations_;
    std::vector<std::pair<std::string, std::string>> requests_;
};

}  // namespace headless
