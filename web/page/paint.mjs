// The scene (the runner's list of drawing operations, tools/scene.h)
// painted on a canvas, as the snapshot paints it with cairo.

const fontSize = 9.5;
const lineHeight = 12;
const font = `${fontSize}px sans-serif`;

function finite(values) {
    return values.every((v) => typeof v !== 'number' || Number.isFinite(v)) && values.every((v) => v !== 'nan' && v !== 'inf' && v !== '-inf');
}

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

// What a class drew, in its box, as tools/paint_replay.cpp draws it.
function replay(ctx, x, y, w, h, calls) {
    ctx.save();
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
    ctx.translate(x, y);
    ctx.beginPath();
    setColour(ctx, 0, 0, 0, 1);
    ctx.lineWidth = 1;
    for (const [kind, ...v] of calls) {
        if (!finite(v.slice(0, 6))) continue;
        switch (kind) {
        case 'colour': setColour(ctx, v[0], v[1], v[2], v[3]); break;
        case 'line_width': ctx.lineWidth = Math.max(v[0], 0); break;
        case 'move_to': ctx.moveTo(v[0], v[1]); break;
        case 'line_to': ctx.lineTo(v[0], v[1]); break;
        case 'close_path': ctx.closePath(); break;
        case 'arc': if (v[2] >= 0) ctx.arc(v[0], v[1], v[2], v[3], v[4]); break;
        case 'rectangle': ctx.rect(v[0], v[1], v[2], v[3]); break;
        case 'rounded_rectangle': roundedRectangle(ctx, v); break;
        case 'ellipse':
            if (v[2] > 0 && v[3] > 0) {
                ctx.moveTo(v[0] + v[2], v[1] + v[3] / 2);
                ctx.ellipse(v[0] + v[2] / 2, v[1] + v[3] / 2, v[2] / 2, v[3] / 2, 0, 0, 2 * Math.PI);
                ctx.closePath();
            }
            break;
        case 'fill': ctx.fill(); ctx.beginPath(); break;
        case 'fill_preserve': ctx.fill(); break;
        case 'stroke': ctx.stroke(); ctx.beginPath(); break;
        case 'stroke_preserve': ctx.stroke(); break;
        case 'text': {
            ctx.save();
            ctx.beginPath();
            ctx.rect(v[0], v[1], Math.max(v[2], 0), Math.max(v[3], 0));
            ctx.clip();
            ctx.fillStyle = rgba(v[6], v[7], v[8], v[9]);
            showText(ctx, v[10], v[0], v[1]);
            ctx.restore();
            break;
        }
        case 'image':
            // The source's part (v[6] to v[9]) scaled into the destination.
            if (v[12] && v[2] > 0 && v[3] > 0 && v[8] > 0 && v[9] > 0) {
                ctx.drawImage(imageOf(v[12], v[10], v[11]), v[6], v[7], v[8], v[9], v[0], v[1], v[2], v[3]);
            }
            break;
        default: break;
        }
    }
    ctx.restore();
}

// Paints the scene at `scale` device pixels per patch unit.
export function paintScene(ctx, scene, scale) {
    ctx.save();
    ctx.setTransform(scale, 0, 0, scale, 0, 0);
    ctx.beginPath();
    ctx.setLineDash([]);
    for (const [kind, ...v] of scene.ops) {
        switch (kind) {
        case 'colour': setColour(ctx, v[0], v[1], v[2], v[3]); break;
        case 'line_width': ctx.lineWidth = v[0]; break;
        case 'dash': ctx.setLineDash([v[0], v[1]]); ctx.lineDashOffset = 0; break;
        case 'no_dash': ctx.setLineDash([]); break;
        case 'rectangle': ctx.rect(v[0], v[1], v[2], v[3]); break;
        case 'move_to': ctx.moveTo(v[0], v[1]); break;
        case 'line_to': ctx.lineTo(v[0], v[1]); break;
        case 'close_path': ctx.closePath(); break;
        case 'fill': ctx.fill(); ctx.beginPath(); break;
        case 'fill_preserve': ctx.fill(); break;
        case 'stroke': ctx.stroke(); ctx.beginPath(); break;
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
        case 'class_paint': replay(ctx, v[0], v[1], v[2], v[3], v[4]); break;
        default: break;
        }
    }
    ctx.restore();
}
