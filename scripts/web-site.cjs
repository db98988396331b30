// Finishes the browser version's folder after the module is linked: draws the home-screen icons, copies
// the manifest, stamps the offline copy (sw.js) with this build's version and file list, and writes a
// gzip and a brotli copy beside every file that compresses, for servers that send them as they are.
// Usage: node scripts/web-site.cjs <site folder>
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const site = path.resolve(process.argv[2] || 'build/web/site');
const web = path.join(__dirname, '..', 'web');

// ---- PNG icons, drawn here: the rotor of the game with a ring of coloured reels on the dark ground.

function crc32(bytes) {
  let c = ~0;
  for (const b of bytes) {
    c ^= b;
    for (let k = 0; k < 8; k++) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}

function png(size, rgba) {
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
    const out = Buffer.alloc(body.length + 8);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc32(body), body.length + 4);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header[8] = 8;  // bits per channel
  header[9] = 6;  // RGBA
  const rows = Buffer.alloc((size * 4 + 1) * size);
  for (let y = 0; y < size; y++) rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', header),
                        chunk('IDAT', zlib.deflateSync(rows, { level: 9 })), chunk('IEND', Buffer.alloc(0))]);
}

const hex = (h) => [(h >> 16) & 255, (h >> 8) & 255, h & 255];
const GROUND = hex(0x1b1f2a);
const ROTOR = hex(0x2c3446);
const REEL_COLOURS = [0x5dade2, 0x58d68d, 0xf4d03f, 0xeb984e, 0xec7063, 0xaf7ac5].map(hex);
const ROPE = hex(0xf2f0ea);

// The colour at a point of the unit square (centre 0.5, 0.5), or null for transparent. `maskable` fills
// the whole square and keeps the drawing inside the middle circle that every mask shape leaves.
function shade(x, y, maskable) {
  const dx = x - 0.5, dy = y - 0.5;
  const r = Math.hypot(dx, dy);
  const scale = maskable ? 0.72 : 0.92;
  if (!maskable) {
    // A rounded square for launchers that show icons as they are.
    const q = Math.max(Math.abs(dx), Math.abs(dy));
    const corner = 0.18;
    const cx = Math.max(Math.abs(dx) - (0.5 - corner), 0), cy = Math.max(Math.abs(dy) - (0.5 - corner), 0);
    if (q > 0.5 || Math.hypot(cx, cy) > corner) return null;
  }
  const u = r / scale;  // 0 at the centre, 0.5 at the drawing's edge
  const angle = Math.atan2(dy, dx);
  for (let i = 0; i < REEL_COLOURS.length; i++) {
    const a = (i / REEL_COLOURS.length) * 2 * Math.PI - Math.PI / 2;
    const rx = 0.5 + Math.cos(a) * 0.33 * scale, ry = 0.5 + Math.sin(a) * 0.33 * scale;
    const d = Math.hypot(x - rx, y - ry) / scale;
    if (d < 0.085) return d < 0.03 ? ROTOR : REEL_COLOURS[i];
  }
  if (u < 0.2) {
    // The output reel: wound rope in rings.
    if (u < 0.06) return ROTOR;
    return Math.floor(u * 60) % 2 === 0 ? ROPE : hex(0xd9d4c7);
  }
  if (u > 0.4 && u < 0.44) return ROTOR;
  // Strands from each reel to the middle.
  const spoke = ((angle + Math.PI / 2) / (2 * Math.PI)) * REEL_COLOURS.length;
  const off = Math.abs(spoke - Math.round(spoke));
  if (u < 0.33 && off * u < 0.006) return REEL_COLOURS[((Math.round(spoke) % 6) + 6) % 6];
  return GROUND;
}

function drawIcon(size, maskable) {
  const samples = 4;
  const rgba = Buffer.alloc(size * size * 4);
  for (let py = 0; py < size; py++) {
    for (let px = 0; px < size; px++) {
      let r = 0, g = 0, b = 0, a = 0;
      for (let sy = 0; sy < samples; sy++) {
        for (let sx = 0; sx < samples; sx++) {
          const c = shade((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size, maskable);
          if (!c) continue;
          r += c[0]; g += c[1]; b += c[2]; a += 1;
        }
      }
      const o = (py * size + px) * 4;
      if (a) {
        rgba[o] = Math.round(r / a); rgba[o + 1] = Math.round(g / a); rgba[o + 2] = Math.round(b / a);
      }
      rgba[o + 3] = Math.round((a / (samples * samples)) * 255);
    }
  }
  return png(size, rgba);
}

const icons = { 'icon-192.png': [192, false], 'icon-512.png': [512, false],
                'icon-maskable-192.png': [192, true], 'icon-maskable-512.png': [512, true] };
for (const [name, [size, maskable]] of Object.entries(icons)) {
  fs.writeFileSync(path.join(site, name), drawIcon(size, maskable));
}
fs.copyFileSync(path.join(web, 'manifest.webmanifest'), path.join(site, 'manifest.webmanifest'));

// ---- The offline copy: every file the game needs, under one version.

const gameFiles = ['index.html', 'lumora.js', 'lumora-web.js', 'lumora-web.wasm', 'lumora-web.data',
                   'manifest.webmanifest', ...Object.keys(icons)];
const digest = crypto.createHash('sha256');
for (const f of gameFiles) digest.update(f).update(fs.readFileSync(path.join(site, f)));
const version = digest.digest('hex').slice(0, 16);
const worker = fs.readFileSync(path.join(web, 'sw.js'), 'utf8')
  .replace('@LUMORA_VERSION@', version)
  .replace('@LUMORA_FILES@', JSON.stringify(gameFiles));
fs.writeFileSync(path.join(site, 'sw.js'), worker);

// ---- Compressed copies, for every file that gets smaller (the pictures are compressed already).

let plain = 0, gzipped = 0, brotli = 0;
for (const f of [...gameFiles, 'sw.js']) {
  const file = path.join(site, f);
  const bytes = fs.readFileSync(file);
  for (const ext of ['.gz', '.br']) fs.rmSync(file + ext, { force: true });
  plain += bytes.length;
  if (f.endsWith('.png')) {
    gzipped += bytes.length;
    brotli += bytes.length;
    continue;
  }
  const gz = zlib.gzipSync(bytes, { level: 9 });
  const br = zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } });
  if (gz.length < bytes.length) fs.writeFileSync(file + '.gz', gz);
  if (br.length < bytes.length) fs.writeFileSync(file + '.br', br);
  gzipped += Math.min(gz.length, bytes.length);
  brotli += Math.min(br.length, bytes.length);
}
const kb = (n) => Math.round(n / 1024) + ' KB';
console.log(`Site ${version}: ${kb(plain)} as is, ${kb(gzipped)} gzipped, ${kb(brotli)} with brotli`);
