// What the browser checks share: the page server, Chromium with software GL, the page's driver call, real
// touches, and the counts of one check list.
'use strict';
const { spawn } = require('child_process');
const path = require('path');
const { chromium } = require('playwright-core');

const root = path.resolve(__dirname, '..', '..');
const chromiumPath = process.env.LUMORA_CHROMIUM || '/usr/bin/chromium';
// No network of its own beyond the page, software GL, no sound device.
const chromiumArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                      '--disable-component-update', '--disable-sync', '--no-first-run', '--disable-extensions',
                      '--disable-default-apps', '--mute-audio'];
// The phone the figures are taken on: 390 × 844 CSS pixels at three device pixels each.
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };

function checks() {
  const list = {
    failures: 0,
    check(ok, what, detail) {
      console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail === undefined ? '' : ': ' + detail}`);
      if (!ok) list.failures++;
      return ok;
    },
  };
  return list;
}

function serve(site) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(root, 'web', 'serve.py'), site, '--port', '0', '--quiet'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    server.on('error', reject);
    server.stdout.on('data', (chunk) => {
      const m = /(http:\/\/\S+)/.exec(String(chunk));
      if (m) resolve({ server, url: m[1] });
    });
  });
}

function launch(extraArgs = []) {
  return chromium.launch({ executablePath: chromiumPath, args: [...chromiumArgs, ...extraArgs] });
}

// Chromium as a process of our own with a profile folder, so a test can end it without a word (SIGKILL)
// and start it again on the same storage. Answers { browser, process }.
function launchKillable(profile) {
  return new Promise((resolve, reject) => {
    const proc = spawn(chromiumPath, [...chromiumArgs, '--headless=new', '--no-sandbox', '--remote-debugging-port=0',
                                      `--user-data-dir=${profile}`, 'about:blank'],
                       { stdio: ['ignore', 'ignore', 'pipe'] });
    proc.on('error', reject);
    proc.on('exit', (code) => reject(new Error(`Chromium ended (${code}) before it could be driven`)));
    let seen = '';
    proc.stderr.on('data', (chunk) => {
      seen += String(chunk);
      const m = /DevTools listening on (ws:\/\/\S+)/.exec(seen);
      if (m) {
        seen = '';
        chromium.connectOverCDP(m[1]).then((browser) => resolve({ browser, process: proc }), reject);
      }
    });
  });
}

async function driver(page, line) {
  return JSON.parse(await page.evaluate((l) => window.lumora.driver(l), line));
}

async function state(page) {
  const a = await driver(page, 'state');
  if (!a.ok) throw new Error('state refused: ' + JSON.stringify(a));
  return a.state;
}

async function waitFirstFrame(page) {
  await page.waitForFunction(() => window.Module && Module.lumoraTimes && Module.lumoraTimes.firstFrame,
                             null, { timeout: 60000 });
  return page.evaluate(() => Module.lumoraTimes.firstFrame);
}

// Where a game object is on the page, in CSS pixels of the viewport.
async function centreOf(page, name) {
  const a = await driver(page, 'rect ' + name);
  if (!a.ok) throw new Error(`no rect for ${name}: ${a.error}`);
  const box = await page.locator('#canvas').boundingBox();
  return { x: box.x + a.css.x + a.css.width / 2, y: box.y + a.css.y + a.css.height / 2 };
}

// Real touch events through the browser's input pipeline: press, hold, drag and release.
async function touch(cdp, type, point) {
  await cdp.send('Input.dispatchTouchEvent', {
    type, touchPoints: type === 'touchEnd' ? [] : [{ x: point.x, y: point.y, id: 1 }] });
}

async function tap(page, name) {
  const at = await centreOf(page, name);
  await page.touchscreen.tap(at.x, at.y);
}

async function waitStorageIdle(page) {
  await page.waitForFunction(() => window.lumora.storageIdle() && Module.lumoraStorage.flushes > 0, null,
                             { timeout: 15000 });
}

// Closes the offer popup that state `s` shows, if any; true when it closed one.
async function closePopup(page, s) {
  const close = Object.keys(s.buttons).find((b) => s.buttons[b] && b.endsWith('OnClick_Close'));
  if (!s.popup || !close) return false;
  await driver(page, 'press ' + close);
  return true;
}

// Buys reels as money comes, closing offers on the way, until the knitting button is there.
async function playToKnitting(page) {
  let k = await state(page);
  for (let i = 0; i < 200 && !(k.addLevel >= 4 && k.buttons['MenuGame.OnClick_Knitting'] && !k.popup); i++) {
    if (await closePopup(page, k)) {
      // closed an offer
    } else if (k.upgrades[0] && k.upgrades[0].status === 'READY') {
      await driver(page, 'press MenuGame.UpgradeButtons[0].OnClick');
    }
    await driver(page, 'advance 5');
    k = await state(page);
  }
  return k;
}

module.exports = { root, phone, checks, serve, launch, launchKillable, driver, state, waitFirstFrame, centreOf, touch, tap,
                   waitStorageIdle, closePopup, playToKnitting };
