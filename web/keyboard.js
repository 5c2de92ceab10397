// Runs inside the game's script before main: the phone keyboard for the
// game's text fields. A phone opens its keyboard only for a focused page
// element, and only when a tap focuses it, so the canvas's own touch handler
// asks the game whether the tap lands on a text field and, if so, focuses a
// hidden <input> laid over the field. What is typed there goes to the game as
// text, IME composition and key presses; the game tells the page when the
// field closes (KeyboardWeb.cpp). Mouse clicks and desktop typing still go
// through SDL: only touches focus the input.
(function () {
  if (typeof document === "undefined") return;
  // Always one character before the caret, so that a phone's Backspace has
  // something to delete (keyboards send no key for it on an empty input) and
  // the IME never picks up earlier text to compose again.
  var KEEP = " ";
  var input = null;
  var composing = false;

  function call(name, text) {
    return Module.ccall(name, "number", ["string"], [text]);
  }

  function reset() {
    input.value = KEEP;
    input.setSelectionRange(KEEP.length, KEEP.length);
  }

  // Text that reached the input outside a composition; a lost KEEP is a Backspace.
  function flush() {
    var v = input.value;
    if (v === KEEP) return;
    if (v.indexOf(KEEP) === 0) {
      call("tolvane_keyboard_text", v.slice(KEEP.length));
    } else {
      call("tolvane_keyboard_key", "Backspace");
      if (v) call("tolvane_keyboard_text", v);
    }
    reset();
  }

  function make() {
    input = document.createElement("input");
    input.id = "tolvane-keyboard";
    input.type = "text";
    input.setAttribute("autocomplete", "off");
    input.setAttribute("autocorrect", "off");
    input.setAttribute("autocapitalize", "off");
    input.setAttribute("spellcheck", "false");
    input.setAttribute("enterkeyhint", "done");
    input.setAttribute("aria-hidden", "true");
    input.tabIndex = -1;
    // Unseen and untouchable, but where the field is, so that the browser keeps
    // that part of the page in view and the IME's window comes up beside it.
    // 16px: a smaller font makes a phone zoom the page in.
    input.style.cssText =
      "position:fixed;left:0;top:0;width:1px;height:1px;margin:0;padding:0;border:0;" +
      "opacity:0;pointer-events:none;background:transparent;color:transparent;" +
      "caret-color:transparent;font-size:16px;outline:none;z-index:1;";
    // Every key stays here: SDL, listening on the window, must not see it twice.
    input.addEventListener("keydown", function (e) {
      e.stopPropagation();
      if (composing || e.isComposing || e.keyCode === 229) return;
      // Named keys (Enter, Backspace, the arrows) are the game's; characters come as input.
      if (e.key.length > 1 && call("tolvane_keyboard_key", e.key)) e.preventDefault();
    });
    input.addEventListener("keyup", function (e) {
      e.stopPropagation();
    });
    input.addEventListener("keypress", function (e) {
      e.stopPropagation();
    });
    input.addEventListener("input", function (e) {
      if (!composing && !e.isComposing) flush();
    });
    input.addEventListener("compositionstart", function () {
      composing = true;
    });
    input.addEventListener("compositionupdate", function (e) {
      call("tolvane_keyboard_composition", e.data || "");
    });
    input.addEventListener("compositionend", function (e) {
      composing = false;
      if (e.data) {
        call("tolvane_keyboard_text", e.data);
      } else {
        call("tolvane_keyboard_composition", "");
      }
      reset();
    });
    input.addEventListener("blur", function () {
      if (composing) {
        composing = false;
        call("tolvane_keyboard_composition", "");
      }
    });
    document.body.appendChild(input);
  }

  Module.tolvaneKeyboard = {
    // The field, in fractions of the canvas element.
    place: function (left, top, width, height) {
      if (!input) make();
      var b = Module.canvas.getBoundingClientRect();
      input.style.left = b.left + left * b.width + "px";
      input.style.top = b.top + top * b.height + "px";
      input.style.width = Math.max(1, width * b.width) + "px";
      input.style.height = Math.max(1, height * b.height) + "px";
    },
    close: function () {
      if (input && document.activeElement === input) input.blur();
    },
  };

  // In the touch's own handler: the only place a phone lets the page open its keyboard.
  function touched(e) {
    if (!Module.calledRun || e.changedTouches.length !== 1 || e.touches.length) return;
    var t = e.changedTouches[0];
    var b = Module.canvas.getBoundingClientRect();
    if (b.width <= 0 || b.height <= 0) return;
    var onField = Module._tolvane_keyboard_tap((t.clientX - b.left) / b.width, (t.clientY - b.top) / b.height);
    if (onField) {
      if (document.activeElement !== input) {
        input.focus({ preventScroll: false });
        reset();
      }
    } else {
      Module.tolvaneKeyboard.close();
    }
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    Module.canvas.addEventListener("touchend", touched);
  });
})();
