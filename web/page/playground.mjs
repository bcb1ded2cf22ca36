// The playground page: a patch in the WebAssembly host, played with the
// browser's own pointer, wheel and keys through the same path as a
// script's steps, its trace beside it.
import { Session, keyOf, modifiersOf, number } from './session.mjs';
import { paintScene } from './paint.mjs';

const $ = (id) => document.getElementById(id);
const canvas = $('patch');
const ctx = canvas.getContext('2d');

// What the page measured, for people and for the browser test.
const stats = { loadMs: 0, frames: [] };
window.playground = { stats };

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

// The trace as the page shows it, filtered by kind.
function showTrace() {
    const kind = $('kind').value;
    const lines = kind ? session.trace.filter((l) => l.startsWith(`${kind} `)) : session.trace;
    $('trace').textContent = lines.join('\n');
    $('trace').scrollTop = $('trace').scrollHeight;
    $('count').textContent = `${session.trace.length} lines`;
    const kinds = new Set(session.trace.map((l) => l.split(' ')[0]));
    const select = $('kind');
    for (const k of kinds) {
        if (![...select.options].some((o) => o.value === k)) {
            select.add(new Option(k, k));
        }
    }
}

function redraw() {
    scene = session.scene();
    const scale = window.devicePixelRatio || 1;
    canvas.style.width = `${scene.width}px`;
    canvas.style.height = `${scene.height}px`;
    canvas.width = Math.ceil(scene.width * scale);
    canvas.height = Math.ceil(scene.height * scale);
    paintScene(ctx, scene, scale);
    window.playground.scene = scene;
}

// A line played as the script's next step; the page redrawn after it.
function play(line) {
    const start = performance.now();
    const r = session.play(line);
    setError(r.ok ? '' : r.error);
    redraw();
    stats.frames.push(performance.now() - start);
    showTrace();
    return r;
}

// The host's clock follows the page's: the time gone since it last moved
// is played as an `advance` step before the next input.
function catchUp() {
    const now = performance.now();
    const gone = Math.round(now - clock);
    if (gone >= 1) {
        clock += gone;
        play(`advance ${gone}`);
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
    catchUp();
    play(line);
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
$('export').addEventListener('click', () => download('session.txt', session.script()));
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
