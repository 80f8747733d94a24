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

// Touch controls, over the page beside the picture: shown on a touch
// screen (a coarse pointer, or from the first touch) and hidden while a
// keyboard or a gamepad is in use. Every finger counts on its own: the
// controls held are those under the fingers now, so Right may be held while
// Fire is tapped, and a finger sliding from Left to Right switches.
(function() {
  var body = document.body;
  var field = document.getElementById('name-field');
  var held = [];
  var holdTimer = null;
  var wakeLock = null;

  function touchMode(on) {
    body.classList.toggle('touch', on);
  }
  if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) {
    touchMode(true);
  }
  Module.quorvexInputFrom = function(source) {
    // Enter from the phone's own keyboard in the name field is still touch.
    if (!(source === 'keyboard' && document.activeElement === field)) {
      touchMode(false);
    }
  };

  function send(control, down) {
    if (!Module._QuorvexTouch) {
      return;
    }
    control.classList.toggle('held', down);
    if (control.dataset.key) {
      Module._QuorvexTouch(Number(control.dataset.key), down ? 1 : 0);
    } else if (control.dataset.type && down) {
      Module._QuorvexType(Number(control.dataset.type));
    } else if (control.dataset.hold) {
      // Ending a game takes a long press, so no stray touch ends one.
      clearTimeout(holdTimer);
      if (down) {
        holdTimer = setTimeout(function() {
          Module._QuorvexTouch(Number(control.dataset.hold), 1);
          setTimeout(function() { Module._QuorvexTouch(Number(control.dataset.hold), 0); }, 100);
        }, 800);
      }
    }
  }

  function controlAt(touch) {
    var element = document.elementFromPoint(touch.clientX, touch.clientY);
    return element && element.closest('#touch .control');
  }

  function fingersMoved(event) {
    touchMode(true);
    var now = [];
    for (var i = 0; i < event.touches.length; ++i) {
      var control = controlAt(event.touches[i]);
      if (control && now.indexOf(control) < 0) {
        now.push(control);
      }
    }
    held.filter(function(c) { return now.indexOf(c) < 0; }).forEach(function(c) { send(c, false); });
    now.filter(function(c) { return held.indexOf(c) < 0; }).forEach(function(c) { send(c, true); });
    held = now;
    // On the controls nothing else happens: no scrolling, no mouse clicks.
    var target = event.target;
    if (target.closest && target.closest('#touch .control')) {
      event.preventDefault();
    }
    if (!wakeLock && navigator.wakeLock) {
      wakeLock = navigator.wakeLock.request('screen').catch(function() { return null; });
    }
  }
  ['touchstart', 'touchmove', 'touchend', 'touchcancel'].forEach(function(type) {
    document.addEventListener(type, fingersMoved, {passive: false});
  });
  // The screen stays awake: a lock is dropped while the page is hidden.
  document.addEventListener('visibilitychange', function() {
    if (document.visibilityState === 'visible') {
      wakeLock = null;
    }
  });

  // Name entry with the device's own keyboard: the field only carries the
  // text, each change goes to the game as typed characters, and the game
  // decides what the name becomes.
  var typed = '';
  Module.quorvexTextInput = function(on) {
    field.value = typed = '';
    body.classList.toggle('typing', on);
    if (on && body.classList.contains('touch')) {
      field.focus();
    } else if (!on) {
      field.blur();
    }
  };
  field.addEventListener('input', function() {
    var text = field.value;
    var same = 0;
    while (same < typed.length && same < text.length && typed[same] === text[same]) {
      ++same;
    }
    for (var gone = typed.length - same; gone > 0; --gone) {
      Module._QuorvexType(8);
    }
    for (var i = same; i < text.length; ++i) {
      Module._QuorvexType(text.charCodeAt(i));
    }
    typed = text;
  });
})();

// The service worker keeps the game's files for a visit with no network.
if ('serviceWorker' in navigator) {
  window.addEventListener('load', function() {
    navigator.serviceWorker.register('sw.js').catch(function(error) {
      console.warn('Quorvex will not play offline: ' + error);
    });
  });
}

// A lost WebGL context (phone browsers drop those of background tabs): the
// browser is asked to give it back, the game pauses meanwhile, and if it
// never comes back the page says so.
(function() {
  var canvas = document.getElementById('canvas');
  var waiting = null;
  canvas.addEventListener('webglcontextlost', function(event) {
    event.preventDefault();
    clearTimeout(waiting);
    waiting = setTimeout(function() {
      if (Module.quorvexFailed) {
        Module.quorvexFailed('the browser took the picture away (its WebGL context was lost) ' +
                             'and never gave it back');
      }
    }, 10000);
  });
  canvas.addEventListener('webglcontextrestored', function() {
    clearTimeout(waiting);
  });
})();
