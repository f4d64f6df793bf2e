#!/usr/bin/env python3
"""Writes the level scenes of tools/levelgen/levels.json into assets/scenes.

Each level there is described compactly: its sky and the nebula set over
it (its level group's backdrop_NAME template), its egg fire and drops,
spinning decorations, and its turns, each a list of groups (a formation
that flies in along shared points to its own slots, a looping ring, lone
hunters on one shared path, or a boss) with the turn's hunting and hazards
(a flare that drops mines, which burst as blasts). This script spells each
out as a full scene in the style of the hand-written Level1..Level5, and
marks the spawner that ends each turn: the one whose last chicken comes
last, held back if need be until it is clearly the last out, so no turn can
end before all its chickens are in play.

usage: levelgen.py [OUTDIR]       (default: assets/scenes beside this tool)
       levelgen.py --check OUTDIR  writes nothing; exits 1 if OUTDIR differs
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
DESCRIPTIONS = os.path.join(HERE, "levels.json")

# The spawner marked last must release its last chicken clearly after every
# other spawner of its turn (each wait can run a frame over).
LAST_MARGIN = 0.25
MOST_PATHS = 7
SLOT_GAP = 0.85


class DescriptionError(Exception):
    pass


def strip_comments(text):
    """The text without its comments, by the engine reader's rule: `//` to
    the end of the line and `/* ... */`, anywhere outside a string. A block
    comment left open is an error, as it is there."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            if end < 0:
                raise DescriptionError("a /* comment is never closed")
            # Kept as a space, so it still parts the tokens either side.
            out.append(" ")
            i = end + 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def no_repeated_keys(pairs):
    # The engine's reader refuses a key given twice in one object.
    obj = {}
    for k, v in pairs:
        if k in obj:
            raise DescriptionError("the key %r is given twice in one object" % k)
        obj[k] = v
    return obj


def read_descriptions(path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    try:
        return json.loads(strip_comments(text), object_pairs_hook=no_repeated_keys)
    except (DescriptionError, ValueError) as e:
        raise DescriptionError("%s: %s" % (path, e)) from e


def num(v):
    # Integers print without a fraction, as hand-written data does.
    if isinstance(v, float) and v.is_integer() and abs(v) < 1e9:
        return "%.1f" % v
    return json.dumps(round(v, 4) if isinstance(v, float) else v)


def vec(p, z=0):
    # x and y as measured places, z as a layer.
    pts = [num(float(c)) for c in p[:2]] + [json.dumps(int(z) if float(z).is_integer() else z)]
    if len(p) > 2:
        pts[2] = json.dumps(int(p[2]) if float(p[2]).is_integer() else p[2])
    return "[" + ", ".join(pts) + "]"


def dumps(v):
    if isinstance(v, bool) or v is None or isinstance(v, str):
        return json.dumps(v)
    if isinstance(v, (int, float)):
        return num(v)
    if isinstance(v, list):
        return "[" + ", ".join(dumps(x) for x in v) + "]"
    return "{ " + ", ".join(json.dumps(k) + ": " + dumps(x) for k, x in v.items()) + " }"


def slots_of(spec):
    """Slot points from a list of [x, y] or a shorthand:
    "row Y N [GAP]": N places centred on x = 0 at height Y;
    "v Y N": a V opening upwards, its tip at height Y;
    "peak Y N": a peak, its tip at height Y and its wings lower."""
    if isinstance(spec, list):
        return [list(p) for p in spec]
    words = spec.split()
    shape, y, n = words[0], float(words[1]), int(words[2])
    gap = float(words[3]) if len(words) > 3 else SLOT_GAP
    xs = [(i - (n - 1) / 2) * gap for i in range(n)]
    if shape == "row":
        return [[round(x, 4), y] for x in xs]
    if shape in ("v", "peak"):
        rise = 0.5 if shape == "v" else -0.5
        pts = [[round(x, 4), round(y + abs(x) / gap * rise, 4)] for x in xs]
        # The tip first, then outwards pair by pair, so the shape fills from its point.
        return sorted(pts, key=lambda p: (abs(p[0]), p[0]))
    raise DescriptionError("unknown slot shape %r" % shape)


class Scene:
    def __init__(self, name, desc, library):
        self.name, self.desc, self.library = name, desc, library
        self.paths = []   # (object name, comment, [(point name, [x, y])])
        self.turns = []   # (turn name, comment, controller, [spawner lines], [hazard lines])

    def fail(self, msg):
        raise DescriptionError("%s: %s" % (self.name, msg))

    def add_path(self, name, comment, points):
        self.paths.append((name, comment, points))
        return ["/Paths/%s/%s" % (name, p) for p, _ in points]


def resolve(scene, g):
    # A group may start from a named one ("use") and name its routes.
    if "use" in g:
        base = scene.library["groups"].get(g["use"])
        if base is None:
            scene.fail("no group %r" % g["use"])
        g = dict(base, **{k: v for k, v in g.items() if k != "use"})
    g = dict(g)
    for key in ("via", "ring", "shared", "path"):
        if isinstance(g.get(key), str):
            route = scene.library["routes"].get(g[key])
            if route is None:
                scene.fail("no route %r" % g[key])
            g[key] = route
    return g


def group_spawner(scene, turn_index, g, turn_label):
    """One spawner for a group: its paths and its field values, and when it
    releases its last chicken."""
    g = resolve(scene, g)
    name = g["name"]
    kind = g.get("kind", [])
    kinds = kind if isinstance(kind, list) else [kind]
    path_name = "T%d%s" % (turn_index, name)
    fields = {}
    comment = g.get("note", "")
    if "boss" in g:
        pts = [("P%d" % i, p) for i, p in enumerate(g["path"])]
        refs = scene.add_path(path_name, comment or "the boss's way in, then round for ever", pts)
        fields["waypoints"] = refs
        enemies = ["@" + g["boss"]]
        waves = [1]
        loop = True
    elif "ring" in g or "shared" in g:
        # Every chicken on one path: a ring that loops, or lone hunters
        # whose dives rewrite the path they all share.
        pts_in = g.get("ring") or g.get("shared")
        pts = [(chr(ord("A") + i), p) for i, p in enumerate(pts_in)]
        refs = scene.add_path(path_name, comment, pts)
        fields["waypoints"] = refs
        n = g["n"]
        enemies = ["@" + kinds[i % len(kinds)] for i in range(n)]
        waves = [1] * n
        loop = "ring" in g
    else:
        via = [(chr(ord("A") + i), p) for i, p in enumerate(g["via"])]
        slots = slots_of(g["slots"])
        if len(slots) > MOST_PATHS:
            scene.fail("%s %s: %d slots, a spawner has %d paths" % (turn_label, name, len(slots), MOST_PATHS))
        pts = via + [("Slot%d" % (i + 1), s) for i, s in enumerate(slots)]
        refs = scene.add_path(path_name, comment, pts)
        entry = refs[: len(via)]
        for i in range(len(slots)):
            key = "waypoints" if i == 0 else "waypoints%d" % (i + 1)
            fields[key] = entry + [refs[len(via) + i]]
        n = len(slots)
        enemies = ["@" + kinds[i % len(kinds)] for i in range(n)]
        waves = list(range(1, n + 1))
        loop = False
    fields["waves"] = {"enemyPrefab": enemies, "numberWave": waves}
    start = float(g.get("start", 0.5))
    gap = float(g.get("gap", 0.3))
    fields["timeBeginWaves"] = start
    if len(enemies) > 1:
        fields["timeSpawn"] = gap
    fields["speedChicken"] = float(g.get("speed", 5.0))
    fields["HeathChicken"] = int(g.get("health", 3))
    if loop:
        fields["loop"] = True
    if g.get("alone"):
        fields["huntAlone"] = True
    end = start + (len(enemies) - 1) * gap
    return name, comment, fields, end, len(enemies)


def build_turn(scene, index, t):
    label = "turn %d" % index
    if "hunt" in t and any(resolve(scene, g).get("alone") for g in t["groups"]):
        # A lone hunter sent on a formation dive flies its path and the dive's
        # way back at once, and the two can cancel out and hold it in place.
        scene.fail("%s hunts as a formation and has lone hunters" % label)
    spawners = [group_spawner(scene, index, g, label) for g in t["groups"]]
    if not spawners:
        scene.fail("%s has no groups" % label)
    last = max(range(len(spawners)), key=lambda k: spawners[k][3])
    others = [s[3] for k, s in enumerate(spawners) if k != last]
    if others and spawners[last][3] < max(others) + LAST_MARGIN:
        # Held back so that it is clearly the last out.
        name, comment, fields, end, n = spawners[last]
        delay = round(max(others) + LAST_MARGIN - end, 2)
        fields["timeBeginWaves"] = round(fields["timeBeginWaves"] + delay, 2)
        spawners[last] = (name, comment, fields, round(end + delay, 2), n)
    control = {"type": "ChickenControl", "ChickenHouse": "/ChickenHouse", "ChickenStartHunt": "/HuntZone",
               "checkHunt": "hunt" in t, "willSpawnBullet": bool(t.get("eggs", True))}
    if "hunt" in t:
        control["timeHunt"] = float(t["hunt"][0])
        control["timeBeginHunt"] = float(t["hunt"][1])
        if len(t["hunt"]) > 2:
            control["HeSovy"] = float(t["hunt"][2])
    lines = []
    for k, (name, comment, fields, end, n) in enumerate(spawners):
        if k == last:
            fields["lastSpawnChicken"] = True
        fields["ChickenHouse"] = "/ChickenHouse"
        note = comment or name
        note += ", done at %.1f s" % end if n > 1 else ", out at %.1f s" % end
        if k == last and len(spawners) > 1:
            note += ": the turn's last"
        lines.append((name, note, fields))
    hazards = []
    mines = t.get("mines")
    if mines:
        # A flare crosses the sky; where it burns out it leaves its mines.
        flare = mines.get("flare", [0, 5.6])
        places = [list(p) + [1] for p in mines["at"]]
        hazards.append((flare, places))
    return {"name": "Turn%d" % index, "note": t.get("note", ""), "control": control,
            "spawners": lines, "hazards": hazards, "turns_total": None}


def emit_scene(scene):
    d = scene.desc
    turns = [build_turn(scene, i + 1, t) for i, t in enumerate(d["turns"])]
    out = []
    w = out.append
    for line in d["header"]:
        w("// " + line if line else "//")
    w("// Written by tools/levelgen/levelgen.py from tools/levelgen/levels.json.")
    w("{")
    w('  "objects": [')
    w('    { "name": "Main Camera", "position": [0, 0, -10],')
    w('      "components": [ { "type": "Camera", "backgroundColor": %s } ] },' % json.dumps(d.get("backdrop", "#0b0820")))
    w("")
    w("    // Two tiles one screen apart scroll down together; each jumps back above")
    w("    // the other once it has left the screen.")
    sky, speed = d.get("sky", "bg_space_1"), float(d.get("skySpeed", 0.8))
    for i, y in enumerate((0, 12.8)):
        w('    { "name": "Space%d", "position": %s,' % (i, vec([0, y], 20)))
        w('      "components": [')
        w('        { "type": "SpriteRenderer", "sprite": %s, "size": [7.2, 12.84], "sortingOrder": -100 },' % json.dumps(sky))
        nebula = d.get("nebula")
        if nebula:
            w('        { "type": "MapMove", "startPotion": [0, 12.8, 20], "endPosition": [0, -12.8, 20], "speed": %s } ],' % num(speed))
            w('      "children": [ { "template": %s } ] },' % json.dumps(nebula))
        else:
            w('        { "type": "MapMove", "startPotion": [0, 12.8, 20], "endPosition": [0, -12.8, 20], "speed": %s } ] },' % num(speed))
    decor = d.get("decor", [])
    if decor:
        w("    // Far rocks that tumble as they drift; nothing in play touches them.")
    for i, o in enumerate(decor):
        color = o.get("color", [0.45, 0.45, 0.6, 1])
        w('    { "name": "Decor%d", "position": %s, "rotation": %s, "scale": %s,' %
          (i + 1, vec(o["at"], 15), num(float(o.get("rotation", 0))), num(float(o.get("scale", 0.7)))))
        w('      "components": [')
        w('        { "type": "SpriteRenderer", "sprite": %s, "color": %s, "sortingOrder": -50 },' %
          (json.dumps(o.get("sprite", "stone")), dumps(color)))
        if "drift" in o:
            a, b, v = o["drift"]
            w('        { "type": "MapMove", "startPotion": %s, "endPosition": %s, "speed": %s },' %
              (vec(a, 15), vec(b, 15), num(float(v))))
        w('        { "type": "Rotate" } ] },')
    w("")
    w('    // Before "GameManager": it starts the level\'s music when it is enabled.')
    for t in ("scene_tracking", "music_player", "fx_player", "analytics", "ads_manager", "ads_mediator", "data_manager"):
        w('    { "template": "%s" },' % t)
    w("")
    w('    { "name": "GameManager",')
    w('      "components": [')
    w('        { "type": "GameManagerBehavior",')
    w('          "scenesValue": %d,' % d["number"])
    for k, v in (("waveLabel", "/Canvas_InGame/WaveLabel:Text"), ("waveMax", "/Canvas_InGame/WaveMax:Text"),
                 ("finalwave", "/Canvas_InGame/FinalWave:Text"), ("CoinText", "/Canvas_InGame/CoinCounter/CoinText:Text"),
                 ("Level_Infor", "/Canvas_InGame/HudTop/Level_Infor:Text"),
                 ("powerText", "/Canvas_InGame/PowerCounter/PowerText:Text"),
                 ("scoreIngame", "/Canvas_InGame/HudTop/ScoreIngame"), ("panel_Victory", "/Canvas_InGame/Panel_Victory"),
                 ("panel_Defeat", "/Canvas_InGame/Panel_Defeat")):
        w('          "%s": "%s",' % (k, v))
    w('          "PauseBtn": "/Canvas_InGame/PauseBtn" } ] },')
    w("")
    w('    // The in-level HUD; "GameManager" finds its parts by path.')
    if d.get("defeatGold"):
        # Endless pays a tenth of its coins at a defeat: the defeat panel
        # says how much, below its buttons.
        w('    // Its defeat panel also shows the gold the run earned, below the buttons.')
        w('    { "template": "hud_ingame",')
        w('      "children": [')
        w('        { "under": "Panel_Defeat", "name": "GoldEarned",')
        w('          "components": [')
        w('            { "type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],')
        w('              "anchoredPosition": [0, -565], "sizeDelta": [400, 64] },')
        w('            { "type": "EndlessCoinEarn",')
        w('              "CoinsEarnText": "/Canvas_InGame/Panel_Defeat/GoldEarned/Amount:Text" } ],')
        w('          "children": [')
        w('            { "name": "Caption",')
        w('              "components": [')
        w('                { "type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],')
        w('                  "anchoredPosition": [-120, 0], "sizeDelta": [280, 64] },')
        w('                { "type": "Text", "text": "GOLD EARNED", "fontSize": 36, "color": "#ffd34d", "alignment": 5,')
        w('                  "outline": true, "outlineWidth": 3, "wrap": false } ] },')
        w('            { "name": "Icon",')
        w('              "components": [')
        w('                { "type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],')
        w('                  "anchoredPosition": [52, 0], "sizeDelta": [48, 48] },')
        w('                { "type": "Image", "sprite": "hud_coin", "raycastTarget": false } ] },')
        w('            { "name": "Amount",')
        w('              "components": [')
        w('                { "type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],')
        w('                  "anchoredPosition": [144, 0], "sizeDelta": [120, 64] },')
        w('                { "type": "Text", "text": "0", "fontSize": 40, "color": "#ffffff", "alignment": 3,')
        w('                  "outline": true, "outlineWidth": 3, "wrap": false } ] } ] } ] },')
    else:
        w('    { "template": "hud_ingame" },')
    w("")
    w("    // The level's own before-play panel, which a replay opens; its back")
    w("    // button and back key go to the map.")
    w('    { "template": "before_play",')
    w('      "components": [ { "type": "Canvas" }, { "type": "BeforePlay", "inGame": true },')
    w('                      { "type": "EscapeEventBack", "sceneName": "Map_Level" } ] },')
    w("")
    f = d["fire"]
    w("    // The formation stays at the origin (its chickens keep their world places")
    w("    // as they join) and its animator sways it along x.")
    w('    { "name": "ChickenHouse",')
    w('      "components": [')
    w('        { "type": "Animator", "controller": "formation_sway" },')
    w('        { "type": "RandomBulletEnemy", "timeSpawnBullet": %s, "rateSpawn": %d,' % (num(float(f["every"])), f["rate"]))
    w('          "minSpeedBullet": %s, "maxSpeedBullet": %s,' % (num(float(f["speed"][0])), num(float(f["speed"][1]))))
    w('          "rateSpawnItem": %d, "rateSpawnPower": %d, "MaxPowerSpawn": %d,' % (f["items"], f["power"], f["maxPower"]))
    w('          "bulletPrefab": %s,' % dumps(["@" + e for e in f.get("eggs", ["egg_white", "egg_brown", "egg_gold"])]))
    w('          "GunPrefab": ["@item_gun1", "@item_gun2", "@item_gun3"],')
    w('          "itemPrefab": "@item_levelup", "PowerPrefab": "@item_power",')
    w('          "chickenDieEF": "@fx_chicken_die" } ] },')
    w("    // Diving chickens leave the swaying formation for this still parent.")
    w('    { "name": "HuntZone" },')
    w("")
    w('    { "name": "LevelManager",')
    w('      "components": [')
    w('        { "type": "LevelManager", "Level": %s } ] },' % dumps(["/Turns/" + t["name"] for t in turns]))
    w("")
    w("    // Waypoints, shared by the paths that pass through them.")
    w('    { "name": "Paths", "children": [')
    for pi, (name, comment, points) in enumerate(scene.paths):
        if comment:
            w("      // %s" % comment)
        w('      { "name": "%s", "children": [' % name)
        for k, (pname, p) in enumerate(points):
            tail = " ] }" if k == len(points) - 1 else ""
            tail += ("," if pi < len(scene.paths) - 1 else " ] },") if tail else ","
            w('        { "name": "%s", "position": %s }%s' % (pname, vec(p), tail))
    w("")
    w('    { "name": "Turns", "children": [')
    for ti, t in enumerate(turns):
        if t["note"]:
            w("      // %s" % t["note"])
        w('      { "name": "%s", "active": false,' % t["name"])
        w('        "components": [')
        c = t["control"]
        head = {k: c[k] for k in ("type", "ChickenHouse", "ChickenStartHunt")}
        rest = {k: c[k] for k in c if k not in head}
        w("          { %s," % ", ".join('"%s": %s' % (k, dumps(v)) for k, v in head.items()))
        w("            %s } ]," % ", ".join('"%s": %s' % (k, dumps(v)) for k, v in rest.items()))
        w('        "children": [')
        items = []
        for name, note, fields in t["spawners"]:
            lines = ["          // %s" % note,
                     '          { "name": "%s",' % name,
                     '            "components": [',
                     '              { "type": "SpawnChicken",']
            keys = list(fields.keys())
            for k in keys:
                v = fields[k]
                if k == "waves":
                    lines.append('                "waves": { "enemyPrefab": %s,' % dumps(v["enemyPrefab"]))
                    lines.append('                           "numberWave": %s },' % dumps(v["numberWave"]))
                elif k.startswith("waypoints"):
                    lines.append('                "%s": %s,' % (k, dumps(v)))
            timing = [k for k in keys if not k.startswith("waypoints") and k != "waves"]
            lines.append("                %s } ] }" % ", ".join('"%s": %s' % (k, dumps(fields[k])) for k in timing))
            items.append(lines)
        for hi, (flare, places) in enumerate(t["hazards"]):
            lines = ["          // a flare burns out high above and leaves %d mine%s, each a blast" %
                     (len(places), "" if len(places) == 1 else "s"),
                     '          { "template": "mine_flare", "name": "Flare%d", "position": %s,' % (hi + 1, vec(flare, 1)),
                     '            "components": [ { "type": "DesTroyParticle", "particle": %s,' %
                     dumps(["@mine"] * len(places)),
                     '                              "place": %s } ] }' % dumps(places)]
            items.append(lines)
        for ii, lines in enumerate(items):
            if ii < len(items) - 1:
                lines[-1] += ","
            out.extend(lines)
        w("        ] }" + ("," if ti < len(turns) - 1 else " ] },"))
    w("")
    w("    // Whatever falls this far (coins, eggs, items) leaves play here.")
    w('    { "template": "cleanup_zone" },')
    w("")
    w("    // The ship, at (0, -3): the dives aim at it.")
    w('    { "template": "player_ship" }')
    w("  ]")
    w("}")
    return "\n".join(out) + "\n"


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    outdir = args[0] if args else os.path.join(ROOT, "assets", "scenes")
    data = read_descriptions(DESCRIPTIONS)
    differ = []
    for name, desc in data["levels"].items():
        try:
            text = emit_scene(Scene(name, desc, data))
        except DescriptionError as e:
            print("levels.json: %s" % e, file=sys.stderr)
            return 2
        path = os.path.join(outdir, name + ".json")
        if check:
            try:
                with open(path, encoding="utf-8") as f:
                    same = f.read() == text
            except OSError:
                same = False
            if not same:
                differ.append(path)
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    for p in differ:
        print("%s is not what levels.json describes: run tools/levelgen/levelgen.py" % p, file=sys.stderr)
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
