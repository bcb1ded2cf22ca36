// What the page repaints after a frame: the scene's groups, the places
// where the next scene differs from the last, and the one rectangle
// repainted. The pixels themselves are held to a whole repaint in the
// browser test.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { damageOf, groupsOf, repaintedRect } from '../page/paint.mjs';

const ground = [['colour', 0.96, 0.96, 0.95, 1], ['paint']];

function objectBox(x, y, w, h, text) {
    return [
        ['colour', 0.88, 0.89, 0.9, 1], ['rectangle', x, y, w, h], ['fill_preserve'], ['colour', 0.2, 0.2, 0.22, 1],
        ['line_width', 1], ['stroke'],
        ['save'], ['rectangle', x, y, w, h], ['clip'], ['colour', 0.2, 0.2, 0.22, 1], ['text', x + 3, y + 2, [text]],
        ['restore'],
    ];
}

function cord(x0, y0, x1, y1, colour = true) {
    return [...(colour ? [['colour', 0.35, 0.35, 0.38, 1]] : []), ['line_width', 1.2], ['move_to', x0, y0],
        ['line_to', x1, y1], ['stroke']];
}

const scene = (...parts) => ({ ops: [...ground, ...parts.flat()] });

function within(outer, inner) {
    return outer[0] <= inner[0] && outer[1] <= inner[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
}

test('a scene falls into groups that begin with no save, clip, translation or path open', () => {
    const s = scene(objectBox(10, 20, 60, 22, 'metro 100'), cord(14, 42, 14, 80),
        [['save'], ['rectangle', 100, 100, 50, 50], ['clip'], ['translate', 100, 100], ...cord(0, 0, 10, 10), ['restore']]);
    const groups = groupsOf(s.ops);
    assert.deepEqual(groups.map((g) => [g.first, g.end]), [[0, 2], [2, 8], [8, 14], [14, 19], [19, 29]]);
    // The text reaches only as far as its box's clip; the frame is filled and stroked, so it is hard.
    const [, frame, text, line, clipped] = groups;
    assert.ok(within([4, 14, 76, 48], frame.hard) && within(frame.hard, [9.5, 19.5, 70.5, 42.5]), String(frame.hard));
    assert.equal(text.hard, null);
    assert.ok(text.places.every((p) => within([9, 19, 71, 43], p)), JSON.stringify(text.places));
    assert.ok(within(line.hard, [14, 42, 14, 80]));
    // The cord inside the clip is moved by the translation and cut by the clip.
    assert.ok(within([99, 99, 151, 151], clipped.hard) && within(clipped.hard, [100, 100, 110, 110]), String(clipped.hard));
    // Each group knows the state it begins with.
    assert.deepEqual(line.state, { colour: [0.2, 0.2, 0.22, 1], lineWidth: 1, dash: null });
});

// What a class drew, as the scene gives it: cut to its box, begun in black.
function classCalls(x, y, w, h, calls) {
    return [['save'], ['rectangle', x, y, w, h], ['clip'], ['translate', x, y], ['new_path'], ['colour', 0, 0, 0, 1],
        ['line_width', 1], ...calls, ['restore']];
}

test('a path a class leaves open is the next group\'s: the cord after it strokes it too, outside the class\'s clip', () => {
    const groups = groupsOf([...ground, ...classCalls(10, 10, 20, 20, [['move_to', 1, 1], ['line_to', 5, 5]]),
        ...cord(0, 0, 5, 5)]);
    assert.equal(groups.length, 2);
    assert.ok(within(groups[1].hard, [11, 11, 15, 15]), String(groups[1].hard));
    assert.ok(within(groups[1].hard, [0, 0, 5, 5]), String(groups[1].hard));
});

test('the shapes a class draws reach as far as their extents, cut to its box', () => {
    const shapes = [
        { call: ['arc', 10, 10, 4, 0, 3.2], reach: [16, 16, 24, 24] },
        { call: ['ellipse', 2, 3, 10, 6], reach: [12, 13, 22, 19] },
        { call: ['rounded_rectangle', 2, 3, 10, 6, 4, 4], reach: [12, 13, 22, 19] },
    ];
    for (const { call, reach } of shapes) {
        const [, drawn] = groupsOf([...ground, ...classCalls(10, 10, 100, 100, [call, ['fill']])]);
        assert.ok(within(drawn.hard, reach) && within(grownBy(reach, 2), drawn.hard), `${call[0]}: ${drawn.hard}`);
        const [, cut] = groupsOf([...ground, ...classCalls(10, 10, 5, 5, [call, ['fill']])]);
        assert.ok(within([9, 9, 16, 16], cut.hard), `${call[0]} cut: ${cut.hard}`);
    }
});

function grownBy(r, by) {
    return [r[0] - by, r[1] - by, r[2] + by, r[3] + by];
}

const before = scene(objectBox(10, 20, 60, 22, 'a'), objectBox(200, 20, 60, 22, 'b'), cord(14, 300, 30, 320));

const damages = [
    { name: 'the same scene', next: before, covers: [], empty: true },
    { name: 'a box moved', next: scene(objectBox(10, 120, 60, 22, 'a'), objectBox(200, 20, 60, 22, 'b'), cord(14, 300, 30, 320)),
        covers: [[10, 20, 70, 42], [10, 120, 70, 142]], spares: [200, 20, 260, 42] },
    { name: 'a text changed', next: scene(objectBox(10, 20, 60, 22, 'a'), objectBox(200, 20, 60, 22, 'c'), cord(14, 300, 30, 320)),
        covers: [[200, 20, 260, 42]], spares: [10, 20, 70, 42] },
    { name: 'a group more at the end', next: scene(objectBox(10, 20, 60, 22, 'a'), objectBox(200, 20, 60, 22, 'b'),
        cord(14, 300, 30, 320), cord(300, 300, 310, 310)), covers: [[300, 300, 310, 310]], spares: [10, 20, 70, 42] },
];

for (const c of damages) {
    test(`the damage of the next scene: ${c.name}`, () => {
        const places = damageOf(before, groupsOf(before.ops), c.next, groupsOf(c.next.ops));
        assert.equal(places.length === 0, Boolean(c.empty), JSON.stringify(places));
        const rect = repaintedRect(groupsOf(c.next.ops), places);
        for (const r of c.covers) {
            assert.ok(within(rect, r), `${rect} leaves out ${r}`);
        }
        if (c.spares) {
            const [x0, y0, x1, y1] = c.spares;
            assert.ok(!(rect[0] < x1 && x0 < rect[2] && rect[1] < y1 && y0 < rect[3]), `${rect} takes in ${c.spares}`);
        }
    });
}

test('a colour that flows into the next group damages it too', () => {
    // The second cord sets no colour of its own: it strokes in the first one's.
    const make = (colour) => ({ ops: [...ground, ['colour', ...colour], ['rectangle', 0, 0, 5, 5], ['fill'],
        ...cord(100, 100, 120, 120, false)] });
    const last = make([1, 0, 0, 1]);
    const next = make([0, 0, 1, 1]);
    const rect = repaintedRect(groupsOf(next.ops), damageOf(last, groupsOf(last.ops), next, groupsOf(next.ops)));
    assert.ok(within(rect, [100, 100, 120, 120]), String(rect));
});

test('the rectangle repainted grows to hold whole every path it reaches', () => {
    // The pointer moved under a long cord: the cord is repainted whole, not cut.
    const pointer = (x) => [['move_to', x, 50], ['line_to', x, 66], ['line_to', x + 11, 61], ['close_path'],
        ['colour', 0, 0, 0, 1], ['fill']];
    const last = scene(cord(0, 55, 400, 55), pointer(100));
    const next = scene(cord(0, 55, 400, 55), pointer(110));
    const groups = groupsOf(next.ops);
    const rect = repaintedRect(groups, damageOf(last, groupsOf(last.ops), next, groups));
    assert.ok(within(rect, [0, 55, 400, 55]), String(rect));
    assert.ok(within(rect, [100, 50, 121, 66]), String(rect));
    assert.ok(rect[3] < 100, `${rect} reaches further than the cord and the pointer`);
});
