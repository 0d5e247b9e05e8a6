"""Graphics and input layer of the reference: the 640 x 350 screen of colour indexes, the pen
shared by PlotPoint and the DRAW interpreter, lines, ellipses, the fill, tones, keyboard polling
with arrow-key trapping, and a random source.

Besides the colour of every pixel the reference keeps how sure it is of it, because a few things
are left open to the program (the pixels of sloped lines and small ellipses, the texts of the
credit lines, the random points):
  EXACT   the pixel must have the reference colour;
  ANY     any colour is accepted;
  EITHER  the reference colour or the colour in `alt` is accepted.
A later exact drawing over a pixel makes it exact again.
"""

import math
import random

W, H = 640, 350
EXACT, ANY, EITHER = 0, 1, 2

# Key script tokens of the headless driver: name -> (extended, code).
SCAN = {"up": 72, "left": 75, "right": 77, "down": 80}
TRAP_OF_SCAN = {72: 11, 75: 12, 77: 13, 80: 14}
NAMED = {"enter": (False, 13), "esc": (False, 27), "space": (False, 32)}
NAMED.update({k: (True, v) for k, v in SCAN.items()})
NAMED.update({"f%d" % n: (True, 58 + n) for n in range(1, 11)})


class Stop(Exception):
    """A poll found the key script used up: the program stops where it is."""


class DrawSyntaxError(ValueError):
    pass


def round_even(v):
    """Nearest whole number, halves to the even one."""
    return int(round(v))


def parse_script(text):
    items = []
    for tok in text.split():
        if tok.startswith("idle:"):
            items.append(["idle", int(tok[5:])])
        elif tok in NAMED:
            items.append(["key", *NAMED[tok]])
        elif len(tok) == 1:
            items.append(["key", False, ord(tok)])
        else:
            raise ValueError("bad key token %r" % tok)
    return [it for it in items if it[0] == "key" or it[1] > 0]


class Graphics:
    def __init__(self, script="", seed=1):
        self.px = bytearray(W * H)
        self.sure = bytearray(W * H)  # EXACT, ANY or EITHER per pixel
        self.alt = bytearray(W * H)
        self.pen = (0, 0)
        self.colour = 15
        self.scale = 4
        self.script = parse_script(script)
        self.traps = {}  # n -> [state, handler]; state "off", "on" or "running"
        self.in_handler = False
        self.polls = 0
        self.tones = []
        self.rng = random.Random(seed)

    # --- pixels -------------------------------------------------------------------------
    def plot(self, x, y, c):
        if 0 <= x < W and 0 <= y < H:
            i = y * W + x
            self.px[i] = c
            self.sure[i] = EXACT

    def loosen(self, x, y, how=ANY, alt=0):
        """Marks one pixel as open: any colour, or its colour or `alt`."""
        if 0 <= x < W and 0 <= y < H:
            i = y * W + x
            if self.sure[i] != ANY:
                self.sure[i] = how
                self.alt[i] = alt

    def loosen_rect(self, x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.loosen(x, y)

    def pixel(self, x, y):
        return self.px[y * W + x]

    def clear(self):
        self.px = bytearray(W * H)
        self.sure = bytearray(W * H)

    # --- PlotPoint and DRAW ---------------------------------------------------------------
    def PlotPoint(self, x, y, c=15):
        self.pen = (round_even(x), round_even(y))
        self.plot(*self.pen, c)

    def Draw(self, text, *refs):
        s = text.replace(" ", "").lower()
        refs = list(refs)
        i = 0

        def number():
            nonlocal i
            if i < len(s) and s[i] == "=":
                i += 1
                if not refs:
                    raise DrawSyntaxError("missing reference in %r" % text)
                return round_even(refs.pop(0))
            j = i
            while i < len(s) and s[i].isdigit():
                i += 1
            return int(s[j:i]) if i > j else None

        steps = {"u": (0, -1), "d": (0, 1), "l": (-1, 0), "r": (1, 0),
                 "e": (1, -1), "f": (1, 1), "g": (-1, 1), "h": (-1, -1)}
        while i < len(s):
            cmd = s[i]
            i += 1
            if cmd in steps:
                n = number()
                n = 1 if n is None else n
                d = int(n * self.scale / 4)
                x, y = self.pen
                nx, ny = x + steps[cmd][0] * d, y + steps[cmd][1] * d
                self.line(x, y, nx, ny, self.colour)
                self.pen = (nx, ny)
            elif cmd in "cs":
                n = number()
                if n is None:
                    raise DrawSyntaxError("%s needs a number in %r" % (cmd, text))
                if cmd == "c":
                    self.colour = n
                else:
                    self.scale = n
            elif cmd == "p":
                a = number()
                if a is None or i >= len(s) or s[i] != ",":
                    raise DrawSyntaxError("bad fill in %r" % text)
                i += 1
                b = number()
                if b is None:
                    raise DrawSyntaxError("bad fill in %r" % text)
                self.fill(a, b)
            else:
                raise DrawSyntaxError("unknown command %r in %r" % (cmd, text))

    def fill(self, a, b):
        """Paints every pixel 4-connected to the pen through pixels not of colour b. A pixel that
        may or may not be b (a random point of colour b) ends up either a or b; the fill is taken
        to pass it, which holds as long as such pixels enclose nothing but colour a."""
        x, y = self.pen
        if not (0 <= x < W and 0 <= y < H) or self.pixel(x, y) == b:
            return
        seen = bytearray(W * H)
        stack = [(x, y)]
        seen[y * W + x] = 1
        while stack:
            x, y = stack.pop()
            i = y * W + x
            maybe_border = self.sure[i] == EITHER and self.alt[i] == b
            self.plot(x, y, a)
            if maybe_border:
                self.loosen(x, y, EITHER, b)
            for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if 0 <= nx < W and 0 <= ny < H:
                    j = ny * W + nx
                    if not seen[j] and self.px[j] != b:
                        seen[j] = 1
                        stack.append((nx, ny))

    # --- lines and ellipses ---------------------------------------------------------------
    def line(self, x1, y1, x2, y2, c):
        """A line, ends included. Level, upright and 45-degree lines have only one set of
        pixels; for any other slope the pixels within a pixel of the ideal line are left open."""
        dx, dy = x2 - x1, y2 - y1
        n = max(abs(dx), abs(dy))
        if dx == 0 or dy == 0 or abs(dx) == abs(dy):
            for k in range(n + 1):
                self.plot(x1 + (dx // n if n else 0) * k, y1 + (dy // n if n else 0) * k, c)
            return
        self.plot(x1, y1, c)
        self.plot(x2, y2, c)
        for k in range(1, n):
            t = k / n
            fx, fy = x1 + dx * t, y1 + dy * t
            if abs(dx) > abs(dy):
                for yy in range(math.floor(fy) - 1, math.ceil(fy) + 2):
                    self.loosen(x1 + (1 if dx > 0 else -1) * k, yy)
            else:
                for xx in range(math.floor(fx) - 1, math.ceil(fx) + 2):
                    self.loosen(xx, y1 + (1 if dy > 0 else -1) * k)

    def DrawLine(self, x1, y1, x2, y2, c):
        self.line(round_even(x1), round_even(y1), round_even(x2), round_even(y2), c)

    def DrawEllipse(self, x, y, r, c):
        """The pixels of a small ellipse are the program's own: the whole box around it is open."""
        cx, cy = round_even(x), round_even(y)
        rx, ry = math.ceil(r) + 1, math.ceil(0.73 * r) + 1
        self.loosen_rect(cx - rx, cy - ry, cx + rx, cy + ry)

    # --- sound and time -------------------------------------------------------------------
    def PlaySound(self, hz, ticks):
        self.tones.append([hz, ticks])

    def Delay(self, seconds):
        pass

    # --- keyboard -------------------------------------------------------------------------
    def pending(self):
        """The key waiting to be read; none while a handler runs."""
        if self.in_handler or not self.script or self.script[0][0] != "key":
            return None
        return self.script[0]

    def PollKey(self):
        self.polls += 1
        if not self.script:
            raise Stop()
        head = self.script[0]
        if head[0] == "idle":
            head[1] -= 1
            if head[1] == 0:
                self.script.pop(0)
            return ""
        self.script.pop(0)
        _, extended, code = head
        n = TRAP_OF_SCAN.get(code) if extended else None
        trap = self.traps.get(n)
        if trap and trap[0] == "on":
            trap[0] = "running"
            self.in_handler = True
            try:
                trap[1]()
            finally:
                self.in_handler = False
            if trap[0] == "running":
                trap[0] = "on"
            return ""
        return "\0" + chr(code) if extended else chr(code)

    def BindKeyTrap(self, n, handler):
        state = self.traps[n][0] if n in self.traps else "off"
        self.traps[n] = [state, handler]

    def KeyTrapOn(self, n):
        if n in self.traps and self.traps[n][0] == "off":
            self.traps[n][0] = "on"

    def KeyTrapOff(self, n):
        if n not in self.traps:
            return
        key = self.pending()
        if self.traps[n][0] == "on" and key and key[1] and TRAP_OF_SCAN.get(key[2]) == n:
            self.script.pop(0)
        self.traps[n][0] = "off"

    # --- random ---------------------------------------------------------------------------
    def Random(self):
        return self.rng.randrange(1 << 24) / (1 << 24)
