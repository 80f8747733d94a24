// The page around the game: what it does for the player besides the
// picture (emscripten puts this before the game's own code in index.js).

// Sound starts with the player's first gesture of any kind: browsers let
// audio start only from within one. A gamepad's buttons do not count, so
// until the sound runs a small hint asks for a tap.
(function() {
  var hint = document.getElementById('sound-hint');
  Module.quorvexAudioChanged = function(state) {
    hint.hidden = state === 'running' || state === 'closed';
  };
  function startSound() {
    var audio = Module.quorvexAudio;
    if (audio && audio.state === 'suspended') {
      audio.resume().catch(function() {});
    } else if (!audio) {
      // The music starts after the introduction, allowed by this gesture.
      hint.hidden = true;
    }
  }
  ['pointerup', 'touchend', 'click', 'keydown'].forEach(function(type) {
    window.addEventListener(type, startSound, true);
  });
})();
