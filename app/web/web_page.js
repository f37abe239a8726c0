// The page's side of app/web/web_main.cpp, linked with --js-library.
mergeInto(LibraryManager.library, {
  // The canvas's size in CSS pixels (the page lays it out to fill the window). Its
  // dependencies are helpers of emscripten's library that SDL's audio and callbacks name
  // but do not pull in themselves.
  bikegame_page_width__deps: ['$autoResumeAudioContext', '$dynCall'],
  bikegame_page_width: function () {
    return Math.max(1, Math.round(Module['canvas'].clientWidth || window.innerWidth));
  },
  bikegame_page_height: function () {
    return Math.max(1, Math.round(Module['canvas'].clientHeight || window.innerHeight));
  },
  // The page's query as command-line arguments, JSON: "?level=5&input=accelerate@0-30" is
  // ["--level","5","--input","accelerate@0-30"]. Only the options that choose the run.
  bikegame_page_arguments: function () {
    const args = [];
    new URLSearchParams(window.location.search).forEach(function (value, key) {
      if (['level', 'scene', 'input', 'platform'].indexOf(key) < 0) return;
      args.push('--' + key);
      if (value !== '') args.push(value);
    });
    return allocateUTF8(JSON.stringify(args));
  },
  // When the first frame was drawn, on the page's clock (performance.now()).
  bikegame_page_first_frame: function () {
    Module['bikegameFirstFrameAt'] = performance.now();
  },
});
