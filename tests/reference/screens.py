"""The screens and the main flow of the reference: title screen and its curve animation, exit
screen and maker's mark, activity screen (plane, panel, field highlight, chooser frame, arrow-key
handlers), the product run, its clean-up, and the state machine that ties them together.

State lives in one `Program` object whose attributes carry the program's own names."""

import math
import struct

from fonts import HEADING_SLOTS, BigLetterRenderer, DrawAxisDigit, TextRenderer
from gfx import EITHER, Graphics, Stop, round_even

TRAPS = (12, 13, 11, 14)  # the order in which traps are switched on and off


class Program:
    def __init__(self, script="", seed=1):
        self.g = Graphics(script, seed)
        self.State = "StartUp"
        self.KeyCode, self.KeyString = 0, ""
        self.ColorMap = [0.0] * 16
        self.ColorMap2 = [0.0] * 4
        self.TextString, self.TextX, self.TextY = "", 0, 0
        self.Scale, self.Unit, self.ColorIndex = 4, 1, 0
        self.BigLetterCode, self.BigX, self.BigY, self.I = "", 0, 0, 0
        self.A1, self.A2, self.B1, self.B2 = 1.0, 5.0, 1.0, 5.0
        self.SelectedField, self.ColorChoice, self.PointColor = 1.0, 1.0, 1.0
        self.ChooserY, self.DefinitionFailed = 310.0, 0.0
        self.SavedA1 = self.SavedA2 = self.SavedB1 = self.SavedB2 = 0.0

    def poll(self):
        self.KeyString = self.g.PollKey()
        if self.KeyString:
            self.KeyCode = ord(self.KeyString[0])

    def state_json(self):
        names = ["A1", "A2", "B1", "B2", "SelectedField", "ColorChoice", "PointColor", "ChooserY",
                 "DefinitionFailed"]
        state = {"state": self.State}
        state.update({n: getattr(self, n) for n in names})
        state.update({"KeyCode": self.KeyCode, "ColorMap": list(self.ColorMap),
                      "polls": self.g.polls, "tones": self.g.tones})
        return state


def text_pass(p, scale, colour_index, lines, reset=True):
    """One pass of text lines at one scale: Scale, Unit, ColorIndex and the DRAW scale are set
    once, then each (text, x, y) is drawn; the DRAW scale is set back to 4 afterwards."""
    p.Scale, p.Unit, p.ColorIndex = scale, scale / 4, colour_index
    p.g.Draw("s=", p.Scale)
    for text, x, y in lines:
        p.TextX, p.TextY, p.TextString = x, y, text
        TextRenderer(p)
    if reset:
        p.g.Draw("s4")


def figure(p, x, y, colour, strokes):
    p.g.PlotPoint(x, y)
    p.g.Draw(colour)
    p.g.Draw(strokes)


def number_text(v):
    return " " + str(int(v))


# --- maker's mark, exit screen, title screen ---------------------------------------------------

def DrawMakerMark(p):
    # The two letters are the program's own; their cells are left open.
    p.g.loosen_rect(2, 2, 12, 7)
    p.g.Draw("c15")
    figure(p, 0, 0, "c15", "r13 d08 l13 u08")


def DrawExitScreen(p):
    g = p.g
    figure(p, 0, 0, "c07", "r639 d349 l639 u349")
    g.PlotPoint(20, 20)
    g.Draw("p 1,7")
    figure(p, 0, 0, "c15", "r639 d349 l639 u339")
    DrawMakerMark(p)
    for dy in (0, 110):
        figure(p, 80, 120 + dy, "c15 ", "r130 d040 l130 u040")
        g.PlotPoint(85, 125 + dy, 1)
        g.Draw("p 7,15")
        figure(p, 80, 120 + dy, "c00 ", "r130 d040 l130 u040")
        figure(p, 78, 119 + dy, "c15 ", "r134 d042 l134 u042")
        figure(p, 250, 137 + dy, "c15", " r20 u3 f7 g7 u3 l20 u1 e2 u1 h2 u1")
        g.PlotPoint(255, 142 + dy, 1)
        g.Draw("p 7,15")
    for p.I, ci in enumerate((15, 15, 0, 0, 0, 0), 1):
        text_pass(p, 12, ci, [("ENTER", 95 - p.I, 150), (" ESC ", 95 - p.I, 260)])
    for p.I, ci in enumerate((7, 7, 15, 15), 1):
        text_pass(p, 8, ci, [("PRESSIONE:", 250 - p.I, 55), ("PARA CONTINUAR", 320 - p.I, 147),
                             ("PARA SAIR", 320 - p.I, 255)])
    p.I = 1
    # The two credit lines are the program's own texts: their rows are left open.
    p.Scale, p.Unit, p.ColorIndex = 4, 1, 14
    g.Draw("s=", p.Scale)
    g.loosen_rect(103, 300, 638, 312)
    p.ColorIndex = 3
    p.TextX, p.TextY, p.TextString = 114, 332, "RELAcnES E FUNcnES # ATIVIDADE: VORTANA I"
    TextRenderer(p)
    g.loosen_rect(88, 335, 638, 347)
    g.Draw("s4")


def DrawTitleScreen(p):
    g = p.g
    figure(p, 0, 0, "c15", "r639 d349 l639 u349")
    DrawMakerMark(p)
    # The heading: an accent row is drawn in the same pass as the slot before it.
    slots = []
    for slot in HEADING_SLOTS:
        if "accent" in slot[0]:
            slots[-1].append(slot)
        else:
            slots.append([slot])
    for group in slots:
        for p.I in (1, 2):
            for _name, code, x0, y0, rule, scale, _pass1, _pass2 in group:
                i = p.I
                if rule == "W":
                    p.BigX, p.BigY = x0 + 4 * i * (i - 1), y0 - 6 * (i - 1)
                else:
                    p.BigX, p.BigY = x0 + 4 * (i - 1) ** 2, y0 - 4 * (i - 1)
                p.Scale, p.BigLetterCode = scale, code
                BigLetterRenderer(p)
    g.Draw("s4")
    figure(p, 184, 205, "c15", "r280 f3 d092 g3 l280 h3 u092 e3")
    g.PlotPoint(200, 214, 1)
    g.Draw("p 08,15")
    figure(p, 183, 204, "c00", "r282 f3 d094 g3 l282 h3 u094 e3")
    for x, y, c in ((190, 211, 15), (189, 210, 0), (458, 211, 15), (457, 210, 0),
                    (190, 295, 15), (189, 294, 0), (458, 295, 15), (457, 294, 0)):
        g.DrawEllipse(x, y, 2, c)
    for p.I, ci in enumerate((1, 1, 14, 14), 1):
        text_pass(p, 8, ci, [("  VORTANA#I      ", 158 - p.I, 185)])
    # The six credit lines are the program's own texts: their rows on the plate are left open.
    g.loosen_rect(182, 213, 466, 295)
    figure(p, 10, 331, "c15", "r48 d12 l48 u12")
    figure(p, 63, 337, "c15", "r5 h2 f2 g2")
    figure(p, 600, 331, "c07", "r30 d12 l30 u12")
    figure(p, 591, 337, "c07", "r5 h2 f2 g2")
    for p.I in (1, 2):
        text_pass(p, 4, 15, [(" ENTER  START GAME  ", 10 - p.I, 340)], reset=False)
        text_pass(p, 4, 7, [("      QUIT  ESC", 510 - p.I, 340)], reset=False)


# --- title curve -------------------------------------------------------------------------------

def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


class Curve:
    PI, ASPECT = f32(3.14159265), f32(0.769)

    def __init__(self):
        self.shape, self.points, self.screen = 1, [], []

    def build(self):
        f = {1: (-38, 38, lambda t: f32(t)),
             2: (-36, 36, lambda t: f32(f32(f32(0.05) * (t * t)) - 40)),
             3: (-19, 19, lambda t: f32(f32(f32(f32(0.005) * (t * t * t)) + f32(f32(0.001) * (t * t)))
                                        + f32(f32(0.41) * t))),
             4: (-50, 50, lambda t: f32(25 * f32(math.sin(f32(t / f32(11))))))}.get(self.shape)
        if f:
            lo, hi, fn = f
            self.points = [(0.0, float(t), fn(t)) for t in range(lo, hi + 1)]

    def rotate(self, angle, axis):
        th = f32(f32(self.PI * angle) / 180)
        c, s = f32(math.cos(th)), f32(math.sin(th))
        tan = f32(math.tan(f32(self.PI / 6)))
        self.screen = []
        for x, y, z in self.points:
            if axis == 1:
                xr, yr, zr = f32(f32(c * x) - f32(s * y)), f32(f32(s * x) + f32(c * y)), z
            else:
                xr, yr, zr = f32(f32(c * x) + f32(s * z)), y, f32(f32(-s * x) + f32(c * z))
            u = f32(f32(yr + xr) / f32(2 * tan))
            v = f32(f32(u * tan) + f32(zr - xr))
            sx = math.floor(f32(u + 560))
            sy = (227 - math.floor(f32(227 * self.ASPECT))) + math.floor(f32(self.ASPECT * f32(227 - v)))
            self.screen.append((sx, sy))

    def draw(self, g, colour):
        for (x1, y1), (x2, y2) in zip(self.screen, self.screen[1:]):
            g.DrawLine(x1, y1, x2, y2, colour)
            g.DrawLine(x1 - 470, y1, x2 - 470, y2, colour)


def AnimateTitleCurve(p):
    g, curve = p.g, Curve()
    step_angle = f32(6.33)
    curve.build()
    turn_step, axis, p.KeyCode = 1, 1, 0
    while p.KeyCode not in (27, 13):
        p.poll()
        curve.draw(g, 3)
        angle = f32(step_angle * (turn_step - 1))
        turn_step += 1
        if angle >= 360:
            for row in range(171, 283):
                g.DrawLine(480, row, 638, row, 0)
                g.DrawLine(1, row, 172, row, 0)
            curve.build()
            turn_step = 1
            axis += 1
            if axis > 2:
                axis = 1
                curve.shape = curve.shape % 4 + 1
        curve.rotate(angle, axis)
        curve.draw(g, 14)
        g.Delay(0.1)


# --- activity screen ---------------------------------------------------------------------------

FIELD_X = {1: 66, 2: 106, 3: 226, 4: 266, 5: 384, 6: 586}


def DrawPlane(p):
    g = p.g
    figure(p, 0, 0, "c 15", "r639 d349 l639 u349")
    g.PlotPoint(20, 20, 1)
    g.Draw("p 7,15")
    figure(p, 0, 320, "c15 ", "r160 d29 r170 u29 l300 r555 d29 u349")
    figure(p, 30, 5, "c8", "d310")
    figure(p, 8, 300, "c8", "r560")
    for k in range(1, 28):
        figure(p, 20 * (k - 1) + 30, 301, "c8", "u2")
        if k <= 20:
            figure(p, 29, 0.75 * (20 * (k - 1) + 20), "c8", "r2")
    figure(p, 559, 301, "c 8", "r6")
    for x, y, s in ((559, 302, "r3"), (559, 298, "r3"), (559, 299, "r6"), (29, 11, "u4"),
                    (31, 11, "u4"), (28, 11, "u2"), (32, 11, "u2")):
        g.PlotPoint(x, y)
        g.Draw(s)
    for q in (1, 2):
        text_pass(p, 4, 8, [("X", 561 - q, 311)])
        text_pass(p, 4, 8, [("Y", 38 - q, 11)])
    for q in (1, 2):
        for t, x in (("A = (    ;    )", 25), ("B = (    ;    )", 185), ("R =", 375), ("COR", 603)):
            text_pass(p, 4, 0, [(t, x - q, 338)])
    values = {1: p.A1, 2: p.A2, 3: p.B1, 4: p.B2}
    for f in range(1, 7):
        figure(p, FIELD_X[f], 327, "c07", "r118 d16 l118 u16" if f == 5 else "r23 d15 l23 u15")
        for q in (1, 2):
            if f <= 4:
                text_pass(p, 4, 0, [(number_text(values[f]), FIELD_X[f] + 3 - q, 338)])
            elif f == 5:
                text_pass(p, 4, 0, [("{(X;Y) p AXB }    ", 409 - q, 338)])
    for c in range(1, 16):
        y = 330 - 20 * c
        figure(p, 601, y - 11, "c15", "r20 d11 l20 u11")
        for r in range(1, 11):
            g.DrawLine(602, y - r, 620, y - r, c)

    def digit(d, x, y):
        p.BigX, p.BigY = x, y
        DrawAxisDigit(p, d)

    digit(0, 22, 305)
    for n in range(1, 26):
        x = 20 * n + 28
        if n < 10:
            digit(n, x, 305)
        else:
            digit(n // 10, x - 2, 305)
            digit(n % 10, x + (2 if n < 20 else 3), 305)
    for n in range(1, 19):
        y = 298 - 15 * n
        if n < 10:
            digit(n, 22, y)
        else:
            digit(1, 18, y)
            digit(n - 10, 22, y)


def field_x(f):
    return 40 * (f - 1) + 66 + (80 if f > 2 else 0) + (245 if f == 6 else 0)


def _field(p, highlighted):
    f = int(p.SelectedField)
    x = field_x(f)
    frame, ci = ("c04", 4) if highlighted else ("c07", 0)
    if f <= 4:
        figure(p, x, 327, frame, "r23 d15 l23 u15")
        for counter in range(1, 14 if highlighted else 15):
            figure(p, x + 1, 328 + counter, "c7", "r21" if highlighted else "r22")
    elif f == 6:
        figure(p, x, 345, frame, "r40 u20 l40 d20")
    v = {1: p.A1, 2: p.A2, 3: p.B1, 4: p.B2}.get(f)
    for q in (1, 2):
        if f <= 4:
            tx = x + 3 - q if v < 10 else x - 1 - q
            text_pass(p, 4, ci, [(number_text(v), tx, 338)], reset=False)
        elif f == 6:
            for p.I in (1, 2):
                text_pass(p, 4, ci, [("COR", 603 - p.I, 338)], reset=False)


def HighlightField(p):
    _field(p, True)


def RestoreField(p):
    _field(p, False)


def DrawChooserFrame(p, highlighted):
    y = p.ChooserY
    for x, dy, hi, plain, s in ((601, -11, "c15", "c15", "r20 d11 l20 u11"),
                                (599, -12, "c00", "c07", "r24 d13 l24 u13"),
                                (598, -13, "c15", "c07", "r26 d15 l26 u15")):
        figure(p, x, y + dy, hi if highlighted else plain, s)


def _traps_off(p):
    for n in TRAPS:
        p.g.KeyTrapOff(n)


def _step_field(p, step):
    p.g.PlaySound(200, 0.01)
    _traps_off(p)
    RestoreField(p)
    f = p.SelectedField + step
    if f == 5:
        f += step
    p.SelectedField = 1.0 if f > 6 else 6.0 if f < 1 else f
    HighlightField(p)


def _step_value(p, step):
    p.g.PlaySound(100, 0.01)
    _traps_off(p)
    f = int(p.SelectedField)
    if f <= 4:
        name = ("A1", "A2", "B1", "B2")[f - 1]
        top = 26 if f <= 2 else 18
        setattr(p, name, min(top, max(0.0, getattr(p, name) + step)))
    elif f == 6:
        p.ChooserY = 310 - 20 * (p.ColorChoice - 1)
        DrawChooserFrame(p, False)
        c = p.ColorChoice + step
        p.ColorChoice = 1.0 if c > 15 else 15.0 if c < 1 else c
        p.ChooserY = 310 - 20 * (p.ColorChoice - 1)
        DrawChooserFrame(p, True)
        p.PointColor = p.ColorChoice
    HighlightField(p)


def ShowReturnPrompt(p):
    for q in (1, 2):
        text_pass(p, 4, 15, [("APERTE ENTER PARA VOLTAR", 200 - q, 338)])


def _guides(p, dot_colour):
    g = p.g
    for v in (p.A1, p.A2):
        x = 20 * v + 30
        figure(p, x, 301, "c15", "u2")
        for y in range(5, 316, 2):
            g.PlotPoint(x, y, dot_colour)
    for w in (p.B1, p.B2):
        y = 300 - 15 * w
        figure(p, 29, y, "c15", "r2")
        for x in range(10, 581, 3):
            g.PlotPoint(x, y, dot_colour)


def _rain_pixels(p):
    """Every pixel that a random point of the run can set."""
    span_x, span_y = 20 * (p.A2 - p.A1), 20 * (p.B2 - p.B1)

    def offsets(span):
        return range(int(min(0, span - 1)), int(max(1, span - 1)))

    xs = [int(20 * p.A1 + 31 + o) for o in offsets(span_x)]
    ys = sorted({round_even(0.75 * (300 - 20 * p.B1 - (1 + o)) + 75) for o in offsets(span_y)})
    pixels = [(x, 300) for x in xs] + [(30, y) for y in ys]
    if p.A2 != p.A1 and p.B2 != p.B1:
        pixels += [(x, y) for x in xs for y in ys]
    return pixels


def ShowProduct(p):
    g = p.g
    for counter in range(1, 29):
        figure(p, 1, 320 + counter, "c8", "r582")
    ShowReturnPrompt(p)
    if p.A2 < p.A1 or p.B2 < p.B1:
        p.SavedA1, p.SavedA2, p.SavedB1, p.SavedB2 = p.A1, p.A2, p.B1, p.B2
        p.DefinitionFailed = 1.0
        p.A1 = p.A2 = p.B1 = p.B2 = 0.0
        for q in (1, 2):
            text_pass(p, 4, 14, [("FALHA NA DEFINIcmO", 20 - q, 331), ("  DE INTERVALOS   ", 23 - q, 345)])
    _guides(p, 0)
    p.KeyCode = 0
    first = True
    while p.KeyCode != 13:
        p.poll()
        if first:  # the random points themselves are the program's own
            for x, y in _rain_pixels(p):
                g.loosen(x, y, EITHER, int(p.PointColor))
            first = False


def ClearRun(p):
    for counter in range(1, 29):
        figure(p, 1, 320 + counter, "c7", "r637")
    _guides(p, 7)
    if p.DefinitionFailed == 1:
        p.DefinitionFailed = 0.0
        p.A1, p.A2, p.B1, p.B2 = p.SavedA1, p.SavedA2, p.SavedB1, p.SavedB2


# --- main flow ---------------------------------------------------------------------------------

def _activity(p):
    """From ActivitySetUp until ESC leaves the activity screen."""
    g = p.g
    p.State = "ActivitySetUp"
    g.clear()
    p.SelectedField, p.ColorChoice, p.A1, p.A2, p.B1, p.B2 = 1.0, 1.0, 1.0, 5.0, 1.0, 5.0
    DrawPlane(p)
    DrawMakerMark(p)
    HighlightField(p)
    p.ChooserY = 310 - 20 * (p.ColorChoice - 1)
    DrawChooserFrame(p, True)
    p.PointColor = p.ColorChoice
    for n, handler in ((12, lambda: _step_field(p, -1)), (13, lambda: _step_field(p, 1)),
                       (11, lambda: _step_value(p, 1)), (14, lambda: _step_value(p, -1))):
        g.BindKeyTrap(n, handler)
    while True:
        p.State = "ActivityPolling"
        p.KeyCode = 0
        while p.KeyCode not in (32, 27):
            for n in TRAPS:
                g.KeyTrapOn(n)
            p.poll()
        _traps_off(p)
        if p.KeyCode == 27:
            return
        p.State = "ActivityRun"
        ShowProduct(p)
        ClearRun(p)
        DrawPlane(p)
        HighlightField(p)
        if p.KeyCode == 27:
            return


def MainFlow(p):
    g = p.g
    g.clear()
    for i in range(1, 16):
        p.ColorMap[i] = float(i)
    p.State = "Title"
    DrawTitleScreen(p)
    AnimateTitleCurve(p)
    if p.KeyCode != 27:
        while True:
            _activity(p)
            p.State = "ExitPrompt"
            g.clear()
            DrawExitScreen(p)
            p.KeyCode = 0
            while p.KeyCode not in (13, 27):
                p.poll()
            if p.KeyCode == 27:
                break
    p.State = "Finished"


def run(script="", seed=1):
    """Runs the reference program on a key script; returns it, stopped where the script ran out."""
    p = Program(script, seed)
    try:
        MainFlow(p)
    except Stop:
        pass
    return p
