// The browser version's figures at a phone's size (390 × 844 CSS pixels, three device pixels each) in
// headless Chromium with software GL: bytes over the network on a first and a repeat visit, first frame on
// both unthrottled and with 4× CPU throttling plus a slow 4G network (through the DevTools protocol),
// frames per second under 4× throttling, wasm memory after ten minutes of play, and the Lighthouse audit.
// Usage: node bench/web.cjs <site folder> [figures.json]
'use strict';
const fs = require('fs');
const path = require('path');
const kit = require('../tests/web/kit.cjs');
const lighthouse = require('../tests/web/lighthouse.cjs');

// Lighthouse's slow 4G: 150 ms round trips, 1.6 Mbit/s down, 750 kbit/s up.
const SLOW_4G = { offline: false, latency: 150, downloadThroughput: (1.6 * 1024 * 1024) / 8,
                  uploadThroughput: (750 * 1024) / 8 };

// Opens the page in `context` and counts what came over the network until the game's first frame and the
// offline copy are ready: all bytes, and those of the game's own files (not the offline copy's update check).
async function visit(context, url, throttled) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  if (throttled) {
    await cdp.send('Emulation.setCPUThrottlingRate', { rate: 4 });
    await cdp.send('Network.emulateNetworkConditions', SLOW_4G);
  }
  const requests = new Map();
  cdp.on('Network.responseReceived', (e) => requests.set(e.requestId, {
    url: e.response.url, fromWorker: !!e.response.fromServiceWorker, bytes: 0 }));
  cdp.on('Network.loadingFinished', (e) => {
    const r = requests.get(e.requestId);
    if (r) r.bytes = e.encodedDataLength;
  });
  await page.goto(url);
  const firstFrameMs = Math.round(await kit.waitFirstFrame(page));
  const moduleReadyMs = Math.round(await page.evaluate(() => Module.lumoraTimes.runtimeReady));
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForTimeout(1000);
  const network = [...requests.values()].filter((r) => !r.fromWorker && !r.url.startsWith('data:'));
  const game = network.filter((r) => !/\/sw\.js$/.test(new URL(r.url).pathname));
  return { page, cdp, firstFrameMs, moduleReadyMs, bytes: network.reduce((n, r) => n + r.bytes, 0),
           gameFileBytes: game.reduce((n, r) => n + r.bytes, 0), gameFileRequests: game.length };
}

async function framesPerSecond(page, seconds) {
  const f0 = (await kit.state(page)).frames;
  const t0 = Date.now();
  await page.waitForTimeout(seconds * 1000);
  const f1 = (await kit.state(page)).frames;
  return Math.round(((f1 - f0) * 1000 / (Date.now() - t0)) * 10) / 10;
}

async function main() {
  const site = path.resolve(process.argv[2] || 'build/web/site');
  const out = process.argv[3] || path.join(site, '..', 'bench-figures.json');
  const { server, url } = await kit.serve(site);
  const browser = await kit.launch();
  const figures = {};
  try {
    for (const throttled of [false, true]) {
      const key = throttled ? 'throttled' : 'unthrottled';
      const context = await browser.newContext(kit.phone);
      const first = await visit(context, url, throttled);
      await first.page.close();
      const repeat = await visit(context, url, throttled);
      figures[key] = {
        firstVisit: { firstFrameMs: first.firstFrameMs, moduleReadyMs: first.moduleReadyMs,
                      transferBytes: first.bytes },
        repeatVisit: { firstFrameMs: repeat.firstFrameMs, moduleReadyMs: repeat.moduleReadyMs,
                       transferBytes: repeat.bytes,
                       gameFileBytes: repeat.gameFileBytes, gameFileRequests: repeat.gameFileRequests },
      };
      if (throttled) {
        await kit.playToKnitting(repeat.page);
        figures.throttled.ropeMapFps = await framesPerSecond(repeat.page, 5);
      } else {
        // Ten minutes of play: reels bought up to knitting, then the rest of ten minutes of game time.
        const page = repeat.page;
        const started = (await kit.state(page)).frames;
        await kit.playToKnitting(page);
        const played = ((await kit.state(page)).frames - started) / 60;
        await kit.driver(page, `advance ${Math.max(1, 600 - played)}`);
        figures.unthrottled.ropeMapFps = await framesPerSecond(page, 3);
        figures.wasmMemoryBytesAfterTenMinutes = await page.evaluate(() => Module.HEAPU8.length);
      }
      await context.close();
    }
  } finally {
    await browser.close();
    server.kill();
  }
  {
    const again = await kit.serve(site);
    try {
      figures.lighthouse = lighthouse.summary(await lighthouse.audit(again.url));
    } finally {
      again.server.kill();
    }
  }
  fs.writeFileSync(out, JSON.stringify(figures, null, 2) + '\n');
  console.log(JSON.stringify(figures));
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
