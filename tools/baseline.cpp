// A box's baseline, taken, packed and read back. The keys the file does not
// hold as they are go into the patch's pool as bytes: a count or a length
// in 7-bit groups, a number zigzagged, a float or an object as it lies in
// memory (the pool lives no longer than the run).
#include <cstring>
#include <optional>

#include "patch.h"

namespace runner {
namespace {

// Lowest 7 bits first, with 0x80 set on every byte but the last: 300 becomes 0xAC 0x02. The loop
// runs at least once, so 0 still takes a byte.
void put_count(std::string& out, uint64_t n) {
    do {
        out += static_cast<char>((n & 0x7F) | (n > 0x7F ? 0x80 : 0));
        n >>= 7;
    } while (n != 0);
}

// Reverses put_count and leaves at just past what it read: 0xAC 0x02 gives 0x2C + (2 << 7) = 300.
uint64_t get_count(std::string_view in, size_t& at) {
    uint64_t n = 0;
    for (int shift = 0; at < in.size(); shift += 7) {
        const auto c = static_cast<unsigned char>(in[at++]);
        n |= static_cast<uint64_t>(c & 0x7F) << shift;
        if ((c & 0x80) == 0) {
            break;
        }
    }
    return n;
}

void put_text(std::string& out, std::string_view s) {
    put_count(out, s.size());
    out += s;
}

std::string get_text(std::string_view in, size_t& at) {
    const auto n = static_cast<size_t>(get_count(in, at));
    std::string s(in.substr(at, n));
    at += n;
    return s;
}

template <typename T>
void put_bytes(std::string& out, const T& v) {
    char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    out.append(bytes, sizeof v);
}

// T must have the size of the field put_bytes wrote, since nothing here checks it. memcpy is used
// because the bytes may lie at any alignment.
template <typename T>
T get_bytes(std::string_view in, size_t& at) {
    T v{};
    std::memcpy(&v, in.data() + at, sizeof v);
    at += sizeof v;
    return v;
}

// One entry is the key, the number of atoms, then a kind byte and payload for each atom. decode
// reads the same layout, so the two must change together.
void encode(std::string& out, const std::string& key, const headless::Atoms& atoms) {
    put_text(out, key);
    put_count(out, atoms.size());
    for (const auto& a : atoms) {
        out += static_cast<char>(a.kind);
        switch (a.kind) {
        case headless::Atom::Kind::Long:
            // Zigzag: small numbers of either sign take a byte.
            put_count(out, (static_cast<uint64_t>(a.l) << 1) ^ static_cast<uint64_t>(a.l >> 63));
            break;
        case headless::Atom::Kind::Float:
            put_bytes(out, a.f);
            break;
        case headless::Atom::Kind::Symbol:
            put_text(out, a.s);
            break;
        case headless::Atom::Kind::Object:
            put_bytes(out, a.o);
            break;
        case headless::Atom::Kind::Comma:
        case headless::Atom::Kind::Semicolon:
            break;
        }
    }
}

void decode(std::string_view in, headless::Dict& dict) {
    for (size_t at = 0; at < in.size();) {
        std::string key = get_text(in, at);
        headless::Atoms atoms(static_cast<size_t>(get_count(in, at)));
        for (auto& a : atoms) {
            a.kind = static_cast<headless::Atom::Kind>(in[at++]);
            switch (a.kind) {
            case headless::Atom::Kind::Long: {
                const uint64_t z = get_count(in, at);
                // Undoes the zigzag: -3 was stored as 5, and 5 >> 1 is 2, which xor -1 gives -3
                // again.
                a.l = static_cast<int64_t>(z >> 1) ^ -static_cast<int64_t>(z & 1);
                break;
            }
            case headless::Atom::Kind::Float:
                a.f = get_bytes<double>(in, at);
                break;
            case headless::Atom::Kind::Symbol:
                a.s = get_text(in, at);
                break;
            case headless::Atom::Kind::Object:
                a.o = get_bytes<const void*>(in, at);
                break;
            case headless::Atom::Kind::Comma:
            case headless::Atom::Kind::Semicolon:
                break;
            }
        }
        dict.emplace_back(std::move(key), std::move(atoms));
    }
}

// A box's name and place as its file gives them, none where it gives none.
std::string file_varname(const Value& object) { return object.get("varname").string_or(""); }
std::optional<headless::Rect> file_rect(const Value& object) { return rect_of(object.get("patching_rect")); }
// Without one of its own, a box takes its patching rectangle there.
headless::Rect file_presentation_rect(const Value& object) {
    return rect_of(object.get("presentation_rect")).value_or(file_rect(object).value_or(headless::Rect{}));
}

}  // namespace

// Each saved key ends up in one of two places: a bit in members_ when the object holds the same
// value among its first 64 members, otherwise an entry in pool. Boxes share one pool, so
// packed_at_ is an offset, which stays right when the string reallocates.
void Baseline::take(const headless::Box& box, const Value& object, bool keys, std::string& pool) {
    members_ = 0;
    packed_at_ = static_cast<uint32_t>(pool.size());
    if (keys) {
        const auto members = object.members();
        for (auto& [key, atoms] : box.save()) {
            size_t at = 0;
            // A key the object lacks leaves at equal to members.size() and is packed, as is one
            // whose value differs or whose place is 64 or later, for which members_ has no bit.
            while (at < members.size() && members[at].key.str() != key) {
                ++at;
            }
            if (at < 64 && at < members.size() && atoms_of(members[at].value) == atoms) {
                members_ |= uint64_t{1} << at;
            } else {
                encode(pool, key, atoms);
            }
        }
    }
    packed_size_ = static_cast<uint32_t>(pool.size() - packed_at_);
    place_.reset();
    std::string varname = box.varname();
    const headless::Rect rect = box.rect();
    const std::optional<headless::Rect> shown = box.presentation_rect();
    // One difference is enough to store all three. A file without a patching rectangle counts as
    // different; a box with no presentation place is not compared there.
    if (varname != file_varname(object) || file_rect(object) != rect ||
        (shown && *shown != file_presentation_rect(object))) {
        place_ = std::make_unique<Place>(Place{std::move(varname), rect, shown});
    }
}

// Packed keys come first, then the file's in member order, so the order the box saved them in is
// not kept. object must be the one take saw, as the bits are only places among its members.
headless::Dict Baseline::keys(const Value& object, std::string_view pool) const {
    headless::Dict dict;
    decode(pool.substr(packed_at_, packed_size_), dict);
    if (members_ == 0) {
        return dict;
    }
    const auto members = object.members();
    for (size_t at = 0; at < members.size() && at < 64; ++at) {
        if ((members_ >> at & 1) != 0) {
            dict.emplace_back(std::string(members[at].key.str()), *atoms_of(members[at].value));
        }
    }
    return dict;
}

std::string Baseline::varname(const Value& object) const { return place_ ? place_->varname : file_varname(object); }

headless::Rect Baseline::rect(const Value& object) const {
    return place_ ? place_->rect : file_rect(object).value_or(headless::Rect{});
}

// A box renamed while it had no presentation place has a place_ without that rectangle, so the
// file's is used.
headless::Rect Baseline::presentation_rect(const Value& object) const {
    return place_ && place_->presentation ? *place_->presentation : file_presentation_rect(object);
}

void take_baseline(Patch& patch) {
    pj::Document part;
    // Cleared first, because the offsets noted below count from the start of the new pool.
    patch.baselines.clear();
    for (auto& entry : patch.boxes) {
        if (entry.box != nullptr && !entry.deleted) {
            const Value object = box_object(patch, entry, part);
            entry.baseline.take(*entry.box, object, !entry.placeholder && !entry.subpatcher, patch.baselines);
        } else {
            // Drops offsets that pointed into the old pool.
            entry.baseline = Baseline();
        }
    }
    // Kept for the whole run: no room past what was written.
    patch.baselines.shrink_to_fit();
}

}  // namespace runner
