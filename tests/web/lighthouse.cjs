// The page audited by Lighthouse (its mobile preset: a simulated mid-range phone on a slow network) in
// Debian's Chromium against the local server, nothing fetched from outside. Accessibility, best practices
// and SEO have floors; performance depends on the machine's load, so it is only reported (bench/run).
// Usage: node tests/web/lighthouse.cjs <site folder> [report.json]
'use strict';
const fs = require('fs');
const path = require('path');
const { checks, serve } = require('./kit.cjs');

// Accessibility stands at 92 while the viewport tag forbids zooming (the page's layout owns that tag); with
// zoom allowed it is 100, and the floor goes to 95.
const FLOORS = { accessibility: 95, 'best-practices': 100, seo: 100 };

async function audit(url) {
  const { default: lighthouse } = await import('lighthouse');
  const chromeLauncher = await import('chrome-launcher');
  const chrome = await chromeLauncher.launch({
    chromePath: process.env.LUMORA_CHROMIUM || '/usr/bin/chromium',
    chromeFlags: ['--headless=new', '--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                  '--disable-background-networking', '--disable-component-update', '--disable-sync',
                  '--no-first-run', '--disable-extensions', '--disable-default-apps', '--mute-audio'],
  });
  try {
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error',
                                           onlyCategories: ['performance', 'accessibility', 'best-practices', 'seo'] });
    return result.lhr;
  } finally {
    await chrome.kill();
  }
}

// The figures of one audit: the four scores, the main timings, and whether the back button may keep it.
function summary(lhr) {
  const score = (c) => Math.round(lhr.categories[c].score * 100);
  const value = (a) => (lhr.audits[a] ? Math.round(lhr.audits[a].numericValue) : null);
  const bf = lhr.audits['bf-cache'];
  const failed = (c) => lhr.categories[c].auditRefs
    .filter((r) => r.weight > 0 && lhr.audits[r.id].score !== null && lhr.audits[r.id].score < 1)
    .map((r) => r.id);
  return {
    performance: score('performance'),
    accessibility: score('accessibility'),
    'best-practices': score('best-practices'),
    seo: score('seo'),
    totalBlockingTimeMs: value('total-blocking-time'),
    interactiveMs: value('interactive'),
    firstContentfulPaintMs: value('first-contentful-paint'),
    largestContentfulPaintMs: value('largest-contentful-paint'),
    backForwardCache: bf ? (bf.score === 1 ? 'allowed' : `refused: ${(bf.details && bf.details.items || [])
      .map((i) => i.reason).join('; ')}`) : 'not audited',
    failing: Object.fromEntries(['performance', 'accessibility', 'best-practices', 'seo']
      .map((c) => [c, failed(c)]).filter(([, ids]) => ids.length)),
  };
}

async function main() {
  const site = path.resolve(process.argv[2] || 'build/web/site');
  const out = process.argv[3];
  const list = checks();
  const { server, url } = await serve(site);
  let figures;
  try {
    figures = summary(await audit(url));
  } finally {
    server.kill();
  }
  for (const [category, floor] of Object.entries(FLOORS)) {
    list.check(figures[category] >= floor, `Lighthouse ${category} at least ${floor}`,
               `${figures[category]}${figures.failing[category] ? ' (' + figures.failing[category].join(', ') + ')' : ''}`);
  }
  console.log(`Lighthouse performance ${figures.performance} (reported, not a floor): total blocking time ` +
              `${figures.totalBlockingTimeMs} ms, interactive at ${figures.interactiveMs} ms; ` +
              `back/forward cache ${figures.backForwardCache}`);
  if (out) fs.writeFileSync(out, JSON.stringify(figures, null, 2) + '\n');
  if (list.failures) process.exit(1);
}

if (require.main === module) {
  main().catch((e) => {
    console.error(e);
    process.exit(1);
  });
}

module.exports = { audit, summary };
