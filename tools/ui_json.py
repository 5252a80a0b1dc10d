"""Pieces of UI content shared by the content generators (tools/main_menu_scene.py,
tools/make_services_content.py): objects, rect layout, images, texts, bindings and a PNG writer. Each returns
the JSON the scene loader reads, with keys in the order the committed files have them."""
import struct
import zlib

WHITE = [1, 1, 1, 1]
BOLD = "font:DejaVuSans-Bold"


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(100, 100)):
    """A RectTransform; anchor_max defaults to anchor_min (a point anchor)."""
    return {"type": "RectTransform", "anchorMin": list(anchor_min),
            "anchorMax": list(anchor_max if anchor_max else anchor_min), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def obj(name, components, children=None, oid=None, active=None):
    o = {"name": name}
    if oid:
        o["id"] = oid
    if active is not None:
        o["active"] = active
    o["components"] = components
    if children:
        o["children"] = children
    return o


def image(color, sprite=None, raycast=None, **extra):
    """An Image; raycastTarget is written only when given (the loader's default takes presses)."""
    c = {"type": "Image", "color": list(color)}
    if sprite:
        c["sprite"] = sprite
    if raycast is not None:
        c["raycastTarget"] = raycast
    c.update(extra)
    return c


def text(value, size, color=WHITE, align="middleCenter", bold=False):
    c = {"type": "Text", "text": value, "fontSize": size, "color": list(color), "alignment": align}
    if bold:
        c["font"] = BOLD
    return c


def call(target, operation, argument=None):
    """A binding to a named operation, with an optional bool or int argument."""
    b = {"target": target, "operation": operation}
    if isinstance(argument, bool):
        b.update({"argument": "bool", "boolArgument": argument})
    elif isinstance(argument, int):
        b.update({"argument": "int", "intArgument": argument})
    return b


def write_png(path, width, height, rgba_rows):
    """An 8-bit RGBA PNG from `rgba_rows`: bytes of width * 4 per row, top row first."""
    raw = b"".join(b"\x00" + row for row in rgba_rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
