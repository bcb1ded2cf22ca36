// The playground's session, without the page: a patch opened in the
// WebAssembly runner and played a script line at a time, every line kept
// so that what a person did downloads as a script the native runner
// replays to the same trace. Runs in a page and in Node alike.

// The trace's columns are laid out as for a script this long at first (the
// native runner lays them out for its script's own length: the same up to
// here); a session that grows past it is played again laid out for ten
// times as many lines.
export const longestScript = 999;

// The host's modifier bits.
export const modifierBits = {
    command: 1, shift: 2, control: 4, alt: 8, left: 0x10, right: 0x20, middle: 0x40, capsLock: 0x100, autoRepeat: 0x200,
};

// The host's codes of the keys that have no character of their own.
export const keyCodes = {
    ' ': -2, Escape: -3, Enter: -4, Tab: -5, Delete: -6, Backspace: -7, Insert: -8,
    ArrowUp: -9, ArrowDown: -10, ArrowLeft: -11, ArrowRight: -12,
};
const keyCharacters = { ' ': 32, Escape: 27, Enter: 13, Tab: 9, Delete: 127, Backspace: 8 };

// A browser's event's modifiers as the host gets them from a Windows
// keyboard: Ctrl is the command key; the buttons held while the pointer
// moves (a press names the button that went down).
export function modifiersOf(event, button) {
    let bits = 0;
    if (event.ctrlKey) bits |= modifierBits.command;
    if (event.shiftKey) bits |= modifierBits.shift;
    if (event.altKey) bits |= modifierBits.alt;
    if (event.getModifierState?.('CapsLock')) bits |= modifierBits.capsLock;
    if (event.repeat) bits |= modifierBits.autoRepeat;
    const buttons = button === undefined ? event.buttons ?? 0 : [1, 4, 2][button] ?? 0;
    if (buttons & 1) bits |= modifierBits.left;
    if (buttons & 2) bits |= modifierBits.right;
    if (buttons & 4) bits |= modifierBits.middle;
    return bits;
}

// A key as the host's key code and character, or null for a key the host
// is not told of (a modifier alone).
export function keyOf(event) {
    if (event.key in keyCodes) {
        return { code: keyCodes[event.key], character: keyCharacters[event.key] ?? 0 };
    }
    const chars = [...event.key];
    if (chars.length !== 1) {
        return null;
    }
    const character = chars[0].codePointAt(0);
    return { code: character, character };
}

// A number as the script writes it: whole numbers plainly, else to three
// places, which the script reads back as the same number.
export function number(v) {
    const r = Math.round(v * 1000) / 1000;
    return Object.is(r, -0) ? '0' : String(r);
}

export class Session {
    constructor(module) {
        this.module = module;
        this.lines = [];
        this.trace = [];
        this.open = null;
        this.clocks = false;
        this.folders = 0;
        this.header = [];
    }

    call(name, types, args) {
        return JSON.parse(this.module.ccall(name, 'string', types, args));
    }

    // Opens a patch from its file and the files it names (name -> bytes or
    // text), each written beside it; the patch before stays open when this
    // one fails, with the runner's own message.
    openPatch(name, files, { presentation = false, inLive = false } = {}) {
        const FS = this.module.FS;
        const folder = `/patches/${++this.folders}`;
        FS.mkdirTree(folder);
        for (const [file, data] of Object.entries(files)) {
            FS.writeFile(`${folder}/${file}`, data);
        }
        FS.chdir(folder);
        const r = this.begin(name, presentation, inLive, longestScript);
        if (!r.ok) {
            // A patch that failed once its host was made took the one before with it.
            if (r.kept === false) {
                this.open = null;
                this.lines = [];
            }
            return r;
        }
        this.open = { name, folder, presentation, inLive };
        // A case's header gives `zelvane-host test` the run's options; the
        // steps are numbered after it, as the runner numbers them.
        const flags = flagsOf(this.open);
        this.header = flags ? [`# zelvane-host:${flags}`] : [];
        return r;
    }

    // The patch in the current folder opened in the module, the trace's
    // columns laid out for a script of `lastLine` lines; the session's
    // steps and trace begun anew when it opens.
    begin(name, presentation, inLive, lastLine) {
        const r = this.call('page_open', ['string', 'number', 'number', 'number'],
            [name, presentation ? 1 : 0, inLive ? 1 : 0, lastLine]);
        if (r.ok) {
            this.layoutFor = lastLine;
            this.lines = [];
            this.trace = splitLines(r.trace);
            this.clocks = r.clocks;
        }
        return r;
    }

    // The line as the script's next line: kept when it played.
    play(line) {
        if (this.nextLine() > this.layoutFor) {
            this.relayout(this.layoutFor * 10 + 9);
        }
        return this.playOne(line);
    }

    playOne(line) {
        const r = this.call('page_play', ['string', 'number'], [line, this.nextLine()]);
        this.trace.push(...splitLines(r.trace ?? ''));
        if (r.ok) {
            this.lines.push(line);
        }
        this.clocks = r.clocks ?? this.clocks;
        return r;
    }

    // The script's line number of the next step.
    nextLine() {
        return this.header.length + this.lines.length + 1;
    }

    // The patch opened again and every kept line played again, the trace's
    // columns laid out for a script of `lastLine` lines: the same host, the
    // same steps, so the same state, and the trace the native runner gives
    // a script that long.
    relayout(lastLine) {
        const { name, folder, presentation, inLive } = this.open;
        const lines = this.lines;
        this.module.FS.chdir(folder);
        const r = this.begin(name, presentation, inLive, lastLine);
        if (!r.ok) {
            throw new Error(`${name} no longer opens: ${r.error}`);
        }
        for (const l of lines) {
            this.playOne(l);
        }
    }

    // The scene now; `sceneTimes` says where its time went, in
    // milliseconds: made and written as JSON in the module, copied out of
    // it, parsed.
    scene() {
        const began = performance.now();
        const text = this.module.ccall('page_scene', 'string', [], []);
        const called = performance.now();
        const scene = JSON.parse(text);
        const parsed = performance.now();
        const inside = this.call('page_scene_times', [], []);
        this.sceneTimes = { make: inside.make, write: inside.write, copy: called - began - inside.make - inside.write,
            parse: parsed - called };
        return scene;
    }

    // The patch as it now stands, written by the runner's saver.
    saved() {
        const out = `${this.open.folder}/.saved.maxpat`;
        const r = this.call('page_save', ['string'], [out]);
        if (!r.ok) {
            throw new Error(r.error);
        }
        return this.module.FS.readFile(out, { encoding: 'utf8' });
    }

    // What the person did, as a script (`zelvane-host run PATCH --events`):
    // with the patch beside it under its own name, a case of
    // `zelvane-host test`, whose header holds the run's options.
    script() {
        return [...this.header, ...this.lines].map((l) => `${l}\n`).join('');
    }

    // The case's name: the patch's, so that the case finds it beside its script.
    caseName() {
        return (this.open?.name ?? 'session').replace(/\.(maxpat|maxhelp|json)$/i, '');
    }

    // The trace `zelvane-host test` holds the script's run to: the script
    // played again, which the page shows, and what the run says at its end,
    // heard by closing that; then played once more for the person to go on.
    expected() {
        this.relayout(this.layoutFor);
        const played = this.trace;
        const closing = splitLines(this.call('page_close', [], []).trace ?? '');
        this.relayout(this.layoutFor);
        return [...played, ...closing].map((l) => `${l}\n`).join('');
    }

    // The commands that replay the script to the same trace.
    command() {
        const name = this.caseName();
        return `zelvane-host run ${this.open?.name ?? 'PATCH'} --events ${name}.txt${flagsOf(this.open)}` +
            `   or, with ${name}.expected beside it:   zelvane-host test ${name}.txt`;
    }

    // Ends the patch as the runner ends a run: what closing says is traced.
    close() {
        const r = this.call('page_close', [], []);
        this.trace.push(...splitLines(r.trace ?? ''));
        this.open = null;
        return r;
    }
}

// The runner's options a session was opened with, as its command line gives them.
function flagsOf(open) {
    return [open?.presentation ? ' --presentation' : '', open?.inLive ? ' --in-live' : ''].join('');
}

function splitLines(text) {
    const lines = text.split('\n');
    if (lines.length && lines[lines.length - 1] === '') {
        lines.pop();
    }
    return lines;
}
