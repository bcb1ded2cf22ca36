// The playground page: a patch in the WebAssembly host, played with the
// browser's own pointer, wheel and keys through the same path as a
// script's steps, its trace beside it.
import { Session, keyOf, modifiersOf, number } from './session.mjs';
import { Painter, paintScene } from './paint.mjs';

const $ = (id) => document.getElementById(id);
const canvas = $('patch');
const ctx = canvas.getContext('2d');
const painter = new Painter(ctx);

// What the page measured, for people and for the browser test: each
// frame's time, and beside it where it went (`parts`, in milliseconds).
const stats = { loadMs: 0, frames: [], parts: [] };
// The whole scene painted afresh, for the browser test to hold the
// canvas, painted a part at a time, against.
window.playground = { stats, paintScene };

const switchNames = [
    'pass_mousedown', 'pass_mouseup', 'pass_mousedrag', 'pass_mouseenter', 'pass_mouseleave', 'pass_mousemove',
    'pass_mousedoubleclick', 'pass_mousewheel', 'pass_focusgained', 'pass_focuslost', 'pass_key', 'pass_keyup',
    'out_mousedown', 'out_mouseup', 'out_mousedrag', 'out_mouseenter', 'out_mouseleave', 'out_mousemove',
    'out_mousedoubleclick', 'out_mousewheel', 'out_focusgained', 'out_focuslost', 'out_mousedragdelta', 'out_key',
    'out_keyup', 'ignorewheel', 'draghide', 'dragdelta', 'wheel_delta_clip', 'force_shift_drag',
];
const switchDefaults = { ignorewheel: 0, draghide: 0, dragdelta: 0, wheel_delta_clip: 0, force_shift_drag: 0 };

let session = null;
let scene = null;
let opened = null;  // { name, files } of the patch open
let clock = 0;      // the page's time the host's clock stands at
let pressed = false;

function setStatus(text) { $('status').textContent = text; }
function setError(text) { $('error').textContent = text ?? ''; }

// The trace as the page shows it, filtered by kind: what came since it was
// last shown is added to it, the whole only when the kind or the patch
// changes.
let traceShown = { lines: null, count: 0, kind: '', any: false, kinds: new Set() };

function showTrace() {
    const kind = $('kind').value;
    const all = session.trace;
    const pre = $('trace');
    const chosen = (lines) => (kind ? lines.filter((l) => l.startsWith(`${kind} `)) : lines);
    let fresh;
    if (traceShown.lines !== all || traceShown.kind !== kind || traceShown.count > all.length) {
        const lines = chosen(all);
        pre.textContent = lines.join('\n');
        if (traceShown.lines !== all) {
            traceShown.kinds = new Set();
        }
        traceShown = { lines: all, count: all.length, kind, any: lines.length > 0, kinds: traceShown.kinds };
        fresh = all;
    } else {
        fresh = all.slice(traceShown.count);
        const lines = chosen(fresh);
        if (lines.length) {
            pre.append(`${traceShown.any ? '\n' : ''}${lines.join('\n')}`);
            traceShown.any = true;
        }
        traceShown.count = all.length;
    }
    pre.scrollTop = pre.scrollHeight;
    $('count').textContent = `${all.length} lines`;
    const select = $('kind');
    for (const line of fresh) {
        const k = line.split(' ')[0];
        if (!traceShown.kinds.has(k)) {
            traceShown.kinds.add(k);
            if (![...select.options].some((o) => o.value === k)) {
                select.add(new Option(k, k));
            }
        }
    }
}

function redraw(parts = {}) {
    scene = session.scene();
    Object.assign(parts, session.sceneTimes);
    const painting = performance.now();
    const scale = window.devicePixelRatio || 1;
    // A new size only when it changes: the scene paints its whole ground.
    const width = Math.ceil(scene.width * scale);
    const height = Math.ceil(scene.height * scale);
    if (canvas.width !== width || canvas.height !== height) {
        canvas.style.width = `${scene.width}px`;
        canvas.style.height = `${scene.height}px`;
        canvas.width = width;
        canvas.height = height;
    }
    parts.repainted = painter.paint(scene, scale);
    parts.compare = painter.compareMs;
    parts.paint = performance.now() - painting - parts.compare;
    window.playground.scene = scene;
    window.playground.scale = scale;
}

// A line played as the script's next step.
function step(line) {
    const r = session.play(line);
    setError(r.ok ? '' : r.error);
    return r;
}

// The lines played in order, then the page redrawn once: one frame.
function frame(lines) {
    const start = performance.now();
    let r = null;
    for (const line of lines) {
        r = step(line);
    }
    const parts = { play: performance.now() - start };
    redraw(parts);
    const tracing = performance.now();
    showTrace();
    const end = performance.now();
    parts.trace = end - tracing;
    stats.frames.push(end - start);
    stats.parts.push(parts);
    return r;
}

// The host's clock follows the page's: the time gone since it last moved
// is played as an `advance` step before the next input.
function elapsed() {
    const now = performance.now();
    const gone = Math.round(now - clock);
    if (gone < 1) {
        return [];
    }
    clock += gone;
    return [`advance ${gone}`];
}

function catchUp() {
    const lines = elapsed();
    if (lines.length) {
        frame(lines);
    }
}

// A point of the canvas in the patch's units (CSS pixels inside its
// border, whatever the screen's density), rounded to whole units.
function pointOf(event) {
    const r = canvas.getBoundingClientRect();
    const x = ((event.clientX - r.left - canvas.clientLeft) * scene.width) / canvas.clientWidth;
    const y = ((event.clientY - r.top - canvas.clientTop) * scene.height) / canvas.clientHeight;
    return `${number(Math.round(x))} ${number(Math.round(y))}`;
}

function input(line) {
    frame([...elapsed(), line]);
}

canvas.addEventListener('pointerdown', (e) => {
    canvas.focus();
    canvas.setPointerCapture(e.pointerId);
    pressed = true;
    input(`press ${pointOf(e)} ${modifiersOf(e, e.button)}`);
    e.preventDefault();
});
canvas.addEventListener('pointermove', (e) => {
    input(`${pressed ? 'drag' : 'move'} ${pointOf(e)} ${modifiersOf(e)}`);
});
canvas.addEventListener('pointerup', (e) => {
    if (!pressed) return;
    pressed = false;
    input(`release ${pointOf(e)} ${modifiersOf(e)}`);
});
canvas.addEventListener('dblclick', (e) => input(`doubleclick ${pointOf(e)} ${modifiersOf(e)}`));
canvas.addEventListener('wheel', (e) => {
    e.preventDefault();
    // The host's wheel steps: one a notch, up positive.
    const unit = e.deltaMode === 0 ? 100 : e.deltaMode === 1 ? 3 : 1;
    input(`wheel ${pointOf(e)} ${number(-e.deltaX / unit)} ${number(-e.deltaY / unit)} ${modifiersOf(e)}`);
}, { passive: false });
canvas.addEventListener('contextmenu', (e) => e.preventDefault());
for (const [type, step] of [['keydown', 'key'], ['keyup', 'keyup']]) {
    canvas.addEventListener(type, (e) => {
        const key = keyOf(e);
        if (!key) return;
        e.preventDefault();
        input(`${step} ${key.code} ${key.character} ${modifiersOf(e)}`);
    });
}

// Clocks run on their own: the host's time follows the page's while any
// clock is set.
setInterval(() => {
    if (session?.open && session.clocks && !pressed) {
        catchUp();
    }
}, 40);

function layerBoxes(patchText) {
    try {
        const boxes = JSON.parse(patchText).patcher?.boxes ?? [];
        return boxes.map((b) => b.box).filter((b) => b && (b.maxclass === 'zelvane' ||
            (b.maxclass === 'newobj' && /^zelvane(\s|$)/.test(b.text ?? ''))));
    } catch {
        return [];
    }
}

// The layer's switches, as the file saved them (else their defaults); a
// change is a `send` step, kept in the script like any other.
function showSwitches(patchText) {
    const holder = $('switches');
    holder.replaceChildren();
    for (const box of layerBoxes(patchText)) {
        const name = box.varname ?? box.id;
        const set = document.createElement('fieldset');
        set.append(Object.assign(document.createElement('legend'), { textContent: `${name} switches` }));
        for (const s of switchNames) {
            const label = document.createElement('label');
            const tick = Object.assign(document.createElement('input'), { type: 'checkbox' });
            tick.checked = Number(box[s] ?? switchDefaults[s] ?? 1) !== 0;
            tick.addEventListener('change', () => input(`send ${name} ${s} ${tick.checked ? 1 : 0}`));
            label.append(tick, ` ${s}`);
            set.append(label);
        }
        holder.append(set);
    }
}

function patchTextOf(files, name) {
    const data = files[name];
    return typeof data === 'string' ? data : new TextDecoder().decode(data);
}

// Opens a patch with the files it names; a patch that fails leaves the
// open one as it was, and says why as the runner does.
function openPatch(name, files) {
    const r = session.openPatch(name, files, { presentation: $('presentation').checked, inLive: $('live').checked });
    window.playground.opens = (window.playground.opens ?? 0) + 1;
    if (!r.ok) {
        setError(r.error);
        if (!session.open) {
            opened = null;
            setStatus('no patch open');
        }
        return false;
    }
    setError('');
    opened = { name, files };
    clock = performance.now();
    $('kind').replaceChildren(new Option('every kind', ''));
    $('command').textContent = session.command();
    showSwitches(patchTextOf(files, name));
    redraw();
    // The same scene again, a few times: the page's own code is made fast
    // by the browser as it runs, so the first input is not the slow one.
    for (let i = 0; i < 3; i++) {
        redraw();
    }
    showTrace();
    setStatus(`${name} open`);
    return true;
}

async function openBundled(entry) {
    const files = {};
    await Promise.all([entry.patch, ...entry.files].map(async (f) => {
        const data = new Uint8Array(await (await fetch(f)).arrayBuffer());
        files[f.split('/').pop()] = data;
    }));
    return openPatch(entry.patch.split('/').pop(), files);
}

async function openDropped(list) {
    const files = {};
    let patch = null;
    for (const f of list) {
        files[f.name] = new Uint8Array(await f.arrayBuffer());
        if (!patch && /\.(maxpat|maxhelp|json)$/i.test(f.name)) {
            patch = f.name;
        }
    }
    if (!patch) {
        window.playground.opens = (window.playground.opens ?? 0) + 1;
        setError('no patch among the files (.maxpat, .maxhelp or .json)');
        return false;
    }
    return openPatch(patch, files);
}

function download(name, text) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    a.download = name;
    a.click();
    setTimeout(() => URL.revokeObjectURL(a.href), 1000);
}

$('kind').addEventListener('change', showTrace);
$('chooser').addEventListener('change', (e) => openDropped([...e.target.files]));
for (const id of ['presentation', 'live']) {
    $(id).addEventListener('change', () => opened && openPatch(opened.name, opened.files));
}
$('save').addEventListener('click', () => download(opened.name, session.saved()));
$('export').addEventListener('click', () => download(`${session.caseName()}.txt`, session.script()));
$('expected').addEventListener('click', () => {
    download(`${session.caseName()}.expected`, session.expected());
    redraw();
    showTrace();
});
const main = document.querySelector('main');
main.addEventListener('dragover', (e) => { e.preventDefault(); main.classList.add('dropping'); });
main.addEventListener('dragleave', () => main.classList.remove('dropping'));
main.addEventListener('drop', (e) => {
    e.preventDefault();
    main.classList.remove('dropping');
    openDropped([...e.dataTransfer.files]);
});

async function start() {
    const began = performance.now();
    session = new Session(await window.createZelvane({ print: () => {}, printErr: () => {} }));
    const bundled = await (await fetch('bundled.json')).json();
    const select = $('bundled');
    bundled.forEach((b, i) => select.add(new Option(b.title, String(i))));
    select.addEventListener('change', () => openBundled(bundled[Number(select.value)]));
    await openBundled(bundled[0]);
    stats.loadMs = performance.now() - began;
    window.playground.session = session;
    window.playground.openDropped = openDropped;
    window.playground.ready = true;
    canvas.focus();
}

start().catch((e) => setError(String(e?.stack ?? e)));
