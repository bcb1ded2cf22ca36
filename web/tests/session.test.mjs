// The page's session (web/page/session.mjs over the WebAssembly page
// program), driven in Node as the page drives it: the script it exports
// replays in the native runner to the very trace it showed, and the scene
// it paints last is the native runner's scene at the script's end.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { Session } from '../page/session.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const nativeHost = process.env.ZELVANE_NATIVE_HOST || path.join(root, 'build/default/zelvane-host');
const pageProgram = process.env.ZELVANE_PAGE_PROGRAM || path.join(root, 'build/web/page/zelvane-page.js');
const fixtures = path.join(root, 'web/tests/fixtures');

async function newSession() {
    assert.ok(existsSync(pageProgram), `${pageProgram} is missing: cmake --build --preset web`);
    const createZelvane = createRequire(import.meta.url)(pageProgram);
    return new Session(await createZelvane({ print: () => {}, printErr: () => {} }));
}

// The patch and every picture of its folder, as the page hands them over.
function filesOf(patch) {
    const folder = path.dirname(patch);
    const files = { [path.basename(patch)]: readFileSync(patch) };
    for (const f of readdirSync(folder).filter((n) => n.endsWith('.png'))) {
        files[f] = readFileSync(path.join(folder, f));
    }
    return files;
}

function steps(scriptFile) {
    return readFileSync(scriptFile, 'utf8').split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith('#'));
}

function nativeRun(patch, script, flags) {
    const dir = mkdtempSync(path.join(os.tmpdir(), 'zelvane-session-'));
    const scriptFile = path.join(dir, 'session.txt');
    const sceneFile = path.join(dir, 'scene.json');
    writeFileSync(scriptFile, script);
    const r = spawnSync(nativeHost, ['run', patch, '--events', scriptFile, '--scene', sceneFile, ...flags], { encoding: 'utf8' });
    const scene = existsSync(sceneFile) ? JSON.parse(readFileSync(sceneFile, 'utf8')) : null;
    rmSync(dir, { recursive: true });
    return { ...r, scene };
}

const cases = [
    { name: 'the bundled example', patch: path.join(root, 'examples/layer_over_slider.maxpat'), lines: steps(path.join(root, 'examples/layer_over_slider.txt')) },
    { name: 'the help patch', patch: path.join(root, 'help/zelvane.maxhelp'), lines: steps(path.join(root, 'cases/help.txt')) },
    { name: 'clocks run by advance steps', patch: path.join(fixtures, 'numbers.maxpat'), lines: ['send m 1', 'advance 30', 'move 10 10', 'advance 47', 'send m 0'] },
    { name: 'a patch shown in presentation', patch: path.join(root, 'tests/tools/patches/presented.maxpat'), options: { presentation: true }, lines: ['move 30 30', 'press 30 30', 'drag 40 35', 'release 40 35'] },
    // Past 999 lines the runner's second column is one wider: the page plays the session again so.
    { name: 'a session longer than the first layout of the trace', patch: path.join(root, 'examples/layer_over_slider.maxpat'),
        lines: Array.from({ length: 1004 }, (_, i) => (i % 2 ? `move ${40 + (i % 50)} 72` : `advance ${1 + (i % 7)}`)) },
    { name: 'a patch run inside Live', patch: path.join(root, 'examples/layer_over_slider.maxpat'), options: { inLive: true }, lines: ['move 80 72', 'press 80 72 16', 'drag 120 72 16', 'release 120 72', 'wheel 100 72 0 -1.5 2', 'key 97 97', 'keyup 97 97'] },
];

for (const c of cases) {
    test(`the exported script replays natively to the page's trace and scene: ${c.name}`, async () => {
        const session = await newSession();
        const opened = session.openPatch(path.basename(c.patch), filesOf(c.patch), c.options);
        assert.ok(opened.ok, opened.error);
        for (const line of c.lines) {
            const r = session.play(line);
            assert.ok(r.ok, `${line}: ${r.error}`);
        }
        const expected = session.expected();
        const caseName = session.caseName();
        const scene = session.scene();
        session.close();
        const flags = [c.options?.presentation ? '--presentation' : null, c.options?.inLive ? '--in-live' : null].filter(Boolean);
        const native = nativeRun(c.patch, session.script(), flags);
        assert.equal(native.status, 0, native.stderr);
        assert.ok(session.trace.length > c.lines.length, 'the page traced little');
        assert.deepEqual(session.trace, native.stdout.split('\n').slice(0, -1));
        assert.deepEqual(scene, native.scene);
        // The script and the trace downloaded beside the patch are a case the native runner passes.
        assert.equal(expected, native.stdout);
        const dir = mkdtempSync(path.join(os.tmpdir(), 'zelvane-case-'));
        for (const [name, data] of Object.entries(filesOf(c.patch))) {
            writeFileSync(path.join(dir, name), data);
        }
        writeFileSync(path.join(dir, `${caseName}.txt`), session.script());
        writeFileSync(path.join(dir, `${caseName}.expected`), expected);
        const run = spawnSync(nativeHost, ['test', path.join(dir, `${caseName}.txt`)], { encoding: 'utf8' });
        rmSync(dir, { recursive: true });
        assert.equal(run.status, 0, run.stdout + run.stderr);
        assert.match(run.stdout, /^1 passed, 0 failed$/m);
    });
}

test('a patch that is not JSON gives the runner\'s message and leaves the patch before it open', async () => {
    const session = await newSession();
    const example = path.join(root, 'examples/layer_over_slider.maxpat');
    assert.ok(session.openPatch('layer_over_slider.maxpat', filesOf(example)).ok);
    const before = session.scene();
    const broken = path.join(fixtures, 'not_json.maxpat');
    const r = session.openPatch('not_json.maxpat', { 'not_json.maxpat': readFileSync(broken) });
    assert.equal(r.ok, false);
    const native = spawnSync(nativeHost, ['run', 'not_json.maxpat'], { cwd: fixtures, encoding: 'utf8' });
    assert.equal(native.status, 1);
    assert.equal(`${r.error}\n`, native.stderr);
    assert.deepEqual(session.scene(), before);
    assert.ok(session.play('move 60 72').ok, 'the example still takes input');
});

test('a step the runner refuses is told and left out of the script', async () => {
    const session = await newSession();
    const example = path.join(root, 'examples/layer_over_slider.maxpat');
    assert.ok(session.openPatch('layer_over_slider.maxpat', filesOf(example)).ok);
    assert.ok(session.play('move 20 72').ok);
    const refused = session.play('send nobody bang');
    assert.equal(refused.ok, false);
    assert.equal(refused.error, 'script:2: no box named "nobody"');
    assert.ok(session.play('move 60 72').ok);
    assert.equal(session.script(), 'move 20 72\nmove 60 72\n');
});
