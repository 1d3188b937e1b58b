#!/usr/bin/env python3
"""Writes the enemies' skeletons, assets/Skeletons/<enemy>.json, from their part art.

Each rig lists its bones (name, parent, x, y in world units, y up), its slots
back to front (slot, bone, sprite, attachment offset and rotation, shown in the
setup pose or not) and its animations (Idle, Attack, Jump, Hit, Death). Bone
keys are offsets from the setup pose; rotations are degrees, anticlockwise.
Every part sits on the enemy's one "<Enemy>_Body" material, so the damage
flash (material slot 0) covers the whole figure. Part sizes come from each
SVG's viewBox (128 px per unit). The figures face left, towards the player.

Run it from anywhere after changing a rig: python3 tools/art/enemy_rigs.py [preview-dir]
"""
import json, math, re, os, sys
ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets')
PX = 128.0

def viewbox(sprite):
    s = open(f'{ASSETS}/{sprite}.svg').read()
    m = re.search(r'viewBox="([^"]+)"', s)
    x, y, w, h = map(float, m.group(1).split())
    return x, y, w, h, s

def r(v):
    return round(v, 4)

def build(name, bones, slots, anims, material):
    """bones: [(name, parent, x, y)], slots: [(slot, bone, sprite|None, x, y, rot, attachmentName)]."""
    out = {'name': name, 'materials': [material], 'bones': [], 'slots': [], 'skins': [], 'animations': anims}
    for b in bones:
        e = {'name': b[0]}
        if b[1]: e['parent'] = b[1]
        if b[2]: e['x'] = r(b[2])
        if b[3]: e['y'] = r(b[3])
        if len(b) > 4 and b[4]: e['rotation'] = b[4]
        out['bones'].append(e)
    atts = {}
    for s in slots:
        slot, bone, sprite, x, y, rot, visible = s
        e = {'name': slot, 'bone': bone}
        if visible: e['attachment'] = slot
        out['slots'].append(e)
        _, _, w, h, _ = viewbox(sprite)
        a = {'sprite': sprite, 'width': r(w / PX), 'height': r(h / PX), 'material': material}
        if x: a['x'] = r(x)
        if y: a['y'] = r(y)
        if rot: a['rotation'] = rot
        atts[slot] = {slot: a}
    out['skins'].append({'name': 'default', 'attachments': atts})
    return out

def sample(keys, t, field, default):
    if not keys: return default
    if t <= keys[0]['time']: return keys[0].get(field, default)
    for a, b in zip(keys, keys[1:]):
        if a['time'] <= t <= b['time']:
            u = 0 if b['time'] == a['time'] else (t - a['time']) / (b['time'] - a['time'])
            return a.get(field, default) + (b.get(field, default) - a.get(field, default)) * u
    return keys[-1].get(field, default)

def mul(m, n):
    a, b, c, d, tx, ty = m; A, B, C, D, TX, TY = n
    return (a*A + c*B, b*A + d*B, a*C + c*D, b*C + d*D, a*TX + c*TY + tx, b*TX + d*TY + ty)

def pose(x, y, rot, sx, sy):
    cs, sn = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    return (cs*sx, sn*sx, -sn*sy, cs*sy, x, y)

def svg_of(skel, anim=None, t=0.0):
    world = {}
    for b in skel['bones']:
        x, y, rot, sx, sy = b.get('x', 0), b.get('y', 0), b.get('rotation', 0), b.get('scaleX', 1), b.get('scaleY', 1)
        if anim:
            tl = skel['animations'][anim].get('bones', {}).get(b['name'], {})
            x += sample(tl.get('translate'), t, 'x', 0); y += sample(tl.get('translate'), t, 'y', 0)
            rot += sample(tl.get('rotate'), t, 'angle', 0)
            sx *= sample(tl.get('scale'), t, 'x', 1); sy *= sample(tl.get('scale'), t, 'y', 1)
        m = pose(x, y, rot, sx, sy)
        world[b['name']] = mul(world[b['parent']], m) if 'parent' in b else m
    skin = skel['skins'][0]['attachments']
    parts = []
    for s in skel['slots']:
        shown = s.get('attachment')
        opacity = 1.0
        if anim:
            st = skel['animations'][anim].get('slots', {}).get(s['name'], {})
            ak = [k for k in st.get('attachment', []) if k['time'] <= t + 1e-6]
            if ak: shown = ak[-1]['name']
        if not shown: continue
        a = skin[s['name']][shown]
        m = mul(world[s['bone']], pose(a.get('x', 0), a.get('y', 0), a.get('rotation', 0), 1, 1))
        vx, vy, w, h, text = viewbox(a['sprite'])
        inner = re.sub(r'^.*?<svg[^>]*>', '', text, flags=re.S).replace('</svg>', '')
        inner = re.sub(r'<!--.*?-->', '', inner, flags=re.S)
        # part px (y down) -> world units (y up) -> canvas px (y down)
        A, B, C, D, TX, TY = m
        # canvas = S * M * F * p / PX where F flips y, S flips y and scales
        ca, cb, cc, cd = A, -B, -C, D
        parts.append(f'<g transform="matrix({ca} {cb} {cc} {cd} {TX*PX} {-TY*PX})">{inner}</g>')
    return '\n'.join(parts)

def preview(skel, frames, out):
    cells = []
    for i, (anim, t) in enumerate(frames):
        cells.append(f'<g transform="translate({90 + i*180} 200)"><rect x="-90" y="-190" width="180" height="200" fill="#F6E7C8" stroke="#8A6A52"/>'
                     f'<path d="M-80 0 L80 0" stroke="#8A6A52" stroke-width="2"/>{svg_of(skel, anim, t)}</g>')
    W = 180 * len(frames)
    open(out, 'w').write(f'<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 {W} 220" width="{W}" height="220">' + ''.join(cells) + '</svg>')

def write(skel):
    with open(f'{ASSETS}/Skeletons/{skel["name"]}.json', 'w') as f:
        json.dump(skel, f, indent=1)
        f.write('\n')


def K(*pairs, field='angle'):
    return [{'time': t, field: v} for t, v in pairs]
def T(*trip):
    return [{'time': t, 'x': x, 'y': y} for t, x, y in trip]
def A(*pairs):
    return [{'time': t, 'name': n} for t, n in pairs]
def C(*pairs):
    return [{'time': t, 'color': c} for t, c in pairs]

rigs = {}

# --- snake: coiled on the ground, head raised, facing left -----------------
S = 'Art/Enemies/Snake/'
rigs['snake'] = build('snake',
    [('root', None, 0, 0), ('coil', 'root', 0.04, 0.22), ('tail', 'coil', 0.33, 0.05),
     ('neck', 'coil', -0.14, 0.02), ('head', 'neck', -0.03, 0.47), ('tongue', 'head', -0.24, -0.03)],
    [('tail', 'tail', S + 'tail', 0, 0, 0, True), ('neck', 'neck', S + 'neck', 0, 0, 0, True),
     ('coil', 'coil', S + 'coil', 0, 0, 0, True), ('tongue', 'tongue', S + 'tongue', 0, 0, 0, False),
     ('head', 'head', S + 'head', 0, 0, 0, True)],
    {
     'Idle': {'duration': 1.2, 'bones': {
        'neck': {'rotate': K((0, 0), (0.6, 5), (1.2, 0))},
        'head': {'rotate': K((0, 0), (0.6, -6), (1.2, 0)), 'translate': T((0, 0, 0), (0.6, 0, 0.015), (1.2, 0, 0))},
        'coil': {'scale': T((0, 1, 1), (0.6, 1.02, 0.96), (1.2, 1, 1))},
        'tail': {'rotate': K((0, 0), (0.6, 14), (1.2, 0))}},
        'slots': {'tongue': {'attachment': A((0, None), (0.5, 'tongue'), (0.62, None))}}},
     'Attack': {'duration': 0.45, 'bones': {
        'neck': {'rotate': K((0, 0), (0.12, -16), (0.22, 32), (0.35, 26), (0.45, 0))},
        'head': {'rotate': K((0, 0), (0.12, 12), (0.22, -26), (0.35, -20), (0.45, 0)),
                 'translate': T((0, 0, 0), (0.22, -0.05, -0.02), (0.45, 0, 0))},
        'tongue': {'scale': T((0.18, 0.4, 1), (0.26, 1.3, 1), (0.4, 1, 1))},
        'coil': {'scale': T((0, 1, 1), (0.12, 0.96, 1.05), (0.22, 1.05, 0.94), (0.45, 1, 1))},
        'tail': {'rotate': K((0, 0), (0.12, 20), (0.3, -10), (0.45, 0))}},
        'slots': {'tongue': {'attachment': A((0, None), (0.18, 'tongue'), (0.4, None))}}},
     'Jump': {'duration': 0.5, 'bones': {
        'coil': {'translate': T((0, 0, 0), (0.08, 0, -0.03), (0.25, 0, 0.25), (0.42, 0, 0), (0.5, 0, 0)),
                 'scale': T((0, 1, 1), (0.08, 1.1, 0.85), (0.25, 0.92, 1.1), (0.42, 1.1, 0.86), (0.5, 1, 1))},
        'neck': {'rotate': K((0, 0), (0.25, -10), (0.5, 0))},
        'tail': {'rotate': K((0, 0), (0.25, 30), (0.5, 0))}}},
     'Hit': {'duration': 0.3, 'bones': {
        'neck': {'rotate': K((0, 0), (0.06, -24), (0.3, 0))},
        'head': {'rotate': K((0, 0), (0.06, 18), (0.3, 0))},
        'coil': {'translate': T((0, 0, 0), (0.06, 0.04, 0), (0.3, 0, 0))}}},
     'Death': {'duration': 0.6, 'bones': {
        'neck': {'rotate': K((0, 0), (0.15, -20), (0.6, 78))},
        'head': {'rotate': K((0, 0), (0.15, 20), (0.6, 24)), 'scale': T((0.3, 1, 1), (0.6, 1, 0.85))},
        'coil': {'scale': T((0, 1, 1), (0.6, 1.06, 0.82))},
        'tail': {'rotate': K((0, 0), (0.6, -30))}}},
    }, 'Snake_Body')

# --- goblin axe thrower: scaled to about one unit ----------------------------
G = 'Art/Enemies/AxeThrower/'
rigs['axethrower'] = build('axethrower',
    [('root', None, 0, 0), ('hip', 'root', 0, 0.22), ('leg_back', 'hip', 0.07, 0), ('leg_front', 'hip', -0.06, 0),
     ('body', 'hip', 0, 0.15), ('arm_back', 'body', 0.13, 0.1), ('head', 'body', 0, 0.3), ('hat', 'head', 0.01, 0.13),
     ('arm_front', 'body', -0.12, 0.08)],
    [('arm_back', 'arm_back', G + 'arm', 0, 0, 0, True), ('leg_back', 'leg_back', G + 'leg', 0, 0, 0, True),
     ('leg_front', 'leg_front', G + 'leg', 0, 0, 0, True), ('body', 'body', G + 'body', 0, 0, 0, True),
     ('head', 'head', G + 'head', 0, 0, 0, True), ('hat', 'hat', G + 'hat', 0, 0, 0, True),
     ('axe', 'arm_front', G + 'axe', 0, -0.16, 20, True), ('arm_front', 'arm_front', G + 'arm', 0, 0, 0, True)],
    {
     'Idle': {'duration': 1.0, 'bones': {
        'body': {'scale': T((0, 1, 1), (0.5, 1.02, 1.04), (1.0, 1, 1))},
        'head': {'translate': T((0, 0, 0), (0.5, 0, 0.012), (1.0, 0, 0)), 'rotate': K((0, 0), (0.5, 3), (1.0, 0))},
        'hat': {'rotate': K((0, 0), (0.5, -5), (1.0, 0))},
        'arm_front': {'rotate': K((0, 0), (0.5, 8), (1.0, 0))},
        'arm_back': {'rotate': K((0, 0), (0.5, -6), (1.0, 0))}}},
     'Attack': {'duration': 0.5, 'bones': {
        'arm_front': {'rotate': K((0, 0), (0.15, 150), (0.28, -50), (0.4, -35), (0.5, 0))},
        'arm_back': {'rotate': K((0, 0), (0.15, -30), (0.28, 30), (0.5, 0))},
        'body': {'rotate': K((0, 0), (0.15, -10), (0.28, 12), (0.5, 0))},
        'head': {'rotate': K((0, 0), (0.15, -6), (0.28, 10), (0.5, 0))},
        'hat': {'rotate': K((0, 0), (0.15, 10), (0.3, -14), (0.5, 0))}},
        'slots': {'axe': {'attachment': A((0, 'axe'), (0.28, None), (0.46, 'axe'))}}},
     'Jump': {'duration': 0.4, 'bones': {
        'hip': {'translate': T((0, 0, 0), (0.06, 0, -0.04), (0.2, 0, 0.22), (0.34, 0, 0), (0.4, 0, 0))},
        'leg_front': {'rotate': K((0, 0), (0.2, -35), (0.34, 0))},
        'leg_back': {'rotate': K((0, 0), (0.2, 30), (0.34, 0))},
        'arm_front': {'rotate': K((0, 0), (0.2, -60), (0.4, 0))},
        'arm_back': {'rotate': K((0, 0), (0.2, 60), (0.4, 0))},
        'hat': {'rotate': K((0, 0), (0.2, -12), (0.4, 0))}}},
     'Hit': {'duration': 0.3, 'bones': {
        'body': {'rotate': K((0, 0), (0.06, -14), (0.3, 0))},
        'head': {'rotate': K((0, 0), (0.06, -12), (0.3, 0))},
        'hat': {'translate': T((0, 0, 0), (0.06, 0.02, 0.05), (0.3, 0, 0))},
        'hip': {'translate': T((0, 0, 0), (0.06, 0.05, 0), (0.3, 0, 0))}}},
     'Death': {'duration': 0.7, 'bones': {
        'hip': {'rotate': K((0, 0), (0.15, 10), (0.5, -88), (0.7, -86)),
                'translate': T((0, 0, 0), (0.5, 0.1, -0.1), (0.7, 0.1, -0.1))},
        'hat': {'translate': T((0, 0, 0), (0.3, 0.1, 0.3), (0.7, 0.2, 0.2)), 'rotate': K((0, 0), (0.7, 60))},
        'arm_front': {'rotate': K((0, 0), (0.5, 120))},
        'arm_back': {'rotate': K((0, 0), (0.5, 100))},
        'leg_front': {'rotate': K((0, 0), (0.5, 20))}}},
    }, 'AxeThrower_Body')
rigs['axethrower']['bones'][0].update({'scaleX': 0.85, 'scaleY': 0.85})

# --- walking bomb: its attack is the fuse burning down -----------------------
B = 'Art/Enemies/Bomb/'
rigs['bomb'] = build('bomb',
    [('root', None, 0, 0), ('foot_back', 'root', 0.13, 0.065), ('foot_front', 'root', -0.12, 0.065),
     ('body', 'root', 0, 0.4), ('fuse', 'body', 0.12, 0.27, -22), ('spark', 'fuse', 0.04, 0.22)],
    [('foot_back', 'foot_back', B + 'foot', 0, 0, 0, True), ('body', 'body', B + 'body', 0, 0, 0, True),
     ('foot_front', 'foot_front', B + 'foot', 0, 0, 0, True), ('fuse', 'fuse', B + 'fuse', 0, 0, 0, True),
     ('spark', 'spark', B + 'spark', 0, 0, 0, True)],
    {
     'Idle': {'duration': 0.8, 'bones': {
        'body': {'rotate': K((0, 0), (0.2, 5), (0.4, 0), (0.6, -5), (0.8, 0)),
                 'translate': T((0, 0, 0), (0.2, 0, 0.02), (0.4, 0, 0), (0.6, 0, 0.02), (0.8, 0, 0))},
        'foot_front': {'translate': T((0, 0, 0), (0.2, 0, 0.04), (0.4, 0, 0), (0.8, 0, 0))},
        'foot_back': {'translate': T((0, 0, 0), (0.4, 0, 0), (0.6, 0, 0.04), (0.8, 0, 0))},
        'spark': {'scale': T((0, 1, 1), (0.1, 0.75, 0.75), (0.2, 1.1, 1.1), (0.3, 0.8, 0.8), (0.4, 1, 1),
                             (0.5, 0.7, 0.7), (0.6, 1.1, 1.1), (0.8, 1, 1)),
                  'rotate': K((0, 0), (0.8, 180))}},
        'slots': {'body': {'color': C((0, '#FFFFFF'))}}},
     'Attack': {'duration': 0.6, 'bones': {
        'body': {'scale': T((0, 1, 1), (0.15, 1.1, 1.06), (0.25, 1, 1), (0.4, 1.14, 1.1), (0.5, 1.02, 1.02), (0.6, 1.2, 1.16)),
                 'rotate': K((0, 0), (0.1, -6), (0.2, 6), (0.3, -6), (0.4, 6), (0.5, -6), (0.6, 0))},
        'spark': {'scale': T((0, 1, 1), (0.1, 1.6, 1.6), (0.2, 1, 1), (0.3, 1.7, 1.7), (0.4, 1.1, 1.1), (0.5, 1.9, 1.9), (0.6, 1.3, 1.3)),
                  'rotate': K((0, 0), (0.6, 360))},
        'fuse': {'scale': T((0, 1, 1), (0.6, 1, 0.45))},
        'foot_front': {'translate': T((0, 0, 0), (0.1, 0, 0.04), (0.2, 0, 0), (0.3, 0, 0.04), (0.4, 0, 0), (0.5, 0, 0.04), (0.6, 0, 0))},
        'foot_back': {'translate': T((0, 0, 0.04), (0.1, 0, 0), (0.2, 0, 0.04), (0.3, 0, 0), (0.4, 0, 0.04), (0.6, 0, 0))}},
        'slots': {'body': {'color': C((0, '#FFFFFF'), (0.15, '#FF9A9A'), (0.25, '#FFFFFF'), (0.4, '#FF7070'),
                                       (0.5, '#FFFFFF'), (0.6, '#FF5050'))}}},
     'Jump': {'duration': 0.4, 'bones': {
        'body': {'translate': T((0, 0, 0), (0.06, 0, -0.05), (0.2, 0, 0.18), (0.34, 0, 0), (0.4, 0, 0)),
                 'scale': T((0, 1, 1), (0.06, 1.12, 0.88), (0.2, 0.94, 1.08), (0.34, 1.1, 0.9), (0.4, 1, 1))},
        'foot_front': {'translate': T((0, 0, 0), (0.2, 0, 0.14), (0.34, 0, 0))},
        'foot_back': {'translate': T((0, 0, 0), (0.2, 0, 0.14), (0.34, 0, 0))}}},
     'Hit': {'duration': 0.3, 'bones': {
        'body': {'rotate': K((0, 0), (0.06, -16), (0.3, 0)), 'translate': T((0, 0, 0), (0.06, 0.05, 0), (0.3, 0, 0))}}},
     'Death': {'duration': 0.4, 'bones': {
        'body': {'scale': T((0, 1, 1), (0.2, 1.4, 1.4), (0.4, 0.01, 0.01))},
        'fuse': {'scale': T((0, 1, 1), (0.2, 1, 1), (0.4, 0.01, 0.01))},
        'foot_front': {'scale': T((0.2, 1, 1), (0.4, 0.01, 0.01))},
        'foot_back': {'scale': T((0.2, 1, 1), (0.4, 0.01, 0.01))}},
        'slots': {'body': {'color': C((0, '#FFFFFF'), (0.2, '#FF5050'))}}},
    }, 'Bomb_Body')

# --- UFO: origin at the hull's centre ----------------------------------------
U = 'Art/Enemies/UFO/'
rigs['ufo'] = build('ufo',
    [('root', None, 0, 0), ('saucer', 'root', 0, 0), ('beam', 'saucer', 0, -0.12), ('pilot', 'saucer', 0.01, 0.2),
     ('dome', 'saucer', 0, 0.09), ('lights', 'saucer', 0, -0.03)],
    [('beam', 'beam', U + 'beam', 0, 0, 0, False), ('pilot', 'pilot', U + 'pilot', 0, 0, 0, True),
     ('dome', 'dome', U + 'dome', 0, 0, 0, True), ('saucer', 'saucer', U + 'saucer', 0, 0, 0, True),
     ('lights', 'lights', U + 'lights', 0, 0, 0, True)],
    {
     'Idle': {'duration': 1.6, 'bones': {
        'saucer': {'translate': T((0, 0, 0), (0.8, 0, 0.05), (1.6, 0, 0)), 'rotate': K((0, 0), (0.4, 3), (1.2, -3), (1.6, 0))},
        'pilot': {'rotate': K((0, 0), (0.8, -6), (1.6, 0))}},
        'slots': {'lights': {'color': C((0, '#FFFFFF'), (0.4, '#FFFFFF80'), (0.8, '#FFFFFF'), (1.2, '#FFFFFF80'), (1.6, '#FFFFFF'))}}},
     'Attack': {'duration': 0.6, 'bones': {
        'saucer': {'rotate': K((0, 0), (0.1, 12), (0.45, 10), (0.6, 0)),
                   'translate': T((0, 0, 0), (0.1, 0, -0.06), (0.5, 0, -0.04), (0.6, 0, 0))},
        'beam': {'scale': T((0.1, 0.3, 0.4), (0.2, 1, 1), (0.5, 1.1, 1))},
        'pilot': {'rotate': K((0, 0), (0.1, 10), (0.6, 0))}},
        'slots': {'beam': {'attachment': A((0, None), (0.1, 'beam'), (0.5, None))},
                  'lights': {'color': C((0, '#FFFFFF'), (0.1, '#FF6060'), (0.2, '#FFFFFF'), (0.3, '#FF6060'), (0.4, '#FFFFFF'), (0.5, '#FF6060'), (0.6, '#FFFFFF'))}}},
     'Jump': {'duration': 0.5, 'bones': {
        'saucer': {'translate': T((0, 0, 0), (0.2, 0, 0.15), (0.5, 0, 0)), 'rotate': K((0, 0), (0.2, -8), (0.5, 0))}}},
     'Hit': {'duration': 0.3, 'bones': {
        'saucer': {'rotate': K((0, 0), (0.06, -18), (0.3, 0)), 'translate': T((0, 0, 0), (0.06, 0.06, 0.03), (0.3, 0, 0))},
        'pilot': {'translate': T((0, 0, 0), (0.06, 0.02, -0.03), (0.3, 0, 0))}}},
     'Death': {'duration': 0.8, 'bones': {
        'saucer': {'rotate': K((0, 0), (0.2, 20), (0.8, -40)), 'translate': T((0, 0, 0), (0.2, 0, 0.08), (0.8, 0.1, -0.35))},
        'pilot': {'rotate': K((0, 0), (0.8, 30))}},
        'slots': {'lights': {'color': C((0, '#FFFFFF'), (0.2, '#FFFFFF40'))}}},
    }, 'UFO_Body')

# --- skunk: hoppers and jumpers share it --------------------------------------
K_ = 'Art/Enemies/Skunk/'
rigs['skunk'] = build('skunk',
    [('root', None, 0, 0), ('body', 'root', 0, 0.3), ('tail', 'body', 0.18, 0.04), ('leg_back', 'body', 0.15, -0.13),
     ('leg_front', 'body', -0.14, -0.13), ('head', 'body', -0.24, 0.1), ('stink', 'head', -0.42, -0.02)],
    [('tail', 'tail', K_ + 'tail', 0, 0, 0, True), ('leg_back', 'leg_back', K_ + 'leg', 0, 0, 0, True),
     ('body', 'body', K_ + 'body', 0, 0, 0, True), ('leg_front', 'leg_front', K_ + 'leg', 0, 0, 0, True),
     ('head', 'head', K_ + 'head', 0, 0, 0, True), ('stink', 'stink', K_ + 'stink', 0, 0, 0, False)],
    {
     'Idle': {'duration': 1.0, 'bones': {
        'tail': {'rotate': K((0, 0), (0.5, 8), (1.0, 0))},
        'body': {'scale': T((0, 1, 1), (0.5, 1.02, 1.04), (1.0, 1, 1))},
        'head': {'rotate': K((0, 0), (0.5, -4), (1.0, 0))}}},
     'Attack': {'duration': 0.5, 'bones': {
        'tail': {'rotate': K((0, 0), (0.12, -12), (0.25, 36), (0.4, 30), (0.5, 0))},
        'head': {'rotate': K((0, 0), (0.12, 8), (0.25, -10), (0.5, 0)), 'translate': T((0, 0, 0), (0.25, -0.04, 0), (0.5, 0, 0))},
        'body': {'scale': T((0, 1, 1), (0.12, 0.95, 1.05), (0.25, 1.06, 0.95), (0.5, 1, 1))},
        'stink': {'scale': T((0.15, 0.4, 0.4), (0.3, 1.15, 1.15), (0.45, 1.3, 1.3)), 'translate': T((0.15, 0.1, 0), (0.45, -0.05, 0.04))}},
        'slots': {'stink': {'attachment': A((0, None), (0.15, 'stink'), (0.45, None))}}},
     'Jump': {'duration': 0.5, 'bones': {
        'body': {'rotate': K((0, 0), (0.1, -6), (0.25, 8), (0.45, 0)),
                 'scale': T((0, 1, 1), (0.06, 1.1, 0.88), (0.2, 0.94, 1.08), (0.42, 1.08, 0.92), (0.5, 1, 1))},
        'leg_front': {'rotate': K((0, 0), (0.2, -45), (0.42, 0))},
        'leg_back': {'rotate': K((0, 0), (0.2, 45), (0.42, 0))},
        'tail': {'rotate': K((0, 0), (0.2, -18), (0.5, 0))}}},
     'Hit': {'duration': 0.3, 'bones': {
        'body': {'rotate': K((0, 0), (0.06, -12), (0.3, 0)), 'translate': T((0, 0, 0), (0.06, 0.05, 0), (0.3, 0, 0))},
        'head': {'rotate': K((0, 0), (0.06, 16), (0.3, 0))},
        'tail': {'rotate': K((0, 0), (0.06, -20), (0.3, 0))}}},
     'Death': {'duration': 0.6, 'bones': {
        'body': {'rotate': K((0, 0), (0.15, 20), (0.5, -175), (0.6, -180)),
                 'translate': T((0, 0, 0), (0.25, 0, 0.25), (0.5, 0, 0.04), (0.6, 0, 0.02))},
        'leg_front': {'rotate': K((0.3, 0), (0.6, 20))}, 'leg_back': {'rotate': K((0.3, 0), (0.6, -20))},
        'tail': {'rotate': K((0, 0), (0.6, -30))}}},
    }, 'Skunk_Body')

if __name__ == '__main__':
    # With a folder argument, also writes one preview SVG per rig there: the
    # setup pose and a few frames of each animation side by side, feet on a
    # ground line (open it with any SVG viewer to check a change).
    out = sys.argv[1] if len(sys.argv) > 1 else None
    if out:
        os.makedirs(out, exist_ok=True)
    for name, skel in rigs.items():
        write(skel)
        if out:
            frames = [('Idle', 0), ('Idle', 0.5), ('Attack', 0.12), ('Attack', 0.25), ('Attack', 0.4),
                      ('Jump', 0.2), ('Hit', 0.06), ('Death', 0.3), ('Death', 10)]
            preview(skel, frames, os.path.join(out, f'{name}.svg'))
