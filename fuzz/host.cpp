// The headless host driven directly: the input is read as a sequence of
// host-level operations, some of them armed to run from inside the next
// outlet call or handler (boxes made, deleted, renamed and re-targeted
// mid-event), messages of arbitrary atoms, and sends from a second thread.
// After each input the host is closed: any contract violation is a finding.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "headless/host.h"
#include "support.h"

namespace {

using headless::Atom;
using headless::Atoms;
using headless::Box;

// Turns the fuzz input into choices. Past the end every read gives zero instead of failing, so an
// operation cut short by the input still completes, and done() is what ends the loops.
class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool done() const { return pos_ >= size_; }
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // Takes n bytes, not n bits, the first being the most significant: the bytes 1 and 2 with n =
    // 2 give 258. Eight bytes fill the whole word.
    uint64_t bits(size_t n) {
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) {
            v = (v << 8) | byte();
        }
        return v;
    }
    // One byte chooses the entry, modulo the table's size, so an entry listed twice comes up about
    // twice as often, and an exhausted input picks the first.
    template <class T, size_t N>
    const T& pick(const T (&table)[N]) {
        return table[byte() % N];
    }
    // Splits off the next n bytes as a reader of their own and skips them here, clamped to what is
    // left: at position 7 of 10, asking for 5 gives 3. The result points into the same bytes,
    // which must outlive it.
    Reader sub(size_t n) {
        const size_t take = std::min(n, size_ - std::min(pos_, size_));
        Reader r(data_ + pos_, take);
        pos_ += take;
        return r;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
};

const char* const classes[] = {"zelvane", "zelvane", "slider", "recorder", "mtpad", "message", "print", "inert",
                               "nosuchclass"};

// A small set, so that several boxes often share a name and a target often finds a box. The
// entries with percent signs would upset code that used a name as a format string.
const char* const names[] = {"t0", "t1", "t2", "t3", "layer", "slider1", "", "%s%n", "%s%s%s%s%n", "t0"};

const char* const layer_selectors[] = {
    "target", "send", "send", "send", "setvalue", "addtovalue", "targetinfo", "cursor", "cursor_patcher",
    "cursor_all", "cursor_objects", "cursor_target", "hidecursor", "showcursor", "setcursorpos_targetbox",
    "setcursorpos_box", "setcursorpos_patcher", "setcursorpos_screen", "closemenu", "putontop", "bang", "int",
    "float", "list", "draghide", "ignorewheel", "dragdelta", "mode", "pass_mousedown", "out_mousedown",
    "wheel_delta_clip", "force_shift_drag", "mousedown", "%s%n", ""};

const char* const stock_selectors[] = {"int", "float", "list", "bang", "set", "setvalueof", "getvalueof",
                                       "anything", "mousedown", "%s%n", "", "varname"};

// What `send` relays: the first atom of its message.
const char* const relayed[] = {"mousedown", "mouseup", "mousedrag", "mousemove", "mouseenter", "mouseleave",
                               "mousedoubleclick", "mousewheel", "focusgained", "focuslost", "key", "keyup",
                               "mousedragdelta", "mt_mousedown", "mt_mousedrag", "mt_mouseup", "set", "int"};

const char* const attributes[] = {"target", "mode", "draghide", "dragdelta", "ignorewheel", "pass_mousedown",
                                  "pass_mousedrag", "pass_key", "out_mousedown", "out_mousedrag", "out_mousemove",
                                  "out_key", "out_focusgained", "wheel_delta_clip", "force_shift_drag",
                                  "patching_rect", "value", "varname"};

// The ends of the 32-bit and 64-bit ranges, one step beyond the 32-bit ones, and values around the
// byte limits, where a narrowing conversion changes the number.
const int64_t integers[] = {0,
                            1,
                            -1,
                            std::numeric_limits<int64_t>::min(),
                            std::numeric_limits<int64_t>::max(),
                            std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max(),
                            int64_t{std::numeric_limits<int32_t>::max()} + 1,
                            int64_t{std::numeric_limits<int32_t>::min()} - 1,
                            127,
                            128,
                            255,
                            256,
                            -129,
                            65536};

// 9.3e18 lies just above the largest int64_t, about 9.22e18, so like the infinities and NaN it has
// no defined conversion to that type, while 1e18 still fits.
const double floats[] = {std::numeric_limits<double>::quiet_NaN(),
                         -std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity(),
                         -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::max(),
                         -std::numeric_limits<double>::max(),
                         std::numeric_limits<double>::min(),
                         std::numeric_limits<double>::denorm_min(),
                         0.0,
                         -0.0,
                         0.5,
                         1e18,
                         -1e18,
                         9.3e18};

constexpr size_t max_boxes = 24;
// Bounds the operations play() reads directly; those a reaction runs inside one of them are not
// counted.
constexpr int max_ops = 256;

// A script that runs once, armed by operation 12 and decoded by fire() at the first matching
// event. It keeps a copy of its input bytes, and an index rather than a box pointer, so boxes may
// come and go while it waits; the index may then mean another box than when it was armed.
struct Reaction {
    bool on_outlet = true;  // else on a received call
    int box = -1;           // the box whose event fires it, modulo the count; -1 any
    std::vector<uint8_t> ops;
};

// One host, one patcher with two views, and the harness's own list of the boxes in it. Construct,
// play and close on one thread, which main_ records. Call close() before destruction: the hooks
// capture this, and host_ is declared ahead of the lists they use, so it would otherwise outlast
// them.
class Session {
public:
    Session() : main_(std::this_thread::get_id()) {
        headless::HostOptions options;
        options.search_path.push_back(MODULE_DIR);
        host_.emplace(options);
        headless::PatcherOptions p;
        p.views = 2;
        patcher_ = &host_->new_patcher(p);
        host_->on_outlet([this](const headless::OutletValue& v) { fire(true, v.box); });
        host_->on_received([this](const headless::Received& r) { fire(false, r.box); });
    }

    void play(Reader& in) {
        for (int n = 0; n < max_ops && !in.done(); ++n) {
            operation(in, nullptr);
        }
        host_->idle();
    }

    // The box list is emptied first, so a reaction that fires during closing cannot pick a box
    // that is going away. Violations are read after the host has closed, to include those recorded
    // on the way, and copied into a string before reset() destroys the host that holds them.
    void close() {
        boxes_.clear();
        host_->close();
        std::string found;
        for (const auto& v : host_->violations()) {
            found += v.kind + ": " + v.detail + "\n";
        }
        host_.reset();
        if (!found.empty()) {
            fuzz::finding("host contract violation", found);
        }
    }

private:
    struct Entry {
        Box* box;
        bool layer;
    };

    // Messages sent by operation 11 can reach the hooks on the second thread, where fire() must
    // not touch the session's lists, as they have no lock.
    bool on_main() const { return std::this_thread::get_id() == main_; }

    // Null when there are no boxes, and then no byte is consumed; callers check for it.
    Box* box_at(Reader& in) {
        if (boxes_.empty()) {
            return nullptr;
        }
        return boxes_[in.byte() % boxes_.size()].box;
    }

    // Mixes names likely to match something with hostile ones: lengths of 1, 1001, 2001 or 3001
    // characters, and up to 11 arbitrary bytes, zero bytes included. The last case takes the
    // current name of an existing box, so that targets resolve even after renames.
    std::string symbol(Reader& in) {
        switch (in.byte() % 6) {
        case 0:
            return in.pick(names);
        case 1:
            return std::string(1 + in.byte() % 4 * 1000, static_cast<char>('a' + in.byte() % 26));
        case 2: {
            const size_t n = in.byte() % 12;
            std::string s;
            for (size_t i = 0; i < n; ++i) {
                s.push_back(static_cast<char>(in.byte()));
            }
            return s;
        }
        case 3:
            return in.pick(relayed);
        case 4:
            return in.pick(attributes);
        default: {
            Box* b = box_at(in);
            return b ? b->varname() : std::string();
        }
        }
    }

    Atom atom(Reader& in) {
        switch (in.byte() % 6) {
        case 0:
            return Atom(static_cast<long long>(in.pick(integers)));
        case 1:
            return Atom(static_cast<long long>(in.bits(8)));
        case 2:
            return Atom(in.pick(floats));
        case 3: {
            double d;
            // Any 64-bit pattern becomes a double, so this reaches NaN payloads and subnormals the
            // table lacks; memcpy is the defined way to reinterpret the bits.
            const uint64_t raw = in.bits(8);
            std::memcpy(&d, &raw, sizeof d);
            return Atom(d);
        }
        case 4:
            return Atom(symbol(in));
        default:
            // A coordinate in the patch's area, where the boxes are.
            return Atom(static_cast<long long>(in.byte() * 2));
        }
    }

    Atoms atoms(Reader& in) {
        Atoms a;
        const size_t n = in.byte() % 8;
        for (size_t i = 0; i < n; ++i) {
            a.push_back(atom(in));
        }
        return a;
    }

    // A braced list is evaluated left to right, so the bytes are always read as x, y, width,
    // height. Positions are even, 0 to 510, and sizes 1 to 256, never empty.
    headless::Rect rect(Reader& in) {
        return {static_cast<double>(in.byte() * 2), static_cast<double>(in.byte() * 2),
                static_cast<double>(1 + in.byte()), static_cast<double>(1 + in.byte())};
    }

    // The entry leaves the list before the box is deleted: an event fired by the deletion may run
    // a reaction, which must not find a dying box there. Indices held from before the call are
    // stale afterwards.
    void remove(size_t index) {
        Box* b = boxes_[index].box;
        boxes_.erase(boxes_.begin() + static_cast<std::ptrdiff_t>(index));
        patcher_->delete_box(*b);
    }

    // A hook deletes no box whose own event is running (those that fired the
    // hooks on the way) but a layer, which must survive being freed inside
    // its own report or its target's handler.
    bool deletable(size_t index, bool in_hook) const {
        if (!in_hook) {
            return true;
        }
        const Entry& e = boxes_[index];
        return e.layer || std::find(running_.begin(), running_.end(), e.box) == running_.end();
    }

    void send(Reader& in, bool other_thread) {
        if (boxes_.empty()) {
            return;
        }
        // Copied, not referenced: the message may fire a reaction that adds or erases boxes, which
        // moves the entries of boxes_.
        const Entry e = boxes_[in.byte() % boxes_.size()];
        std::string selector = e.layer ? in.pick(layer_selectors) : in.pick(stock_selectors);
        Atoms args;
        // A "send" always begins with a message name to relay, and other selectors do so on an odd
        // byte. A "target" that did not take this path gets a symbol instead, so it often names a
        // real box.
        if (selector == "send" || (in.byte() & 1)) {
            args.push_back(Atom(in.pick(relayed)));
        } else if (selector == "target") {
            args.push_back(Atom(symbol(in)));
        }
        for (const auto& a : atoms(in)) {
            args.push_back(a);
        }
        // A box is renamed on the main thread only, as the host requires of
        // every patch edit: a varname from elsewhere goes there.
        if (other_thread && selector != "varname") {
            // The lambda refers to this function's locals, so the call has to finish on the other
            // thread before send() returns.
            host_->on_other_thread([&] { e.box->send(selector, args); });
        } else {
            e.box->send(selector, args);
        }
    }

    void input(Reader& in) {
        const auto views = patcher_->views();
        if (views.empty()) {
            return;
        }
        headless::View& v = *views[in.byte() % views.size()];
        // Coordinates run from -8 to 502 in steps of 2, so some points fall left of or above the
        // origin.
        const headless::Point p{static_cast<double>(in.byte() * 2) - 8, static_cast<double>(in.byte() * 2) - 8};
        const int32_t mods = static_cast<int32_t>(in.bits(2));
        switch (in.byte() % 9) {
        case 0:
            v.press(p, mods);
            break;
        case 1:
            v.drag(p, mods);
            break;
        case 2:
            v.release(p, mods);
            break;
        case 3:
            v.move(p, mods);
            break;
        case 4:
            v.doubleclick(p, mods);
            break;
        case 5: {
            // Each delta is either an extreme from the table or a plain signed step from -128 to
            // 127.
            const double dx = in.byte() & 1 ? in.pick(floats) : static_cast<int8_t>(in.byte());
            const double dy = in.byte() & 1 ? in.pick(floats) : static_cast<int8_t>(in.byte());
            v.wheel(p, dx, dy, mods);
            break;
        }
        case 6:
            // Subtracting 512 gives key codes from -512 to 65023, so negative ones occur too.
            v.key(static_cast<int32_t>(in.bits(2)) - 512, mods, static_cast<int32_t>(in.bits(2)));
            break;
        case 7:
            v.keyup(static_cast<int32_t>(in.bits(2)) - 512, mods, static_cast<int32_t>(in.bits(2)));
            break;
        default: {
            // A press, a few drags and the release, as a person drags.
            v.press(p, mods | headless::mods::left_button);
            // Zero to five drags, each offset from the press point by up to 128 either way, not
            // from the drag before.
            const int drags = in.byte() % 6;
            for (int i = 0; i < drags; ++i) {
                v.drag({p.x + static_cast<int8_t>(in.byte()), p.y + static_cast<int8_t>(in.byte())}, mods);
            }
            v.release(p, mods);
            break;
        }
        }
    }

    // Decodes and runs one operation: the first byte modulo 14 picks the kind, and the kind
    // decides how many bytes follow. A non-null trigger means the call comes from a hook, which
    // forbids some operations; only whether it is null matters. Making boxes, main-thread messages
    // and input hold two case labels each, for twice the odds.
    void operation(Reader& in, const Box* trigger) {
        const bool in_hook = trigger != nullptr;
        const int op = in.byte() % 14;
        if (verbose_) {
            std::fprintf(stderr, "%sop %d (%zu boxes)\n", in_hook ? "  hook " : "", op, boxes_.size());
        }
        switch (op) {
        case 0:
        case 1: {
            if (boxes_.size() >= max_boxes) {
                break;
            }
            const std::string cls = in.pick(classes);
            headless::Dict saved{{"patching_rect", {0.0, 0.0, 0.0, 0.0}}};
            const headless::Rect r = rect(in);
            saved[0].second = {r.x, r.y, r.width, r.height};
            if (cls == "zelvane") {
                saved.push_back({"mode", {static_cast<long long>(in.byte() % 3)}});
                saved.push_back({"target", {symbol(in)}});
            } else if (cls == "message") {
                saved.push_back({"text", atoms(in)});
            }
            if (in.byte() & 1) {
                saved.push_back({"varname", {symbol(in)}});
            }
            // An unknown class may yield no box. One that is made joins the list only after
            // new_box returns, so a reaction fired during its making cannot pick it.
            if (Box* b = patcher_->new_box(cls, saved)) {
                boxes_.push_back({b, cls == "zelvane"});
            }
            break;
        }
        case 2:
            if (!boxes_.empty()) {
                const size_t i = in.byte() % boxes_.size();
                if (deletable(i, in_hook)) {
                    remove(i);
                }
            }
            break;
        case 3:
            if (Box* b = box_at(in)) {
                b->set_varname(symbol(in));
            }
            break;
        case 4:
        case 5:
            send(in, false);
            break;
        case 6:
        case 7:
            input(in);
            break;
        case 8:
            if (Box* b = box_at(in)) {
                const std::string name = in.pick(attributes);
                Atoms value = atoms(in);
                if (name == "target" && (in.byte() & 1)) {
                    value = {Atom(symbol(in))};
                }
                b->set_attr(name, value);
            }
            break;
        case 9:
            // Hooks leave the views alone, because input() holds a reference to a View across
            // several calls and a reaction inside one of them could close it. Outside hooks the
            // last view may go too; input() then does nothing until another is opened.
            if (!in_hook) {
                if (in.byte() & 1) {
                    patcher_->set_in_live(in.byte() & 1);
                } else if (patcher_->views().size() < 3 && (in.byte() & 1)) {
                    patcher_->open_view();
                } else if (!patcher_->views().empty()) {
                    patcher_->close_view(*patcher_->views().back());
                }
            }
            break;
        case 10:
            // Not from a hook, which would run the host's queued work again from inside one of its
            // own events.
            if (!in_hook) {
                if (in.byte() & 1) {
                    host_->idle();
                } else {
                    host_->run_low_once();
                }
            }
            break;
        case 11:
            send(in, true);
            break;
        case 12: {
            Reaction r;
            // Bit 0 picks the kind of event and bit 1 any box: 3 waits for an outlet call from any
            // box, while 0 waits for a received call at the box the next byte numbers.
            const uint8_t how = in.byte();
            r.on_outlet = how & 1;
            r.box = how & 2 ? -1 : in.byte();
            // The script's 1 to 24 bytes are taken from the input even when eight reactions
            // already wait and this one is dropped, so what follows decodes the same either way. A
            // script may itself arm further reactions.
            Reader ops = in.sub(1 + in.byte() % 24);
            while (!ops.done()) {
                r.ops.push_back(ops.byte());
            }
            if (reactions_.size() < 8) {
                reactions_.push_back(std::move(r));
            }
            break;
        }
        default:
            // The host's queries of a box, as the inspector and saving make them.
            if (Box* b = box_at(in)) {
                (void)b->save();
                (void)b->value();
                (void)b->attr(in.pick(attributes));
                (void)b->assist(1 + in.byte() % 2, in.byte() % 8, "%s%n");
            }
            break;
        }
    }

    // Runs at most one waiting reaction, the earliest armed that matches the event. Its operations
    // can cause events of their own and so re-enter this function.
    void fire(bool outlet, const Box* from) {
        if (verbose_) {
            std::fprintf(stderr, "  %s from %s\n", outlet ? "outlet" : "received", from ? from->class_name().c_str() : "?");
        }
        // With five reactions already nested a further event is ignored, which bounds the
        // recursion.
        if (!on_main() || running_.size() > 4) {
            return;
        }
        for (size_t i = 0; i < reactions_.size(); ++i) {
            Reaction& r = reactions_[i];
            if (r.on_outlet != outlet) {
                continue;
            }
            // The index is reduced by the count at this moment: 7 with three boxes means
            // boxes_[1]. With no boxes, only a reaction open to any box can fire.
            if (r.box >= 0 && (boxes_.empty() || boxes_[static_cast<size_t>(r.box) % boxes_.size()].box != from)) {
                continue;
            }
            // The bytes are moved out and the reaction erased before anything runs. Its operations
            // may arm others or fire nested ones, which changes reactions_ and would leave r
            // dangling, and a reaction still listed could fire itself again.
            const std::vector<uint8_t> ops = std::move(r.ops);
            reactions_.erase(reactions_.begin() + static_cast<std::ptrdiff_t>(i));
            // Marks the box as busy for deletable() until its script ends. A layer may be freed
            // meanwhile, so entries are only compared by address and never followed.
            running_.push_back(from);
            Reader in(ops.data(), ops.size());
            while (!in.done()) {
                operation(in, from);
            }
            running_.pop_back();
            return;
        }
    }

    std::thread::id main_;
    std::optional<headless::Host> host_;
    headless::Patcher* patcher_ = nullptr;
    std::vector<Entry> boxes_;
    std::vector<Reaction> reactions_;
    std::vector<const Box*> running_;
    // Each operation on stderr, for reading a finding.
    const bool verbose_ = std::getenv("ZELVANE_FUZZ_VERBOSE") != nullptr;
};

}  // namespace

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::pin_modules();
    return 0;
}

// Host, boxes and reactions start anew for each input, so none carry over from the one before. An
// empty input runs no operation but still idles and closes a host.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in(data, size);
    Session session;
    session.play(in);
    session.close();
    return 0;
}
