// End-to-end check of the browser version in headless Chromium: load, first frame, touch play, the
// page's driver call, progress kept over a reload, a picture that is not blank; and the figures (sizes,
// page load to first frame, frames per second of the rope map on software GL).
// Usage: node tests/web/e2e.cjs <site folder> [figures.json]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { checks, serve, launch, driver, state, waitFirstFrame, centreOf, touch, waitStorageIdle,
        playToKnitting } = require('./kit.cjs');

const site = path.resolve(process.argv[2] || 'build/web/site');
const figuresFile = process.argv[3] || path.join(site, '..', 'figures.json');
const list = checks();
const check = list.check;

// Distinct colours in a sample of the screenshot: a blank or single-colour picture has one or two.
async function pictureVariety(page, png) {
  return page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width; c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const d = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    for (let i = 0; i < d.length; i += 4 * 97) colours.add((d[i] >> 3) << 10 | (d[i + 1] >> 3) << 5 | d[i + 2] >> 3);
    return colours.size;
  }, png.toString('base64'));
}

function sizes() {
  const out = {};
  let raw = 0, gz = 0;
  for (const f of ['lumora-web.wasm', 'lumora-web.js', 'lumora-web.data']) {
    const bytes = fs.readFileSync(path.join(site, f));
    out[f] = { bytes: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
    if (f !== 'lumora-web.data') { raw += out[f].bytes; gz += out[f].gzip; }
  }
  out.wasmPlusJs = { bytes: raw, gzip: gz };
  return out;
}

async function main() {
  const figures = { sizes: sizes() };
  check(figures.sizes.wasmPlusJs.bytes <= 3 * 1024 * 1024, '.wasm + .js within 3 MB',
        `${figures.sizes.wasmPlusJs.bytes} bytes, ${figures.sizes.wasmPlusJs.gzip} gzipped`);

  const { server, url } = await serve(site);
  const browser = await launch();
  try {
    const context = await browser.newContext({ viewport: { width: 360, height: 640 }, deviceScaleFactor: 2,
                                               hasTouch: true, isMobile: true });
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(e.message));
    const cdp = await context.newCDPSession(page);

    await page.goto(url);
    figures.firstFrameMs = Math.round(await waitFirstFrame(page));
    check(true, 'first frame', `${figures.firstFrameMs} ms after navigation`);

    let s = await state(page);
    check(s.initialized && s.gameState === 'GAME', 'the game runs in the page', `${s.gameState}`);
    check(s.reels.length === 0, 'a fresh player has no reel', s.reels.length);
    const startMoney = s.money;
    const bad = await driver(page, 'fly away');
    check(bad.ok === false && /unknown command/.test(bad.error), 'the driver call refuses nonsense', bad.error);
    const refused = [];
    for (const line of ['ad finished', 'restart', 'kill', 'quit']) refused.push(await driver(page, line));
    check(refused.every((a) => a.ok === false), 'the page refuses what only the headless driver can do',
          refused.map((a) => a.error).join(' | '));
    check(Array.isArray(s.haptics) && Array.isArray(s.sounds) && typeof s.soundOutput === 'boolean',
          'the page reports its pulses and sounds', Object.keys(s).join(','));

    // Press, hold and drag on the play area, then release.
    const play = await centreOf(page, 'MenuGame.Touch');
    const idleSpeed = s.speed;
    await touch(cdp, 'touchStart', play);
    await page.waitForTimeout(300);
    await touch(cdp, 'touchMove', { x: play.x + 20, y: play.y + 10 });
    await page.waitForTimeout(100);
    const held = await state(page);
    check(held.speed > idleSpeed, 'holding the play area speeds the rotor up', `${idleSpeed} -> ${held.speed}`);
    await touch(cdp, 'touchEnd', play);
    await page.touchscreen.tap(play.x, play.y);

    // A finger on the add-reel button as the window loses focus is cancelled: its release buys nothing.
    const add = await centreOf(page, 'MenuGame.UpgradeButtons[0].OnClick');
    await touch(cdp, 'touchStart', add);
    await page.waitForTimeout(100);
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    await touch(cdp, 'touchEnd', add);
    await page.waitForTimeout(200);
    s = await state(page);
    check(s.reels.length === 0, 'a press cancelled by a blur buys nothing',
          `${s.reels.length} reels`);

    await page.touchscreen.tap(add.x, add.y);
    await page.waitForTimeout(200);
    s = await state(page);
    check(s.reels.length === 1, 'a tap on the add-reel button bought a reel', `${s.reels.length} reels`);
    check(s.addLevel === 1, 'the add level went up', s.addLevel);
    check(s.money < startMoney, 'the reel was paid for', `${startMoney} -> ${s.money}`);
    const pops = s.sounds.filter((p) => p.clip === 'Pop');
    check(pops.length === 1 && pops[0].volume > 0, 'buying the reel played its pop',
          `${JSON.stringify(s.sounds)}, output ${s.soundOutput}`);
    check(!(await state(page)).sounds.some((p) => p.clip === 'Pop'), 'a sound is reported once');

    // Let it wind a while, so there is income to keep, then measure the rope map's frames.
    const f0 = (await state(page)).frames;
    const t0 = Date.now();
    await page.waitForTimeout(3000);
    const f1 = (await state(page)).frames;
    figures.ropeMapFps = Math.round(((f1 - f0) * 1000 / (Date.now() - t0)) * 10) / 10;
    check(figures.ropeMapFps > 0, 'the rope map keeps drawing', `${figures.ropeMapFps} frames per second`);

    const advanced = await driver(page, 'advance 20');
    check(advanced.ok, 'advance steps the live game', JSON.stringify(advanced));
    const before = await state(page);
    check(before.money > s.money, 'the reel earned money', `${s.money} -> ${before.money}`);
    await waitStorageIdle(page);

    await page.reload();
    await waitFirstFrame(page);
    const after = await state(page);
    check(after.reels.length === 1, 'the reel is still there after a reload', after.reels.length);
    check(after.addLevel === before.addLevel, 'the add level was kept', after.addLevel);
    // Selling goes on until the reload, so the kept money may only be higher.
    check(after.money >= before.money - 0.01, 'the money was kept', `${before.money} -> ${after.money}`);

    // A shared picture is offered as a download of the PNG file.
    const download = page.waitForEvent('download', { timeout: 5000 });
    await page.evaluate(() => {
      Module.FS.writeFile('/tmp/shared.png', new Uint8Array([0x89, 0x50, 0x4e, 0x47]));
      Module.lumoraOfferDownload('/tmp/shared.png', 'lumora.png');
    });
    check((await download).suggestedFilename() === 'lumora.png', 'a share is offered as a PNG download');

    // After a reload the game finds everything it saved: no error lines at all.
    const logged = await driver(page, 'log');
    const errorLines = logged.log.filter((l) => l.error).map((l) => l.text);
    check(errorLines.length === 0, 'a reloaded game logs no errors', errorLines.slice(0, 5).join(' | '));

    // On to knitting: buy reels as money comes (closing offers on the way) until the knitting button is
    // there, then go with a real tap.
    const knitStart = Date.now();
    let k = await playToKnitting(page);
    const knit = await centreOf(page, 'MenuGame.OnClick_Knitting');
    await page.touchscreen.tap(knit.x, knit.y);
    await page.waitForTimeout(500);
    k = await state(page);
    check(k.mode === 'KNITTING' && k.knit.camera === 'KNITTING', 'from the first reel to knitting',
          `add level ${k.addLevel}, ${k.mode}, ${Math.round((Date.now() - knitStart) / 100) / 10} s`);

    const png = await page.screenshot();
    fs.writeFileSync(path.join(site, '..', 'e2e-screenshot.png'), png);
    const variety = await pictureVariety(page, png);
    check(variety > 20, 'the screenshot is not blank', `${variety} distinct colours`);

    // A desktop browser: the mouse is the finger, and the game fills the wide window.
    const desk = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const deskPage = await desk.newPage();
    deskPage.on('pageerror', (e) => errors.push(e.message));
    await deskPage.goto(url);
    await waitFirstFrame(deskPage);
    await deskPage.waitForFunction(() => JSON.parse(window.lumora.driver('state')).state.initialized);
    const box = await deskPage.locator('#canvas').boundingBox();
    check(box.width === 1280 && box.height === 720, 'the canvas fills a landscape window', `${box.width} x ${box.height}`);
    const button = await centreOf(deskPage, 'MenuGame.UpgradeButtons[0].OnClick');
    await deskPage.mouse.click(button.x, button.y);
    await deskPage.waitForTimeout(200);
    check((await state(deskPage)).reels.length === 1, 'a mouse click bought a reel');
    await desk.close();

    check(errors.length === 0, 'no page errors', errors.join('; '));
  } finally {
    await browser.close();
    server.kill();
  }
  fs.writeFileSync(figuresFile, JSON.stringify(figures, null, 2) + '\n');
  console.log('figures: ' + JSON.stringify(figures));
  if (list.failures) {
    console.log(`${list.failures} browser check(s) failed`);
    process.exit(1);
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
