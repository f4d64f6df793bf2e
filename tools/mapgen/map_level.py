import json, math, sys
N = 23
SPACING = 205
BOTTOM = 250
CONTENT_H = 5120
# The top bar: the banner advert takes the top 100 px or so of every screen
# once shown, so the bar is taller and its buttons sit below the banner.
TOP_H = 250
TOP_ROW_Y = 170

def rt(anchor=(0.5,0.5), pos=(0,0), size=(100,100), pivot=(0.5,0.5), amax=None):
    return {"type":"RectTransform","anchorMin":list(anchor),"anchorMax":list(amax or anchor),
            "pivot":list(pivot),"anchoredPosition":list(pos),"sizeDelta":list(size)}
def img(sprite=None, color=None, ray=None, **kw):
    d={"type":"Image"}
    if sprite: d["sprite"]=sprite
    if color: d["color"]=color
    if ray is not None: d["raycastTarget"]=ray
    d.update(kw); return d
def text(t, size, color="#ffffff", outline=3, align=None):
    d={"type":"Text","text":t,"fontSize":size,"color":color,"outline":outline>0,"wrap":False}
    if outline: d["outlineWidth"]=outline
    if align is not None: d["alignment"]=align
    return d

# The levels that bring a boss, read from their scenes: their buttons wear
# a crown and the word BOSS.
import os
SCENES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "scenes")
def has_boss(level):
    with open(os.path.join(SCENES, "Level%d.json" % level)) as f:
        return "@boss_" in f.read()
BOSS_LEVELS = [k + 1 for k in range(N) if has_boss(k + 1)]

def pos(k):
    x = 190*math.sin(k*0.85)
    return (round(x), BOTTOM + k*SPACING)

content_children = []
# tiled backdrop, 4 x 1280
for t in range(4):
    content_children.append({"name":"Sky%d"%(t+1),"components":[rt((0.5,0),(0,t*1280),(720,1280),(0.5,0)),img("bg_map")]})
# dim path always visible, then the lines the map switches on
lines=[]
for i in range(N-1):
    (x0,y0),(x1,y1)=pos(i),pos(i+1)
    dx,dy=x1-x0,y1-y0
    L=math.hypot(dx,dy)-130
    ang=math.degrees(math.atan2(dy,dx))-90
    mid=((x0+x1)/2,(y0+y1)/2)
    content_children.append({"name":"Path%d"%(i+1),"rotation":round(ang,2),
        "components":[rt((0.5,0),(round(mid[0],1),round(mid[1],1)),(22,round(L,1))),img("map_line","#ffffff40",False)]})
    lines.append({"name":"Line%d"%(i+1),"active":False,"rotation":round(ang,2),
        "components":[rt((0.5,0),(round(mid[0],1),round(mid[1],1)),(26,round(L,1))),img("map_line","#ffe14d",False)]})
content_children += lines
for k in range(N):
    content_children.append({"template":"map_level_button","name":"Level%d"%(k+1),
        "components":[rt((0.5,0),pos(k),(150,150))],
        "children":[{"name":"Number","components":[rt((0,0),(0,4),(0,0),amax=(1,1)),text(str(k+1),52,"#ffffff",4)]}]
                    + ([{"name":"BossMark","components":[rt((0.5,0.5),(-92,30),(72,72)),img("map_boss",ray=False)],
                         "children":[{"name":"Label","components":[rt((0.5,0.5),(0,-52),(110,36)),text("BOSS",26,"#ff6b5a",3)]}]}]
                       if k + 1 in BOSS_LEVELS else [])})
content_children.append({"name":"SaveZone","components":[rt((0.5,0),pos(0),(196,196)),img("map_zone",ray=False)],
    "children":[{"name":"ImageCheck","components":[rt((0.5,0.5),(0,150),(96,120)),img("map_marker",ray=False)],
        "children":[{"name":"Label","components":[rt((0.5,0.5),(0,16),(70,56)),text("1",36,"#1b1030",0)]}]}]})

scene = {"objects":[
  {"name":"Main Camera","position":[0,0,-10],"components":[{"type":"Camera","backgroundColor":"#17275a"}]},
  {"template":"scene_tracking"},{"template":"music_player"},{"template":"fx_player"},
  {"name":"Canvas_Map","components":[{"type":"Canvas","sortingOrder":0},
     {"type":"SelectLevel",
      "btn_Exit":"/Canvas_Map/TopBar/btn_Exit:Button",
      "btn_Level":["/Canvas_Map/Scroll/Content/Level%d:Button"%(k+1) for k in range(N)],
      "ConnectLV":["/Canvas_Map/Scroll/Content/Line%d"%(i+1) for i in range(N-1)],
      "panelStart":"/BeforePlayPanel",
      "ImageCheck":"/Canvas_Map/Scroll/Content/SaveZone/ImageCheck",
      "SaveZone":"/Canvas_Map/Scroll/Content/SaveZone",
      "EscapeGO":"/EscapeGO"}],
   "children":[
     {"name":"Scroll","components":[rt((0,0),(0,0),(0,-TOP_H),(0.5,0),amax=(1,1)),
        {"type":"ScrollView","content":"/Canvas_Map/Scroll/Content:RectTransform","verticalNormalizedPosition":0},
        {"type":"ScrollMain"}],
      "children":[{"name":"Content","components":[rt((0.5,0),(0,0),(720,CONTENT_H),(0.5,0))],"children":content_children}]},
     {"name":"TopBar","components":[rt((0,1),(0,0),(0,TOP_H),(0.5,1),amax=(1,1)),img(color="#150f38")],
      "children":[
        {"name":"btn_Exit","components":[rt((0,1),(72,-TOP_ROW_Y),(104,104)),img("btn_back"),{"type":"Button"}]},
        {"name":"Title","components":[rt((0.5,1),(0,-TOP_ROW_Y),(400,80)),text("LEVELS",56,"#ffd23f",4)]}]}]},
  {"template":"before_play","components":[{"type":"Canvas"},{"type":"BeforePlay"},
     {"type":"EscapeEventBack","mapView":"/EscapeGO","Panel":".","leaveTheApplication":True}]},
  # The map's back key, after the panel: the frame that closes the panel
  # with the key wakes this one again, and it must not answer that press too.
  {"name":"EscapeGO","components":[{"type":"EscapeEvent","sceneName":"Main"}]}
]}
hdr = """// The level map: 23 level buttons on a scrolling path from the bottom up,
// the lines between them, the marker on the current level and the
// before-play panel a tap opens. Written by tools/mapgen/map_level.py from
// one layout (level k at x = 190 sin(0.85 (k - 1)), y = 250 + 205 (k - 1));
// change the script and run it again rather than editing this file.
"""
import re
def compact(o):
    t=json.dumps(o,indent=2)
    # arrays of numbers on one line
    t=re.sub(r'\[\s+([^\[\]{}"]*?)\s+\]', lambda m: '['+re.sub(r'\s*\n\s*',' ',m.group(1))+']', t)
    return t
out = sys.argv[1] if len(sys.argv) > 1 else 'assets/scenes/Map_Level.json'
open(out,'w').write(hdr+compact(scene)+"\n")
