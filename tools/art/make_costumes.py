#!/usr/bin/env python3
"""Writes the player figure's costume art, its skeleton skins, the costume
table and the costume screen's icons.

Outputs (all under assets/):
  Art/Characters/<Species>/*.svg        body parts and mouths of each species
  Art/Characters/Eyes|Clothes|Hair|Accessories/*.svg   shared costume parts
  Skeletons/player.json                 bones, slots, skins; animations are
                                        kept from the existing file
  CSVs/CostumeData.csv                  Name,Rarity,DisplayName
  UI/SkinButtonIcons/<Category>_<Entry>.svg   one icon per costume entry

Usage: make_costumes.py [--assets DIR] [--preview OUT_DIR]
  --preview also writes composite SVGs of a few combinations (tinted the
  way the game tints them) for checking by eye; they are not assets.

Standard library only. Every SVG keeps to what the game's rasteriser draws:
paths and basic shapes, fill, stroke, opacity, transforms; no text, clipping,
masks or filters. 128 px = 1 world unit; each part's (0, 0) is its pivot.
"""
import argparse
import json
import math
import os
import re
import subprocess
import sys

INK = "#2B2036"
WHITE = "#FFFFFF"
FUR_SHADE = "#DCD7E6"   # under-chin and belly shade
FUR_STRIPE = "#D6D0E2"  # markings (tabby stripes, patches)
FUR_BACK = "#E4E0EC"    # limbs behind the body
FUR_PINK = "#EBD9E3"    # inner ears, snouts: takes the fur's hue
BLUSH = "#F2B8C6"
TEETH = "#FFFFFF"
MOUTH_IN = "#7A2E4A"
TONGUE = "#F28DA6"
GOLD, GOLD_DARK, GOLD_LIGHT = "#FFC83D", "#F2A623", "#FFE9A3"
STEEL, STEEL_MID, STEEL_DARK = "#DDE4F2", "#9AA7C0", "#5A6482"

PX = 128.0  # pixels per world unit

SPECIES = ["Bear", "Cat", "Dog", "Frog", "Pig", "Rabbit", "Shark"]
MOUTHS = ["None", "Buck", "Flat", "Human", "Sharp", "Snaggle"]
EYES = ["Round", "Angry", "Girly", "GirlyAngry", "GirlyHappy", "GirlySleepy", "Happy", "Open", "Pupils",
        "Sleepy"]
CLOTHES = ["Star", "ButtonUp", "DressPink", "DressPurple", "DressSpotty", "Pocket", "Spotty", "Striped", "Suit",
           "Sweater", "Cape"]
HAIR = ["Afro", "Combed", "Mohawk", "PonyTail", "Spiked", "Tuft"]
ACCESSORIES = ["3DGlasses", "Backpack", "Baseball", "Beanie", "Bow", "Collar", "Crown", "EyePatch", "Glasses",
               "Goggles", "Headset", "Monocle", "PartyHat", "PropellaHat", "SunGlasses", "TopHat", "TumoBear",
               "TumoFrog", "TumoPig"]
WEAPONS = ["Melee_Stick", "Projectile_RedRayGun", "Melee_Septar", "Melee_Trident", "Projectile_OrangeGun",
           "Projectile_WaterGun", "Melee_StarWand", "Projectile_PinkRayGun", "Projectile_DiscLauncher", "Melee_Axe",
           "Projectile_PieLauncher", "Melee_Pencil", "Melee_Sword", "Projectile_TumoSucker", "Projectile_PortalGun"]

MAT_BODY, MAT_HAIR, MAT_PUPIL = "Player_Body", "Player_Hair", "Player_Pupil"

# --- rig -------------------------------------------------------------------
# Bones in world units (y up), parents first. The root is the point between
# the feet on the platform surface.
BONES = [
    {"name": "root"},
    {"name": "hip", "parent": "root", "y": 0.2421875},
    {"name": "body", "parent": "hip", "y": 0.1171875},
    {"name": "tail", "parent": "body", "x": -0.171875, "y": -0.078125},
    {"name": "leg_back", "parent": "hip", "x": -0.0859375},
    {"name": "leg_front", "parent": "hip", "x": 0.0859375},
    {"name": "arm_back", "parent": "body", "x": -0.15625, "y": 0.0625},
    {"name": "arm_front", "parent": "body", "x": 0.15625, "y": 0.0625},
    {"name": "head", "parent": "body", "y": 0.40625},
    {"name": "ear_left", "parent": "head", "x": -0.2109375, "y": 0.234375},
    {"name": "ear_right", "parent": "head", "x": 0.2109375, "y": 0.234375},
]

# Draw order, back to front: (slot, bone, setup attachment or None).
SLOTS = [
    ("cape", "body", "cape"),            # clothes that hang behind the figure
    ("back", "body", "back"),            # accessories worn on the back
    ("tail", "tail", "tail"),
    ("arm_back", "arm_back", "arm_back"),
    ("sleeve_back", "arm_back", "sleeve_back"),
    ("leg_back", "leg_back", "leg_back"),
    ("leg_front", "leg_front", "leg_front"),
    ("body", "body", "body"),
    ("clothes", "body", "clothes"),
    ("neck", "body", "neck"),            # collars, straps, clasps
    ("weapon", "arm_front", "weapon"),   # behind the paw that holds it
    ("arm_front", "arm_front", "arm_front"),
    ("sleeve_front", "arm_front", "sleeve_front"),
    ("hair_back", "head", "hair_back"),  # afro volume, pony tails: behind ears and head
    ("ear_left", "ear_left", "ear_left"),
    ("ear_right", "ear_right", "ear_right"),
    ("head", "head", "head"),
    ("eyes", "head", "eyes"),
    ("pupil", "head", "pupil"),
    ("eyes_shine", "head", "eyes_shine"),
    ("mouth", "head", "mouth"),
    ("hair", "head", "hair"),
    ("face", "head", "face"),            # glasses, goggles, patches
    ("hat", "head", "hat"),              # drawn over the hair, which shows around it
    ("shield", "arm_front", None),       # shown only while the block animation runs
]

# Offsets of the shared face parts from the head bone (px, SVG y down).
EYES_AT = (2, -4)      # midpoint between the eyes
WEAPON_AT = (0.04, -0.16)  # the front paw, in the arm bone's units (y up)
SHIELD_AT = (0.16, -0.06)


def fmt(v):
    if isinstance(v, float):
        s = ("%.4f" % v).rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


def svg(view, body, note):
    """view = (x, y, w, h) in px around the pivot (0, 0)."""
    x, y, w, h = view
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="%s %s %s %s" width="%s" height="%s">\n'
            '  <!-- %s -->\n%s</svg>\n') % (fmt(x), fmt(y), fmt(w), fmt(h), fmt(w), fmt(h), note, body)


def centred(view, body, note):
    """The game takes a sprite's pivot from its viewBox only when (0, 0) lies
    inside it. A part drawn in its bone's frame (hats, hair) but lying wholly
    off the bone's origin is re-centred: its own pivot becomes its centre and
    the returned offset (px, y down) places it back on the bone."""
    x, y, w, h = view
    if x <= 0 <= x + w and y <= 0 <= y + h:
        return svg(view, body, note), (0, 0)
    cx, cy = x + w / 2, y + h / 2
    moved = '  <g transform="translate(%s %s)">\n%s  </g>\n' % (fmt(-cx), fmt(-cy), body)
    return svg((-w / 2, -h / 2, w, h), moved, note + " Pivot = its centre, placed %s, %s px from the bone." % (
        fmt(cx), fmt(cy))), (cx, cy)


def P(d, fill="none", stroke=INK, sw=None, extra=""):
    s = '  <path d="%s" fill="%s"' % (d, fill)
    if stroke and sw:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, fmt(sw))
    return s + (" " + extra if extra else "") + "/>\n"


def C(cx, cy, r, fill, stroke=None, sw=None, extra=""):
    s = '  <circle cx="%s" cy="%s" r="%s" fill="%s"' % (fmt(cx), fmt(cy), fmt(r), fill)
    if stroke and sw:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, fmt(sw))
    return s + (" " + extra if extra else "") + "/>\n"


def E(cx, cy, rx, ry, fill, stroke=None, sw=None, extra=""):
    s = '  <ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"' % (fmt(cx), fmt(cy), fmt(rx), fmt(ry), fill)
    if stroke and sw:
        s += ' stroke="%s" stroke-width="%s"' % (stroke, fmt(sw))
    return s + (" " + extra if extra else "") + "/>\n"


def L(d, sw=3, stroke=INK):
    return P(d, "none", stroke, sw)


def mirror_path(d):
    """Mirrors an absolute path's x coordinates (M L C Q Z and A with flags)."""
    out = []
    tokens = re.findall(r"[A-Za-z]|-?\d*\.?\d+", d)
    cmd = None
    i = 0
    counts = {"M": 2, "L": 2, "C": 6, "Q": 4, "Z": 0, "A": 7, "H": 1, "V": 1}
    while i < len(tokens):
        t = tokens[i]
        if re.match(r"[A-Za-z]", t):
            cmd = t
            out.append(t)
            i += 1
            continue
        n = counts[cmd]
        vals = [float(x) for x in tokens[i:i + n]]
        i += n
        if cmd == "A":
            vals[4] = 1 - vals[4]  # sweep flips
            vals[5] = -vals[5]
        elif cmd == "H":
            vals[0] = -vals[0]
        elif cmd != "V":
            for k in range(0, n, 2):
                vals[k] = -vals[k]
        out.append(" ".join(fmt(v) for v in vals))
    return " ".join(out)


# --- species parts ---------------------------------------------------------
BODY_PATH = "M0 -23 C18 -23 26 -8 26 8 C26 19 17 23 0 23 C-17 23 -26 19 -26 8 C-26 -8 -18 -23 0 -23 Z"
ARM_PATH = "M-8 -6 C-8 -12 8 -12 8 -6 L13 13 C16 25 -1 28 -3 18 Z"
LEG_PATH = "M-8 -6 L8 -6 L8 18 C14 18 14 31 2 31 L-6 31 C-12 31 -10 18 -8 18 Z"
HEAD_CAT = ("M0 -40 C28 -40 47 -26 47 -4 C47 8 44 18 38 25 L47 31 L33 33 C24 39 12 41 0 41 C-12 41 -24 39 -33 33 "
            "L-47 31 L-38 25 C-44 18 -47 8 -47 -4 C-47 -26 -28 -40 0 -40 Z")
HEAD_ROUND = "M0 -40 C29 -40 47 -24 47 0 C47 25 28 41 0 41 C-28 41 -47 25 -47 0 C-47 -24 -29 -40 0 -40 Z"
HEAD_VIEW = (-52, -46, 104, 92)


def body_svg(species):
    s = P(BODY_PATH, WHITE, INK, 6)
    s += P("M-22 10 C-20 18 -10 20 0 20 C10 20 20 18 22 10 C18 15 10 17 0 17 C-10 17 -18 15 -22 10 Z", FUR_SHADE)
    if species == "Shark":
        # darker back above a pale belly
        s = P(BODY_PATH, FUR_STRIPE, INK, 6)
        s += P("M-14 -4 C-6 -8 8 -8 16 -3 C22 3 22 14 14 18 C6 21 -6 21 -14 18 C-22 14 -22 2 -14 -4 Z", WHITE)
    elif species == "Frog":
        s += P("M-12 0 C-6 -4 8 -4 13 1 C17 6 15 14 8 16 C2 17 -6 17 -11 14 C-16 10 -16 3 -12 0 Z", WHITE)
        s += C(-17, -6, 3, FUR_STRIPE) + C(18, -4, 2.5, FUR_STRIPE)
    elif species == "Cat":
        s += L("M-6 2 Q0 6 6 2", 3, "#CFC8DC")
    elif species == "Bear":
        s += P("M-11 -2 C-6 -6 6 -6 11 -2 C15 3 13 12 6 14 C2 15 -2 15 -6 14 C-13 12 -15 3 -11 -2 Z", FUR_SHADE)
    return svg((-30, -28, 60, 56), s, "%s body, pivot = body centre. The top hides under the head." % species)


def arm_svg(species, front):
    fill = WHITE if front else FUR_BACK
    path = ARM_PATH if front else mirror_path(ARM_PATH)
    if species == "Shark":
        # a pectoral fin that still closes round a grip at its tip
        fin = "M-8 -6 C-8 -12 8 -12 9 -6 C12 4 16 14 16 24 C10 26 2 25 -3 19 C-6 12 -8 4 -8 -6 Z"
        path = fin if front else mirror_path(fin)
        s = P(path, fill, INK, 6)
    elif species == "Frog":
        s = P(path, fill, INK, 6)
        # three round finger tips
        sx = 1 if front else -1
        for fx, fy in ((12, 23), (6, 27), (-1, 24)):
            s += C(sx * fx, fy, 3.5, fill, INK, 2.5)
    else:
        s = P(path, fill, INK, 6)
        if front:
            s += L("M3 21 Q7 23 10 19", 2.5)
    return svg((-20, -32, 40, 64), s, "%s %s arm, pivot = shoulder (tucks under the head)." %
               (species, "front" if front else "back"))


def leg_svg(species, front):
    fill = WHITE if front else FUR_BACK
    if species == "Frog":
        foot = "M-8 -6 L8 -6 L8 20 C12 20 19 24 19 29 C19 32 14 32 8 31 L-6 31 C-13 31 -12 25 -8 20 Z"
        s = P(foot, fill, INK, 6)
        s += L("M8 25 L12 30", 2.5) + L("M2 26 L3 30", 2.5)
    elif species == "Pig":
        s = P(LEG_PATH, fill, INK, 6)
        s += P("M-5 24 L9 24 L10 31 L-6 31 Z", "#9A8FAE") + L("M2 25 L2 31", 2.5)
    else:
        s = P(LEG_PATH, fill, INK, 6)
        s += L("M2 26 L2 30", 2.5) + L("M7 26 L7 30", 2.5)
    return svg((-18, -36, 36, 72), s, "%s %s leg, pivot = hip; the sole is 31 px below it." %
               (species, "front" if front else "back"))


def tail_svg(species):
    view = (-46, -66, 92, 132)
    if species == "Cat":
        d = "M4 2 C-16 -2 -32 -14 -32 -32 C-32 -48 -20 -54 -12 -49"
        s = ('  <g fill="none" stroke-linecap="round" stroke-linejoin="round">\n'
             '  <path d="%s" stroke="%s" stroke-width="26"/>\n  <path d="%s" stroke="%s" stroke-width="14"/>\n'
             '  <path d="%s" stroke="%s" stroke-width="14" stroke-linecap="butt" stroke-dasharray="7 11" '
             'stroke-dashoffset="-14"/>\n  </g>\n') % (d, INK, d, WHITE, d, FUR_STRIPE)
        note = "Cat tail, pivot = tail root (joins the body's back). Curls up and back."
    elif species == "Dog":
        d = "M4 0 C-10 -2 -20 -12 -24 -30"
        s = ('  <g fill="none" stroke-linecap="round">\n  <path d="%s" stroke="%s" stroke-width="24"/>\n'
             '  <path d="%s" stroke="%s" stroke-width="12"/>\n  </g>\n') % (d, INK, d, WHITE)
        s += C(-24, -31, 4.5, FUR_STRIPE)
        note = "Dog tail, pivot = tail root. A short wagging tail held up."
    elif species == "Bear":
        s = C(-4, -2, 11, WHITE, INK, 6) + C(-6, -4, 4, FUR_SHADE)
        note = "Bear tail, pivot = tail root. A round stub."
    elif species == "Pig":
        s = L("M4 0 C-6 0 -12 -6 -10 -12 C-8 -18 0 -16 -2 -10 C-4 -4 -16 -4 -20 -12 C-22 -18 -18 -22 -14 -22",
              10)
        s += L("M4 0 C-6 0 -12 -6 -10 -12 C-8 -18 0 -16 -2 -10 C-4 -4 -16 -4 -20 -12 C-22 -18 -18 -22 -14 -22",
               4, WHITE)
        note = "Pig tail, pivot = tail root. A corkscrew curl."
    elif species == "Rabbit":
        d = ("M-4 -16 C2 -20 9 -14 8 -8 C13 -5 12 4 6 6 C4 12 -6 13 -9 8 C-16 8 -18 -2 -13 -5 "
             "C-16 -12 -10 -18 -4 -16 Z")
        s = P(d, WHITE, INK, 6) + C(-3, -3, 4, FUR_SHADE)
        note = "Rabbit tail, pivot = tail root. A cotton puff."
    elif species == "Shark":
        d = "M6 2 C-6 2 -14 -4 -20 -10 L-34 -36 C-26 -34 -18 -26 -12 -14 C-16 -16 -26 -12 -36 -2 C-22 0 -8 8 6 8 Z"
        s = P(d, FUR_STRIPE, INK, 6)
        note = "Shark tail, pivot = tail root. A crescent tail fin swept back."
    else:
        return None
    return svg(view, s, note)


def ear_svg(species, left):
    side = "left" if left else "right"
    view = (-22, -40, 44, 80)
    if species == "Cat":
        d = "M-16 10 L-15 -6 Q-13 -22 -7 -31 Q-3 -36 1 -31 Q10 -18 16 4 L16 10 Z"
        inner = "M-9 6 Q-8 -14 -4 -23 Q-2 -25 0 -22 Q6 -10 9 6 Z"
    elif species == "Bear":
        d = "M-15 6 C-19 -4 -14 -16 -2 -17 C10 -18 17 -8 15 4 Z"
        inner = "M-8 2 C-10 -4 -7 -10 -1 -10 C6 -10 9 -5 8 2 Z"
    elif species == "Rabbit":
        view = (-22, -96, 44, 112)
        d = "M-12 10 C-16 -20 -18 -60 -8 -84 C-4 -92 4 -92 7 -82 C14 -56 14 -20 12 10 Z"
        inner = "M-5 4 C-8 -20 -9 -56 -3 -74 C-1 -78 2 -78 3 -72 C7 -50 7 -20 6 4 Z"
    elif species == "Pig":
        d = "M-15 8 C-16 -6 -12 -20 -4 -28 C2 -30 8 -28 16 -24 C14 -14 14 -4 15 8 Z"
        inner = "M-8 4 C-9 -6 -6 -16 -1 -21 C3 -22 6 -20 9 -18 C7 -10 7 -3 8 4 Z"
    elif species == "Dog":
        # floppy ears hanging down beside the head, base at the top corner
        view = (-34, -16, 56, 80)
        d = "M-6 -8 C-18 -12 -28 -4 -29 12 C-30 30 -26 48 -16 56 C-8 60 -2 52 -2 40 C-2 24 4 8 10 -2 C6 -8 0 -8 -6 -8 Z"
        inner = "M-12 4 C-20 6 -22 20 -21 32 C-20 42 -16 48 -12 46 C-9 44 -9 34 -8 24 C-7 14 -4 8 -12 4 Z"
        if not left:
            d, inner = mirror_path(d), mirror_path(inner)
            view = (-22, -16, 56, 80)
        s = P(d, WHITE, INK, 6) + P(inner, FUR_STRIPE)
        return svg(view, s, "Dog %s ear, pivot = ear base at the head's top corner; hangs beside the head." % side)
    elif species == "Shark":
        if not left:
            return None
        # the dorsal fin rides the head's crown, leaning back
        view = (-22, -56, 60, 72)
        d = "M8 10 C14 -8 18 -30 6 -50 C24 -38 32 -16 34 10 Z"
        s = P(d, FUR_STRIPE, INK, 6)
        return svg(view, s, "Shark dorsal fin, pivot = the left ear base; tucks under the head.")
    else:  # Frog: no ears, the eye bumps are part of the head
        return None
    if not left:
        d, inner = mirror_path(d), mirror_path(inner)
    s = P(d, WHITE, INK, 6) + P(inner, FUR_PINK)
    return svg(view, s, "%s %s ear, pivot = centre of the ear base, which tucks under the head." % (species, side))


def head_svg(species):
    view = HEAD_VIEW
    blush = E(-30, 16, 8, 5, BLUSH, extra='opacity="0.7"') + E(34, 16, 8, 5, BLUSH, extra='opacity="0.7"')
    chin = P("M-30 28 C-18 36 18 36 30 28 C20 34 10 37 0 37 C-10 37 -20 34 -30 28 Z", FUR_SHADE)
    if species == "Cat":
        s = P(HEAD_CAT, WHITE, INK, 6) + chin
        s += ('  <g fill="%s">\n' % FUR_STRIPE + P("M-4 -36 L4 -36 L1.5 -24 L-1.5 -24 Z", FUR_STRIPE) +
              P("M-16 -34 L-9 -36 L-9 -27 L-11 -27 Z", FUR_STRIPE) + P("M16 -34 L9 -36 L9 -27 L11 -27 Z", FUR_STRIPE)
              + "  </g>\n")
        s += blush
        s += P("M-3 11 L7 11 Q7 15 2 18 Q-3 15 -3 11 Z", TONGUE, INK, 2.5)
        for d in ("M-36 18 L-50 15", "M-36 23 L-49 25", "M40 18 L52 15", "M40 23 L51 25"):
            s += L(d, 3)
        note = "Cat head, pivot = head centre. Nose included; the mouth sits below it."
    elif species == "Bear":
        s = P(HEAD_ROUND, WHITE, INK, 6) + chin
        s += E(2, 20, 17, 13, "#F6F3FA", INK, 3)
        s += E(2, 12, 7, 5, INK) + E(0, 10.5, 2.5, 1.5, WHITE, extra='opacity="0.6"')
        s += blush
        note = "Bear head, pivot = head centre. Round with a muzzle and a button nose."
    elif species == "Dog":
        d = ("M0 -40 C28 -40 46 -26 46 -4 C46 12 42 24 34 32 C26 39 14 42 0 42 C-14 42 -26 39 -34 32 "
             "C-42 24 -46 12 -46 -4 C-46 -26 -28 -40 0 -40 Z")
        s = P(d, WHITE, INK, 6) + chin
        s += P("M8 -28 C20 -30 30 -22 32 -10 C33 -2 26 2 18 0 C10 -2 4 -8 4 -16 C4 -22 5 -27 8 -28 Z", FUR_STRIPE)
        s += E(2, 21, 15, 12, "#F6F3FA", INK, 3)
        s += E(2, 12, 9, 6.5, INK) + E(-1, 10, 3, 2, WHITE, extra='opacity="0.6"')
        s += blush
        note = "Dog head, pivot = head centre. Muzzle, big nose and a patch round one eye."
    elif species == "Pig":
        s = P(HEAD_ROUND, WHITE, INK, 6) + chin
        s += E(2, 12, 12, 9, FUR_PINK, INK, 4)
        s += E(-2, 12, 2.5, 3.5, INK) + E(6, 12, 2.5, 3.5, INK)
        s += blush
        note = "Pig head, pivot = head centre. Round with a big snout (pink, takes the fur's hue)."
    elif species == "Rabbit":
        d = ("M0 -40 C27 -40 44 -26 44 -4 C44 18 30 41 0 41 C-30 41 -44 18 -44 -4 C-44 -26 -27 -40 0 -40 Z")
        s = P(d, WHITE, INK, 6) + chin
        s += P("M-2 10 L6 10 Q6 13 2 16 Q-2 13 -2 10 Z", TONGUE, INK, 2.5)
        s += C(-8, 18, 1.6, INK) + C(-12, 15, 1.6, INK) + C(12, 18, 1.6, INK) + C(16, 15, 1.6, INK)
        s += blush
        note = "Rabbit head, pivot = head centre. A small pink nose and whisker dots."
    elif species == "Frog":
        d = ("M-16 -40 C-4 -40 4 -34 6 -26 C10 -34 16 -40 22 -40 C34 -40 42 -30 42 -18 C48 -10 50 0 50 10 "
             "C50 30 30 41 2 41 C-26 41 -48 30 -48 10 C-48 0 -46 -10 -40 -18 C-40 -30 -30 -40 -16 -40 Z")
        s = P(d, WHITE, INK, 6) + chin
        s += C(-2, 10, 1.8, INK) + C(6, 10, 1.8, INK)
        s += E(-32, 18, 8, 5, BLUSH, extra='opacity="0.7"') + E(38, 18, 8, 5, BLUSH, extra='opacity="0.7"')
        note = "Frog head, pivot = head centre. Wide, with eye bumps on top; no ears."
    elif species == "Shark":
        d = ("M0 -40 C30 -40 48 -24 50 2 C51 20 40 36 10 41 C-12 43 -32 38 -42 28 C-48 20 -48 8 -48 -4 "
             "C-48 -26 -30 -40 0 -40 Z")
        s = P(d, FUR_STRIPE, INK, 6)
        s += P("M-44 14 C-30 16 -10 17 10 16 C30 15 42 12 48 8 C46 24 36 36 10 39 C-12 41 -30 36 -40 28 "
               "C-43 24 -44 19 -44 14 Z", WHITE)
        for x in (-38, -32, -26):
            s += L("M%d -2 Q%d 6 %d 12" % (x, x - 3, x), 3)
        s += C(6, 8, 1.8, INK) + C(14, 8, 1.8, INK)
        note = "Shark head, pivot = head centre. Dark top over a pale jaw, gills at the back."
    return svg(view, s, note)


# Mouth centre below the head centre (px) and half width, per species.
MOUTH_AT = {"Cat": (2, 24, 10), "Bear": (2, 25, 10), "Dog": (2, 25, 11), "Pig": (2, 27, 11),
            "Rabbit": (2, 23, 9), "Frog": (2, 22, 20), "Shark": (6, 24, 20)}
# Species whose neutral mouth is the split ":3" under a nose.
SPLIT = {"Cat", "Bear", "Dog", "Rabbit"}


def mouth_svg(species, style):
    _, _, w = MOUTH_AT[species]
    split = species in SPLIT
    s = ""
    if style == "None":
        if split:
            s = L("M0 -6 L0 0 M-%d 0 Q-%d 6 0 0 Q%d 6 %d 0" % (w, w / 2, w / 2, w), 3)
        else:
            s = L("M-%d -2 Q0 8 %d -2" % (w, w), 3)
    elif style == "Flat":
        s = L("M-%s 1 L%s 1" % (fmt(w * 0.8), fmt(w * 0.8)), 3.5)
        if split:
            s = L("M0 -6 L0 1", 3) + s
    elif style == "Buck":
        tooth = P("M-5 1 L5 1 L5 9 Q5 10 4 10 L-4 10 Q-5 10 -5 9 Z", TEETH, INK, 2.5) + L("M0 1 L0 9", 2)
        if split:
            s = L("M0 -6 L0 0", 3) + tooth + L("M-%d 0 Q-%d 5 0 0 Q%d 5 %d 0" % (w, w / 2, w / 2, w), 3)
        else:
            s = tooth + L("M-%d -2 Q0 5 %d -2" % (w, w), 3)
    elif style == "Human":
        d = "M-%d -2 Q0 0 %d -2 Q%d 12 0 12 Q-%d 12 -%d -2 Z" % (w, w, w * 0.8, w * 0.8, w)
        s = P(d, MOUTH_IN, INK, 3)
        s += P("M-%s -1 Q0 1 %s -1 L%s 3 Q0 5 -%s 3 Z" % (fmt(w * 0.8), fmt(w * 0.8), fmt(w * 0.72),
                                                          fmt(w * 0.72)), TEETH)
        s += E(0, 9, w * 0.4, 2.5, TONGUE)
        if split:
            s = L("M0 -6 L0 -2", 3) + s
    elif style == "Sharp":
        d = "M-%d -2 Q0 1 %d -2 Q%d 12 0 12 Q-%d 12 -%d -2 Z" % (w, w, w * 0.8, w * 0.8, w)
        s = P(d, MOUTH_IN, INK, 3)
        n = 4 if w < 14 else 6
        teeth = "M-%s -1" % fmt(w * 0.85)
        for i in range(n):
            x0 = -w * 0.85 + (2 * w * 0.85) * i / n
            x1 = -w * 0.85 + (2 * w * 0.85) * (i + 1) / n
            teeth += " L%s 5 L%s -1" % (fmt((x0 + x1) / 2), fmt(x1))
        s += P(teeth + " Z", TEETH, INK, 1.5)
        if split:
            s = L("M0 -6 L0 -2", 3) + s
    elif style == "Snaggle":
        x = w * 0.45
        if split:
            s = L("M0 -6 L0 0 M-%d 0 Q-%d 6 0 0 Q%d 6 %d 0" % (w, w / 2, w / 2, w), 3)
        else:
            s = L("M-%d -2 Q0 8 %d -2" % (w, w), 3)
        # the snaggle tooth pokes up over the lip
        s = s + P("M%s 3 L%s -5 L%s 3 Z" % (fmt(x - 3.5), fmt(x), fmt(x + 3.5)), TEETH, INK, 2)
    hw = w + 6
    return svg((-hw, -10, 2 * hw, 26), s, "%s mouth '%s', pivot = mouth centre below the nose. Not tinted." %
               (species, style))


# --- eyes ------------------------------------------------------------------
EYE_VIEW = (-36, -22, 72, 44)


def lashes(kind="open"):
    s = ""
    if kind == "open":
        pts = [((-29, -8), (-34, -13)), ((-24, -12), (-27, -19))]
    else:
        pts = [((-29, 2), (-34, -2)), ((-26, -2), (-30, -8))]
    for (x0, y0), (x1, y1) in pts:
        s += L("M%d %d L%d %d" % (x0, y0, x1, y1), 3)
        s += L("M%d %d L%d %d" % (-x0, y0, -x1, y1), 3)
    return s


def eyes_parts(style):
    """(eyes, closed, pupil, shine) bodies; None = no attachment."""
    girly = style.startswith("Girly")
    base = style[5:] if girly else style
    closed = ('  <g fill="none" stroke="%s" stroke-width="5" stroke-linecap="round">\n'
              '  <path d="M-29 4 Q-18 -9 -7 4"/>\n  <path d="M7 4 Q18 -9 29 4"/>\n  </g>\n') % INK
    closed_l = closed + (lashes("closed") if girly else "")
    shine = C(-18, -2, 3.2, WHITE) + C(18, -2, 3.2, WHITE) + C(-12, 6, 1.6, WHITE) + C(24, 6, 1.6, WHITE)
    if base in ("", "Round"):
        eyes = E(-18, 0, 12, 14, WHITE, INK, 4) + E(18, 0, 12, 14, WHITE, INK, 4)
        pupil = (C(-15, 2, 8.5, WHITE, INK, 2) + C(21, 2, 8.5, WHITE, INK, 2) + C(-15, 2, 5, INK) +
                 C(21, 2, 5, INK))
    elif base == "Angry":
        left = "M-30 -9 L-6 -2 C-6 8 -11 13 -18 13 C-26 13 -31 6 -30 -9 Z"
        eyes = P(left, WHITE, INK, 4) + P(mirror_path(left), WHITE, INK, 4)
        eyes += L("M-32 -15 L-5 -7", 5) + L("M32 -15 L5 -7", 5)
        pupil = (C(-16, 5, 7, WHITE, INK, 2) + C(20, 5, 7, WHITE, INK, 2) + C(-16, 5, 4, INK) + C(20, 5, 4, INK))
        shine = C(-18, 2, 2.6, WHITE) + C(18, 2, 2.6, WHITE)
        closed_l = closed_l + L("M-32 -15 L-5 -7", 5) + L("M32 -15 L5 -7", 5)
    elif base == "Happy":
        eyes = ('  <g fill="none" stroke="%s" stroke-width="5.5" stroke-linecap="round">\n'
                '  <path d="M-30 6 Q-18 -12 -6 6"/>\n  <path d="M6 6 Q18 -12 30 6"/>\n  </g>\n') % INK
        pupil, shine = None, None
        closed_l = closed + (lashes("closed") if girly else "")
    elif base == "Sleepy":
        left = "M-31 -1 L-5 -1 C-5 8 -10 13 -18 13 C-26 13 -31 8 -31 -1 Z"
        eyes = P(left, WHITE, INK, 4) + P(mirror_path(left), WHITE, INK, 4)
        eyes += L("M-33 -2 L-3 -2", 5.5) + L("M3 -2 L33 -2", 5.5)
        pupil = (P("M-23 1 A7.5 7.5 0 0 0 -8 1 Z", WHITE, INK, 2) + P("M13 1 A7.5 7.5 0 0 0 28 1 Z", WHITE, INK, 2)
                 + P("M-19.5 1 A4 4 0 0 0 -11.5 1 Z", INK) + P("M16.5 1 A4 4 0 0 0 24.5 1 Z", INK))
        shine = C(-13, 4, 1.8, WHITE) + C(23, 4, 1.8, WHITE)
    elif base == "Open":
        eyes = E(-18, 0, 14, 17, WHITE, INK, 4) + E(18, 0, 14, 17, WHITE, INK, 4)
        pupil = C(-16, 1, 4.5, WHITE, INK, 2) + C(20, 1, 4.5, WHITE, INK, 2) + C(-16, 1, 2.4, INK) + C(20, 1, 2.4, INK)
        shine = C(-17, -1, 1.6, WHITE) + C(19, -1, 1.6, WHITE)
    elif base == "Pupils":
        eyes = None
        pupil = C(-16, 1, 7, WHITE, INK, 2.5) + C(20, 1, 7, WHITE, INK, 2.5)
        shine = C(-18, -1.5, 2.4, WHITE) + C(18, -1.5, 2.4, WHITE)
    else:
        raise ValueError(style)
    if girly and eyes is not None:
        eyes += lashes("closed" if base == "Happy" else "open")
    return eyes, closed_l, pupil, shine


# --- clothes (body frame, pivot body centre) -------------------------------
SHIRT = "M-19 -18 C-24 -11 -26 -3 -26 6 L-25 15 Q0 20 25 15 L26 6 C26 -3 24 -11 19 -18 Q0 -12 -19 -18 Z"
DRESS = ("M-19 -18 C-24 -11 -25 -3 -24 4 C-30 14 -34 24 -36 32 Q0 40 36 32 C34 24 30 14 24 4 "
         "C25 -3 24 -11 19 -18 Q0 -12 -19 -18 Z")
SLEEVE = "M-10 -8 C-10 -14 10 -14 10 -8 L12 4 Q1 9 -9 4 Z"
CLOTHES_VIEW = (-40, -28, 80, 66)


def star_path(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180.0 / n)
        pts.append("%s %s" % (fmt(cx + r * math.cos(a)), fmt(cy + r * math.sin(a))))
    return "M" + " L".join(pts) + " Z"


def dots(points, r, fill):
    return "".join(C(x, y, r, fill) for x, y in points)


def clothes_parts(name):
    """-> dict slot -> (svg body, view, note)."""
    out = {}
    col = {"Star": "#F0445A", "ButtonUp": "#9ED8F2", "DressPink": "#F49BD8", "DressPurple": "#9B5DE5",
           "DressSpotty": "#4FC3F7", "Pocket": "#8DB48E", "Spotty": "#F2C230", "Striped": WHITE,
           "Suit": "#3C4262", "Sweater": "#E9A6A0", "Cape": "#C4213A"}[name]
    sleeve_col = col
    if name == "Cape":
        cape = ("M-16 -20 C-32 -10 -46 12 -52 36 Q-36 42 -18 38 C-4 36 10 34 24 30 C25 10 24 -6 18 -20 "
                "Q0 -14 -16 -20 Z")
        out["cape"] = (P(cape, col, INK, 5) + L("M-34 8 Q-40 22 -42 34", 3, "#8E1A2C") +
                       L("M-18 6 Q-22 22 -24 36", 3, "#8E1A2C"),
                       (-58, -28, 88, 74), "Cape, pivot = body centre. Hangs behind the body and the back arm.")
        clothes = (P("M-18 -16 Q0 -8 18 -16 L20 -10 Q0 -2 -20 -10 Z", col, INK, 4) +
                   C(0, -7, 5, GOLD, INK, 3) + C(-1.5, -8.5, 1.5, GOLD_LIGHT))
        out["clothes"] = (clothes, CLOTHES_VIEW, "Cape collar and clasp, pivot = body centre.")
        return out
    dress = name.startswith("Dress")
    shape = DRESS if dress else SHIRT
    s = P(shape, col, None, None)
    deco = ""
    if name == "Star":
        deco = P(star_path(2, 1, 10, 4.5), GOLD, INK, 2.5)
    elif name == "ButtonUp":
        deco = dots([(2, -4), (2, 4), (2, 12)], 1.8, INK)
        deco += L("M2 -12 L2 16", 2, "#6FB6D8")
        deco += P("M-12 -16 L2 -10 L-4 -3 Z", WHITE, INK, 3) + P("M16 -16 L2 -10 L8 -3 Z", WHITE, INK, 3)
    elif name == "DressPink":
        deco = P("M-22 4 Q0 10 22 4", "none", WHITE, 3) + dots([(-2, -6), (6, -6)], 1.8, WHITE)
        deco += P(star_path(2, -2, 4, 2), WHITE)
    elif name == "DressPurple":
        deco = P("M-14 -15 Q-6 -6 2 -11 Q10 -6 18 -15 Q2 -9 -14 -15 Z", WHITE, INK, 2.5)
        deco += L("M-23 6 Q0 12 23 6", 3, "#7A4CC2")
        deco += L("M-30 24 Q0 31 30 24", 3, "#7A4CC2")
    elif name == "DressSpotty":
        deco = dots([(-12, -6), (10, -4), (-2, 6), (-20, 16), (16, 14), (0, 24), (-26, 28), (24, 28)], 3.2, WHITE)
    elif name == "Pocket":
        deco = P("M6 -6 L18 -6 L18 6 Q12 9 6 6 Z", "#B9D1B0", INK, 2.5) + L("M6 -2 L18 -2", 2)
    elif name == "Spotty":
        deco = dots([(-14, -8), (8, -10), (-4, 2), (16, 2), (-18, 10), (6, 12)], 3.2, "#F07F3A")
    elif name == "Striped":
        for y, half in ((-9, 22), (0, 24), (9, 24)):
            deco += L("M-%d %d L%d %d" % (half, y, half, y), 4.5, "#2A8FE0")
    elif name == "Suit":
        deco = P("M-8 -15 L2 -2 L12 -15 Z", WHITE, INK, 2) + P("M0 -10 L4 -10 L5 10 L2 14 L-1 10 Z", "#D9453A",
                                                                  INK, 2)
        deco += L("M-14 -16 L2 2 L18 -16", 3) + L("M2 2 L2 16", 2.5)
        deco += C(-3, 8, 1.6, "#9AA7C0") + C(-3, 13, 1.6, "#9AA7C0")
        sleeve_col = col
    elif name == "Sweater":
        deco = L("M-24 12 Q0 18 24 12", 4, "#D99A92")
        deco += L("M-18 -16 Q0 -10 18 -16", 4, "#D99A92")
        deco += L("M-18 2 L-12 -2 L-6 2 L0 -2 L6 2 L12 -2 L18 2", 2.5, WHITE)
    s += deco + P(shape, "none", INK, 5)
    out["clothes"] = (s, CLOTHES_VIEW, "%s, pivot = body centre. Drawn over the body, under the front arm." % name)
    sleeve = P(SLEEVE, sleeve_col, INK, 4)
    if name == "Striped":
        sleeve = P(SLEEVE, WHITE, None, None) + L("M-9 -3 L10 -3", 4, "#2A8FE0") + P(SLEEVE, "none", INK, 4)
    if name == "Sweater":
        sleeve += L("M-8 3 Q1 7 11 3", 3, "#D99A92")
    out["sleeve_front"] = (sleeve, (-20, -32, 40, 64), "%s front sleeve, pivot = shoulder." % name)
    out["sleeve_back"] = (sleeve.replace('d="%s"' % SLEEVE, 'd="%s"' % mirror_path(SLEEVE)),
                          (-20, -32, 40, 64), "%s back sleeve, pivot = shoulder." % name)
    return out


# --- hair (head frame, pivot head centre) ----------------------------------
def hair_parts(name):
    hair, shade = WHITE, FUR_SHADE
    out = {}
    if name == "Afro":
        pts = []
        n = 14
        for i in range(n):
            a = math.radians(-200 + 220.0 * i / (n - 1))  # round the top, from lower left to lower right
            pts.append((math.cos(a) * 56, -22 + math.sin(a) * 44))
        d = "M%s %s" % (fmt(pts[0][0]), fmt(pts[0][1]))
        for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
            mx, my = (x0 + x1) / 2, (y0 + y1) / 2
            ox, oy = mx * 0.16, (my + 22) * 0.16
            d += " Q%s %s %s %s" % (fmt(mx + ox), fmt(my + oy), fmt(x1), fmt(y1))
        d += " Q0 30 %s %s Z" % (fmt(pts[0][0]), fmt(pts[0][1]))
        out["hair_back"] = (P(d, hair, INK, 6) + C(-30, -40, 6, shade) + C(26, -50, 5, shade),
                            (-70, -80, 140, 124), "Afro volume behind the head and ears, pivot = head centre.")
        front = ("M-40 -22 Q-40 -34 -30 -36 Q-26 -46 -14 -42 Q-6 -50 4 -43 Q14 -50 22 -41 Q34 -44 36 -33 "
                 "Q44 -30 42 -20 Q34 -26 26 -24 Q18 -30 10 -26 Q2 -32 -6 -26 Q-14 -31 -22 -25 Q-30 -28 -40 -22 Z")
        out["hair"] = (P(front, hair, INK, 4), (-50, -56, 100, 44), "Afro curls over the forehead.")
    elif name == "Combed":
        d = ("M-44 -10 C-46 -30 -30 -46 0 -46 C28 -46 46 -34 48 -14 C40 -24 30 -30 18 -30 C8 -30 -4 -26 -14 -30 "
             "C-26 -34 -36 -26 -38 -12 Z")
        out["hair"] = (P(d, hair, INK, 5) + L("M-14 -44 C-10 -36 -12 -32 -14 -30", 3) +
                       L("M8 -43 C20 -42 30 -38 38 -28", 3, shade),
                       (-52, -54, 104, 50), "Side-parted combed hair, pivot = head centre.")
    elif name == "Mohawk":
        d = ("M-22 -36 L-28 -54 L-14 -46 L-14 -68 L-2 -50 L4 -74 L10 -50 L22 -66 L20 -44 L34 -52 L28 -34 "
             "Q4 -42 -22 -36 Z")
        out["hair"] = (P(d, hair, INK, 5) + L("M-8 -40 L-4 -52", 3, shade) + L("M12 -41 L14 -50", 3, shade),
                       (-36, -82, 76, 52), "Mohawk crest on the crown, pivot = head centre.")
    elif name == "PonyTail":
        tail = ("M-30 -30 C-48 -36 -62 -24 -62 -4 C-62 14 -56 30 -50 40 C-46 30 -44 18 -44 6 C-44 -6 -40 -16 -30 -22 Z")
        out["hair_back"] = (P(tail, hair, INK, 5) + L("M-56 -8 C-56 6 -52 20 -50 30", 3, shade) +
                            P("M-38 -32 L-30 -20 L-36 -16 L-44 -28 Z", "#F0445A", INK, 3),
                            (-70, -48, 80, 96), "Pony tail hanging behind the head, pivot = head centre.")
        front = ("M-44 -8 C-46 -30 -30 -46 0 -46 C28 -46 46 -32 46 -12 C38 -22 24 -26 10 -22 C0 -20 -6 -26 -14 -28 "
                 "C-26 -30 -38 -24 -44 -8 Z")
        out["hair"] = (P(front, hair, INK, 5) + L("M-2 -44 C4 -34 6 -28 10 -22", 3, shade),
                       (-52, -54, 104, 52), "Pony tail fringe swept back, pivot = head centre.")
    elif name == "Spiked":
        d = ("M-40 -18 L-48 -36 L-32 -34 L-34 -56 L-16 -44 L-10 -66 L2 -46 L14 -64 L18 -44 L36 -54 L32 -34 "
             "L48 -32 L40 -16 Q20 -32 0 -30 Q-22 -32 -40 -18 Z")
        out["hair"] = (P(d, hair, INK, 5) + L("M-20 -36 L-24 -46", 3, shade) + L("M8 -38 L10 -48", 3, shade),
                       (-54, -74, 108, 62), "Spiky hair, pivot = head centre.")
    elif name == "Tuft":
        d = ("M-10 -36 C-14 -46 -8 -56 0 -58 C-2 -52 2 -48 6 -52 C6 -60 14 -64 20 -60 C12 -56 14 -48 18 -46 "
             "C24 -50 30 -46 28 -40 C20 -44 12 -38 8 -36 Q0 -34 -10 -36 Z")
        out["hair"] = (P(d, hair, INK, 4), (-20, -70, 56, 40), "A small tuft on the crown, pivot = head centre.")
    return out


# --- accessories -----------------------------------------------------------
def accessory_parts(name):
    out = {}
    ex_l, ex_r, ey = EYES_AT[0] - 18, EYES_AT[0] + 18, EYES_AT[1]
    if name == "Glasses":
        s = C(ex_l, ey, 14, "#DDE4F2", INK, 4, 'fill-opacity="0.35"') + C(ex_r, ey, 14, "#DDE4F2", INK, 4,
                                                                          'fill-opacity="0.35"')
        s += L("M-2 %d Q2 %d 6 %d" % (ey - 2, ey - 6, ey - 2), 4) + L("M-30 -8 L-46 -12", 4) + L("M34 -8 L48 -12", 4)
        out["face"] = (s, (-52, -24, 104, 40), "Round glasses, pivot = head centre.")
    elif name == "SunGlasses":
        s = ""
        for cx in (ex_l, ex_r):
            s += P("M%d -13 L%d -13 Q%d 10 %d 10 Q%d 10 %d -13 Z" % (cx - 15, cx + 15, cx + 14, cx, cx - 14,
                                                                       cx - 15), INK, INK, 3)
            s += L("M%d -8 L%d -2" % (cx - 8, cx - 3), 2.5, "#6A6088")
        s += L("M-2 -12 L6 -12", 4) + L("M-31 -11 L-46 -14", 4) + L("M35 -11 L48 -14", 4)
        out["face"] = (s, (-52, -24, 104, 40), "Dark sunglasses, pivot = head centre.")
    elif name == "3DGlasses":
        s = P("M-36 -14 L40 -14 L40 8 L8 8 Q2 0 -4 8 L-36 8 Z", WHITE, INK, 4)
        s += P("M-31 -9 L-5 -9 L-5 4 L-31 4 Z", "#F0445A", extra='opacity="0.85"')
        s += P("M9 -9 L35 -9 L35 4 L9 4 Z", "#4FE3F0", extra='opacity="0.85"')
        s += L("M-36 -12 L-48 -14", 4) + L("M40 -12 L50 -14", 4)
        out["face"] = (s, (-54, -22, 108, 36), "Paper 3D glasses, red and cyan, pivot = head centre.")
    elif name == "Goggles":
        s = P("M-48 -10 L50 -10 L50 0 L-48 0 Z", "#5A6482", INK, 3)
        for cx in (ex_l, ex_r):
            s += C(cx, ey, 15, STEEL_MID, INK, 4) + C(cx, ey, 10, "#9ED8F2", INK, 2.5)
            s += L("M%d %d Q%d %d %d %d" % (cx - 5, ey - 4, cx - 3, ey - 7, cx + 1, ey - 7), 2.5, WHITE)
        s += P("M-2 -8 L6 -8 L6 0 L-2 0 Z", STEEL_DARK, INK, 2.5)
        out["face"] = (s, (-54, -24, 108, 42), "Goggles with a strap round the head, pivot = head centre.")
    elif name == "EyePatch":
        s = L("M-44 -26 L46 10", 4) + E(ex_r, ey + 1, 13, 12, INK) + L("M%d %d L%d %d" % (ex_r - 5, ey - 5, ex_r,
                                                                                       ey - 7), 2.5, "#6A6088")
        out["face"] = (s, (-50, -32, 100, 48), "Eye patch over the front eye, pivot = head centre.")
    elif name == "Monocle":
        s = C(ex_r, ey, 14, WHITE, GOLD_DARK, 4, 'fill-opacity="0.25"') + L("M%d %d Q%d %d %d %d" % (
            ex_r + 8, ey + 11, ex_r + 18, ey + 30, ex_r + 10, ey + 40), 2, GOLD_DARK)
        out["face"] = (s, (0, -22, 50, 64), "Monocle on a gold chain, pivot = head centre.")
    elif name == "TopHat":
        s = P("M-22 -84 L22 -84 L20 -42 L-20 -42 Z", "#2F2A3E", INK, 5)
        s += P("M-20 -54 L20 -54 L20 -44 L-20 -44 Z", "#C4213A", INK, 3)
        s += E(0, -40, 36, 7, "#2F2A3E", INK, 5)
        s += L("M-14 -78 L-13 -60", 3, "#5C5474")
        out["hat"] = (s, (-42, -92, 84, 58), "Top hat, pivot = head centre.")
    elif name == "Baseball":
        s = P("M-40 -26 C-40 -48 -22 -58 0 -58 C22 -58 40 -48 40 -26 Q0 -34 -40 -26 Z", "#2A8FE0", INK, 5)
        s += P("M30 -30 Q52 -34 66 -26 Q54 -18 36 -22 Z", "#2A8FE0", INK, 4)
        s += L("M0 -58 L0 -31", 3, "#1C6AAE") + C(0, -58, 4, WHITE, INK, 2.5)
        s += P("M-10 -48 L10 -48 L8 -38 L-8 -38 Z", WHITE)
        out["hat"] = (s, (-46, -66, 116, 52), "Baseball cap, peak to the front, pivot = head centre.")
    elif name == "Beanie":
        s = P("M-42 -22 C-42 -50 -24 -62 0 -62 C24 -62 42 -50 42 -22 Z", "#5FA8A0", INK, 5)
        s += P("M-44 -30 L44 -30 L44 -16 L-44 -16 Z", "#4A8C86", INK, 4)
        for x in range(-36, 40, 8):
            s += L("M%d -27 L%d -19" % (x, x), 2.5, "#3B7570")
        s += C(0, -64, 8, WHITE, INK, 4)
        out["hat"] = (s, (-50, -78, 100, 66), "Knitted beanie with a pompom, pivot = head centre.")
    elif name == "Bow":
        s = P("M-24 -38 C-40 -56 -52 -42 -46 -30 C-42 -22 -32 -28 -24 -38 Z", "#F0445A", INK, 4)
        s += P("M-24 -38 C-10 -56 4 -46 0 -32 C-4 -24 -16 -28 -24 -38 Z", "#F0445A", INK, 4)
        s += C(-24, -37, 6, "#D9354A", INK, 3)
        s += L("M-42 -38 Q-38 -44 -32 -40", 2, "#F7A1AD") + L("M-8 -42 Q-4 -46 -2 -40", 2, "#F7A1AD")
        out["hat"] = (s, (-56, -56, 64, 36), "Hair bow on the crown, pivot = head centre.")
    elif name == "Crown":
        s = P("M-26 -34 L-30 -62 L-16 -48 L0 -68 L16 -48 L30 -62 L26 -34 Q0 -38 -26 -34 Z", GOLD, INK, 5)
        s += P("M-25 -40 Q0 -44 25 -40", "none", GOLD_DARK, 4)
        s += C(0, -52, 4, "#F0445A", INK, 2) + C(-15, -43, 3, "#4FC3F7", INK, 2) + C(15, -43, 3, "#4FC3F7", INK, 2)
        s += C(-30, -63, 3, GOLD_LIGHT, INK, 2) + C(0, -69, 3, GOLD_LIGHT, INK, 2) + C(30, -63, 3, GOLD_LIGHT, INK, 2)
        out["hat"] = (s, (-38, -76, 76, 46), "Golden crown, pivot = head centre.")
    elif name == "PartyHat":
        s = P("M-22 -38 L2 -92 L24 -38 Q0 -32 -22 -38 Z", "#9B5DE5", INK, 5)
        s += P("M-14 -56 Q2 -52 16 -56 L19 -49 Q2 -44 -17 -49 Z", GOLD)
        s += P("M-7 -72 Q3 -69 10 -72 L12 -66 Q3 -62 -9 -66 Z", GOLD)
        s += C(2, -94, 7, "#F0445A", INK, 4)
        s += P("M-22 -38 L2 -92 L24 -38 Q0 -32 -22 -38 Z", "none", INK, 5)
        out["hat"] = (s, (-30, -106, 62, 76), "Party hat with a pompom, pivot = head centre.")
    elif name == "PropellaHat":
        s = P("M-36 -28 C-36 -50 -20 -58 0 -58 C20 -58 36 -50 36 -28 Q0 -36 -36 -28 Z", "#F2C230", INK, 5)
        s += P("M-12 -57 C-16 -46 -16 -38 -14 -31 L0 -32 L0 -58 Z", "#F0445A")
        s += P("M12 -57 C16 -46 16 -38 14 -31 L0 -32 L0 -58 Z", "#4FC3F7")
        s += P("M-36 -28 C-36 -50 -20 -58 0 -58 C20 -58 36 -50 36 -28 Q0 -36 -36 -28 Z", "none", INK, 5)
        s += L("M0 -58 L0 -68", 4)
        s += P("M0 -70 C-10 -78 -30 -76 -32 -70 C-30 -66 -10 -66 0 -70 Z", "#F0445A", INK, 3)
        s += P("M0 -70 C10 -78 30 -76 32 -70 C30 -66 10 -66 0 -70 Z", "#4FC3F7", INK, 3)
        s += C(0, -70, 3.5, GOLD, INK, 2)
        out["hat"] = (s, (-40, -82, 80, 58), "Propeller beanie, pivot = head centre.")
    elif name == "Headset":
        s = L("M-44 -6 C-46 -40 -24 -54 0 -54 C24 -54 48 -40 46 -6", 7) + L(
            "M-44 -6 C-46 -40 -24 -54 0 -54 C24 -54 48 -40 46 -6", 3, STEEL_MID)
        s += P("M-52 -16 L-40 -16 L-40 12 L-52 12 Z", "#3C4262", INK, 4)
        s += P("M42 -16 L54 -16 L54 12 L42 12 Z", "#3C4262", INK, 4)
        s += L("M48 10 Q46 26 24 30", 4) + C(22, 30, 4, INK)
        out["hat"] = (s, (-58, -60, 116, 96), "Headset: band over the crown, cups at the sides, a mic, "
                                               "pivot = head centre.")
    elif name in ("TumoBear", "TumoFrog", "TumoPig"):
        col, dark = {"TumoBear": ("#C98A4B", "#8E5A2B"), "TumoFrog": ("#7BD636", "#3E8E22"),
                     "TumoPig": ("#F9B4B4", "#E9858F")}[name]
        cap = "M-42 -22 C-42 -52 -24 -64 0 -64 C24 -64 42 -52 42 -22 Q0 -30 -42 -22 Z"
        s = ""
        if name == "TumoBear":
            s += C(-30, -56, 11, col, INK, 4) + C(30, -56, 11, col, INK, 4) + C(-30, -56, 5, "#E8B77A") + C(
                30, -56, 5, "#E8B77A")
        elif name == "TumoPig":
            s += P("M-36 -46 L-34 -70 L-16 -58 Z", col, INK, 4) + P("M36 -46 L34 -70 L16 -58 Z", col, INK, 4)
        elif name == "TumoFrog":
            s += C(-18, -60, 11, col, INK, 4) + C(18, -60, 11, col, INK, 4)
        s += P(cap, col, INK, 5)
        s += P("M-42 -22 Q0 -30 42 -22 L42 -18 Q0 -26 -42 -18 Z", dark, INK, 3)
        if name == "TumoBear":
            s += C(-10, -46, 3, INK) + C(12, -46, 3, INK) + E(1, -38, 7, 5, "#E8B77A", INK, 2.5) + E(1, -40, 3, 2,
                                                                                                    INK)
        elif name == "TumoFrog":
            s += C(-18, -62, 6, WHITE, INK, 2.5) + C(18, -62, 6, WHITE, INK, 2.5) + C(-17, -61, 3, INK) + C(
                19, -61, 3, INK)
            s += L("M-12 -42 Q1 -34 14 -42", 3)
        else:
            s += C(-12, -48, 3, INK) + C(14, -48, 3, INK) + E(1, -38, 9, 6, "#F49BA8", INK, 2.5)
            s += C(-2, -38, 1.6, INK) + C(4, -38, 1.6, INK)
        out["hat"] = (s, (-48, -76, 96, 62), "%s plush hat, pivot = head centre." % name[4:])
    elif name == "Backpack":
        pack = "M-46 -16 C-46 -24 -34 -26 -24 -24 L-16 -22 L-16 18 L-42 18 C-48 18 -50 12 -49 4 Z"
        out["back"] = (P(pack, "#E9B949", INK, 5) + P("M-45 2 L-31 2 L-31 12 L-45 12 Z", "#D9A23C", INK, 3) +
                       L("M-38 -20 Q-30 -30 -22 -22", 4),
                       (-56, -34, 66, 60), "Backpack on the back, pivot = body centre.")
        out["neck"] = (L("M-16 -16 Q-20 0 -18 14", 5) + L("M-16 -16 Q-20 0 -18 14", 2, "#D9A23C") +
                       L("M16 -16 Q20 0 18 14", 5) + L("M16 -16 Q20 0 18 14", 2, "#D9A23C"),
                       (-26, -24, 52, 44), "Backpack straps over the front, pivot = body centre.")
    elif name == "Collar":
        s = P("M-22 -14 Q0 -6 22 -14 L22 -6 Q0 2 -22 -6 Z", "#D9453A", INK, 3.5)
        s += C(0, 3, 5, GOLD, INK, 2.5) + C(-1.5, 1.5, 1.5, GOLD_LIGHT)
        out["neck"] = (s, (-28, -20, 56, 32), "Collar with a tag, pivot = body centre. Sits under the chin.")
    return out


# --- skeleton --------------------------------------------------------------
def species_files(species):
    files = {
        "body": body_svg(species), "head": head_svg(species), "tail": tail_svg(species),
        "arm_front": arm_svg(species, True), "arm_back": arm_svg(species, False),
        "leg_front": leg_svg(species, True), "leg_back": leg_svg(species, False),
        "ear_left": ear_svg(species, True), "ear_right": ear_svg(species, False),
    }
    for m in MOUTHS:
        files["mouth_" + snake(m)] = mouth_svg(species, m)
    return files


def snake(name):
    s = re.sub(r"(?<=[a-z0-9])(?=[A-Z])", "_", name)
    s = re.sub(r"(?<=[A-Z])(?=[A-Z][a-z])", "_", s)
    return s.lower()


def att(sprite, x=0.0, y=0.0, material=None):
    a = {"sprite": sprite}
    if x:
        a["x"] = round(x, 6)
    if y:
        a["y"] = round(y, 6)
    if material:
        a["material"] = material
    return a


def head_px(x, y):
    """Bone-frame px (y down) -> bone units (y up)."""
    return x / PX, -y / PX


def tracked_files(assets):
    try:
        out = subprocess.run(["git", "-C", assets, "ls-files", "--", "Art/Weapons"], capture_output=True,
                             text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return None
    return set(out.split())


class Build:
    def __init__(self, assets):
        self.assets = assets
        self.files = {}   # resource path -> svg text
        self.skins = []   # (name, {slot: {att: dict}})
        self.csv = []     # (name, rarity, display)
        self.tracked = tracked_files(assets)

    def shipped(self, path):
        """Art drawn by others joins the skeleton once it is in the repository
        (or simply present, outside a git checkout)."""
        if not os.path.exists(os.path.join(self.assets, path)):
            return False
        return self.tracked is None or path in self.tracked

    def art(self, path, text):
        if text is None:
            return None
        x, y, w, h = view_of(text)
        if not (x <= 0 <= x + w and y <= 0 <= y + h):
            raise SystemExit("%s: the pivot (0, 0) lies outside the viewBox" % path)
        self.files[path] = text
        return path

    def add_skin(self, name, entries, rarity=None, display=None):
        self.skins.append((name, entries))
        if rarity:
            self.csv.append((name, rarity, display))

    def run(self):
        self.add_skin("Base", self.base_entries())
        for sp in SPECIES:
            files = species_files(sp)
            root = "Art/Characters/%s/" % sp
            paths = {k: self.art(root + k, v) for k, v in files.items()}
            entries = {}
            for part in ("tail", "arm_back", "leg_back", "leg_front", "body", "arm_front", "ear_left", "ear_right",
                         "head"):
                if paths[part]:
                    entries[part] = {part: att(paths[part], material=MAT_BODY)}
            display = {"Pig": "Item_Pig_White", "Rabbit": "Item_Rabbit_White"}.get(sp, "Item_%sWhite" % sp)
            self.add_skin("Species/%s_White" % sp, entries, "Common" if sp == "Cat" else "Rare", display)
            mx, my, _ = MOUTH_AT[sp]
            for m in MOUTHS:
                x, y = head_px(mx, my)
                rarity = {"None": "Common", "Flat": "Common", "Buck": "Common", "Human": "Rare", "Snaggle": "Rare",
                          "Sharp": "Legendary"}[m]
                self.add_skin("Mouth/%s_%s" % (sp, m), {"mouth": {"mouth": att(paths["mouth_" + snake(m)], x, y)}},
                              rarity, "Item_%s%s" % (sp, m))
        ex, ey = head_px(*EYES_AT)
        for e in EYES:
            eyes, closed, pupil, shine = eyes_parts(e)
            root = "Art/Characters/Eyes/%s" % snake(e)
            entries = {"eyes": {}}
            if eyes:
                entries["eyes"]["eyes"] = att(self.art(root, svg(EYE_VIEW, eyes, "Eyes '%s', pivot = midpoint "
                                                                "between the eyes. Not tinted." % e)), ex, ey)
            entries["eyes"]["eyes_closed"] = att(self.art(root + "_closed", svg(
                EYE_VIEW, closed, "Eyes '%s' closed (blinks, hurt, block); same frame as the open eyes." % e)), ex, ey)
            if pupil:
                entries["pupil"] = {"pupil": att(self.art(root + "_pupil", svg(
                    EYE_VIEW, pupil, "Pupils for '%s': the white iris takes the eye colour, the core stays ink." % e)),
                    ex, ey, MAT_PUPIL)}
            if shine:
                entries["eyes_shine"] = {"eyes_shine": att(self.art(root + "_shine", svg(
                    EYE_VIEW, shine, "Highlights for '%s', drawn over the pupils, never tinted." % e)), ex, ey)}
            rarity = {"Round": "Common", "Happy": "Common", "Pupils": "Common", "Open": "Common", "Sleepy": "Rare",
                      "Angry": "Rare", "Girly": "Rare", "GirlyHappy": "Rare", "GirlySleepy": "Legendary",
                      "GirlyAngry": "Legendary"}[e]
            self.add_skin("Eyes/" + e, entries, rarity, "Item_" + e)
        for c in CLOTHES:
            entries = {}
            for slot, (body, view, note) in clothes_parts(c).items():
                suffix = {"clothes": "", "cape": "_back"}.get(slot, "_" + slot)
                text, (ox, oy) = centred(view, body, note)
                entries[slot] = {slot: att(self.art("Art/Characters/Clothes/%s%s" % (snake(c), suffix), text),
                                           *head_px(ox, oy))}
            rarity = {"Star": "Common", "Pocket": "Common", "Striped": "Common", "Spotty": "Common",
                      "ButtonUp": "Common", "Sweater": "Rare", "DressPink": "Rare", "DressPurple": "Rare",
                      "DressSpotty": "Rare", "Suit": "Legendary", "Cape": "Legendary"}[c]
            self.add_skin("Clothes/" + c, entries, rarity, "Item_" + c)
        for h in HAIR:
            entries = {}
            for slot, (body, view, note) in hair_parts(h).items():
                suffix = "" if slot == "hair" else "_back"
                text, (ox, oy) = centred(view, body, note)
                entries[slot] = {slot: att(self.art("Art/Characters/Hair/%s%s" % (snake(h), suffix), text),
                                           *head_px(ox, oy), material=MAT_HAIR)}
            rarity = {"Tuft": "Common", "Combed": "Common", "Spiked": "Common", "PonyTail": "Rare", "Mohawk": "Rare",
                      "Afro": "Legendary"}[h]
            self.add_skin("Hair/" + h, entries, rarity, "Item_" + h)
        for a in ACCESSORIES:
            entries = {}
            for slot, (body, view, note) in accessory_parts(a).items():
                suffix = "" if slot in ("face", "hat") else "_" + slot
                text, (ox, oy) = centred(view, body, note)
                entries[slot] = {slot: att(self.art("Art/Characters/Accessories/%s%s" % (snake(a), suffix), text),
                                           *head_px(ox, oy))}
            rarity = {"Glasses": "Common", "Beanie": "Common", "Bow": "Common", "Collar": "Common",
                      "Baseball": "Common", "EyePatch": "Common", "SunGlasses": "Rare", "3DGlasses": "Rare",
                      "Goggles": "Rare", "Headset": "Rare", "PartyHat": "Rare", "Backpack": "Rare",
                      "Monocle": "Rare", "PropellaHat": "Rare", "TopHat": "Legendary", "Crown": "Legendary",
                      "TumoBear": "Legendary", "TumoFrog": "Legendary", "TumoPig": "Legendary"}[a]
            self.add_skin("Accessories/" + a, entries, rarity, "Item_" + a)
        for w in WEAPONS:
            if self.shipped("Art/Weapons/%s.svg" % w):
                self.add_skin("Weapons/" + w, {"weapon": {"weapon": att("Art/Weapons/" + w, *WEAPON_AT)}})

    def base_entries(self):
        if self.shipped("Art/Weapons/DefaultShield.svg"):
            return {"shield": {"shield": att("Art/Weapons/DefaultShield", *SHIELD_AT)}}
        return {}

    def skeleton(self, animations):
        slots = []
        for name, bone, setup in SLOTS:
            s = {"name": name, "bone": bone}
            if setup:
                s["attachment"] = setup
            slots.append(s)
        skins = [{"name": n, "attachments": e} if e else {"name": n} for n, e in self.skins]
        animations = json.loads(json.dumps(animations))
        block = animations.setdefault("Block", {})
        block.setdefault("slots", {})["shield"] = {"attachment": [{"time": 0, "name": "shield"}]}
        return {"name": "player", "materials": [MAT_BODY, MAT_HAIR, MAT_PUPIL], "bones": BONES, "slots": slots,
                "skins": skins, "animations": animations}


def dump(value, indent=0, width=112):
    """JSON with small objects and arrays on one line."""
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(value, (dict, list)):
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = ['%s%s: %s' % (pad, json.dumps(k), dump(v, indent + 2, width)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dump(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


# --- composites (icons and previews) ---------------------------------------
def mul(a, b):
    """a * b for affine [a b c d tx ty] (x' = a x + c y + tx, y' = b x + d y + ty): b applies first."""
    return [a[0] * b[0] + a[2] * b[1], a[1] * b[0] + a[3] * b[1], a[0] * b[2] + a[2] * b[3],
            a[1] * b[2] + a[3] * b[3], a[0] * b[4] + a[2] * b[5] + a[4], a[1] * b[4] + a[3] * b[5] + a[5]]


def pose(x, y, rot, sx, sy):
    r = math.radians(rot)
    c, s = math.cos(r), math.sin(r)
    return [c * sx, s * sx, -s * sy, c * sy, x, y]


def inner(svg_text):
    m = re.search(r"<svg[^>]*>(.*)</svg>", svg_text, re.S)
    body = re.sub(r"<!--.*?-->", "", m.group(1), flags=re.S)
    return body.strip()


def view_of(svg_text):
    m = re.search(r'viewBox="([-\d. ]+)"', svg_text)
    return [float(v) for v in m.group(1).split()]


def tint_colours(text, tint):
    def rep(m):
        h = m.group(1)
        r, g, b = int(h[0:2], 16), int(h[2:4], 16), int(h[4:6], 16)
        return "#%02X%02X%02X" % (r * tint[0] // 255, g * tint[1] // 255, b * tint[2] // 255)

    return re.sub(r"#([0-9A-Fa-f]{6})\b", rep, text)


class Composer:
    """Assembles skins on the setup pose (or a sampled animation pose) into one SVG."""

    def __init__(self, build, skeleton):
        self.build = build
        self.sk = skeleton
        self.skins = {n: e for n, e in build.skins}

    def world(self, anim=None, t=0.0):
        bones = {}
        local = {b["name"]: [b.get("x", 0.0), b.get("y", 0.0), b.get("rotation", 0.0), 1.0, 1.0] for b in BONES}
        if anim:
            for bname, tl in self.sk["animations"][anim].get("bones", {}).items():
                for kind, keys in tl.items():
                    v = sample(keys, t, kind)
                    if kind == "translate":
                        local[bname][0] += v[0]
                        local[bname][1] += v[1]
                    elif kind == "rotate":
                        local[bname][2] += v[0]
                    else:
                        local[bname][3] *= v[0]
                        local[bname][4] *= v[1]
        for b in BONES:
            m = pose(*local[b["name"]])
            bones[b["name"]] = mul(bones[b["parent"]], m) if "parent" in b else m
        return bones

    def attachments(self, skins, anim=None, t=0.0):
        live = {}
        for name in ["Base"] + skins:
            for slot, atts in self.skins.get(name, {}).items():
                for an, a in atts.items():
                    live[(slot, an)] = a
        shown = {s: setup for s, _, setup in SLOTS}
        if anim:
            for slot, tl in self.sk["animations"][anim].get("slots", {}).items():
                keys = [k for k in tl.get("attachment", []) if k["time"] <= t]
                if keys:
                    shown[slot] = keys[-1]["name"]
        out = []
        for slot, bone, _ in SLOTS:
            a = live.get((slot, shown[slot])) if shown[slot] else None
            if a:
                out.append((slot, bone, a))
        return out

    def compose(self, skins, tints, anim=None, t=0.0, slots=None):
        """-> (svg body, bbox in screen px)."""
        bones = self.world(anim, t)
        parts, box = [], [1e9, 1e9, -1e9, -1e9]
        for slot, bone, a in self.attachments(skins, anim, t):
            if slots is not None and slot not in slots:
                continue
            text = self.build.files.get(a["sprite"])
            if text is None:
                path = os.path.join(self.build.assets, a["sprite"] + ".svg")
                if not os.path.exists(path):
                    continue
                text = open(path).read()
            m = mul(bones[bone], pose(a.get("x", 0), a.get("y", 0), 0, 1, 1))
            # svg px (y down) -> units (y up) -> world -> screen px (y down)
            full = mul([PX, 0, 0, -PX, 0, 0], mul(m, [1 / PX, 0, 0, -1 / PX, 0, 0]))
            body = inner(text)
            mat = a.get("material")
            if mat and mat in tints:
                body = tint_colours(body, tints[mat])
            parts.append('<g transform="matrix(%s)">%s</g>' % (" ".join(fmt(v) for v in full), body))
            vx, vy, vw, vh = view_of(text)
            for px_, py_ in ((vx, vy), (vx + vw, vy), (vx, vy + vh), (vx + vw, vy + vh)):
                X = full[0] * px_ + full[2] * py_ + full[4]
                Y = full[1] * px_ + full[3] * py_ + full[5]
                box = [min(box[0], X), min(box[1], Y), max(box[2], X), max(box[3], Y)]
        return "\n".join(parts), box


def sample(keys, t, kind):
    def val(k):
        if kind == "rotate":
            return [k["angle"]]
        d = 1.0 if kind == "scale" else 0.0
        return [k.get("x", d), k.get("y", d)]

    if t <= keys[0]["time"]:
        return val(keys[0])
    for a, b in zip(keys, keys[1:]):
        if a["time"] <= t <= b["time"]:
            f = (t - a["time"]) / (b["time"] - a["time"]) if b["time"] > a["time"] else 0
            return [x + (y - x) * f for x, y in zip(val(a), val(b))]
    return val(keys[-1])


ICON_SKIN = (77, 239, 195)      # the starter fur colour
ICON_HAIR = (232, 183, 122)     # a warm brown so white hair still reads as hair
ICON_EYES = (43, 32, 54)


def fit(body, box, size=128, margin=8, note=""):
    x0, y0, x1, y1 = box
    s = min((size - 2 * margin) / (x1 - x0), (size - 2 * margin) / (y1 - y0))
    tx = size / 2 - s * (x0 + x1) / 2
    ty = size / 2 - s * (y0 + y1) / 2
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d" width="%d" height="%d">\n'
            '  <!-- %s -->\n<g transform="matrix(%s 0 0 %s %s %s)">\n%s\n</g>\n</svg>\n') % (
        size, size, size, size, note, fmt(s), fmt(s), fmt(tx), fmt(ty), body)


HEAD_SLOTS = {"hair_back", "ear_left", "ear_right", "head", "eyes", "pupil", "eyes_shine", "mouth", "hair", "face",
              "hat"}
TORSO_SLOTS = {"cape", "back", "arm_back", "sleeve_back", "body", "clothes", "neck", "arm_front", "sleeve_front"}


def icons(build, comp):
    tints = {MAT_BODY: ICON_SKIN, MAT_HAIR: ICON_HAIR, MAT_PUPIL: ICON_EYES}
    out = {}
    starter = ["Eyes/Round", "Mouth/Cat_None"]
    for name, _rarity, _display in build.csv:
        cat, entry = name.split("/", 1)
        if cat == "Species":
            sp = entry.split("_")[0]
            body, box = comp.compose([name, "Eyes/Round", "Mouth/%s_None" % sp], tints)
        elif cat == "Mouth":
            sp = entry.split("_")[0]
            body, box = comp.compose(["Species/%s_White" % sp, "Eyes/Round", name], tints, slots=HEAD_SLOTS)
            # close in on the mouth, with the nose above it
            bones = comp.world()
            mx, my, _ = MOUTH_AT[sp]
            cx, cy = bones["head"][4] * PX + mx, -bones["head"][5] * PX + my
            box = [cx - 30, cy - 30, cx + 30, cy + 30]
        elif cat == "Eyes":
            body, box = comp.compose(["Species/Cat_White", name, "Mouth/Cat_None"], tints, slots=HEAD_SLOTS)
            bones = comp.world()
            hx, hy = bones["head"][4] * PX, -bones["head"][5] * PX
            box = [hx - 48 + EYES_AT[0], hy - 48 + EYES_AT[1], hx + 48 + EYES_AT[0], hy + 48 + EYES_AT[1]]
        elif cat == "Clothes":
            body, box = comp.compose(["Species/Cat_White", name], tints, slots=TORSO_SLOTS)
        elif cat == "Hair":
            body, box = comp.compose(["Species/Cat_White"] + starter + [name], tints, slots=HEAD_SLOTS)
        else:
            slots = set(build_slots(build, name))
            if slots & {"back", "neck"}:
                # worn on the body: the item on its own reads best
                body, box = comp.compose([name], tints, slots={"back"} if "back" in slots else {"neck"})
                cx, cy, half = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2, max(box[2] - box[0], box[3] - box[1]) / 2
                box = [cx - half, cy - half, cx + half, cy + half]
            else:
                body, box = comp.compose(["Species/Cat_White"] + starter + [name], tints, slots=HEAD_SLOTS)
        out["UI/SkinButtonIcons/%s_%s" % (cat, entry)] = fit(body, box, note="Costume button icon: " + name)
    return out


def build_slots(build, name):
    for n, e in build.skins:
        if n == name:
            return list(e.keys())
    return []


PREVIEWS = [
    ("cat_default", ["Species/Cat_White", "Eyes/Round", "Mouth/Cat_None", "Clothes/Star"], None),
    ("bear", ["Species/Bear_White", "Eyes/Angry", "Mouth/Bear_Sharp", "Clothes/Suit", "Accessories/TopHat"], None),
    ("dog", ["Species/Dog_White", "Eyes/Happy", "Mouth/Dog_Human", "Clothes/Striped", "Hair/Tuft",
             "Accessories/Baseball"], None),
    ("frog", ["Species/Frog_White", "Eyes/Open", "Mouth/Frog_Snaggle", "Clothes/DressPink", "Accessories/Bow"], None),
    ("pig", ["Species/Pig_White", "Eyes/Sleepy", "Mouth/Pig_Buck", "Clothes/Sweater", "Hair/Mohawk",
             "Accessories/Glasses"], None),
    ("rabbit", ["Species/Rabbit_White", "Eyes/GirlyHappy", "Mouth/Rabbit_Buck", "Clothes/DressSpotty",
                "Hair/PonyTail", "Accessories/Collar"], None),
    ("shark", ["Species/Shark_White", "Eyes/Pupils", "Mouth/Shark_Sharp", "Clothes/Cape", "Accessories/Goggles"],
     None),
    ("cat_afro", ["Species/Cat_White", "Eyes/Girly", "Mouth/Cat_Flat", "Clothes/ButtonUp", "Hair/Afro",
                  "Accessories/Crown"], None),
    ("dog_block", ["Species/Dog_White", "Eyes/Round", "Mouth/Dog_None", "Clothes/Pocket", "Hair/Spiked",
                   "Accessories/Backpack", "Weapons/Melee_Stick"], ("Block", 0.2)),
    ("bear_attack", ["Species/Bear_White", "Eyes/GirlyAngry", "Mouth/Bear_Snaggle", "Clothes/Spotty",
                     "Hair/Combed", "Accessories/Headset", "Weapons/Melee_Stick"], ("Attack", 0.16)),
    ("frog_hop", ["Species/Frog_White", "Eyes/GirlySleepy", "Mouth/Frog_Human", "Clothes/DressPurple",
                  "Accessories/TumoFrog", "Weapons/Melee_Stick"], ("Hop", 0.18)),
    ("pig_propella", ["Species/Pig_White", "Eyes/Round", "Mouth/Pig_Flat", "Clothes/Star",
                      "Accessories/PropellaHat"], None),
    ("rabbit_party", ["Species/Rabbit_White", "Eyes/Open", "Mouth/Rabbit_Snaggle", "Clothes/Suit",
                      "Accessories/PartyHat"], None),
    ("shark_tumo", ["Species/Shark_White", "Eyes/Angry", "Mouth/Shark_Buck", "Clothes/Sweater", "Hair/Mohawk",
                    "Accessories/TumoBear"], None),
    ("cat_mono", ["Species/Cat_White", "Eyes/Round", "Mouth/Cat_Snaggle", "Clothes/Suit", "Accessories/Monocle"],
     None),
    ("dog_patch", ["Species/Dog_White", "Eyes/Round", "Mouth/Dog_Sharp", "Clothes/Cape", "Accessories/EyePatch",
                   "Hair/Combed"], None),
    ("pig_tumo", ["Species/Pig_White", "Eyes/Girly", "Mouth/Pig_Human", "Clothes/DressPink", "Hair/Afro",
                  "Accessories/TumoPig"], None),
    ("bear_3d", ["Species/Bear_White", "Eyes/Pupils", "Mouth/Bear_Human", "Clothes/Pocket", "Hair/Spiked",
                 "Accessories/3DGlasses"], None),
    ("rabbit_beanie", ["Species/Rabbit_White", "Eyes/Sleepy", "Mouth/Rabbit_Flat", "Clothes/Striped",
                       "Accessories/Beanie"], None),
    ("frog_sun", ["Species/Frog_White", "Eyes/Round", "Mouth/Frog_None", "Clothes/ButtonUp",
                  "Accessories/SunGlasses", "Hair/Tuft"], None),
]
PREVIEW_TINTS = [(77, 239, 195), (240, 178, 110), (158, 216, 242), (150, 220, 110), (249, 180, 180),
                 (230, 230, 236), (140, 160, 200)]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser()
    ap.add_argument("--assets", default=os.path.normpath(os.path.join(here, "..", "..", "assets")))
    ap.add_argument("--preview")
    args = ap.parse_args()
    b = Build(args.assets)
    b.run()
    skel_path = os.path.join(args.assets, "Skeletons", "player.json")
    with open(skel_path) as f:
        animations = json.load(f)["animations"]
    skeleton = b.skeleton(animations)
    comp = Composer(b, skeleton)
    if args.preview:
        os.makedirs(args.preview, exist_ok=True)
        for i, (name, skins, anim) in enumerate(PREVIEWS):
            tint = PREVIEW_TINTS[i % len(PREVIEW_TINTS)]
            tints = {MAT_BODY: tint, MAT_HAIR: (200, 120, 60), MAT_PUPIL: (60, 90, 200)}
            body, _ = comp.compose(skins, tints, *(anim or (None, 0.0)))
            text = fit(body, [-125, -250, 125, 10], 256, 4, name)
            text = text.replace("<g ", '<rect x="0" y="0" width="256" height="256" fill="#F6E7C8"/>\n<g ', 1)
            with open(os.path.join(args.preview, name + ".svg"), "w") as f:
                f.write(text)
        return
    b.files.update(icons(b, comp))
    for path, text in sorted(b.files.items()):
        full = os.path.join(args.assets, path + ".svg")
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as f:
            f.write(text)
    with open(skel_path, "w") as f:
        f.write(dump(skeleton) + "\n")
    with open(os.path.join(args.assets, "CSVs", "CostumeData.csv"), "w") as f:
        f.write("Name,Rarity,DisplayName\n")
        for row in b.csv:
            f.write(",".join(row) + "\n")
    print("wrote %d svg files, %d skins, %d costume rows" % (len(b.files), len(b.skins), len(b.csv)))


if __name__ == "__main__":
    sys.exit(main())
