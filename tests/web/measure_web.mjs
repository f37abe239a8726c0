// Figures of the web build beside the desktop build's, measured in one run (not a test):
//
//   node tests/web/measure_web.mjs SITE_DIR DESKTOP_BUILD_DIR
//
// - download size: the page's files, raw and gzip -9; the desktop: an installed prefix
//   (cmake --install), raw and as a .tar.gz.
// - start: page load (navigation start) to the first drawn frame, over loopback; the
//   desktop: process start to the end of its first frame in a window (under xvfb-run
//   when there is no display), both as the median of 3.
// - riding level 5 with the accelerator held: frames per second, the time between
//   frames and the time the game spends in a frame; the desktop: the same ride in a
//   window (paced to the display), and bench/level_bench's CPU time per drawn frame.

import { createServer } from 'node:http';
import { readFile, readdir, stat, mkdtemp, rm } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import { gzipSync } from 'node:zlib';
import { extname, join, normalize, resolve } from 'node:path';
import { tmpdir } from 'node:os';
import { chromium } from 'playwright-core';

const site = resolve(process.argv[2] ?? 'build-web/site');
const desktop = resolve(process.argv[3] ?? 'build');
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

function serve(folder) {
  const server = createServer(async (request, response) => {
    const path = normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
    const file = join(folder, path.endsWith('/') ? path + 'index.html' : path);
    try {
      const body = await readFile(file);
      response.writeHead(200, { 'Content-Type': types[extname(file)] ?? 'application/octet-stream' }).end(body);
    } catch {
      response.writeHead(404).end();
    }
  });
  return new Promise((done) => server.listen(0, '127.0.0.1', () => done(server)));
}

async function filesUnder(folder) {
  const out = [];
  for (const entry of await readdir(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) out.push(...(await filesUnder(path)));
    else if (entry.isFile()) out.push(path);
  }
  return out;
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mb = (bytes) => (bytes / 1e6).toFixed(2) + ' MB';

function timed(command, args, env = {}) {
  const started = process.hrtime.bigint();
  execFileSync(command, args, { stdio: 'ignore', env: { ...process.env, ...env } });
  return Number(process.hrtime.bigint() - started) / 1e6;
}

function windowed(args) {
  const game = join(desktop, 'bikegame');
  return process.env.DISPLAY ? ['', [game, ...args]] : ['xvfb-run', ['-a', '-s', '-screen 0 1280x720x24', game, ...args]];
}

async function main() {
  // Download size.
  let raw = 0;
  let gz = 0;
  for (const file of await filesUnder(site)) {
    const body = await readFile(file);
    raw += body.length;
    gz += gzipSync(body, { level: 9 }).length;
  }
  const prefix = await mkdtemp(join(tmpdir(), 'bikegame-size-'));
  execFileSync('cmake', ['--install', desktop, '--strip', '--prefix', prefix], { stdio: 'ignore' });
  let desktopRaw = 0;
  for (const file of await filesUnder(prefix)) desktopRaw += (await stat(file)).size;
  const tarball = execFileSync('tar', ['-C', prefix, '-cf', '-', '.'], { maxBuffer: 1 << 30 });
  const desktopGz = gzipSync(tarball, { level: 9 }).length;
  await rm(prefix, { recursive: true, force: true });
  console.log(`download size: web ${mb(raw)} raw, ${mb(gz)} gzip -9 | desktop install ${mb(desktopRaw)} raw, ${mb(desktopGz)} .tar.gz`);

  // Start-up.
  const server = await serve(site);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args });
  const webStarts = [];
  for (let i = 0; i < 3; ++i) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => window.bikegame && bikegame.firstFrameAt() !== null, null, { timeout: 60000 });
    webStarts.push(await page.evaluate(() => bikegame.firstFrameAt()));
    await context.close();
  }
  const desktopStarts = [];
  for (let i = 0; i < 3; ++i) {
    const [command, commandArgs] = windowed(['--frames', '1']);
    desktopStarts.push(command ? timed(command, commandArgs) : timed(commandArgs[0], commandArgs.slice(1)));
  }
  console.log(`load to first frame: web ${median(webStarts).toFixed(0)} ms (runs ${webStarts.map((v) => v.toFixed(0)).join(', ')}) | ` +
    `desktop window, process start to first frame and exit ${median(desktopStarts).toFixed(0)} ms ` +
    `(runs ${desktopStarts.map((v) => v.toFixed(0)).join(', ')}; an xvfb-run start included when there is no display)`);

  // Riding level 5.
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  await page.goto(url + '?level=5&input=accelerate@0-60');
  await page.waitForFunction(() => window.bikegame && bikegame.state() && bikegame.state().scene === 'Level5', null, { timeout: 60000 });
  const samples = [];
  for (let i = 0; i < 5; ++i) {
    await page.waitForTimeout(2000);
    samples.push(await page.evaluate(() => bikegame.state()));
  }
  await context.close();
  await browser.close();
  server.close();
  const fps = median(samples.map((s) => s.fps));
  const interval = median(samples.map((s) => s.frameIntervalMs));
  const work = median(samples.map((s) => s.frameWorkMs));

  const frames = 600;
  const one = (() => {
    const [c, a] = windowed(['--level', '5', '--input', 'accelerate@0-60', '--frames', '1']);
    return c ? timed(c, a) : timed(a[0], a.slice(1));
  })();
  const many = (() => {
    const [c, a] = windowed(['--level', '5', '--input', 'accelerate@0-60', '--frames', String(frames)]);
    return c ? timed(c, a) : timed(a[0], a.slice(1));
  })();
  const desktopInterval = (many - one) / (frames - 1);
  // The desktop's own work per drawn level frame (software drawing, CPU time): level_bench.
  const bench = JSON.parse(execFileSync(join(desktop, 'bench', 'level_bench'), ['--benchmark_format=json'],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }));
  const levelCpuMs = bench.benchmarks.find((b) => b.level_cpu_ms !== undefined)?.level_cpu_ms ?? NaN;
  console.log(`riding level 5: web ${fps.toFixed(1)} fps, ${interval.toFixed(2)} ms between frames, ` +
    `${work.toFixed(2)} ms of game work per frame (wasm, WebGL on SwiftShader) | desktop window ` +
    `${(1000 / desktopInterval).toFixed(1)} fps, ${desktopInterval.toFixed(2)} ms per frame (paced to the display); ` +
    `desktop CPU per drawn level frame (level_bench, level 2) ${levelCpuMs.toFixed(2)} ms`);
}

await main();
