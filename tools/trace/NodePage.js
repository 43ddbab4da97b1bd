// The web build's trace tool runs under node, which has no page: this is
// the page emscripten's SDL emulation expects (window, document, navigator,
// a canvas and Web Audio), with nothing to show and nothing to hear, as SDL's
// dummy drivers on a desktop. Every call the game makes still goes through
// the same emulation as in a browser, sound included. Put before the
// program with --pre-js.

(function() {
  function ignore() {}
  var events = {addEventListener: ignore, removeEventListener: ignore};

  var context2d = {
    createImageData: function(width, height) {
      return {width: width, height: height, data: new Uint8ClampedArray(width * height * 4)};
    },
    putImageData: ignore,
  };
  var canvas = Object.assign({style: {}, width: 0, height: 0}, events, {
    getContext: function() { return context2d; },
  });

  globalThis.window = globalThis;
  globalThis.addEventListener = ignore;
  globalThis.removeEventListener = ignore;
  globalThis.document = Object.assign({title: ''}, events, {
    getElementById: function() { return canvas; },
  });
  if (typeof globalThis.navigator == 'undefined') {
    globalThis.navigator = {userAgent: 'node'};
  }

  // An audio node that connects and plays silently.
  function AudioNode() {
    this.gain = {value: 1};
  }
  AudioNode.prototype.connect = ignore;
  AudioNode.prototype.start = ignore;
  AudioNode.prototype.stop = ignore;
  AudioNode.prototype.setPosition = ignore;

  // Decoding answers at once: a tool has no moment to wait for.
  function AudioContext() {
    this.state = 'running';
    this.currentTime = 0;
    this.destination = new AudioNode();
  }
  AudioContext.prototype.decodeAudioData = function(bytes, done) {
    done({duration: 1, length: bytes.byteLength});
  };
  AudioContext.prototype.createBufferSource = function() { return new AudioNode(); };
  AudioContext.prototype.createPanner = function() { return new AudioNode(); };
  AudioContext.prototype.createGain = function() { return new AudioNode(); };
  AudioContext.prototype.resume = function() { return Promise.resolve(); };
  globalThis.AudioContext = AudioContext;

  Module['canvas'] = canvas;
  // The game's files are read from the folder the tool runs in, never
  // decoded by a browser ahead of time.
  Module['noImageDecoding'] = true;
  Module['noAudioDecoding'] = true;
})();
