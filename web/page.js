// The page around the game: the loading bar, the options from the address, and the first touch
// that lets the sound start (phone browsers keep audio silent until the player touches the page).
'use strict';

// ?autoplay&seed=3 on the address runs the game as `korvandel --autoplay --seed 3` would.
function optionsFromAddress(search) {
  const options = [];
  for (const [name, value] of new URLSearchParams(search)) {
    options.push('--' + name);
    if (value !== '') options.push(value);
  }
  return options;
}

const loading = document.getElementById('loading');
const loadingFill = document.getElementById('loading-fill');
const loadingText = document.getElementById('loading-text');

function showProgress(fraction, text) {
  loadingFill.style.width = Math.round(Math.min(1, Math.max(0, fraction)) * 100) + '%';
  loadingText.textContent = text;
}

function resumeSound() {
  const audio = Module.SDL2 && Module.SDL2.audioContext;
  if (audio && audio.state !== 'running') audio.resume();
}
for (const kind of ['touchstart', 'touchend', 'mousedown', 'keydown']) {
  document.addEventListener(kind, resumeSound, {capture: true, passive: true});
}
// No double-tap zoom or pull-to-refresh on browsers that ignore the viewport's word.
document.addEventListener('touchmove', (event) => event.preventDefault(), {passive: false});
document.addEventListener('gesturestart', (event) => event.preventDefault());

// ?replay=run.krec plays back a recording served beside the page: it is fetched into the game's
// files first, and the game is given that copy.
const recording = new URLSearchParams(window.location.search).get('replay');
const kRecordingCopy = '/recording.krec';
function gameOptions() {
  const options = optionsFromAddress(window.location.search);
  const replay = options.indexOf('--replay');
  if (replay >= 0 && replay + 1 < options.length) options[replay + 1] = kRecordingCopy;
  return options;
}

var Module = {
  canvas: document.getElementById('canvas'),
  // The content is packed into korvandel.data at /content; the saves live in IndexedDB, seen at
  // /data, read in before the game starts.
  arguments: ['--content', '/content', '--data-dir', '/data',
              ...gameOptions()],
  preRun: [() => {
    Module.FS.mkdir('/data');
    Module.FS.mount(Module.FS.filesystems.IDBFS, {}, '/data');
    Module.addRunDependency('saves');
    Module.FS.syncfs(true, (error) => {
      if (error) console.error('korvandel: the saved state could not be read: ' + error);
      Module.removeRunDependency('saves');
    });
    if (recording) {
      Module.addRunDependency('recording');
      fetch(recording)
          .then((answer) => {
            if (!answer.ok) throw new Error('HTTP ' + answer.status);
            return answer.arrayBuffer();
          })
          .then((bytes) => Module.FS.writeFile(kRecordingCopy, new Uint8Array(bytes)))
          .catch((error) => console.error('korvandel: the recording could not be read: ' + error))
          .finally(() => Module.removeRunDependency('recording'));
    }
  }],
  print: (text) => console.log(text),
  printErr: (text) => console.error(text),
  // Emscripten reports the data download as "Downloading data... (done/total)".
  setStatus: (status) => {
    const bytes = /\((\d+(\.\d+)?)\/(\d+)\)/.exec(status);
    if (bytes) showProgress(Number(bytes[1]) / Number(bytes[3]), 'Loading…');
    else if (status === '') showProgress(1, 'Starting…');
  },
  onRuntimeInitialized: () => {
    loading.classList.add('done');
    window.korvandelStarted = performance.now();
  },
};
window.addEventListener('error', (event) => {
  loading.classList.remove('done');
  showProgress(0, 'The game could not start: ' + event.message);
});
