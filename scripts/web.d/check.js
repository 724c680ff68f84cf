// Opens the web build in headless Chromium (over the DevTools protocol, no extra modules),
// waits for the title page through the page's state-dump hook, and saves a screenshot.
//   node scripts/web.d/check.js URL SCREENSHOT.png
// Prints the download size and the time to the title page; exits non-zero on failure.
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const url = process.argv[2] || 'http://127.0.0.1:8080/';
const shot = process.argv[3] || '/tmp/web-title.png';
const timeoutMs = 120000;

function fail(message) {
  console.error('web check: ' + message);
  process.exit(1);
}

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'web-check-'));
const chrome = spawn('chromium', ['--headless=new', '--no-sandbox', '--disable-gpu', '--use-gl=swiftshader',
  '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required', '--remote-debugging-port=0',
  '--user-data-dir=' + profile, '--window-size=390,844', 'about:blank'], { stdio: ['ignore', 'ignore', 'pipe'] });
const killTimer = setTimeout(() => { chrome.kill(); fail('timed out'); }, timeoutMs);

let stderr = '';
chrome.stderr.on('data', (d) => {
  stderr += d;
  const m = stderr.match(/DevTools listening on (ws:\/\/\S+)/);
  if (m && !chrome.started) { chrome.started = true; run(m[1]).catch((e) => { chrome.kill(); fail(e.message || e); }); }
});

function pageSocket(browserWs) {
  const port = new URL(browserWs).port;
  return new Promise((resolve, reject) => {
    http.get(`http://127.0.0.1:${port}/json/list`, (res) => {
      let body = '';
      res.on('data', (d) => (body += d));
      res.on('end', () => {
        const page = JSON.parse(body).find((t) => t.type === 'page');
        page ? resolve(page.webSocketDebuggerUrl) : reject(new Error('no page target'));
      });
    }).on('error', reject);
  });
}

async function run(browserWs) {
  const ws = new WebSocket(await pageSocket(browserWs));
  await new Promise((r, j) => { ws.onopen = r; ws.onerror = j; });
  let nextId = 1;
  const pending = new Map();
  let received = 0;
  ws.onmessage = (event) => {
    const msg = JSON.parse(event.data);
    if (msg.id && pending.has(msg.id)) { pending.get(msg.id)(msg); pending.delete(msg.id); }
    if (msg.method === 'Network.loadingFinished') received += msg.params.encodedDataLength;
    if (msg.method === 'Runtime.consoleAPICalled' && process.env.WEB_CHECK_CONSOLE) console.error('page: ' + msg.params.args.map((a) => a.value).join(' '));
    if (msg.method === 'Runtime.exceptionThrown') console.error('page exception: ' + JSON.stringify(msg.params.exceptionDetails.exception?.description || msg.params.exceptionDetails.text));
  };
  const send = (method, params = {}) => new Promise((resolve) => {
    const id = nextId++;
    pending.set(id, resolve);
    ws.send(JSON.stringify({ id, method, params }));
  });
  const evaluate = async (expression) => (await send('Runtime.evaluate', { expression, returnByValue: true })).result?.result?.value;

  await send('Network.enable');
  await send('Runtime.enable');
  await send('Emulation.setDeviceMetricsOverride', { width: 390, height: 844, deviceScaleFactor: 1, mobile: true });
  await send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  const start = Date.now();
  await send('Page.navigate', { url });
  let state = null;
  while (Date.now() - start < timeoutMs - 5000) {
    await new Promise((r) => setTimeout(r, 250));
    const text = await evaluate('typeof Module !== "undefined" && Module._game_state_dump ? Module.UTF8ToString(Module._game_state_dump()) : ""');
    if (!text) continue;
    state = JSON.parse(text);
    if (state.scene === 'MainScreen') break;
  }
  const seconds = (Date.now() - start) / 1000;
  if (!state || state.scene !== 'MainScreen') fail('no title page; last state: ' + JSON.stringify(state).slice(0, 300));
  console.log(`web check: title page after ${seconds.toFixed(1)} s; downloaded ${(received / 1048576).toFixed(1)} MiB`);
  await new Promise((r) => setTimeout(r, 1000));
  const png = await send('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(shot, Buffer.from(png.result.data, 'base64'));
  console.log('web check: screenshot ' + shot);
  clearTimeout(killTimer);
  ws.close();
  chrome.kill();
  chrome.on('exit', () => fs.rmSync(profile, { recursive: true, force: true }));
}
