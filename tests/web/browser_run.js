// The web build in a real browser: serves build/web/site on the loopback address, opens it in
// headless Chromium with a fresh profile, lets the autopilot fly a short run, reads the console
// (the boot lines, the autoplay summary, no errors), checks that a screenshot of the page is not
// blank, then reloads and checks that the save written by the first load is found. Then a browser
// that refuses storage (the game goes on, and tells the player it cannot save) and one without
// WebGL 2 (a page that says so).
//   node browser_run.js SITE_DIR CHROMIUM OUT_DIR
// Exits 0 when every check holds, 1 with the failed checks listed otherwise.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const [siteDir, chromiumPath, outDir] = process.argv.slice(2);
const kRunSeconds = 4;           // game seconds of the autopilot's run
const kPageTimeoutMs = 120000;   // a run on a loaded two-core machine

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css',
                '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

function serve(dir) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(path.resolve(dir)) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// Opens the page and gathers its console until `done` says so or time runs out.
async function load(page, url, done) {
  const lines = [];
  const onConsole = (m) => lines.push({ type: m.type(), text: m.text() });
  const onError = (e) => lines.push({ type: 'error', text: 'page error: ' + e.message });
  page.on('console', onConsole);
  page.on('pageerror', onError);
  const started = Date.now();
  await page.goto(url);
  while (!done(lines) && Date.now() - started < kPageTimeoutMs) await page.waitForTimeout(200);
  page.off('console', onConsole);
  page.off('pageerror', onError);
  return { lines, seconds: (Date.now() - started) / 1000 };
}

// Distinct colours in a screenshot, counted by the browser's own PNG decoder.
async function distinctColours(context, png) {
  const page = await context.newPage();
  const count = await page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length; i += 4 * 7) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return seen.size;
  }, png.toString('base64'));
  await page.close();
  return count;
}

// The closed network here refuses Chromium's own calls home; the software renderer draws WebGL.
const launchArgs = ['--disable-background-networking', '--disable-component-update', '--disable-sync',
                    '--no-first-run', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

const has = (lines, re) => lines.some((l) => re.test(l.text));

(async () => {
  const failures = [];
  const check = (ok, what) => {
    console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
    if (!ok) failures.push(what);
  };
  const server = await serve(siteDir);
  const base = `http://127.0.0.1:${server.address().port}/index.html`;
  const profile = fs.mkdtempSync(path.join(outDir, 'profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath,
    headless: true,
    viewport: { width: 960, height: 540 },
    args: launchArgs,
  });
  try {
    const page = context.pages()[0] || (await context.newPage());
    const ended = (lines) => has(lines, /^Page: the run has ended/) || has(lines, /page error/);
    const first = await load(page, `${base}?autoplay&seed=4&seconds=${kRunSeconds}`, ended);
    // The save after the run reaches IndexedDB a moment later.
    const saved = await page.waitForFunction(
      () => window.Module && Module.brisalStorage && Module.brisalStorage.saves > 0 && !Module.brisalStorage.syncing,
      null, { timeout: 20000 }).then(() => true, () => false);
    fs.writeFileSync(path.join(outDir, 'first-load.log'), first.lines.map((l) => `[${l.type}] ${l.text}`).join('\n') + '\n');
    const shot = await page.screenshot({ path: path.join(outDir, 'run.png') });
    console.log(`first load: ${first.lines.length} console lines in ${first.seconds.toFixed(1)} s`);
    check(has(first.lines, /Brisal [\d.]+ starting; data directory \/data/), 'the boot line names the data folder');
    check(has(first.lines, /Random seed: 4$/), 'the seed from the address reached the game');
    check(has(first.lines, /SaveData: there is no saved game; a new one starts/), 'a fresh profile starts a new save');
    check(has(first.lines, /^(\[info\] )?Autoplay: level /), 'the autoplay summary is logged');
    check(ended(first.lines), 'the run ended within its bounds');
    check(saved, "the save reached the browser's storage");
    const errors = first.lines.filter((l) => l.type === 'error' || /^\[error\]/.test(l.text));
    check(errors.length === 0, 'no errors in the console' + (errors.length ? ': ' + errors[0].text : ''));
    const colours = await distinctColours(context, shot);
    check(colours > 50, `the screenshot is not blank (${colours} colours)`);

    const second = await load(page, `${base}?seconds=2`, ended);
    fs.writeFileSync(path.join(outDir, 'second-load.log'), second.lines.map((l) => `[${l.type}] ${l.text}`).join('\n') + '\n');
    check(has(second.lines, /Storage: data folder read from the browser's storage/), 'the reload read the data folder');
    check(has(second.lines, /SaveDataManager::Load/) && !has(second.lines, /there is no saved game/),
          'the reload found the save written by the first load');
    // The tab put away and brought back mid-run: the game saves at once (a hidden tab may never
    // run again) and the run pauses, as on focus loss.
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
      Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    const third = load(page, `${base}?autoplay&seed=4&seconds=60`,
                       (lines) => has(lines, /Run paused \(focus lost/) || has(lines, /page error/));
    await page.waitForEvent('console', { predicate: (m) => /Event: GameStart/.test(m.text()), timeout: 60000 });
    const afterHide = [];
    const listen = (m) => afterHide.push(m.text());
    page.on('console', listen);
    await setHidden(true);
    await page.waitForTimeout(1000);
    page.off('console', listen);
    await setHidden(false);
    check(has((await third).lines, /Run paused \(focus lost/), 'hiding the tab pauses the run');
    check(afterHide.some((t) => /SaveDataManager::Save/.test(t)) &&
          afterHide.some((t) => /Saved to the browser's storage/.test(t)), 'hiding the tab saves the game to storage');
    await context.close();

    // Storage refused, as private browsing may: the game goes on and tells the player it is not saving.
    const bare = await chromium.launch({ executablePath: chromiumPath, headless: true, args: launchArgs });
    const noStorage = await bare.newPage({ viewport: { width: 960, height: 540 } });
    await noStorage.addInitScript(() => {
      const refuse = () => {
        throw new DOMException('refused for the test', 'SecurityError');
      };
      Object.defineProperty(window, 'indexedDB', { get: () => ({ open: refuse, deleteDatabase: refuse }) });
    });
    const refused = await load(noStorage, `${base}?seconds=2`, ended);
    check(has(refused.lines, /Storage: the browser refused to keep the data folder/), 'refused storage is logged');
    check(ended(refused.lines) && has(refused.lines, /Stopped after \d+ frames/), 'the game goes on without storage');
    check(has(refused.lines, /progress cannot be saved this session; the player is told/), 'the game tells the player');
    await bare.close();

    // No WebGL 2: a page that says so instead of a black canvas.
    const old = await chromium.launch({ executablePath: chromiumPath, headless: true, args: [...launchArgs, '--disable-webgl2'] });
    const noGl = await old.newPage();
    await noGl.goto(base);
    await noGl.waitForTimeout(500);
    const said = await noGl.evaluate(() => !document.getElementById('message').hidden &&
                                     /WebGL 2/.test(document.getElementById('message').textContent));
    check(said, 'a browser without WebGL 2 gets a page saying so');
    await old.close();
  } finally {
    await context.close().catch(() => {});
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(failures.length ? `web: 0 passed, 1 failed (${failures.length} checks failed)` : 'web: 1 passed, 0 failed');
  process.exit(failures.length ? 1 : 0);
})().catch((e) => {
  console.log('FAIL the browser test could not run: ' + (e && e.stack ? e.stack : e));
  process.exit(1);
});
