// Figures of the web build in headless Chromium on this machine (software WebGL, SwiftShader):
// start to the first main-menu frame (from the address being opened to the menu's first frame,
// fresh profile each time), and the frame rate in an autopilot run at the default quality.
//   node figures.js SITE_DIR CHROMIUM RUNS PLAY_SECONDS WIDTH HEIGHT
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { chromium } = require('playwright-core');

const [siteDir, chromiumPath, runsArg, playArg, widthArg, heightArg] = process.argv.slice(2);
const runs = Number(runsArg), playSeconds = Number(playArg), width = Number(widthArg), height = Number(heightArg);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  const name = new URL(req.url, 'http://x').pathname.replace(/^\/+/, '') || 'index.html';
  const file = path.join(siteDir, path.normalize(name));
  if (!fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
const launchArgs = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
                    '--no-first-run', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

// Every animation frame's time, and the page times of the console lines asked for.
function recorder() {
  window.__frames = [];
  const tick = (t) => { window.__frames.push(t); requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
  window.__marks = {};
  for (const kind of ['log', 'warn', 'error']) {
    const original = console[kind];
    console[kind] = function (text) {
      const s = String(text);
      if (/Level generator Start: MainMenu/.test(s) && !window.__marks.menu) window.__marks.menu = performance.now();
      if (/Event: GameStart/.test(s) && !window.__marks.play) window.__marks.play = performance.now();
      if (/^Page: the run has ended/.test(s)) window.__marks.end = performance.now();
      return original.apply(this, arguments);
    };
  }
}

async function open(browser, url, until) {
  const context = await browser.newContext({ viewport: { width, height }, deviceScaleFactor: 1 });
  const page = await context.newPage();
  await page.addInitScript(recorder);
  await page.goto(url);
  await page.waitForFunction(until, null, { timeout: 300000, polling: 100 });
  const result = await page.evaluate(() => ({ marks: window.__marks, frames: window.__frames }));
  await context.close();
  return result;
}

const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };
const quantile = (xs, q) => { const s = [...xs].sort((a, b) => a - b); return s[Math.min(s.length - 1, Math.floor(q * s.length))]; };

(async () => {
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  const browser = await chromium.launch({ executablePath: chromiumPath, args: launchArgs });
  const menu = [];
  for (let i = 0; i < runs; ++i) {
    const r = await open(browser, `${base}?seed=4&seconds=20`, () => window.__marks && window.__marks.menu);
    menu.push(r.marks.menu);
  }
  console.log(`start to first main-menu frame: median ${median(menu).toFixed(0)} ms over ${runs} loads ` +
              `(${menu.map((m) => m.toFixed(0)).join(', ')} ms)`);
  const play = await open(browser, `${base}?autoplay&seed=4&seconds=${playSeconds}`, () => window.__marks && window.__marks.end);
  const inPlay = play.frames.filter((t) => t > play.marks.play + 1000 && t <= play.marks.end);
  const gaps = inPlay.slice(1).map((t, i) => t - inPlay[i]);
  const fps = (inPlay.length - 1) / ((inPlay[inPlay.length - 1] - inPlay[0]) / 1000);
  console.log(`frame rate in play (${width}x${height}, default quality, autopilot, seed 4): ${fps.toFixed(1)} fps ` +
              `over ${inPlay.length} frames; frame time median ${median(gaps).toFixed(1)} ms, p99 ${quantile(gaps, 0.99).toFixed(1)} ms`);
  await browser.close();
  server.close();
  console.log(`machine: ${os.cpus().length} cores (${os.cpus()[0].model}), load ${os.loadavg()[0].toFixed(1)}`);
})().catch((e) => { console.log('figures failed: ' + e); process.exit(1); });
