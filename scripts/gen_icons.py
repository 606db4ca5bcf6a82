# Generates the catalogue's SVG icons: 24x24, 1.6 px strokes; "_1" is the outline look,
# "_2" the same drawing with its body filled (the "on" look).
import os, sys
out = sys.argv[1]
os.makedirs(out, exist_ok=True)

S = {}
bulb = 'M9 18h6M10 21h4M12 3a6 6 0 0 0-3.5 10.9c.6.5 1 1.2 1 2V16h5v-.1c0-.8.4-1.5 1-2A6 6 0 0 0 12 3z'
S['lamp'] = [('b', bulb)]
S['chandelier'] = [('l', 'M12 2v5M4 10h16M12 7v3M5 10v3M19 10v3M12 10v3'), ('b', 'M3 13h4l-1 4H4zM17 13h4l-1 4h-2zM10 13h4l-1 4h-2z')]
S['clamp'] = [('l', 'M12 2v6'), ('b', 'M6 14a6 6 0 0 1 12 0z'), ('l', 'M10 17a2 2 0 0 0 4 0')]
S['wlamp'] = [('l', 'M3 5v14M3 12h6'), ('b', 'M9 7h8l3 7H9z'), ('l', 'M14 14v3')]
S['slamp'] = [('b', 'M8 3h8l3 7H5z'), ('l', 'M12 10v10M8 21h8')]
S['dlamp'] = [('b', 'M6 4h8l3 6H5z'), ('l', 'M10 10l4 5-3 5M8 21h7')]
S['smarttv'] = [('b', 'M3 5h18v12H3z'), ('l', 'M8 21h8M12 17v4M10 9l4 2-4 2z')]
S['tv'] = [('b', 'M3 7h18v12H3z'), ('l', 'M8 3l4 4 4-4')]
S['airconditioner'] = [('b', 'M2 5h20v8H2z'), ('l', 'M5 10h14M7 16v3M12 16v4M17 16v3')]
S['refrigerator'] = [('b', 'M6 2h12v20H6z'), ('l', 'M6 9h12M9 5v2M9 12v3')]
S['microwave'] = [('b', 'M2 5h20v14H2z'), ('l', 'M5 8h10v8H5zM18 9v1M18 13v1')]
S['oven'] = [('b', 'M4 3h16v18H4z'), ('l', 'M4 8h16M7 12h10v6H7zM8 5.5h1M11 5.5h1')]
S['blender'] = [('b', 'M7 3h10l-2 11H9z'), ('l', 'M8 14h8v7H8zM12 17v1')]
S['speakers'] = [('b', 'M6 2h12v20H6z'), ('l', 'M12 6h.01M15 14a3 3 0 1 1-6 0 3 3 0 0 1 6 0z')]
S['dfan'] = [('b', 'M12 11a2 2 0 1 0 0 .01z'), ('l', 'M12 9c0-4 4-6 4-3s-2 3-4 3M14 12c4 0 6 4 3 4s-3-2-3-4M10 12c-4 0-6-4-3-4s3 2 3 4M12 13v6M8 21h8')]
S['washer'] = [('b', 'M4 2h16v20H4z'), ('l', 'M4 6h16M16 13.5a4 4 0 1 1-8 0 4 4 0 0 1 8 0zM7 4h1')]
S['fan'] = [('b', 'M12 10.5a1.5 1.5 0 1 0 0 3 1.5 1.5 0 0 0 0-3z'), ('l', 'M12 10.5C12 6 14 3 16 4s0 5-4 6.5M13.5 12c4.5 0 7.5 2 6.5 4s-5 0-6.5-4M10.5 12C6 12 3 10 4 8s5 0 6.5 4M12 13.5V21')]
S['computer'] = [('b', 'M3 4h18v12H3z'), ('l', 'M2 20h20M9 16l-1 4M15 16l1 4')]
S['blinds'] = [('l', 'M3 3h18'), ('b', 'M5 3h14v16H5z'), ('l', 'M5 7h14M5 11h14M5 15h14M12 19v2')]
S['blindsraised'] = [('l', 'M3 3h18'), ('b', 'M5 3h14v6H5z'), ('l', 'M5 6h14M5 9v12M19 9v12M12 9v3')]
S['temp'] = [('b', 'M10 3a2 2 0 0 1 4 0v10a4 4 0 1 1-4 0z'), ('l', 'M12 9v7')]
S['hum'] = [('b', 'M12 3s6 7 6 11a6 6 0 0 1-12 0c0-4 6-11 6-11z'), ('l', 'M9 15a3 3 0 0 0 3 3')]
S['lock'] = [('b', 'M5 11h14v10H5z'), ('l', 'M8 11V7a4 4 0 0 1 8 0v4M12 15v2')]
S['unlock'] = [('b', 'M5 11h14v10H5z'), ('l', 'M8 11V7a4 4 0 0 1 7.5-2M12 15v2')]
S['megaphone'] = [('b', 'M3 10v4h4l9 5V5L7 10z'), ('l', 'M7 14l1 6h3l-1-5M19 9a4 4 0 0 1 0 6')]
S['sdetector'] = [('b', 'M3 6h18l-2 5H5z'), ('l', 'M8 15c1 1 0 2 1 3M12 15c1 1 0 2 1 3M16 15c1 1 0 2 1 3')]
S['doorclosed'] = [('b', 'M6 2h12v20H6z'), ('l', 'M3 22h18M15 12h.01')]
S['dooropen'] = [('l', 'M6 2h12v20M3 22h18'), ('b', 'M6 2l8 3v17l-8-0z'), ('l', 'M12 12h.01')]
S['switch'] = [('b', 'M5 3h14v18H5z'), ('l', 'M10 7h4v10h-4zM10 12h4')]
S['motion'] = [('b', 'M13 4a1.5 1.5 0 1 0 0 .01z'), ('l', 'M9 21l3-6 3 2v4M12 15l-1-6 4 3 3 1M11 9l-4 2v3')]
S['wtank'] = [('b', 'M5 4h14v17H5z'), ('l', 'M5 11c2-1 4 1 7 0s5-1 7 0M9 2h6')]
S['faucet'] = [('b', 'M4 8h10a4 4 0 0 1 4 4v1h-4v-1H4z'), ('l', 'M9 8V5M6 5h6M16 17v.01M16 20v.01')]
S['pump'] = [('b', 'M12 13a5 5 0 1 0 0 .01z'), ('l', 'M2 13h5M17 13h5M12 8V4h4M12 11l2 2-2 2')]
S['sprinkler'] = [('b', 'M10 14h4v7h-4z'), ('l', 'M12 14v-3M5 6l3 3M19 6l-3 3M12 3v4M3 11h3M18 11h3')]
S['pot'] = [('b', 'M5 13h14l-2 8H7z'), ('l', 'M12 13V7M12 9c-3 0-4-3-4-5 3 0 4 2 4 5zM12 10c3 0 4-2 4-4-3 0-4 2-4 4z')]
S['flower'] = [('b', 'M12 5a2.5 2.5 0 1 0 0 5 2.5 2.5 0 0 0 0-5z'), ('l', 'M12 3a2 2 0 0 1 0 2M9 6.5a2 2 0 0 1 0 2M15 6.5a2 2 0 0 0 0 2M12 10v11M12 16c-3 0-4-2-4-4 3 0 4 2 4 4zM12 18c3 0 4-2 4-4-3 0-4 2-4 4z')]
S['grass'] = [('b', 'M3 21c1-6 2-9 4-12 0 5 1 8 2 12zM9 21c1-8 2-12 3-15 1 3 2 7 3 15zM15 21c1-4 2-7 5-10-1 4-2 7-2 10z')]
S['tree'] = [('b', 'M12 2l6 9h-3l4 6H5l4-6H6z'), ('l', 'M12 17v5')]
S['cactus'] = [('b', 'M10 21V5a2 2 0 0 1 4 0v16z'), ('l', 'M10 13H7a2 2 0 0 1-2-2V8M14 11h3a2 2 0 0 0 2-2V6M7 21h10')]
S['apple'] = [('b', 'M12 7c-2-1-7-1-7 5 0 5 3 9 5 9 1 0 1-.5 2-.5s1 .5 2 .5c2 0 5-4 5-9 0-6-5-6-7-5z'), ('l', 'M12 7c0-2 1-4 3-4')]
S['grape'] = [('l', 'M12 2v4M12 4c2-2 4-1 5 0'), ('b', 'M9 8a2 2 0 1 0 0 .01zM15 8a2 2 0 1 0 0 .01zM12 12a2 2 0 1 0 0 .01zM9 16a2 2 0 1 0 0 .01zM15 16a2 2 0 1 0 0 .01zM12 20a2 2 0 1 0 0 .01z')]
S['warninglight'] = [('b', 'M7 18v-6a5 5 0 0 1 10 0v6z'), ('l', 'M5 21h14M12 2v2M4 6l1.5 1.5M20 6l-1.5 1.5')]
S['toggle'] = [('b', 'M7 7h10a5 5 0 0 1 0 10H7A5 5 0 0 1 7 7z'), ('l', 'M16 9.5a2.5 2.5 0 1 1 0 5 2.5 2.5 0 0 1 0-5z')]
S['logo'] = [('b', 'M4 4l8 16 8-16h-4l-4 8-4-8z')]
S['input'] = [('b', 'M4 4h16v16H4z'), ('l', 'M2 12h11M10 9l3 3-3 3')]
S['unknown'] = [('b', 'M12 3a9 9 0 1 0 0 18 9 9 0 0 0 0-18z'), ('l', 'M9.5 9.5a2.5 2.5 0 1 1 3.5 2.3c-.6.3-1 .9-1 1.6V14M12 17h.01')]

HEAD = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24">\n'
def svg(key, filled):
    parts = []
    for kind, d in S[key]:
        fill = '#000' if (filled and kind == 'b') else 'none'
        op = ' fill-opacity="0.45"' if fill != 'none' else ''
        parts.append(f'  <path d="{d}" fill="{fill}"{op} stroke="#000" stroke-width="1.6" stroke-linecap="round" stroke-linejoin="round"/>\n')
    return HEAD + ''.join(parts) + '</svg>\n'

def write(name, key, filled):
    with open(os.path.join(out, name), 'w') as f:
        f.write(svg(key, filled))

rule = [(30,'lamp'),(31,'chandelier'),(32,'clamp'),(33,'wlamp'),(34,'slamp'),(35,'dlamp'),(50,'smarttv'),(51,'tv'),
        (52,'airconditioner'),(53,'refrigerator'),(54,'microwave'),(55,'oven'),(56,'blender'),(57,'speakers'),(58,'dfan'),
        (62,'washer'),(63,'fan'),(64,'computer'),(65,'blinds'),(66,'blindsraised'),(80,'temp'),(81,'hum'),(82,'lock'),
        (83,'unlock'),(84,'megaphone'),(85,'sdetector'),(86,'doorclosed'),(87,'dooropen'),(90,'wtank'),(120,'faucet'),
        (121,'pump'),(122,'pump'),(123,'sprinkler'),(124,'pot'),(125,'flower'),(126,'grass'),(127,'tree'),(128,'cactus'),
        (129,'apple'),(131,'grape'),(89,'warninglight'),(37,'dlamp'),(38,'clamp'),(39,'clamp'),(41,'chandelier'),
        (36,'lamp'),(40,'clamp'),(88,'switch')]
for n, k in rule:
    write(f'{n}_{k}_1.svg', k, False)
    write(f'{n}_{k}_2.svg', k, True)
write('0_toggle.svg', 'toggle', False)
write('1_toggle.svg', 'toggle', True)
write('91_motion_1.svg', 'motion', False)
write('201_velto_logo.svg', 'logo', True)
write('glyph_input_outlined.svg', 'input', False)
write('glyph_input_filled.svg', 'input', True)
write('glyph_unknown_outlined.svg', 'unknown', False)
write('glyph_unknown_filled.svg', 'unknown', True)
