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
  // count no pad press as such (Chromium 156 does not).
  webWakeSound__deps: ['$SDL'],
  webWakeSound: function() {
    var context = SDL.audioContext;
    var allowed = !navigator.userActivation || navigator.userActivation.isActive;
    if (context && context.state === 'suspended' && allowed) context.resume();
  },

  webSoundRunning__deps: ['$SDL'],
  webSoundRunning: function() {
    return SDL.audioContext && SDL.audioContext.state === 'running' ? 1 : 0;
  },

  webPageHiddenCount: function() {
    return Module['pageHiddenCount'] || 0;
  },
});
