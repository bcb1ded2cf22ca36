// The WebAssembly runner (the web preset, run by Node) against the native
// runner (the default preset): the same patch and script give the same
// trace, the same errors and the same exit status.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const nativeHost = process.env.ZELVANE_NATIVE_HOST || path.join(root, 'build/default/zelvane-host');
const webHost = process.env.ZELVANE_WEB_HOST || path.join(root, 'build/web/zelvane-host.js');
const fixtures = path.join(root, 'web/tests/fixtures');

function runNative(args) {
    return spawnSync(nativeHost, args, { cwd: root, encoding: 'utf8' });
}

// Node 20 fetches the module's file unless told not to; the file system
// is the one the program sees.
function runWeb(args) {
    return spawnSync(process.execPath, ['--no-experimental-fetch', webHost, ...args], { cwd: root, encoding: 'utf8' });
}

const cases = [
    { name: 'the bundled example', args: ['run', 'examples/layer_over_slider.maxpat', '--events', 'examples/layer_over_slider.txt'] },
    { name: 'the help patch as its case plays it', args: ['run', 'help/zelvane.maxhelp', '--events', 'cases/help.txt'] },
    { name: 'the example traced as JSON lines', args: ['run', 'examples/layer_over_slider.maxpat', '--events', 'examples/layer_over_slider.txt', '--trace', 'jsonl'] },
    { name: 'numbers, clocks and queues', args: ['run', path.join(fixtures, 'numbers.maxpat'), '--events', path.join(fixtures, 'numbers.txt')] },
    { name: 'numbers as JSON lines', args: ['run', path.join(fixtures, 'numbers.maxpat'), '--events', path.join(fixtures, 'numbers.txt'), '--trace', 'jsonl'] },
    { name: 'the example\'s scene at its end', args: ['run', 'examples/layer_over_slider.maxpat', '--events', 'examples/layer_over_slider.txt'], scene: true },
    { name: 'the help patch\'s scene at its end', args: ['run', 'help/zelvane.maxhelp', '--events', 'cases/help.txt'], scene: true },
    { name: 'a patch that is not JSON', args: ['run', path.join(fixtures, 'not_json.maxpat')], failing: true },
    { name: 'a script with a wrong number', args: ['run', 'examples/layer_over_slider.maxpat', '--events', path.join(fixtures, 'bad_number.txt')], failing: true },
];

test('both runners are built', () => {
    assert.ok(existsSync(nativeHost), `${nativeHost} is missing: cmake --build --preset default`);
    assert.ok(existsSync(webHost), `${webHost} is missing: cmake --preset web && cmake --build --preset web`);
});

for (const c of cases) {
    test(`the WebAssembly runner agrees with the native one: ${c.name}`, () => {
        const dir = mkdtempSync(path.join(os.tmpdir(), 'zelvane-smoke-'));
        const scenes = [path.join(dir, 'native.json'), path.join(dir, 'web.json')];
        const native = runNative(c.scene ? [...c.args, '--scene', scenes[0]] : c.args);
        const web = runWeb(c.scene ? [...c.args, '--scene', scenes[1]] : c.args);
        if (c.scene) {
            const [a, b] = scenes.map((f) => readFileSync(f, 'utf8'));
            rmSync(dir, { recursive: true });
            assert.ok(JSON.parse(a).ops.length > 0, 'the native scene is empty');
            assert.equal(b, a);
        } else {
            rmSync(dir, { recursive: true });
        }
        assert.equal(native.error, undefined, String(native.error));
        assert.equal(web.error, undefined, String(web.error));
        assert.equal(native.status, c.failing ? 1 : 0, `native runner: ${native.stderr}`);
        assert.ok(native.stdout.length > 0 || native.stderr.length > 0, 'the native runner said nothing');
        assert.deepEqual(web.stdout.split('\n'), native.stdout.split('\n'));
        assert.equal(web.stderr, native.stderr);
        assert.equal(web.status, native.status);
    });
}
