// Plays the web build in headless Chromium as a phone would (390x844, touch), over the DevTools
// protocol with no extra modules: waits for the title page, taps New Game, waits for Level01 in
// game with the hero and the on-screen controls, steers the hero with the touch joystick, goes
// back to the title through the pause page (which saves the play time), reloads the page and
// checks that the save slot still holds what was saved. The game is read through the page's
// state dump (Module.stateDump); every press is a touch event on the canvas. On the way it opens
// the leaderboard against a stand-in score service, through the browser's fetch.
//   node scripts/web.d/check.js URL|BUILDDIR SHOTDIR [--score-server PATH]
// Given a folder (build-web), it serves it on a free port of 127.0.0.1 itself. With
// --score-server (the native build's score-server) the leaderboard plays against the real
// service on a free loopback port, over a SQLite file in a temporary folder; without it, against
// a stand-in.
// Writes SHOTDIR/title.png, leaderboard.png and level01.png; prints the download size and the time to the
// title page; exits non-zero on the first failure, saying what it waited for and the last state.
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const args = process.argv.slice(2);
const serverAt = args.indexOf('--score-server');
const scoreServerPath = serverAt >= 0 ? args.splice(serverAt, 2)[1] : null;
const target = args[0] || 'http://127.0.0.1:8080/';
const shotDir = args[1] || os.tmpdir();
const width = 390, height = 844;
const totalTimeoutMs = 300000;

let chrome = null;
let profile = null;

let scoreServer = null;
let scoresDir = null;

function cleanUp() {
  if (scoreServer && scoreServer.exitCode === null) scoreServer.kill();
  if (scoresDir) fs.rmSync(scoresDir, { recursive: true, force: true });
  if (chrome) chrome.closing = true;
  if (chrome && chrome.exitCode === null) chrome.kill('SIGKILL');
  // Chromium may still be writing its profile as it goes.
  if (profile) try { fs.rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 }); } catch (e) {}
}

function fail(message) {
  console.error('web check: FAILED: ' + message);
  cleanUp();
  process.exit(1);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Chromium talks the DevTools protocol over its file descriptors 3 (in) and 4 (out), one JSON
// message per NUL-terminated chunk: no WebSocket client needed, whatever the Node version.
function startChrome() {
  profile = fs.mkdtempSync(path.join(os.tmpdir(), 'web-check-'));
  chrome = spawn('chromium', ['--headless=new', '--no-sandbox', '--disable-gpu', '--use-gl=swiftshader',
    '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required', '--remote-debugging-pipe',
    '--user-data-dir=' + profile, `--window-size=${width},${height}`, 'about:blank'],
    { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
  chrome.stderr.on('data', (d) => { if (process.env.WEB_CHECK_CONSOLE) process.stderr.write(d); });
  chrome.on('exit', (code) => { if (!chrome.closing) fail('chromium exited early (' + code + ')'); });
}

async function connect() {
  const page = { received: 0, exceptions: [] };
  let nextId = 1;
  let sessionId;
  const pending = new Map();
  const onEvent = (msg) => {
    if (msg.method === 'Network.loadingFinished') page.received += msg.params.encodedDataLength;
    if (msg.method === 'Runtime.consoleAPICalled' && process.env.WEB_CHECK_CONSOLE)
      console.error('page: ' + msg.params.args.map((a) => a.value).join(' '));
    if (msg.method === 'Runtime.exceptionThrown') {
      const d = msg.params.exceptionDetails;
      page.exceptions.push(d.exception?.description || d.text);
    }
  };
  let buffered = '';
  chrome.stdio[4].on('data', (chunk) => {
    buffered += chunk.toString('utf8');
    let end;
    while ((end = buffered.indexOf('\0')) >= 0) {
      const msg = JSON.parse(buffered.slice(0, end));
      buffered = buffered.slice(end + 1);
      if (msg.id && pending.has(msg.id)) { pending.get(msg.id)(msg); pending.delete(msg.id); } else if (msg.method) onEvent(msg);
    }
  });
  const call = (method, params, session) => new Promise((resolve, reject) => {
    const id = nextId++;
    pending.set(id, (msg) => (msg.error ? reject(new Error(method + ': ' + msg.error.message)) : resolve(msg.result)));
    chrome.stdio[3].write(JSON.stringify(session ? { id, method, params, sessionId: session } : { id, method, params }) + '\0');
  });
  const { targetInfos } = await call('Target.getTargets', {});
  const target = targetInfos.find((t) => t.type === 'page');
  if (!target) throw new Error('chromium has no page');
  ({ sessionId } = await call('Target.attachToTarget', { targetId: target.targetId, flatten: true }));
  page.send = (method, params = {}) => call(method, params, sessionId);
  page.evaluate = async (expression) => {
    const r = await page.send('Runtime.evaluate', { expression, returnByValue: true });
    if (r.exceptionDetails) throw new Error('page: ' + (r.exceptionDetails.exception?.description || r.exceptionDetails.text));
    return r.result.value;
  };
  page.close = () => call('Browser.close', {}).catch(() => {});
  return page;
}

// The state dump, or null while the program has not started.
async function dump(page) {
  const text = await page.evaluate(
    'typeof Module !== "undefined" && Module.calledRun && Module._game_state_dump ? Module.UTF8ToString(Module._game_state_dump()) : ""');
  return text ? JSON.parse(text) : null;
}

let lastState = null;

async function waitFor(page, what, test, timeoutMs = 60000) {
  const start = Date.now();
  while (Date.now() - start < timeoutMs) {
    if (page.exceptions.length) fail('the page threw while waiting for ' + what + ': ' + page.exceptions.join('; '));
    const state = await dump(page);
    if (state) {
      lastState = state;
      if (test(state)) return state;
    }
    await sleep(100);
  }
  const brief = lastState ? JSON.stringify({ scene: lastState.scene, gameState: lastState.gameState, ui: lastState.ui, save: lastState.save }) : 'none';
  fail(`no ${what} after ${timeoutMs / 1000} s; last state: ${brief.slice(0, 600)}`);
}

const button = (state, name) => (state.ui?.buttons || []).find((b) => b.name === name);
const onScreens = (state, name) => (state.ui?.screens || []).includes(name);

// Screen fractions (y down) to page pixels over the canvas.
async function toPage(page, fx, fy) {
  const r = await page.evaluate('(() => { const r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()');
  return { x: r[0] + fx * r[2], y: r[1] + fy * r[3] };
}

async function touch(page, type, points) {
  await page.send('Input.dispatchTouchEvent', { type, touchPoints: points.map((p) => ({ x: p.x, y: p.y, id: 1 })) });
}

// A finger down on the button, held for a few frames, and lifted.
async function tap(page, state, name) {
  const b = button(state, name);
  if (!b) fail(`no ${name} to tap; buttons: ${JSON.stringify(state.ui?.buttons)}`);
  const p = await toPage(page, b.x, b.y);
  await touch(page, 'touchStart', [p]);
  await sleep(150);
  await touch(page, 'touchEnd', []);
}

async function screenshot(page, file) {
  const png = await page.send('Page.captureScreenshot', { format: 'png' });
  fs.writeFileSync(file, Buffer.from(png.data, 'base64'));
  console.log('web check: screenshot ' + file);
}

async function syncIdle(page) {
  const start = Date.now();
  while (Date.now() - start < 20000) {
    if (await page.evaluate('Module.persistentSyncIdle ? Module.persistentSyncIdle() : true')) return;
    await sleep(100);
  }
  fail('the browser storage was still being written after 20 s');
}

const mimeTypes = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

// A static server for the build folder, on 127.0.0.1 only; resolves to its URL.
function serve(dir) {
  const root = path.resolve(dir);
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': mimeTypes[path.extname(file)] || 'application/octet-stream', 'Content-Length': fs.statSync(file).size });
    fs.createReadStream(file).pipe(res);
  });
  server.unref();
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(`http://127.0.0.1:${server.address().port}/`)));
}

// A stand-in for the score service on another loopback port (so the page's requests are
// cross-origin, as they are to a real service): it answers the top-10 and profile calls in the
// service's wire format, allows any origin, and counts what it was asked.
const serviceNames = ['Web Check Runner', 'Second Runner'];
function scoreService(asked) {
  const cors = { 'Access-Control-Allow-Origin': '*', 'Access-Control-Allow-Methods': 'POST',
    'Access-Control-Allow-Headers': 'Content-Type, Accept' };
  const server = http.createServer((req, res) => {
    if (req.method === 'OPTIONS') { res.writeHead(204, cors); res.end(); return; }
    let body = '';
    req.on('data', (d) => (body += d));
    req.on('end', () => {
      let answer;
      try {
        const call = JSON.parse(body);
        asked.push(call.function);
        if (call.function === 'getTop10')
          answer = serviceNames.map((name, i) => ({ userId: 'u' + i, userName: name, userScore: 900 - i * 100, userPictureUrl: '', userPosition: i + 1 }));
        else if (call.function === 'getUserProfile')
          answer = { ...call.getUserProfileData, userPosition: 3 };
      } catch (e) {}
      res.writeHead(answer ? 200 : 400, { ...cors, 'Content-Type': 'application/json' });
      res.end(answer ? JSON.stringify(answer) : '{}');
    });
  });
  server.unref();
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(`http://127.0.0.1:${server.address().port}/games_score_api/`)));
}

// The real score service, seeded with the two runners the leaderboard should show.
async function realScoreService(serverPath) {
  scoresDir = fs.mkdtempSync(path.join(os.tmpdir(), 'web-check-scores-'));
  const db = path.join(scoresDir, 'scores.sqlite');
  scoreServer = spawn(serverPath, ['--listen', '127.0.0.1:0', '--db', db, '--rate', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  scoreServer.on('exit', (code) => { if (!(chrome && chrome.closing)) fail('score-server exited (' + code + ')'); });
  const serviceUrl = await new Promise((resolve) => {
    let out = '';
    scoreServer.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/serving (\S+) from/);
      if (m) resolve(m[1]);
    });
  });
  for (const [i, name] of serviceNames.entries()) {
    const body = JSON.stringify({ function: 'getUserProfile', schema: 'BladeOfEmbers',
      getUserProfileData: { userId: 'web-check-' + i, userName: name, userPictureUrl: '', userScore: 900 - i * 100 } });
    const status = await new Promise((resolve, reject) => {
      const req = http.request(serviceUrl, { method: 'POST', headers: { 'Content-Type': 'application/json' } }, (res) => {
        res.resume();
        res.on('end', () => resolve(res.statusCode));
      });
      req.on('error', reject);
      req.end(body);
    });
    if (status !== 200) fail(`score-server refused to record ${name}: HTTP ${status}`);
  }
  return serviceUrl;
}

async function run() {
  fs.mkdirSync(shotDir, { recursive: true });
  let url = fs.existsSync(target) && fs.statSync(target).isDirectory() ? await serve(target) : target;
  const asked = [];
  const serviceUrl = scoreServerPath ? await realScoreService(scoreServerPath) : await scoreService(asked);
  url += (url.includes('?') ? '&' : '?') + 'ranking=' + encodeURIComponent(serviceUrl);
  startChrome();
  const page = await connect();
  await page.send('Network.enable');
  await page.send('Runtime.enable');
  await page.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: 1, mobile: true });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });

  const start = Date.now();
  await page.send('Page.navigate', { url });
  await waitFor(page, 'title page', (s) => s.scene === 'MainScreen', 120000);
  const seconds = (Date.now() - start) / 1000;
  // The title fades in; its buttons take taps once it is up.
  let state = await waitFor(page, 'New Game button on the title page', (s) => button(s, 'PlayButton'));
  console.log(`web check: title page after ${seconds.toFixed(1)} s; downloaded ${(page.received / 1048576).toFixed(1)} MiB`);
  await sleep(500);
  await screenshot(page, path.join(shotDir, 'title.png'));

  // The leaderboard, over the browser's fetch to the score service.
  await tap(page, state, 'LeaderboardButton');
  state = await waitFor(page, 'leaderboard rows from the score service', (s) =>
    serviceNames.every((n) => (s.ui?.ranking?.rows || []).includes(n)) && button(s, 'Back'), 30000);
  if (!scoreServerPath && !asked.includes('getTop10')) fail('the score service was not asked for the top 10: ' + JSON.stringify(asked));
  console.log(`web check: leaderboard from ${scoreServerPath ? 'score-server' : 'the stand-in score service (' + asked.join(', ') + ')'}: ${state.ui.ranking.rows.join(', ')}`);
  await screenshot(page, path.join(shotDir, 'leaderboard.png'));
  await tap(page, state, 'Back');
  state = await waitFor(page, 'title page back from the leaderboard', (s) => !s.ui?.ranking && button(s, 'PlayButton'));

  await tap(page, state, 'PlayButton');
  state = await waitFor(page, 'Level01 in game with the hero and the touch controls', (s) =>
    s.scene === 'Level01' && s.gameState === 'InGame' && s.hero && !onScreens(s, 'LoadingScreen') && s.ui?.touchControls?.active);
  console.log('web check: Level01 in game, hero at ' + JSON.stringify(state.hero.position));

  const playFrom = { frame: state.frame, at: Date.now() };
  // Steer: a finger on the joystick, pushed towards each side in turn until the hero moves.
  const stick = state.ui.touchControls;
  const centre = await toPage(page, stick.joystick[0], stick.joystick[1]);
  const reach = (await toPage(page, 0, stick.joystickRadius)).y - (await toPage(page, 0, 0)).y;
  const from = state.hero.position;
  let moved = false, shot = false;
  for (const [dx, dy] of [[1, 0], [-1, 0], [0, -1], [0, 1]]) {
    await touch(page, 'touchStart', [centre]);
    await sleep(50);
    await touch(page, 'touchMove', [{ x: centre.x + dx * reach * 0.5, y: centre.y + dy * reach * 0.5 }]);
    await sleep(50);
    await touch(page, 'touchMove', [{ x: centre.x + dx * reach, y: centre.y + dy * reach }]);
    await sleep(700);
    // The first push, with the knob off centre, is the picture of Level01 under touch.
    if (!shot) {
      await screenshot(page, path.join(shotDir, 'level01.png'));
      shot = true;
    }
    await touch(page, 'touchEnd', []);
    state = await dump(page);
    const to = state.hero.position;
    if (Math.hypot(to[0] - from[0], to[1] - from[1]) > 0.5) { moved = true; break; }
  }
  if (!moved) fail('the hero did not move under the touch joystick; still at ' + JSON.stringify(state.hero.position));
  console.log(`web check: the touch joystick moved the hero from ${JSON.stringify(from)} to ${JSON.stringify(state.hero.position)}`);
  console.log(`web check: ${((state.frame - playFrom.frame) * 1000 / (Date.now() - playFrom.at)).toFixed(0)} frames per second in Level01 (headless, software GL)`);

  state = await waitFor(page, 'pause button', (s) => button(s, 'PauseButton'));
  await tap(page, state, 'PauseButton');
  state = await waitFor(page, 'pause page with its quit button', (s) => onScreens(s, 'PauseScreen') && button(s, 'QuitButton'));
  await tap(page, state, 'QuitButton');
  state = await waitFor(page, 'title page after quitting', (s) => s.scene === 'MainScreen' && button(s, 'PlayButton'));
  await syncIdle(page);
  const saved = (await dump(page)).save;
  if (saved.error || saved.scene !== 'Level01' || !(saved.playTime > 0))
    fail('the play did not reach the save slot: ' + JSON.stringify(saved));

  // The marker goes with the old page: what is read after it has gone is the reloaded game.
  await page.evaluate('window.beforeReload = true');
  await page.send('Page.reload', { ignoreCache: false });
  for (let i = 0; await page.evaluate('window.beforeReload === true').catch(() => true); ++i) {
    if (i > 200) fail('the page did not reload');
    await sleep(100);
  }
  state = await waitFor(page, 'title page after the reload', (s) => s.scene === 'MainScreen' && s.frame > 1, 120000);
  const reloaded = state.save;
  if (JSON.stringify(reloaded) !== JSON.stringify(saved))
    fail(`the save slot changed over the reload: before ${JSON.stringify(saved)}, after ${JSON.stringify(reloaded)}`);
  console.log(`web check: the save slot survived a reload (${saved.scene}, ${saved.playTime.toFixed(1)} s played, hero at ${JSON.stringify(saved.position)})`);

  if (page.exceptions.length) fail('the page threw: ' + page.exceptions.join('; '));
  chrome.closing = true;
  const exited = new Promise((r) => (chrome.exitCode !== null ? r() : chrome.once('exit', r)));
  await page.close();
  await Promise.race([exited, sleep(5000)]);
  cleanUp();
  console.log('web check: passed');
}

const timer = setTimeout(() => fail(`not done after ${totalTimeoutMs / 1000} s`), totalTimeoutMs);
run().then(() => clearTimeout(timer), (e) => fail(e.stack || e.message || String(e)));
