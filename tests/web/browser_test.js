// The page in a real browser: headless Chromium opens velkarion.html from
// disk and is driven through its DevTools protocol (over a pipe, so Node's
// own modules suffice).
//   node browser_test.js PAGE SCREENSHOT_DIR VERSION
// 1. Sound allowed: some seconds in, the screenshot shows the intro; the
//    page names the project's version.
// 2. Sound held back until a gesture: the start prompt on black; a key
//    starts the intro; Escape ends it and the page offers to watch again.
// 3. No Web Audio at all: the music's message box, closed with OK or with
//    Escape, then the intro silent.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const [pagePath, shotDir, version] = process.argv.slice(2);
const pageUrl = 'file://' + path.resolve(pagePath);
const WIDTH = 640, HEIGHT = 480;

let currentBrowser = null;
function fail(message) {
  if (currentBrowser) console.error(currentBrowser.log());
  console.error('browser test: ' + message);
  process.exit(1);
}
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// --- DevTools over --remote-debugging-pipe: NUL-terminated JSON messages,
// written to the browser's fd 3 and read from its fd 4.
async function openBrowser(autoplayPolicy, beforePage) {
  const browser = spawn('chromium', [
    '--headless', '--no-sandbox', '--disable-gpu', '--no-first-run', '--mute-audio',
    '--remote-debugging-pipe', '--autoplay-policy=' + autoplayPolicy,
    `--window-size=${WIDTH},${HEIGHT}`, pageUrl,
  ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  let log = '';
  browser.stderr.on('data', chunk => { log += chunk; });
  let nextId = 1, pending = new Map(), received = '';
  browser.stdio[4].on('data', chunk => {
    received += chunk;
    let end;
    while ((end = received.indexOf('\0')) >= 0) {
      const message = JSON.parse(received.slice(0, end));
      received = received.slice(end + 1);
      if (message.method === 'Runtime.consoleAPICalled')
        log += 'console: ' + message.params.args.map(arg => arg.value ?? arg.description).join(' ') + '\n';
      else if (message.method === 'Runtime.exceptionThrown')
        log += 'exception: ' + JSON.stringify(message.params.exceptionDetails) + '\n';
      const waiting = pending.get(message.id);
      if (!waiting) continue;
      pending.delete(message.id);
      if (message.error) waiting.reject(new Error(JSON.stringify(message.error)));
      else waiting.resolve(message.result);
    }
  });
  const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
    const id = nextId++;
    pending.set(id, { resolve, reject });
    browser.stdio[3].write(JSON.stringify({ id, method, params, sessionId }) + '\0');
  });
  const closed = new Promise(resolve => browser.on('exit', resolve));
  // The page opened on the command line.
  let target;
  for (let tries = 0; !target && tries < 100; ++tries) {
    const { targetInfos } = await send('Target.getTargets');
    target = targetInfos.find(info => info.type === 'page' && info.url === pageUrl);
    if (!target) await sleep(100);
  }
  if (!target) fail('the page did not open\n' + log);
  const { sessionId } = await send('Target.attachToTarget', { targetId: target.targetId, flatten: true });
  const page = (method, params) => send(method, params, sessionId);
  await page('Runtime.enable');
  if (beforePage) {
    await page('Page.enable');
    await page('Page.addScriptToEvaluateOnNewDocument', { source: beforePage });
    await page('Page.reload');
  }
  // The viewport the size of the picture, so the canvas shows it 1:1.
  await page('Emulation.setDeviceMetricsOverride', { width: WIDTH, height: HEIGHT, deviceScaleFactor: 1, mobile: false });
  return {
    log: () => log,
    page,
    async evaluate(expression) {
      const { result } = await page('Runtime.evaluate', { expression, returnByValue: true });
      return result.value;
    },
    async key(key, code, virtualKey) {
      for (const type of ['keyDown', 'keyUp'])
        await page('Input.dispatchKeyEvent', { type, key, code, windowsVirtualKeyCode: virtualKey });
    },
    async screenshot(name) {
      const { data } = await page('Page.captureScreenshot', { format: 'png' });
      const png = Buffer.from(data, 'base64');
      fs.writeFileSync(path.join(shotDir, name), png);
      return decodePng(png);
    },
    async close() {
      try { await send('Browser.close'); } catch (error) { browser.kill(); }
      await closed;
    },
  };
}

// --- Screenshots: 8-bit RGB or RGBA PNG, not interlaced, as Chromium writes.
function decodePng(png) {
  let offset = 8, width, height, channels;
  const compressed = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('ascii', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) fail('unexpected screenshot format');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) fail('unexpected screenshot colour type ' + body[9]);
    } else if (type === 'IDAT') {
      compressed.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(compressed));
  const stride = width * channels;
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0;
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = a;
      else if (filter === 2) predicted = b;
      else if (filter === 3) predicted = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      pixels[y * stride + x] = (line[x] + predicted) & 0xFF;
    }
  }
  return {
    width, height,
    rgb(x, y) {
      const i = y * stride + x * channels;
      return [pixels[i], pixels[i + 1], pixels[i + 2]];
    },
  };
}

// Pixels of a region that pass a test.
function count(shot, test, x0 = 0, y0 = 0, x1 = shot.width, y1 = shot.height) {
  let n = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) if (test(...shot.rgb(x, y))) ++n;
  return n;
}
const isClearColour = (r, g, b) => r === 0x10 && g === 0x10 && b === 0x1C;
const isBright = (r, g, b) => r + g + b >= 3 * 160;
const isBlack = (r, g, b) => r + g + b === 0;

// The intro on screen: mostly the clear colour, stars lit above the band,
// and the logo lit at the band's left end.
function expectIntro(shot, what) {
  const all = shot.width * shot.height;
  const clear = count(shot, isClearColour);
  const stars = count(shot, isBright, 0, 0, shot.width, 380);
  const logo = count(shot, isBright, 0, 400, 160, shot.height);
  console.log(`${what}: clear colour ${(100 * clear / all).toFixed(1)}%, bright star pixels ${stars}, ` +
              `bright logo pixels ${logo}`);
  if (clear < all / 4) fail(what + ': the clear colour is missing');
  if (stars < 50) fail(what + ': no stars');
  if (logo < 200) fail(what + ': the logo is not lit');
}

// Waits below are generous: the page compiles its WebAssembly first, which
// can take a while on a busy machine.
async function soundAllowed() {
  const browser = currentBrowser = await openBrowser('no-user-gesture-required');
  const canvasShown = "getComputedStyle(document.getElementById('screen')).display !== 'none'";
  for (let waited = 0; waited < 15000 && !await browser.evaluate(canvasShown); waited += 250) await sleep(250);
  await sleep(3000);
  expectIntro(await browser.screenshot('intro.png'), 'sound allowed, 3 s in');
  if (await browser.evaluate("document.getElementById('prompt').classList.contains('shown')"))
    fail('the start prompt showed although sound was allowed');
  const pageVersion = await browser.evaluate("document.querySelector('meta[name=version]')?.content");
  if (pageVersion !== version) fail(`the page says version ${pageVersion}, not ${version}`);
  await browser.close();
}

async function soundAfterGesture() {
  const browser = currentBrowser = await openBrowser('document-user-activation-required');
  const promptShown = "document.getElementById('prompt').classList.contains('shown')";
  for (let waited = 0; waited < 15000 && !await browser.evaluate(promptShown); waited += 250) await sleep(250);
  const prompt = await browser.screenshot('prompt.png');
  const all = prompt.width * prompt.height;
  const black = count(prompt, isBlack);
  console.log(`sound held back: black ${(100 * black / all).toFixed(1)}%, ` +
              `prompt shown ${await browser.evaluate(promptShown)}`);
  if (!await browser.evaluate(promptShown))
    fail('no start prompt while sound was held back');
  if (black < all * 0.9 || black === all) fail('the prompt is not text on black');

  await browser.key('a', 'KeyA', 0x41);
  await sleep(2000);
  expectIntro(await browser.screenshot('started.png'), 'started by a key, 2 s in');
  if (await browser.evaluate("velkarionPage.audioState()") !== 'running') fail('the sound did not start with the picture');

  await browser.key('Escape', 'Escape', 0x1B);
  await sleep(500);
  const ended = await browser.screenshot('ended.png');
  const endShown = await browser.evaluate("document.getElementById('end').classList.contains('shown')");
  const canvasShown = await browser.evaluate("getComputedStyle(document.getElementById('screen')).display !== 'none'");
  console.log(`after Escape: end shown ${endShown}, canvas shown ${canvasShown}, ` +
              `clear colour pixels ${count(ended, isClearColour)}`);
  if (!endShown || canvasShown || count(ended, isClearColour) > 0) fail('Escape did not end the intro');
  await browser.close();
}

// A browser without Web Audio: the music's message box, captioned
// "Velkarion", over the page; once it is closed, with OK or with Escape as
// on the desktop, the intro runs on silently.
async function noSound(closeWith) {
  const browser = currentBrowser = await openBrowser('no-user-gesture-required', 'delete window.AudioContext;');
  const messageShown = "document.getElementById('message').classList.contains('shown')";
  for (let waited = 0; waited < 15000 && !await browser.evaluate(messageShown); waited += 250) await sleep(250);
  await browser.screenshot('message.png');
  const caption = await browser.evaluate("document.getElementById('message-caption').textContent");
  const text = await browser.evaluate("document.getElementById('message-text').textContent");
  console.log(`without Web Audio: message shown ${await browser.evaluate(messageShown)}, "${caption}: ${text}"`);
  if (caption !== 'Velkarion' || text !== 'Error during initialization of FMOD') fail('no music message box');
  if (closeWith === 'Escape') await browser.key('Escape', 'Escape', 0x1B);
  else await browser.evaluate("document.getElementById('message-ok').click()");
  await sleep(2000);
  expectIntro(await browser.screenshot(`silent-${closeWith}.png`), `after ${closeWith}, 2 s in`);
  if (await browser.evaluate(messageShown)) fail('the message box came back');
  await browser.close();
}

(async () => {
  fs.mkdirSync(shotDir, { recursive: true });
  await soundAllowed();
  await soundAfterGesture();
  await noSound('OK');
  await noSound('Escape');
  console.log('browser tests passed');
})().catch(error => fail(error.stack || String(error)));
