// The same level frame drawn by the web build (headless Chromium) and by the desktop build
// (offscreen, Mesa), compared pixel by pixel.
//   node pixel_compare.js SITE_DIR CHROMIUM DESKTOP_PNG OUT_DIR QUERY WIDTH HEIGHT TOLERANCE MIN_SHARE
// Prints the share of pixels whose every channel is within TOLERANCE of the desktop's and the mean
// channel difference, writes the web frame and a difference image to OUT_DIR, and fails when the
// share is below MIN_SHARE (0 to 1). The two renderers (Mesa's llvmpipe, Chromium's SwiftShader)
// round edges and filtered texels their own ways: a few pixels on edges differ.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { chromium } = require('playwright-core');

const [siteDir, chromiumPath, desktopPng, outDir, query, width, height, tolerance, minShare] = process.argv.slice(2);
const w = Number(width), h = Number(height), tol = Number(tolerance);

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  const name = new URL(req.url, 'http://x').pathname.replace(/^\/+/, '') || 'index.html';
  const file = path.join(siteDir, path.normalize(name));
  if (!fs.existsSync(file)) { res.writeHead(404); res.end(); return; }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});

(async () => {
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  const browser = await chromium.launch({
    executablePath: chromiumPath,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run',
           '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  const page = await browser.newPage({ viewport: { width: w, height: h }, deviceScaleFactor: 1 });
  let ended = false;
  page.on('console', (m) => { if (/^Page: the run has ended/.test(m.text())) ended = true; });
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html?${query}`);
  for (let i = 0; i < 900 && !ended; ++i) await page.waitForTimeout(200);
  const webPng = await page.locator('#canvas').screenshot({ path: path.join(outDir, 'web-frame.png') });
  const result = await page.evaluate(async ([a, b, tol]) => {
    const decode = async (data) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + data;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      return g.getImageData(0, 0, c.width, c.height);
    };
    const web = await decode(a), desk = await decode(b);
    if (web.width !== desk.width || web.height !== desk.height)
      return { error: `sizes differ: web ${web.width}x${web.height}, desktop ${desk.width}x${desk.height}` };
    const diff = document.createElement('canvas');
    diff.width = web.width;
    diff.height = web.height;
    const g = diff.getContext('2d');
    const out = g.createImageData(web.width, web.height);
    let within = 0, sum = 0;
    const n = web.width * web.height;
    for (let i = 0; i < n * 4; i += 4) {
      let worst = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(web.data[i + k] - desk.data[i + k]);
        sum += d;
        worst = Math.max(worst, d);
      }
      if (worst <= tol) within++;
      out.data[i] = out.data[i + 1] = out.data[i + 2] = Math.min(255, worst * 4);
      out.data[i + 3] = 255;
    }
    g.putImageData(out, 0, 0);
    return { within: within / n, mean: sum / (n * 3), diff: diff.toDataURL('image/png').split(',')[1] };
  }, [webPng.toString('base64'), fs.readFileSync(desktopPng).toString('base64'), tol]);
  await browser.close();
  server.close();
  if (result.error) {
    console.log('pixel compare: ' + result.error);
    process.exit(1);
  }
  fs.writeFileSync(path.join(outDir, 'difference.png'), Buffer.from(result.diff, 'base64'));
  const ok = ended && result.within >= Number(minShare);
  console.log(`pixel compare: ${(100 * result.within).toFixed(2)}% of pixels within ${tol} on every channel ` +
              `(at least ${(100 * Number(minShare)).toFixed(0)}% asked); mean channel difference ` +
              `${result.mean.toFixed(2)}${ended ? '' : '; the web run did not end'}`);
  console.log(ok ? 'web frame: 1 passed, 0 failed' : 'web frame: 0 passed, 1 failed');
  process.exit(ok ? 0 : 1);
})().catch((e) => {
  console.log('pixel compare failed: ' + e);
  process.exit(1);
});
