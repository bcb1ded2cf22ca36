// The scene (the runner's list of drawing operations, tools/scene.h)
// painted on a canvas, as the snapshot paints it with cairo.

const fontSize = 9.5;
const lineHeight = 12;
const font = `${fontSize}px sans-serif`;

function rgba(r, g, b, a) {
    const c = (v) => Math.round(Math.min(Math.max(v, 0), 1) * 255);
    return `rgba(${c(r)}, ${c(g)}, ${c(b)}, ${Math.min(Math.max(a, 0), 1)})`;
}

function setColour(ctx, r, g, b, a) {
    ctx.fillStyle = ctx.strokeStyle = rgba(r, g, b, a);
}

// Lines as the scene broke them, each below the one before.
function showText(ctx, lines, x, y) {
    ctx.font = font;
    ctx.textBaseline = 'top';
    lines.forEach((l, i) => ctx.fillText(l, x, y + 1 + i * lineHeight));
}

const images = new Map();

function imageOf(hex, w, h) {
    const key = `${w}x${h}:${hex}`;
    let canvas = images.get(key);
    if (!canvas) {
        canvas = document.createElement('canvas');
        canvas.width = w;
        canvas.height = h;
        const data = new ImageData(w, h);
        for (let i = 0; i < data.data.length; i++) {
            data.data[i] = parseInt(hex.substr(i * 2, 2), 16);
        }
        canvas.getContext('2d').putImageData(data, 0, 0);
        images.set(key, canvas);
    }
    return canvas;
}

function roundedRectangle(ctx, [x, y, w, h, ow, oh]) {
    const rx = Math.min(Math.max(ow / 2, 0), Math.abs(w) / 2);
    const ry = Math.min(Math.max(oh / 2, 0), Math.abs(h) / 2);
    if (rx <= 0 || ry <= 0 || w <= 0 || h <= 0) {
        ctx.rect(x, y, w, h);
        return;
    }
    ctx.moveTo(x + w - rx, y);
    ctx.ellipse(x + w - rx, y + ry, rx, ry, 0, -Math.PI / 2, 0);
    ctx.ellipse(x + w - rx, y + h - ry, rx, ry, 0, 0, Math.PI / 2);
    ctx.ellipse(x + rx, y + h - ry, rx, ry, 0, Math.PI / 2, Math.PI);
    ctx.ellipse(x + rx, y + ry, rx, ry, 0, Math.PI, Math.PI * 1.5);
    ctx.closePath();
}

function ellipse(ctx, [x, y, w, h]) {
    if (w > 0 && h > 0) {
        ctx.moveTo(x + w, y + h / 2);
        ctx.ellipse(x + w / 2, y + h / 2, w / 2, h / 2, 0, 0, 2 * Math.PI);
        ctx.closePath();
    }
}

// The source's part (v[4] to v[7]) of an image (v[8] by v[9]) scaled into
// the destination (v[0] to v[3]).
function imagePart(ctx, v) {
    if (v[10] && v[2] > 0 && v[3] > 0 && v[6] > 0 && v[7] > 0 && v.slice(4, 8).every(Number.isFinite)) {
        ctx.drawImage(imageOf(v[10], v[8], v[9]), v[4], v[5], v[6], v[7], v[0], v[1], v[2], v[3]);
    }
}

// Paints the scene at `scale` device pixels per patch unit, on a cleared
// canvas; or, given `only`, inside its rectangle alone (whole device
// pixels) the groups that reach it (Painter, below).
export function paintScene(ctx, scene, scale, only = null) {
    ctx.save();
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    if (only) {
        const [x0, y0, x1, y1] = only.rect;
        ctx.beginPath();
        ctx.rect(x0, y0, x1 - x0, y1 - y0);
        ctx.clip();
        ctx.clearRect(x0, y0, x1 - x0, y1 - y0);
    } else {
        ctx.clearRect(0, 0, ctx.canvas.width, ctx.canvas.height);
    }
    ctx.setTransform(scale, 0, 0, scale, 0, 0);
    ctx.beginPath();
    ctx.setLineDash([]);
    const ops = only ? opsReaching(scene.ops, only.groups, only.rect.map((c) => c / scale)) : scene.ops;
    for (const [kind, ...v] of ops) {
        switch (kind) {
        case 'colour': setColour(ctx, v[0], v[1], v[2], v[3]); break;
        case 'line_width': ctx.lineWidth = v[0]; break;
        case 'dash': ctx.setLineDash([v[0], v[1]]); ctx.lineDashOffset = 0; break;
        case 'no_dash': ctx.setLineDash([]); break;
        case 'new_path': ctx.beginPath(); break;
        case 'rectangle': ctx.rect(v[0], v[1], v[2], v[3]); break;
        case 'rounded_rectangle': roundedRectangle(ctx, v); break;
        case 'ellipse': ellipse(ctx, v); break;
        case 'arc': ctx.arc(v[0], v[1], v[2], v[3], v[4]); break;
        case 'move_to': ctx.moveTo(v[0], v[1]); break;
        case 'line_to': ctx.lineTo(v[0], v[1]); break;
        case 'close_path': ctx.closePath(); break;
        case 'fill': ctx.fill(); ctx.beginPath(); break;
        case 'fill_preserve': ctx.fill(); break;
        case 'stroke': ctx.stroke(); ctx.beginPath(); break;
        case 'stroke_preserve': ctx.stroke(); break;
        case 'clip': ctx.clip(); ctx.beginPath(); break;
        case 'clip_preserve': ctx.clip(); break;
        case 'paint': {
            ctx.save();
            ctx.setTransform(1, 0, 0, 1, 0, 0);
            ctx.fillRect(0, 0, ctx.canvas.width, ctx.canvas.height);
            ctx.restore();
            break;
        }
        case 'save': ctx.save(); break;
        case 'restore': ctx.restore(); break;
        case 'translate': ctx.translate(v[0], v[1]); break;
        case 'text': showText(ctx, v[2], v[0], v[1]); break;
        case 'image': if (v[4]) ctx.drawImage(imageOf(v[4], v[2], v[3]), v[0], v[1]); break;
        case 'image_part': imagePart(ctx, v); break;
        default: break;
        }
    }
    ctx.restore();
}

// Painting only what changed. The scene's operations fall into groups,
// each begun with nothing carried over from the groups before but the
// colour, the line width and the dash: no save open, no translation, no
// clip, no path. A group is compared with the last frame's group in its
// place (its operations and the state it begins with); the places the
// differing ones covered and now cover make one rectangle, grown to hold
// whole what any group reaching it fills or strokes. The canvas is cleared
// inside it and every group that reaches it repainted, in order, clipped
// to it. Outside it no pixel could change, so the canvas is what a whole
// repaint would give.

const stateKinds = new Set(['colour', 'line_width', 'dash', 'no_dash']);
const whole = [-Infinity, -Infinity, Infinity, Infinity];

function meet(a, b) {
    return [Math.max(a[0], b[0]), Math.max(a[1], b[1]), Math.min(a[2], b[2]), Math.min(a[3], b[3])];
}

function join(a, b) {
    return [Math.min(a[0], b[0]), Math.min(a[1], b[1]), Math.max(a[2], b[2]), Math.max(a[3], b[3])];
}

function contains(outer, inner) {
    return outer[0] <= inner[0] && outer[1] <= inner[1] && inner[2] <= outer[2] && inner[3] <= outer[3];
}

function grown(r, by) {
    return [r[0] - by, r[1] - by, r[2] + by, r[3] + by];
}

function empty(r) {
    return !(r[0] < r[2] && r[1] < r[3]);
}

// The scene's groups: where each begins and ends in its operations, the
// state it begins with, and the places it may paint in scene units
// (conservative: a stroke's joins, antialiasing, a text not clipped reaching
// anywhere).
export function groupsOf(ops) {
    const groups = [];
    let state = { colour: null, lineWidth: 1, dash: null };
    let saved = [];
    let tx = 0;
    let ty = 0;
    let clip = null;
    let path = null;
    let group = null;
    const point = (x, y) => {
        const px = x + tx;
        const py = y + ty;
        if (!Number.isFinite(px) || !Number.isFinite(py)) {
            path = whole;
        } else if (!path) {
            path = [px, py, px, py];
        } else {
            path = [Math.min(path[0], px), Math.min(path[1], py), Math.max(path[2], px), Math.max(path[3], py)];
        }
    };
    // A path's antialiased edge comes out otherwise where a clip cuts it,
    // so what a group fills, strokes or draws an image into is repainted
    // whole or not at all (`hard`); a text's glyphs are the same cut.
    const mark = (r, hard) => {
        const at = clip ? meet(r, clip) : r;
        if (!empty(at)) {
            group.places.push(at);
            if (hard) {
                group.hard = group.hard ? join(group.hard, at) : at;
            }
        }
    };
    ops.forEach((op, i) => {
        const kind = op[0];
        if (!group) {
            group = { first: i, end: i, state, places: [], hard: null };
        }
        switch (kind) {
        case 'colour': state = { ...state, colour: op.slice(1, 5) }; break;
        case 'line_width': state = { ...state, lineWidth: op[1] }; break;
        case 'dash': state = { ...state, dash: op.slice(1, 3) }; break;
        case 'no_dash': state = { ...state, dash: null }; break;
        case 'new_path': path = null; break;
        case 'rectangle':
        case 'rounded_rectangle':
        case 'ellipse': point(op[1], op[2]); point(op[1] + op[3], op[2] + op[4]); break;
        // The whole circle: the line from the current point, and the arc.
        case 'arc': point(op[1] - op[3], op[2] - op[3]); point(op[1] + op[3], op[2] + op[3]); break;
        case 'move_to':
        case 'line_to': point(op[1], op[2]); break;
        case 'close_path': break;
        case 'fill':
        case 'fill_preserve':
            if (path) mark(grown(path, 1), true);
            if (kind === 'fill') path = null;
            break;
        case 'stroke':
        case 'stroke_preserve':
            // A miter join reaches out up to ten half widths.
            if (path) mark(grown(path, 5 * Math.abs(state.lineWidth) + 1), true);
            if (kind === 'stroke') path = null;
            break;
        case 'clip':
        case 'clip_preserve': {
            const r = path ? grown(path, 1) : [0, 0, 0, 0];
            clip = clip ? meet(clip, r) : r;
            if (kind === 'clip') path = null;
            break;
        }
        case 'save': saved.push({ state, tx, ty, clip }); break;
        case 'restore': {
            const s = saved.pop();
            if (s) ({ state, tx, ty, clip } = s);
            break;
        }
        case 'translate': tx += op[1]; ty += op[2]; break;
        case 'image':
        case 'image_part':
            if ([op[1], op[2], op[3], op[4]].every(Number.isFinite)) {
                const x = op[1] + tx;
                const y = op[2] + ty;
                mark(grown([Math.min(x, x + op[3]), Math.min(y, y + op[4]), Math.max(x, x + op[3]), Math.max(y, y + op[4])], 1),
                    true);
            } else {
                mark(whole, true);
            }
            break;
        // The whole canvas's ground is cut along whole pixels.
        case 'paint': mark(whole, clip !== null); break;
        // A text anywhere the clip lets it.
        case 'text': mark(whole, false); break;
        default: mark(whole, true); break;
        }
        group.end = i + 1;
        if (!stateKinds.has(kind) && saved.length === 0 && !path && !clip && tx === 0 && ty === 0) {
            groups.push(group);
            group = null;
        }
    });
    if (group) {
        groups.push(group);
    }
    return groups;
}

function sameValue(a, b) {
    if (a === b) return true;
    if (!Array.isArray(a) || !Array.isArray(b) || a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) {
        if (!sameValue(a[i], b[i])) return false;
    }
    return true;
}

function sameGroup(a, aOps, b, bOps) {
    if (a.end - a.first !== b.end - b.first || !sameValue(a.state.colour, b.state.colour) ||
        a.state.lineWidth !== b.state.lineWidth || !sameValue(a.state.dash, b.state.dash)) {
        return false;
    }
    for (let i = 0; i < a.end - a.first; i++) {
        const x = aOps[a.first + i];
        const y = bOps[b.first + i];
        if (x.length !== y.length) return false;
        for (let k = 0; k < x.length; k++) {
            if (x[k] !== y[k] && !sameValue(x[k], y[k])) return false;
        }
    }
    return true;
}

// The places, in scene units, where the next scene may paint other pixels
// than the last one: groups alike at the start and at the end are left
// out, and between them, when both have as many, each pair alike. An empty
// list: nothing changed.
export function damageOf(last, lastGroups, next, nextGroups) {
    let head = 0;
    const most = Math.min(lastGroups.length, nextGroups.length);
    while (head < most && sameGroup(lastGroups[head], last.ops, nextGroups[head], next.ops)) head++;
    let tail = 0;
    while (tail < most - head && sameGroup(lastGroups[lastGroups.length - 1 - tail], last.ops,
        nextGroups[nextGroups.length - 1 - tail], next.ops)) tail++;
    const places = [];
    const pairs = lastGroups.length === nextGroups.length;
    for (let i = head; i < lastGroups.length - tail; i++) {
        if (pairs && sameGroup(lastGroups[i], last.ops, nextGroups[i], next.ops)) continue;
        places.push(...lastGroups[i].places);
        if (pairs) places.push(...nextGroups[i].places);
    }
    if (!pairs) {
        for (let i = head; i < nextGroups.length - tail; i++) places.push(...nextGroups[i].places);
    }
    return places;
}

function touches(group, r) {
    return group.places.some((p) => p[0] < r[2] && r[0] < p[2] && p[1] < r[3] && r[1] < p[3]);
}

// One rectangle (scene units) that holds the damage and whole whatever any
// group it reaches fills or strokes; none when nothing changed.
export function repaintedRect(groups, damage) {
    if (damage.length === 0) {
        return null;
    }
    let rect = damage.reduce(join);
    for (let grew = true; grew;) {
        grew = false;
        for (const g of groups) {
            if (g.hard && touches(g, rect) && !contains(rect, g.hard)) {
                rect = join(rect, g.hard);
                grew = true;
            }
        }
    }
    return rect;
}

// The operations of the groups that reach the rectangle, each group
// preceded by the state it begins with.
function* opsReaching(ops, groups, rect) {
    for (const g of groups) {
        if (!touches(g, rect)) continue;
        yield g.state.colour ? ['colour', ...g.state.colour] : ['colour', 0, 0, 0, 1];
        yield ['line_width', g.state.lineWidth];
        yield g.state.dash ? ['dash', ...g.state.dash] : ['no_dash'];
        for (let i = g.first; i < g.end; i++) yield ops[i];
    }
}

// Paints scenes one after another on one canvas, each only where it
// differs from the one before; the whole when the canvas or the scale is
// new, or when most of it changed.
export class Painter {
    constructor(ctx) {
        this.ctx = ctx;
        this.last = null;
    }

    // The share of the canvas's pixels repainted: 1 the whole, 0 none.
    // `compareMs` says how long finding them took.
    paint(scene, scale) {
        const began = performance.now();
        this.compareMs = 0;
        const { width, height } = this.ctx.canvas;
        const groups = groupsOf(scene.ops);
        const last = this.last;
        this.last = { scene, groups, scale, width, height };
        if (!last || last.scale !== scale || last.width !== width || last.height !== height) {
            paintScene(this.ctx, scene, scale);
            return 1;
        }
        const r = repaintedRect(groups, damageOf(last.scene, last.groups, scene, groups));
        this.compareMs = performance.now() - began;
        if (!r) {
            return 0;
        }
        const rect = [Math.max(0, Math.floor(r[0] * scale)), Math.max(0, Math.floor(r[1] * scale)),
            Math.min(width, Math.ceil(r[2] * scale)), Math.min(height, Math.ceil(r[3] * scale))];
        const area = Math.max(rect[2] - rect[0], 0) * Math.max(rect[3] - rect[1], 0);
        if (area === 0) {
            return 0;
        }
        if (area >= width * height / 2) {
            paintScene(this.ctx, scene, scale);
            return 1;
        }
        paintScene(this.ctx, scene, scale, { rect, groups });
        return area / (width * height);
    }
}
