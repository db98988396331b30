// The browser version fits every screen: at the phone, tablet and desktop shapes (and under a notch the
// page reports through env(safe-area-inset-*)), every shown button and label lies inside the safe area,
// none sits on another, the touch area covers the whole screen, a real tap anywhere in the play area
// speeds the rotor up, and the page draws at the device's pixel ratio within its pixel budget. Adds the
// figures per viewport (touch-area share, overlapping pairs; first frame and frames per second at
// 390 x 844 x 3) to the figures file.
// Usage: node tests/web/layout.cjs <site folder> [figures.json]
'use strict';
const fs = require('fs');
const path = require('path');
const { chromium } = require('playwright-core');
const kit = require('./kit.cjs');

const site = path.resolve(process.argv[2] || 'build/web/site');
const figuresFile = process.argv[3] || path.join(site, '..', 'figures.json');
const chromiumPath = process.env.LUMORA_CHROMIUM || '/usr/bin/chromium';
// What the page may draw at most (its budget, in drawable pixels): a 1440 x 3200 phone's screen.
const kMaxDrawablePixels = 1440 * 3200;

const viewports = [
  { name: '360x640', width: 360, height: 640, scale: 2, mobile: true },
  { name: '390x844x3', width: 390, height: 844, scale: 3, mobile: true, figures: true },
  { name: '390x844 notch', width: 390, height: 844, scale: 3, mobile: true, insets: [47, 0, 34, 0] },
  { name: '412x915', width: 412, height: 915, scale: 2.625, mobile: true },
  { name: '768x1024', width: 768, height: 1024, scale: 2, mobile: true },
  { name: '1280x800', width: 1280, height: 800, scale: 1, mobile: false },
];

let failures = 0;
function check(ok, what, detail) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail === undefined ? '' : ': ' + detail}`);
  if (!ok) failures++;
  return ok;
}


async function driver(page, line) {
  return JSON.parse(await page.evaluate((l) => window.lumora.driver(l), line));
}

async function state(page) {
  return (await driver(page, 'state')).state;
}

async function layout(page) {
  const a = await driver(page, 'layout');
  if (!a.ok) throw new Error('layout refused: ' + JSON.stringify(a));
  return a.layout;
}

// Lets the rotor settle back to its idle speed, so a tap can raise it again, answering any offer or
// prompt that opens meanwhile (their close buttons come after two seconds).
async function settle(page) {
  for (let i = 0; i < 8; i++) {
    await driver(page, 'advance 2.5');
    const s = await state(page);
    const close = Object.keys(s.buttons).find((b) => s.buttons[b] && /(^popup|^RateUs)\.OnClick_Close$/.test(b));
    if (close) { await driver(page, 'press ' + close); continue; }
    if (!s.popup && s.speedMultiplier < 0.2) return;
  }
}

// Plays until the ring holds a reel and the first bonus buttons are in, closing offers on the way.
async function playAWhile(page) {
  await driver(page, 'press MenuGame.UpgradeButtons[0].OnClick');
  for (let i = 0; i < 10; i++) {
    await driver(page, 'advance 10');
    const s = await state(page);
    const close = Object.keys(s.buttons).find((b) => s.buttons[b] && b.endsWith('OnClick_Close'));
    if (s.popup && close) await driver(page, 'press ' + close);
  }
  await driver(page, 'advance 0.1');
}

async function checkViewport(browser, url, v, figures) {
  const context = await browser.newContext({ viewport: { width: v.width, height: v.height },
                                             deviceScaleFactor: v.scale, hasTouch: v.mobile, isMobile: v.mobile });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.Module && Module.lumoraTimes && Module.lumoraTimes.firstFrame, null,
                             { timeout: 60000 });
  const firstFrameMs = Math.round(await page.evaluate(() => Module.lumoraTimes.firstFrame));
  await page.waitForFunction(() => JSON.parse(window.lumora.driver('state')).state.initialized);
  if (v.insets) {
    // What a notched phone's browser reports through env(safe-area-inset-*).
    await page.evaluate((i) => {
      const names = ['--safe-top', '--safe-right', '--safe-bottom', '--safe-left'];
      names.forEach((n, k) => document.documentElement.style.setProperty(n, i[k] + 'px'));
    }, v.insets);
  }
  await playAWhile(page);
  await page.waitForTimeout(100);

  const meta = await page.evaluate(() => document.querySelector('meta[name=viewport]').content);
  check(/viewport-fit=cover/.test(meta), `${v.name}: the page reaches under the notch`, meta);
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    const r = c.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height, pixelsWide: c.width, pixelsHigh: c.height };
  });
  check(canvas.x === 0 && canvas.y === 0 && canvas.width === v.width && canvas.height === v.height,
        `${v.name}: the canvas fills the window`, JSON.stringify(canvas));
  const pixels = canvas.pixelsWide * canvas.pixelsHigh;
  const wanted = Math.floor(v.width * v.scale) * Math.floor(v.height * v.scale);
  check(pixels <= kMaxDrawablePixels && pixels >= Math.min(wanted, kMaxDrawablePixels) * 0.98,
        `${v.name}: drawn at the device's pixel ratio within the budget`,
        `${canvas.pixelsWide} x ${canvas.pixelsHigh} for ${v.scale}x`);

  const l = await layout(page);
  const unit = canvas.pixelsHigh / l.screen.height;  // drawable pixels per canvas unit
  if (v.insets) {
    const top = (l.screen.height - l.safe.y - l.safe.height) * unit / v.scale;
    check(Math.abs(top - v.insets[0]) < 1 && Math.abs(l.safe.y * unit / v.scale - v.insets[2]) < 1,
          `${v.name}: the game keeps out of the page's safe-area insets`, `top ${top}, bottom ${l.safe.y * unit / v.scale}`);
  }
  check(l.outside.length === 0, `${v.name}: every button and label inside the safe area`, l.outside.join(', '));
  check(l.overlaps.length === 0, `${v.name}: no two buttons or labels overlap`, JSON.stringify(l.overlaps));
  check(l.touchCoverage === 1, `${v.name}: the touch area covers the screen`, l.touchCoverage);

  // Real taps over the whole play area, the strips at the top and bottom edges included.
  const dead = [];
  let taps = 0;
  for (const fy of [0.02, 0.3, 0.45, 0.6, 0.98])
    for (const fx of [0.1, 0.5, 0.9]) {
      const x = v.width * fx, y = v.height * fy;
      await settle(page);
      // Points on a button (as the screen is now: offers come and go) are the button's.
      const now = await layout(page);
      const canvasX = x / v.width * now.screen.width, canvasY = (1 - y / v.height) * now.screen.height;
      const onSomething = Object.entries(now.elements).some(([name, r]) => name !== 'MenuGame.Touch' &&
          canvasX >= r.x && canvasX <= r.x + r.width && canvasY >= r.y && canvasY <= r.y + r.height);
      if (onSomething) continue;
      const before = (await state(page)).speedMultiplier;
      if (v.mobile) await page.touchscreen.tap(x, y); else await page.mouse.click(x, y);
      await page.waitForTimeout(50);
      const after = (await state(page)).speedMultiplier;
      taps++;
      if (!(after > before))
        dead.push(`${Math.round(x)},${Math.round(y)} (${before} -> ${after})`);
    }
  check(dead.length === 0 && taps >= 8, `${v.name}: a tap anywhere in the play area speeds the rotor up`,
        `${taps} taps; dead at ${dead.join(' ')}`);

  const entry = { touchCoverage: l.touchCoverage, overlaps: l.overlaps.length, outside: l.outside.length,
                  drawable: `${canvas.pixelsWide}x${canvas.pixelsHigh}` };
  if (v.figures) {
    const f0 = (await state(page)).frames;
    const t0 = Date.now();
    await page.waitForTimeout(3000);
    const f1 = (await state(page)).frames;
    entry.firstFrameMs = firstFrameMs;
    entry.fps = Math.round(((f1 - f0) * 1000 / (Date.now() - t0)) * 10) / 10;
  }
  figures[v.name] = entry;
  check(errors.length === 0, `${v.name}: no page errors`, errors.join('; '));
  await context.close();
}

async function main() {
  const { server, url } = await kit.serve(site);
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-extensions',
           '--disable-default-apps', '--mute-audio'],
  });
  const figures = {};
  try {
    for (const v of viewports) await checkViewport(browser, url, v, figures);
  } finally {
    await browser.close();
    server.kill();
  }
  const all = fs.existsSync(figuresFile) ? JSON.parse(fs.readFileSync(figuresFile, 'utf8')) : {};
  all.layout = figures;
  fs.writeFileSync(figuresFile, JSON.stringify(all, null, 2) + '\n');
  console.log('layout figures: ' + JSON.stringify(figures));
  if (failures) {
    console.log(`${failures} layout check(s) failed`);
    process.exit(1);
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
