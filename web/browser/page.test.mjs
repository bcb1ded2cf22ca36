// The playground in a real browser: Debian's chromium, headless, driven by
// puppeteer-core with the browser's own input, against the page served by
// scripts/playground. What the page shows is held to the native runner
// running the script the page exports.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const nativeHost = process.env.ZELVANE_NATIVE_HOST || path.join(root, 'build/default/zelvane-host');
const sharedPatches = path.join(root, '../shared/patches');
// How long a step of the browser may take before the test gives up on it.
const bound = 180000;

// The browser: ZELVANE_CHROMIUM, else chromium on PATH.
function findChromium() {
    if (process.env.ZELVANE_CHROMIUM) {
        return existsSync(process.env.ZELVANE_CHROMIUM) ? process.env.ZELVANE_CHROMIUM : null;
    }
    for (const name of ['chromium', 'chromium-browser']) {
        const r = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' });
        if (r.status === 0 && r.stdout.trim()) {
            return r.stdout.trim();
        }
    }
    return null;
}

let server;
let address;
let browser;
let puppeteer;

before(async () => {
    const chromium = findChromium();
    assert.ok(chromium, 'no browser: install Debian\'s chromium (apt-get install chromium, or scripts/setup), or set ZELVANE_CHROMIUM to one');
    try {
        puppeteer = (await import('puppeteer-core')).default;
    } catch (e) {
        assert.fail(`puppeteer-core is missing: run npm ci in web/ (${e.message})`);
    }
    assert.ok(existsSync(nativeHost), `${nativeHost} is missing: cmake --build --preset default`);
    server = spawn(path.join(root, 'scripts/playground'), ['--port', '0'], { cwd: root, stdio: ['ignore', 'pipe', 'inherit'] });
    address = await new Promise((resolve, reject) => {
        let seen = '';
        server.stdout.on('data', (d) => {
            seen += d;
            const m = /open (http:\/\/127\.0\.0\.1:\d+\/)/.exec(seen);
            if (m) resolve(m[1]);
        });
        server.on('exit', (code) => reject(new Error(`scripts/playground ended (${code}): ${seen}`)));
    });
    // As root Chromium starts only without its sandbox; the others keep it.
    const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--no-first-run', '--disable-quic'];
    if (process.getuid?.() === 0) {
        args.push('--no-sandbox');
    }
    // The bounds are generous: a loaded two-core machine is slow, not wrong.
    browser = await puppeteer.launch({ executablePath: chromium, headless: true, args, timeout: bound,
        protocolTimeout: bound,
        userDataDir: mkdtempSync(path.join(os.tmpdir(), 'zelvane-chromium-')) });
});

after(async () => {
    await browser?.close();
    server?.kill();
});

async function openPage() {
    const page = await browser.newPage();
    const errors = [];
    page.setDefaultTimeout(bound);
    page.on('pageerror', (e) => errors.push(e.message));
    await page.setViewport({ width: 1200, height: 800, deviceScaleFactor: 2 });
    await page.goto(address, { waitUntil: 'load' });
    await page.waitForFunction(() => window.playground?.ready, { timeout: bound });
    return { page, errors };
}

function nativeRun(patch, script) {
    const dir = mkdtempSync(path.join(os.tmpdir(), 'zelvane-browser-'));
    const scriptFile = path.join(dir, 'session.txt');
    const sceneFile = path.join(dir, 'scene.json');
    writeFileSync(scriptFile, script);
    const r = spawnSync(nativeHost, ['run', patch, '--events', scriptFile, '--scene', sceneFile], { encoding: 'utf8' });
    const scene = existsSync(sceneFile) ? JSON.parse(readFileSync(sceneFile, 'utf8')) : null;
    rmSync(dir, { recursive: true });
    return { ...r, scene };
}

// The page's point at patch coordinates: inside the canvas's border.
async function at(page, x, y) {
    const corner = await page.evaluate(() => {
        const c = document.getElementById('patch');
        const r = c.getBoundingClientRect();
        return [r.left + c.clientLeft, r.top + c.clientTop];
    });
    return [corner[0] + x, corner[1] + y];
}

test('a press, a drag, the wheel and keys over the example\'s layer trace as the native runner traces the exported script', async () => {
    const { page, errors } = await openPage();
    await page.mouse.move(...(await at(page, 20, 72)));
    await page.mouse.move(...(await at(page, 60, 72)), { steps: 3 });
    await page.mouse.down();
    await page.mouse.move(...(await at(page, 150, 72)), { steps: 6 });
    await page.mouse.up();
    await page.mouse.wheel({ deltaY: -100 });
    await page.keyboard.down('Shift');
    await page.mouse.wheel({ deltaY: 200 });
    await page.keyboard.up('Shift');
    await page.keyboard.type('ab');
    await page.keyboard.press('ArrowUp');
    const shown = await page.evaluate(() => ({
        trace: window.playground.session.trace,
        script: window.playground.session.script(),
        scene: window.playground.scene,
        text: document.getElementById('trace').textContent,
    }));
    assert.deepEqual(errors, []);
    // Each step where the browser's pointer was, in the patch's units, with
    // the host's modifiers: the left button held from the press, Shift.
    // (The wheel's size is the browser's, a notch as it scales it; up is positive.)
    for (const step of ['move 60 72 0', 'press 60 72 16', 'drag 105 72 16', 'drag 150 72 16', 'release 150 72 0',
        'wheel 150 72 0 [\\d.]+ 0', 'wheel 150 72 0 -[\\d.]+ 2', 'key 97 97 0', 'keyup 98 98 0', 'key -9 0 0']) {
        assert.match(shown.script, new RegExp(`^${step}$`, 'm'), `the script has no ${step}`);
    }
    assert.equal(shown.text, shown.trace.join('\n'), 'the page shows the trace it has');
    const native = nativeRun(path.join(root, 'examples/layer_over_slider.maxpat'), shown.script);
    assert.equal(native.status, 0, native.stderr);
    assert.deepEqual(shown.trace, native.stdout.split('\n').slice(0, -1));
    assert.deepEqual(shown.scene, native.scene);
    await page.close();
});

// A patch dropped onto the page, as the browser hands dropped files over.
async function drop(page, files) {
    await page.evaluate(async (given) => {
        const transfer = new DataTransfer();
        for (const f of given) {
            transfer.items.add(new File([Uint8Array.from(atob(f.data), (c) => c.charCodeAt(0))], f.name));
        }
        const opens = window.playground.opens;
        document.querySelector('main').dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
        while (window.playground.opens === opens) {
            await new Promise((r) => setTimeout(r, 20));
        }
    }, files.map(([name, bytes]) => ({ name, data: Buffer.from(bytes).toString('base64') })));
}

test('a shared real patch dropped onto the page is drawn with no error', async () => {
    const { page, errors } = await openPage();
    const patches = readdirSync(sharedPatches).filter((n) => n.endsWith('.maxpat'));
    assert.ok(patches.length > 0, `no patches in ${sharedPatches}`);
    for (const name of patches) {
        await drop(page, [[name, readFileSync(path.join(sharedPatches, name))]]);
        const state = await page.evaluate(() => ({
            status: document.getElementById('status').textContent,
            error: document.getElementById('error').textContent,
            ops: window.playground.scene.ops.length,
        }));
        assert.equal(state.error, '', name);
        assert.equal(state.status, `${name} open`);
        assert.ok(state.ops > 3, `${name} drew nothing`);
    }
    assert.deepEqual(errors, []);
    await page.close();
});

test('a patch that is not JSON shows the runner\'s message and leaves the open patch as it was', async () => {
    const { page, errors } = await openPage();
    const before = await page.evaluate(() => window.playground.scene);
    const broken = path.join(root, 'web/tests/fixtures/not_json.maxpat');
    const chooser = await page.$('#chooser');
    await chooser.uploadFile(broken);
    await page.waitForFunction(() => window.playground.opens > 1, { timeout: bound });
    const state = await page.evaluate(() => ({
        error: document.getElementById('error').textContent,
        status: document.getElementById('status').textContent,
        scene: window.playground.scene,
    }));
    const native = spawnSync(nativeHost, ['run', 'not_json.maxpat'], { cwd: path.dirname(broken), encoding: 'utf8' });
    assert.equal(`${state.error}\n`, native.stderr);
    assert.equal(state.status, 'layer_over_slider.maxpat open');
    assert.deepEqual(state.scene, before);
    // It still takes input.
    await page.mouse.move(...(await at(page, 60, 72)));
    const script = await page.evaluate(() => window.playground.session.script());
    assert.match(script, /^move 60 72 0$/m);
    assert.deepEqual(errors, []);
    await page.close();
});

// The example padded to `count` boxes with object boxes in rows below it.
function manyBoxes(count) {
    const example = JSON.parse(readFileSync(path.join(root, 'examples/layer_over_slider.maxpat'), 'utf8'));
    const boxes = example.patcher.boxes;
    for (let i = 0; boxes.length < count; i++) {
        boxes.push({ box: { id: `many-${i}`, maxclass: 'newobj', text: `+ ${i}`, numinlets: 2, numoutlets: 1,
            patching_rect: [20 + (i % 20) * 60, 300 + Math.floor(i / 20) * 30, 50, 22] } });
    }
    example.patcher.rect = [0, 0, 1300, 1100];
    return Buffer.from(JSON.stringify(example));
}

// The canvas as the page left it, against the same scene painted whole on
// a fresh canvas: the pixels that differ, and the first of them.
async function pixelsAgainstWholePaint(page) {
    return page.evaluate(() => {
        const c = document.getElementById('patch');
        const shown = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        const fresh = document.createElement('canvas');
        fresh.width = c.width;
        fresh.height = c.height;
        window.playground.paintScene(fresh.getContext('2d'), window.playground.scene, window.playground.scale);
        const whole = fresh.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let differing = 0;
        let first = null;
        for (let i = 0; i < shown.length; i += 4) {
            if (shown[i] !== whole[i] || shown[i + 1] !== whole[i + 1] || shown[i + 2] !== whole[i + 2] ||
                shown[i + 3] !== whole[i + 3]) {
                differing++;
                first ??= [(i / 4) % c.width, Math.floor(i / 4 / c.width)];
            }
        }
        return { differing, first };
    });
}

const gestures = [
    { name: 'the example, dragged over its layer', files: null,
        moves: [[20, 72], [60, 72, 'down'], [150, 72, 'drag'], [150, 72, 'up'], [90, 150], [300, 20]] },
    { name: 'the help patch, the pointer across it', files: [['zelvane.maxhelp', readFileSync(path.join(root, 'help/zelvane.maxhelp'))]],
        moves: [[30, 30], [200, 120], [450, 110, 'down'], [470, 250, 'drag'], [470, 250, 'up'], [100, 300]] },
    { name: 'a patch of 500 boxes, dragged over its layer', files: [['many.maxpat', manyBoxes(500)]],
        moves: [[60, 72, 'down'], [190, 72, 'drag'], [190, 72, 'up'], [400, 500], [30, 1000]] },
];

for (const g of gestures) {
    test(`painted a part at a time, the canvas is the scene painted whole: ${g.name}`, async () => {
        const { page, errors } = await openPage();
        if (g.files) {
            await drop(page, g.files);
        }
        await page.evaluate(() => { window.playground.stats.parts.length = 0; });
        for (const [x, y, button] of g.moves) {
            await page.mouse.move(...(await at(page, x, y)), { steps: 8 });
            if (button === 'down') await page.mouse.down();
            if (button === 'up') await page.mouse.up();
        }
        const shares = await page.evaluate(() => window.playground.stats.parts.map((p) => p.repainted));
        assert.ok(shares.some((s) => s > 0 && s < 1), `no frame was painted in part: ${shares}`);
        assert.deepEqual(await pixelsAgainstWholePaint(page), { differing: 0, first: null });
        assert.deepEqual(errors, []);
        await page.close();
    });
}

// A benchmark, not a check: how long the page takes to load and to play
// and draw each frame of a drag over a patch of 500 boxes. Printed only.
test('figures: load time and frame time of a drag over 500 boxes', async () => {
    const { page } = await openPage();
    const load = await page.evaluate(() => window.playground.stats.loadMs);
    await drop(page, [['many.maxpat', manyBoxes(500)]]);
    await page.evaluate(() => { window.playground.stats.frames.length = 0; window.playground.stats.parts.length = 0; });
    await page.mouse.move(...(await at(page, 60, 72)));
    await page.mouse.down();
    await page.mouse.move(...(await at(page, 190, 72)), { steps: 40 });
    await page.mouse.up();
    const { frames, parts } = await page.evaluate(() => ({
        frames: window.playground.stats.frames.slice(), parts: window.playground.stats.parts.slice(),
    }));
    const median = (values) => {
        const sorted = [...values].sort((a, b) => a - b);
        return sorted[Math.floor(sorted.length / 2)];
    };
    const sorted = [...frames].sort((a, b) => a - b);
    const pick = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))].toFixed(1);
    console.log(`playground: load ${load.toFixed(0)} ms; 500 boxes, ${frames.length} frames: median ${pick(0.5)} ms, 95th ${pick(0.95)} ms, longest ${sorted[sorted.length - 1].toFixed(1)} ms; over 16 ms: frames ${frames.flatMap((f, i) => (f > 16 ? [i + 1] : [])).join(', ') || 'none'}`);
    const names = [...new Set(parts.flatMap((p) => Object.keys(p)))].filter((n) => n !== 'repainted');
    console.log(`playground: a frame's median parts: ${names.map((n) => `${n} ${median(parts.map((p) => p[n] ?? 0)).toFixed(2)}`).join(', ')} ms; the canvas repainted, median ${(100 * median(parts.map((p) => p.repainted))).toFixed(1)}%`);
    const longest = frames.indexOf(sorted[sorted.length - 1]);
    console.log(`playground: the longest frame (${longest + 1} of ${frames.length}), its parts: ${Object.entries(parts[longest]).map(([n, v]) => `${n} ${v.toFixed(2)}`).join(', ')}`);
    assert.ok(frames.length > 0);
    assert.equal(parts.length, frames.length);
    await page.close();
});
