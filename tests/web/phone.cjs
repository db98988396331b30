// The browser version as a phone's web app, in headless Chromium at a phone's size and touch: installable
// (a valid, linked manifest and an offline copy that takes over after one reload), playable with the
// network off, the phone's share sheet and vibration, sound that waits for the first touch and stops while
// hidden, and a hidden page that has written everything before the browser may end it.
// Usage: node tests/web/phone.cjs <site folder>
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { phone, checks, serve, launch, launchKillable, driver, state, waitFirstFrame, tap, waitStorageIdle,
        closePopup, playToKnitting } = require('./kit.cjs');

const site = path.resolve(process.argv[2] || 'build/web/site');
const list = checks();
const check = list.check;

// Stand-ins for the phone's share sheet and motor that only record what the page asked of them. The share
// sheet takes files unless the test says otherwise.
function phoneServices() {
  window.lumoraTest = { vibrations: [], shares: [], canShareFiles: true };
  navigator.vibrate = (pattern) => { window.lumoraTest.vibrations.push(pattern); return true; };
  navigator.canShare = (data) => !!(data && data.files && window.lumoraTest.canShareFiles);
  navigator.share = async (data) => {
    window.lumoraTest.shares.push({
      title: data.title, text: data.text,
      files: (data.files || []).map((f) => ({ name: f.name, type: f.type, size: f.size })) });
  };
}

// The page leaves the screen (another app, the lock key) or comes back, as the browser tells it.
async function setHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function pngSize(page, url) {
  return page.evaluate(async (u) => {
    const r = await fetch(u);
    const b = new Uint8Array(await r.arrayBuffer());
    const v = new DataView(b.buffer);
    return { type: r.headers.get('content-type'), png: b[1] === 0x50 && b[2] === 0x4e && b[3] === 0x47,
             width: v.getUint32(16), height: v.getUint32(20) };
  }, url);
}

async function installable(page, cdp, url) {
  const href = await page.evaluate(() => {
    const link = document.querySelector('link[rel="manifest"]');
    return link && link.href;
  });
  check(!!href, 'the page links its manifest', href);
  const parsed = await cdp.send('Page.getAppManifest');
  check(parsed.errors.length === 0, 'the browser reads the manifest without errors',
        parsed.errors.map((e) => e.message).join('; '));
  const m = JSON.parse(parsed.data);
  check(m.name && m.short_name && m.display === 'standalone' && m.orientation === 'portrait' &&
        /^#/.test(m.theme_color) && /^#/.test(m.background_color) && m.start_url,
        'the manifest names the game, standalone, portrait, with its colours', JSON.stringify(
          { name: m.name, short: m.short_name, display: m.display, orientation: m.orientation }));
  const wanted = [['192x192', 'any'], ['512x512', 'any'], ['192x192', 'maskable'], ['512x512', 'maskable']];
  for (const [sizes, purpose] of wanted) {
    const icon = m.icons.find((i) => i.sizes === sizes && (i.purpose || 'any').split(' ').includes(purpose));
    if (!check(!!icon, `an icon of ${sizes} for ${purpose}`)) continue;
    const got = await pngSize(page, new URL(icon.src, url).href);
    check(got.png && `${got.width}x${got.height}` === sizes && got.type === 'image/png',
          `the ${purpose} icon of ${sizes} is a PNG of that size`, JSON.stringify(got));
  }
  // Installed on the first visit; after one reload it serves the page.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.reload();
  await waitFirstFrame(page);
  const controlled = await page.evaluate(() => !!navigator.serviceWorker.controller);
  check(controlled, 'the offline copy controls the page after one reload');
}

async function offline(page, context) {
  await driver(page, 'press MenuGame.UpgradeButtons[0].OnClick');
  const before = await state(page);
  await waitStorageIdle(page);
  const fromNetwork = [];
  const listen = (r) => { if (!r.fromServiceWorker()) fromNetwork.push(r.url()); };
  page.on('response', listen);
  await context.setOffline(true);
  await page.reload();
  await waitFirstFrame(page);
  const after = await state(page);
  page.off('response', listen);
  await context.setOffline(false);
  check(after.gameState === 'GAME' && after.reels.length === before.reels.length && before.reels.length >= 1,
        'a reload with the network off reaches the game with the saved state',
        `${after.gameState}, ${before.reels.length} -> ${after.reels.length} reels`);
  check(fromNetwork.length === 0, 'every file came from the offline copy', fromNetwork.join(' '));
}

// Vibration follows the setting: buying a reel pulses the motor while it is on, and not while it is off.
async function vibration(page) {
  const buyAReel = async () => {
    let s = await state(page);
    for (let i = 0; i < 40 && (s.popup || s.upgrades[0].status !== 'READY'); i++) {
      if (!(await closePopup(page, s))) await driver(page, 'advance 5');
      s = await state(page);
    }
    await page.evaluate(() => { window.lumoraTest.vibrations = []; });
    const reels = s.reels.length;
    await tap(page, 'MenuGame.UpgradeButtons[0].OnClick');
    await page.waitForTimeout(400);
    const after = await state(page);
    return { bought: after.reels.length === reels + 1, popup: after.popup, status: s.upgrades[0].status,
             vibration: after.vibration, haptics: after.haptics,
             vibrations: await page.evaluate(() => window.lumoraTest.vibrations) };
  };
  const toggle = async () => {
    await driver(page, 'press MenuGame.OnClick_Settings');
    await driver(page, 'press MenuSettings.OnClick_ChangeVibrationState');
    await driver(page, 'press MenuSettings.OnClick_Exit');
    return (await state(page)).vibration;
  };
  if (!(await state(page)).vibration) await toggle();
  const on = await buyAReel();
  check(on.bought && on.vibrations.length >= 2 && on.vibrations.every((v) => v > 0 && v <= 50),
        'buying a reel with vibration on pulses the motor', JSON.stringify(on));
  check(!(await toggle()), 'vibration switched off');
  const off = await buyAReel();
  check(off.bought && off.vibrations.length === 0, 'and with it off, not at all', JSON.stringify(off));
}

// Sound is locked until the first touch counts; hidden, it stops; shown again, it plays on.
async function sound(page) {
  const contexts = () => page.evaluate(() => Module.lumoraAudio.contexts.map((c) => c.state).join(','));
  const first = await contexts();
  await tap(page, 'MenuGame.Touch');
  await page.waitForTimeout(200);
  const touched = await contexts();
  await setHidden(page, true);
  await page.waitForTimeout(200);
  const hidden = await contexts();
  await setHidden(page, false);
  await page.waitForTimeout(200);
  const back = await contexts();
  check(touched === 'running' && hidden === 'suspended' && back === 'running',
        'sound plays from the first touch, stops while hidden and plays on when shown',
        `start ${first}, touched ${touched}, hidden ${hidden}, back ${back}`);
}

// Plays until knitting is open to the player with at least `rope` to knit with; rope comes from selling
// rolls on the map.
async function readyToKnit(page, rope) {
  let s = await playToKnitting(page);
  for (let i = 0; i < 60 && s.rope < rope; i++) {
    if (!(await closePopup(page, s))) {
      await driver(page, 'advance 10');
      await driver(page, 'press MenuGame.OnClick_Sell');
    }
    s = await state(page);
  }
  await closePopup(page, s);
}

// Hidden while knitting, the game leaves the screen as the window client's does: the finger lets go, the
// knitting view closes with its stitches written and the game stands still; shown again, the view reopens
// where it was.
async function hiddenWhileKnitting(page) {
  await readyToKnit(page, 30);
  await driver(page, 'press MenuGame.OnClick_Knitting');
  await driver(page, 'down MenuKnitting.Touch');
  await driver(page, 'advance 0.5');
  const held = await state(page);
  await setHidden(page, true);
  const away = await state(page);
  const file = await driver(page, 'file KnitSystemNew.json');
  const written = file.text ? JSON.parse(file.text).ItemKnitIndex : null;
  await page.waitForTimeout(300);
  const later = await state(page);
  check(held.knit.open && held.knit.isKnitting && away.paused && !away.knit.open && !away.knit.isKnitting &&
        written === away.knit.knitted && away.knit.knitted > 0 && later.frames === away.frames,
        'hidden while knitting, the game pauses and closes knitting with its stitches written',
        `open ${held.knit.open} -> ${away.knit.open}, knitting ${held.knit.isKnitting} -> ` +
        `${away.knit.isKnitting}, paused ${away.paused}, ${away.knit.knitted} stitches, ${written} written, ` +
        `frames ${away.frames} -> ${later.frames}`);
  await setHidden(page, false);
  await page.waitForTimeout(300);
  const back = await state(page);
  check(!back.paused && back.knit.open && back.mode === 'KNITTING' && back.knit.knitted === away.knit.knitted &&
        back.frames > later.frames, 'shown again, knitting reopens where it was',
        `paused ${back.paused}, open ${back.knit.open}, ${back.mode}, ${back.knit.knitted} stitches`);
  if (!(await driver(page, 'press MenuKnitting.OnClick_Home')).ok) {
    await closePopup(page, back);
    await driver(page, 'press MenuKnitting.OnClick_Home');
  }
}

// A finished garment goes to the share sheet as one PNG file, or where the browser cannot share files, to
// a download of the same picture.
async function share(page) {
  await readyToKnit(page, 60);
  await tap(page, 'MenuGame.OnClick_Knitting');
  await page.waitForTimeout(300);
  await driver(page, 'down MenuKnitting.Touch');
  await driver(page, 'advance 5');
  await driver(page, 'up MenuKnitting.Touch');
  const s = await state(page);
  if (!check(s.knit.fill > 0.999 && s.buttons['MenuKnitting.OnClick_Share'], 'a garment knitted full',
             `${s.knit.knitted} of ${s.knit.size}, ${s.rope} rope`)) return;
  await tap(page, 'MenuKnitting.OnClick_Share');
  await page.waitForFunction(() => window.lumoraTest.shares.length > 0, null, { timeout: 5000 }).catch(() => {});
  const shares = await page.evaluate(() => window.lumoraTest.shares);
  const files = shares.length === 1 ? shares[0].files : [];
  check(shares.length === 1 && files.length === 1 && files[0].type === 'image/png' && files[0].size > 1000,
        'sharing the garment hands the share sheet one PNG file', JSON.stringify(shares));
  await page.evaluate(() => { window.lumoraTest.canShareFiles = false; });
  const download = page.waitForEvent('download', { timeout: 5000 }).catch(() => null);
  await page.waitForTimeout(300);
  await tap(page, 'MenuKnitting.OnClick_Share');
  const d = await download;
  check(d && /\.png$/.test(d.suggestedFilename()) &&
        (await page.evaluate(() => window.lumoraTest.shares.length)) === 1,
        'where files cannot be shared, the picture is a download', d && d.suggestedFilename());
}

// Hidden while knitting, the page writes every stitch at once; the browser is then ended without a word
// (killed), and the game opened again shows the same garment.
async function hiddenThenEnded(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'lumora-profile-'));
  const open = async () => {
    const run = await launchKillable(profile);
    const page = await run.browser.contexts()[0].newPage();
    await page.goto(url);
    await waitFirstFrame(page);
    return { ...run, page };
  };
  try {
    let run = await open();
    let page = run.page;
    await readyToKnit(page, 30);
    await driver(page, 'press MenuGame.OnClick_Knitting');
    await driver(page, 'down MenuKnitting.UIKnitItemColors[0]');
    await driver(page, 'advance 0.5');
    await waitStorageIdle(page);
    const held = await state(page);
    await setHidden(page, true);
    await waitStorageIdle(page);
    const before = await state(page);
    check(held.knit.isKnitting && held.knit.knitted > 2 && !before.knit.isKnitting,
          'hiding the page lets go of the finger and stops knitting',
          `${held.knit.knitted} stitches, knitting ${held.knit.isKnitting} -> ${before.knit.isKnitting}`);
    run.process.kill('SIGKILL');
    await new Promise((resolve) => run.process.once('exit', resolve));

    run = await open();
    page = run.page;
    await driver(page, 'press MenuGame.OnClick_Knitting');
    await driver(page, 'advance 0.2');
    const after = await state(page);
    check(after.knit.item === before.knit.item && after.knit.knitted === before.knit.knitted &&
          after.addLevel === before.addLevel && Math.abs(after.rope - before.rope) < 2,
          'a browser killed after the page was hidden loses nothing: the same garment, stitches and rope',
          `item ${before.knit.item} -> ${after.knit.item}, stitches ${before.knit.knitted} -> ` +
          `${after.knit.knitted}, rope ${before.rope} -> ${after.rope}`);
    await run.browser.close();
    run.process.kill();
    await new Promise((resolve) => run.process.once('exit', resolve));
  } finally {
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  const { server, url } = await serve(site);
  // Sound as a phone has it: locked until the player touches the page.
  const browser = await launch(['--autoplay-policy=user-gesture-required']);
  try {
    const context = await browser.newContext(phone);
    await context.addInitScript(phoneServices);
    const page = await context.newPage();
    const warnings = [];
    const errors = [];
    page.on('console', (m) => {
      if (m.type() === 'warning' || m.type() === 'error') warnings.push(`${m.type()}: ${m.text()}`);
    });
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(url);
    await waitFirstFrame(page);
    // Long enough for the offline copy to install and the storage answer to come.
    await page.waitForTimeout(1500);
    check(warnings.length === 0, 'a fresh start writes no warning or error to the console',
          warnings.slice(0, 5).join(' | '));
    const kept = await page.evaluate(() => window.lumora.storageKept);
    const shown = await page.locator('.notice').count();
    check(kept === true || shown === 1, 'a refused persistent storage is said once', `kept ${kept}, ${shown} notices`);

    const cdp = await context.newCDPSession(page);
    await installable(page, cdp, url);
    check(kept === true || (await page.locator('.notice').count()) === 0, 'and not again at the next start');
    await sound(page);
    await offline(page, context);
    await vibration(page);
    await hiddenWhileKnitting(page);
    await share(page);
    check(errors.length === 0, 'no page errors', errors.join('; '));
    await context.close();
    await hiddenThenEnded(url);
  } finally {
    await browser.close();
    server.kill();
  }
  if (list.failures) {
    console.log(`${list.failures} phone check(s) failed`);
    process.exit(1);
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
