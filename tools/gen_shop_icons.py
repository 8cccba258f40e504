# Writes content/sprites/shop.json: the glyphs of the shop, upgrade and talent screens, made
# of a few flat shapes each. Run it after changing a glyph here.
import json, math, os
def r(v): return round(v, 3)
def pts(ps): return [[r(x), r(y)] for x, y in ps]
def poly(ps, color=None): 
    s = {"type": "poly", "points": pts(ps)}
    s.update({"color": color} if color else {"tint": True}); return s
def circle(c, rad, color=None):
    s = {"type": "circle", "center": pts([c])[0], "r": r(rad)}
    s.update({"color": color} if color else {"tint": True}); return s
def line(ps, w, closed=False, color=None):
    s = {"type": "line", "points": pts(ps), "width": r(w), "closed": closed}
    s.update({"color": color} if color else {"tint": True}); return s
def rect(mn, mx, rad=0, color=None):
    s = {"type": "rect", "min": pts([mn])[0], "max": pts([mx])[0], "radius": r(rad)}
    s.update({"color": color} if color else {"tint": True}); return s
def star(c, ro, ri, n=5, rot=90):
    out = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180 / n)
        rr = ro if i % 2 == 0 else ri
        out.append((c[0] + rr * math.cos(a), c[1] + rr * math.sin(a)))
    return out
def arc(c, rad, a0, a1, n=12):
    return [(c[0] + rad * math.cos(math.radians(a0 + (a1 - a0) * k / n)), c[1] + rad * math.sin(math.radians(a0 + (a1 - a0) * k / n))) for k in range(n + 1)]
def shield(cx=0, cy=0, w=0.8, h=0.9):
    hw, top = w / 2, cy + h / 2
    return [(cx - hw, top), (cx + hw, top), (cx + hw, cy + 0.05), (cx + hw * 0.6, cy - h * 0.3), (cx, cy - h / 2), (cx - hw * 0.6, cy - h * 0.3), (cx - hw, cy + 0.05)]
def heart(cx=0, cy=0, s=1.0):
    out = []
    for k in range(40):
        t = 2 * math.pi * k / 40
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        out.append((cx + x / 34 * s, cy + y / 34 * s))
    return out
def plus(cx, cy, s, t):
    return [(cx - t, cy + s), (cx + t, cy + s), (cx + t, cy + t), (cx + s, cy + t), (cx + s, cy - t), (cx + t, cy - t), (cx + t, cy - s), (cx - t, cy - s), (cx - t, cy - t), (cx - s, cy - t), (cx - s, cy + t), (cx - t, cy + t)]
def arrow_up(cx, cy, h, w):
    return [(cx, cy + h / 2), (cx + w / 2, cy), (cx + w / 5, cy), (cx + w / 5, cy - h / 2), (cx - w / 5, cy - h / 2), (cx - w / 5, cy), (cx - w / 2, cy)]
def chevron(cx, cy, s, t):  # pointing right
    return [(cx - s / 2, cy + s / 2), (cx - s / 2 + t, cy + s / 2), (cx + s / 2, cy), (cx - s / 2 + t, cy - s / 2), (cx - s / 2, cy - s / 2), (cx + s / 2 - t, cy)]
def bolt(): return [(0.08, 0.5), (-0.28, -0.04), (-0.02, -0.04), (-0.12, -0.5), (0.3, 0.1), (0.04, 0.1), (0.2, 0.5)]
def crown(cy=0): return [(-0.42, cy - 0.25), (0.42, cy - 0.25), (0.46, cy + 0.3), (0.22, cy + 0.05), (0, cy + 0.38), (-0.22, cy + 0.05), (-0.46, cy + 0.3)]
def drop(cx, cy, s):  # a teardrop, point up
    out = [(cx, cy + s)]
    for k in range(17):
        a = math.radians(30 - 240 * k / 16)  # round the bottom from the right side to the left
        out.append((cx + s * 0.55 * math.cos(a), cy - s * 0.3 + s * 0.55 * math.sin(a)))
    return out
def flame(cx=0, cy=0, s=1):
    return [(cx, cy + 0.48 * s), (cx + 0.16 * s, cy + 0.2 * s), (cx + 0.34 * s, cy + 0.05 * s), (cx + 0.32 * s, cy - 0.25 * s), (cx + 0.14 * s, cy - 0.44 * s), (cx - 0.14 * s, cy - 0.44 * s), (cx - 0.32 * s, cy - 0.25 * s), (cx - 0.3 * s, cy + 0.08 * s), (cx - 0.16 * s, cy + 0.02 * s)]
def shirt(): return [(-0.2, 0.34), (-0.44, 0.18), (-0.32, -0.02), (-0.22, 0.06), (-0.22, -0.38), (0.22, -0.38), (0.22, 0.06), (0.32, -0.02), (0.44, 0.18), (0.2, 0.34), (0.1, 0.26), (-0.1, 0.26)]
def bullet(cx, cy, l, t):  # pointing right
    return [(cx - l / 2, cy + t), (cx + l / 2 - t, cy + t), (cx + l / 2, cy), (cx + l / 2 - t, cy - t), (cx - l / 2, cy - t)]
def cup(): return [(-0.32, 0.42), (0.32, 0.42), (0.26, 0.02), (0.08, -0.12), (0.08, -0.26), (0.22, -0.3), (0.22, -0.42), (-0.22, -0.42), (-0.22, -0.3), (-0.08, -0.26), (-0.08, -0.12), (-0.26, 0.02)]
GOLD, DARK = "#FFC425", "#1E2233"
def coin(cx, cy, rad): return [circle((cx, cy), rad, GOLD), circle((cx, cy), rad * 0.62, "#E0A010")]
def exp_star(cx, cy, s): return poly(star((cx, cy), s, s * 0.45), "#40A0FF")
def crosshair(cx, cy, rad, w):
    return [line(arc((cx, cy), rad, 0, 360, 24), w, True), line([(cx - rad * 1.35, cy), (cx - rad * 0.45, cy)], w), line([(cx + rad * 0.45, cy), (cx + rad * 1.35, cy)], w),
            line([(cx, cy + rad * 1.35), (cx, cy + rad * 0.45)], w), line([(cx, cy - rad * 0.45), (cx, cy - rad * 1.35)], w)]
S = {}
# the character parameters
S["character-parameter0"] = [poly(star((0, 0), 0.5, 0.22, 8, 22.5)), circle((0, 0), 0.12, DARK)]             # damage: a burst
S["character-parameter1"] = [poly(bullet(-0.02, 0.3, 0.62, 0.1)), poly(bullet(-0.02, 0, 0.62, 0.1)), poly(bullet(-0.02, -0.3, 0.62, 0.1))]  # rate of fire
S["character-parameter2"] = crosshair(0, 0, 0.3, 0.09) + [circle((0, 0), 0.07)]                          # critical chance
S["character-parameter3"] = [poly(bolt())]                                                                 # critical damage
S["character-parameter4"] = [poly(heart(0, 0.02, 1.0))]                                                     # health
S["character-parameter5"] = [poly(shield()), poly(shield(0, 0.02, 0.5, 0.58), DARK), poly(shield(0, 0.02, 0.36, 0.44))]  # armour
S["character-parameter6"] = [line(arc((0.05, -0.1), 0.36, 200, 20, 14), 0.11), poly([(0.46, 0.22), (0.48, -0.1), (0.2, 0.02)])]  # evade: a dodge
S["character-parameter7"] = [poly(chevron(0.12, 0, 0.62, 0.2)), line([(-0.48, 0.2), (-0.2, 0.2)], 0.09), line([(-0.5, 0), (-0.14, 0)], 0.09), line([(-0.48, -0.2), (-0.2, -0.2)], 0.09)]  # speed
# the power-ups, in their own colours
S["powerup-heal"] = [circle((0, 0), 0.5, "#3CC85A"), poly(plus(0, 0, 0.3, 0.1), "#FFFFFF")]
S["powerup-immortal"] = [poly(shield(0, 0, 0.86, 0.98), "#FFC425"), poly(star((0, 0.06), 0.26, 0.11), "#FFFFFF")]
S["powerup-freeze"] = [circle((0, 0), 0.5, "#3AA0E8")] + [line([(0.36 * math.cos(math.radians(a)), 0.36 * math.sin(math.radians(a))), (-0.36 * math.cos(math.radians(a)), -0.36 * math.sin(math.radians(a)))], 0.08, color="#FFFFFF") for a in (90, 30, 150)]
# the talents (icon "talent" + id)
T = {}
T[0] = [rect((-0.34, -0.3), (0.26, 0.22), 0.12), rect((-0.3, 0.12), (0.2, 0.36), 0.1), rect((0.18, -0.22), (0.42, 0.06), 0.08)]        # brutal punch: a fist
T[1] = [circle((0, 0), 0.22)] + crosshair(0, 0, 0.38, 0.07)[1:]                                                                     # headshot
T[2] = [poly(arrow_up(0, 0.12, 0.6, 0.6)), line([(-0.42, -0.36), (0.42, -0.36)], 0.1)]                                              # mid-air strike
T[3] = [poly(bullet(0.16, 0, 0.5, 0.14)), rect((-0.5, -0.05), (-0.38, 0.05)), rect((-0.3, -0.05), (-0.16, 0.05))]                   # sniper bullet
T[4] = [poly(flame(0, 0, 1.0)), poly(flame(0, -0.1, 0.45), DARK)]                                                                   # rampant
T[5] = [circle((0, 0.2), 0.17), circle((0.2, 0), 0.17), circle((0, -0.2), 0.17), circle((-0.2, 0), 0.17), line([(0.08, -0.08), (0.34, -0.44)], 0.08)]  # lucky shot
T[6] = [poly(bullet(-0.1, -0.12, 0.62, 0.13)), poly(star((0.24, 0.24), 0.24, 0.1))]                                                # lucky damage
T[7] = [poly(shirt()), poly(arrow_up(0, -0.04, 0.36, 0.3), DARK)]                                                                  # outfit booster
T[8] = [poly(chevron(-0.14, 0, 0.5, 0.16)), poly(chevron(0.2, 0, 0.5, 0.16))]                                                      # dodge master
T[9] = [poly(shield()), poly(chevron(0.02, 0.04, 0.34, 0.12), DARK)]                                                              # safety dodge
T[10] = [poly(shield()), poly(plus(0, 0.04, 0.2, 0.07), DARK)]                                                                      # backup armour
T[11] = [poly(heart(0, 0.02, 1.0)), poly(plus(0, 0.06, 0.16, 0.06), DARK)]                                                          # heavy recover
T[12] = [poly(drop(0, 0, 0.42)), poly(arrow_up(0, -0.1, 0.3, 0.26), DARK)]                                                          # life steal
T[13] = [poly(heart(0, 0.02, 1.0)), poly(bolt(), DARK)]                                                                             # berserker
T[14] = [line(arc((0, 0.22), 0.2, -60, 240, 16), 0.1), line([(0, 0.02), (0, -0.48)], 0.12), line([(-0.3, -0.08), (0.3, -0.08)], 0.12)]  # revival
T[15] = [poly(crown(0)), rect((-0.42, -0.4), (0.42, -0.28), 0.04)]                                                                  # premium membership
T[16] = [exp_star(0, 0.05, 0.46), poly(arrow_up(0, 0.0, 0.34, 0.3), "#FFFFFF")]                                                    # exp when losing
T[17] = [poly(cup(), GOLD), circle((0, 0.22), 0.1, "#FFFFFF")]                                                                     # gold win
T[18] = [exp_star(-0.1, 0.05, 0.42), poly(star((0.28, -0.26), 0.22, 0.09, 8, 22.5))]                                               # exp from damage dealt
T[19] = [exp_star(-0.08, 0.08, 0.42), poly(shield(0.24, -0.22, 0.34, 0.4))]                                                        # exp from damage taken
T[20] = coin(-0.06, 0.04, 0.42) + [poly(star((0.3, -0.3), 0.2, 0.08, 8, 22.5))]                                                     # gold per kill
T[21] = coin(-0.06, 0.06, 0.42) + [poly(heart(0.26, -0.24, 0.45))]                                                                  # gold from health left
for k, v in T.items(): S["talent" + str(k)] = v
doc = {"_about": "The spending screens' glyphs, 2-3 flat shapes each in a unit box (+y up): character-parameter + upgradeID, talent + talentID (white, tinted: a talent that cannot be learned yet draws grey), and the power-ups in their own colours. Generated by tools/gen_shop_icons.py."}
for k in sorted(S, key=lambda n: (n.rstrip('0123456789'), int(''.join(c for c in n if c.isdigit()) or 0))): doc[k] = {"shapes": S[k]}
out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites", "shop.json")
json.dump(doc, open(out, "w"), indent=1)
open(out, "a").write("\n")
print(len(S))
