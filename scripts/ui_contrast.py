#!/usr/bin/env python3
"""WCAG 2 contrast of the UI's text against what is behind it.

The colours are copied from desktop/UiTheme.cpp, scripts/make_levels.py and the
row and panel templates in assets/templates/; translucent backdrops are
composited over a white sky, the worst case. Text needs 4.5:1.

    scripts/ui_contrast.py
"""

def lin(c):
    c = c / 255
    return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4
def lum(rgb):
    r, g, b = [lin(x) for x in rgb]
    return 0.2126 * r + 0.7152 * g + 0.0722 * b
def ratio(a, b):
    hi, lo = sorted([lum(a), lum(b)], reverse=True)
    return (hi + 0.05) / (lo + 0.05)
def f(*c): return tuple(round(x * 255) for x in c)
def over(fg, a, bg=(255, 255, 255)): return tuple(fg[i] * a + bg[i] * (1 - a) for i in range(3))
W = (255, 255, 255)
rows = [
    ("menu before: white on the sky", W, (140, 191, 242)),
    ("menu backdrop", W, f(0.07, 0.1, 0.19)),
    ("button", W, (11, 110, 130)),
    ("button hovered", W, (10, 126, 150)),
    ("panel windows", W, (20, 26, 46)),
    ("roster row over white", W, over(f(0.06, 0.06, 0.09), 0.62)),
    ("roster player row over white", W, over(f(0.5, 0.34, 0.0), 0.85)),
    ("roster dead row over white", W, over(f(0.55, 0.1, 0.1), 0.8)),
    ("hint panel over white (gold text)", f(1.0, 0.92, 0.55), over(f(0.05, 0.05, 0.08), 0.8)),
    ("result panel over white (white text)", W, over(f(0.05, 0.05, 0.08), 0.88)),
    ("result title gold on result panel over white", f(1.0, 0.86, 0.35), over(f(0.05, 0.05, 0.08), 0.88)),
    ("leader row over the panel over white", W, over(f(0.12, 0.12, 0.17), 0.9, over(f(0.05, 0.05, 0.08), 0.88))),
    ("countdown gold on its outline", f(1.0, 0.95, 0.6), (8, 10, 20)),
]
for name, fg, bg in rows:
    print(f"{ratio(fg, bg):6.2f}:1  {name}")
