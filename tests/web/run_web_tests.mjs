// The web build in a real browser: Debian's chromium, headless, driven by playwright-core.
//
//   node tests/web/run_web_tests.mjs SITE_DIR [OUT_DIR]
//
// Serves SITE_DIR (scripts/web.sh --build-only makes it) on loopback and checks, as a
// player would see it: the page loads without console errors and reaches the menu; a
// click on StartButton starts level 1, a finger held on AccelerateButton wins it; a
// reload keeps the coins and the unlocked level. Screenshots of the menu and of the
// level go to OUT_DIR (default: SITE_DIR/../web-test-out). Exits 1 on a failure.

import { createServer } from 'node:http';
import { readFile, mkdir } from 'node:fs/promises';
import { extname, join, normalize, resolve } from 'node:path';
import { chromium } from 'playwright-core';

const site = resolve(process.argv[2] ?? 'build-web/site');
const out = resolve(process.argv[3] ?? join(site, '..', 'web-test-out'));
const browserPath = process.env.BIKEGAME_CHROMIUM ?? '/usr/bin/chromium';
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.svg': 'image/svg+xml', '.png': 'image/png',
};

function serve(folder) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(folder, path.endsWith('/') ? path + 'index.html' : path);
    if (!file.startsWith(folder)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

const failures = [];
function check(condition, what) {
  console.log(`${condition ? 'ok  ' : 'FAIL'} ${what}`);
  if (!condition) failures.push(what);
  return condition;
}

async function waitFor(page, what, predicate, timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  let last = null;
  while (Date.now() < deadline) {
    last = await page.evaluate(() => (window.bikegame && window.Module && Module._bikegame_state ? bikegame.state() : null));
    if (last && predicate(last)) return last;
    await page.waitForTimeout(200);
  }
  throw new Error(`timed out waiting for ${what}; last state: ${JSON.stringify(last)?.slice(0, 400)}`);
}

function storeValue(state, key) {
  return (state.store ?? {})[key];
}

// A screenshot waits for a drawn frame, which a software-rendered page on a busy
// 2-core machine may take long to give.
async function shoot(page, name) {
  await page.screenshot({ path: join(out, name), timeout: 180000 });
}

async function pointOf(page, name) {
  return page.evaluate((n) => bikegame.point(n), name);
}

// Where the object comes to rest: the menu's panels slide in. Null when it never shows.
async function restingPointOf(page, name, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  let last = null;
  let steady = 0;
  while (Date.now() < deadline) {
    const p = await pointOf(page, name);
    steady = p !== null && last !== null && Math.abs(p.x - last.x) < 0.5 && Math.abs(p.y - last.y) < 0.5 ? steady + 1 : 0;
    if (steady >= 3) return p;
    last = p;
    await page.waitForTimeout(150);
  }
  return null;
}

async function main() {
  await mkdir(out, { recursive: true });
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=user-gesture-required'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium refuses root otherwise
  const browser = await chromium.launch({ executablePath: browserPath, args });
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
  const page = await context.newPage();
  const problems = [];
  page.on('console', (message) => {
    if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
  });
  page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  try {
    await page.goto(url);
    const main = await waitFor(page, 'the menu', (s) => s.scene === 'Main' && s.frames > 30, 90000);
    check(main.scene === 'Main', 'the page reaches the menu (Main)');
    await shoot(page, 'main.png');

    // The menu's StartButton, clicked with the mouse where it is drawn.
    const start = await restingPointOf(page, 'StartButton');
    check(start !== null, 'StartButton is on the page');
    const soundBefore = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    await page.mouse.click(start.x, start.y);
    await waitFor(page, 'level 1', (s) => s.scene === 'Level1', 90000);
    const soundAfter = await page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
    check(soundAfter === 'running', `sound goes through the browser's Web Audio, running after the first click (${soundBefore} -> ${soundAfter})`);
    const accelerate = await restingPointOf(page, 'AccelerateButton');
    check(accelerate !== null, 'level 1 shows AccelerateButton');
    await shoot(page, 'level1-guide.png');

    // A finger on the accelerator, held (touch events through the browser's input).
    const cdp = await context.newCDPSession(page);
    const finger = { x: accelerate.x, y: accelerate.y, id: 1, radiusX: 8, radiusY: 8, force: 1 };
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger] });
    await page.waitForTimeout(1500);
    await shoot(page, 'level1.png');
    let won;
    try {
      won = await waitFor(page, 'the win', (s) => s.outcome === 'win', 180000);
    } finally {
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }
    check(won.outcome === 'win', 'a held finger on AccelerateButton wins level 1');
    await shoot(page, 'level1-won.png');
    // The finish panel pays its coins when the player goes on to the next level.
    const next = await restingPointOf(page, 'NextButton');
    check(next !== null, 'the finish panel shows NextButton');
    await page.mouse.click(next.x, next.y);
    const level2 = await waitFor(page, 'level 2 and the coins', (s) => s.scene === 'Level2' && s.coins > 0, 90000);
    check(level2.coins > 0, `the win brought coins (${level2.coins})`);
    // Keys and two fingers at once ride level 2 as they do on the desktop.
    await waitFor(page, "level 2's bike", (s) => s.bike !== undefined, 30000);
    await restingPointOf(page, 'AccelerateButton');
    const x0 = (await page.evaluate(() => bikegame.state())).bike.x;
    await page.keyboard.down('ArrowRight');
    await page.waitForTimeout(1500);
    await page.keyboard.up('ArrowRight');
    const x1 = (await page.evaluate(() => bikegame.state())).bike.x;
    check(x1 > x0 + 0.5, `the Right key rides the bike on (x ${x0.toFixed(2)} -> ${x1.toFixed(2)})`);
    const gas = await pointOf(page, 'AccelerateButton');
    const lean = await pointOf(page, 'RotateCWButton');
    if (check(gas !== null && lean !== null, 'level 2 shows AccelerateButton and RotateCWButton')) {
      const fingers = [{ x: gas.x, y: gas.y, id: 1 }, { x: lean.x, y: lean.y, id: 2 }];
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: fingers });
      await page.waitForTimeout(1500);
      await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
      const x2 = (await page.evaluate(() => bikegame.state())).bike.x;
      check(x2 > x1 + 0.5, `two fingers at once (accelerate and lean) ride on (x ${x1.toFixed(2)} -> ${x2.toFixed(2)})`);
    }
    // Committed to the store at the end of that frame and flushed to the browser's storage.
    await page.waitForTimeout(2000);
    const before = await page.evaluate(() => bikegame.state());
    console.log(`     store before the reload: ${JSON.stringify(before.store)}`);

    await page.reload();
    const after = await waitFor(page, 'the menu after a reload', (s) => s.scene === 'Main' && s.frames > 10, 90000);
    check(after.coins === before.coins, `a reload keeps the coins (${before.coins} -> ${after.coins})`);
    check(storeValue(before, 'UnlockLevel') === 2, 'winning level 1 unlocked level 2');
    check(storeValue(after, 'UnlockLevel') === 2, `a reload keeps the unlocked level (${storeValue(after, 'UnlockLevel')})`);
    check(JSON.stringify(after.store) === JSON.stringify(before.store), 'a reload keeps every stored setting');
  } catch (error) {
    check(false, String(error.message ?? error));
    await shoot(page, 'failure.png').catch(() => {});
  } finally {
    check(problems.length === 0, `no console errors${problems.length ? ': ' + problems.join(' | ') : ''}`);
    await browser.close();
    server.close();
  }
  console.log(failures.length === 0 ? 'web tests passed' : `web tests FAILED (${failures.length})`);
  console.log(`screenshots in ${out}`);
  process.exit(failures.length === 0 ? 0 : 1);
}

await main();
