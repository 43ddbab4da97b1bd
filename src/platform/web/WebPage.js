// The page side of the web build (WebPage.h), linked in with --js-library.
// The canvas is Module.canvas; the page's own script (web/index.html) sets
// it, fits it to the window and asks for fullscreen through
// Module.toggleFullscreen. The sound is emscripten's SDL_mixer over Web
// Audio: its audio context is SDL.audioContext, made when the mixer opens.

mergeInto(LibraryManager.library, {
  webCanvasOpen__deps: ['$SDL', 'webWakeSound'],
  webCanvasOpen: function(width, height) {
    var canvas = Module['canvas'];
    canvas.width = width;
    canvas.height = height;
    var context = canvas.getContext('2d', {alpha: false});
    Module['webScreen'] = {context: context, image: context.createImageData(width, height)};
    // For the page and its tests: the state of the sound ('none' before the
    // mixer opened, else the audio context's: 'suspended' until the player
    // does something, then 'running'), and how many sounds are decoded.
    Module['soundState'] = function() {
      return SDL.audioContext ? SDL.audioContext.state : 'none';
    };
    Module['soundsDecoded'] = function() {
      var count = 0;
      SDL.audios.forEach(function(audio) {
        if (audio && audio.webAudio && audio.webAudio.decodedBuffer) count++;
      });
      return count;
    };
    Module['wakeSound'] = _webWakeSound;
    // The page's pause stops every sound, the music included, by stopping
    // the audio clock; a sound the browser still keeps asleep stays so.
    Module['holdSound'] = function(hold) {
      var context = SDL.audioContext;
      if (!context) return;
      if (hold && context.state === 'running') {
        Module['soundHeld'] = true;
        context.suspend();
      } else if (!hold && Module['soundHeld']) {
        Module['soundHeld'] = false;
        context.resume();
      }
    };
  },

  webCanvasShow: function(pixels, bytes) {
    var screen = Module['webScreen'];
    screen.image.data.set(HEAPU8.subarray(pixels, pixels + bytes));
    screen.context.putImageData(screen.image, 0, 0);
  },

  webToggleFullscreen: function() {
    if (Module['toggleFullscreen']) Module['toggleFullscreen']();
  },

  // Asked only while the browser lets the page start sound (a key or a
  // click just now): asked otherwise, it refuses with a warning. Browsers
  // count no pad press as such (Chromium 156 does not). The context wakes a
  // little later: sounds the game asks for meanwhile are held
  // (webHoldSound) and played once it runs.
  webWakeSound__deps: ['$SDL'],
  webWakeSound: function() {
    var context = SDL.audioContext;
    var allowed = !navigator.userActivation || navigator.userActivation.isActive;
    if (!context || context.state !== 'suspended' || !allowed || Module['soundHeld']) return;
    if (Module['soundWaking']) return;
    Module['soundWaking'] = true;
    context.resume().then(function() {
      Module['soundWaking'] = false;
      Module['_webPlayHeldSounds'](1);
    }, function() {
      Module['soundWaking'] = false;
      Module['_webPlayHeldSounds'](0);
    });
  },

  webSoundRunning__deps: ['$SDL'],
  webSoundRunning: function() {
    return SDL.audioContext && SDL.audioContext.state === 'running' ? 1 : 0;
  },

  // Waking, or about to: a touch lets the sound start only at its end.
  webSoundWaking: function() {
    return Module['soundWaking'] || Module['soundExpected'] ? 1 : 0;
  },

  webReplayText__deps: ['malloc'],
  webReplayText: function() {
    var text = Module['replayText'];
    if (typeof text !== 'string') return 0;
    var size = lengthBytesUTF8(text) + 1;
    var pointer = _malloc(size);
    if (pointer) stringToUTF8(text, pointer, size);
    return pointer;
  },

  webReplayRefused: function(why) {
    if (Module['replayRefused']) Module['replayRefused'](UTF8ToString(why));
  },

  // The page gets the recording's reader with the news.
  webGameOver: function() {
    if (Module['gameOver']) {
      Module['gameOver'](function() { return UTF8ToString(Module['_webRecordingText']()); });
    }
  },

  webTouchHeld: function() {
    return Module['touchHeld'] ? Module['touchHeld']() : 0;
  },

  // The page's pause (index.html: Module.pageFrame), asked once per
  // animation frame: true while the page holds the game.
  webPageHeld: function() {
    return Module['pageFrame'] && Module['pageFrame']() ? 1 : 0;
  },
});
